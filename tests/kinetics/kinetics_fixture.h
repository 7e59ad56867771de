#pragma once
// What the kinetics tests share: values set as the user sets them, the host's walk over a tree of
// structures and models, and a model that holds the shared reaction sub-models as a reaction-rate
// model does, with the members their externals stand for.
#include "kinetics/rate_laws/equilibrium_rate.h"
#include "kinetics/rate_laws/glhhw_rate.h"
#include "kinetics/rate_laws/lhhw_rate.h"
#include "kinetics/rate_laws/power_law.h"
#include "kinetics/submodels/equilibrium_constant.h"
#include "zebexp/equations.h"
#include "zebexp/links.h"

#include <gtest/gtest.h>

#include <vector>

namespace kintest {

constexpr int kRootContext = 1000000;

inline void User(RK_VarParamProp& target, RK_Value value) {
    ASSERT_GE(target.Assign(&value), 0);
}
inline void UserText(RK_VarParamProp& target, const char* text) {
    User(target, RK_Value::User(text));
}
inline void UserSet(RK_VarParamProp& target, const char* literal) {
    User(target, RK_Value(RK_StrSetValue(literal), RK_Value::kUserFlag));
}
inline void UserInt(RK_VarParamProp& target, int value) {
    User(target, RK_Value(value, RK_Value::kUserFlag));
}
inline void UserReal(RK_VarParamProp& target, double value) {
    User(target, RK_Value(value, RK_Value::kUserFlag));
}

template <class Visit> void Walk(RK_Containable* object, int depth, Visit&& visit) {
    visit(object, depth);
    for (RK_Containable* p : std::vector<RK_Containable*>(object->Properties()))
        if (!dynamic_cast<RK_ExternalBase*>(p)) Walk(p, depth + 1, visit);
}

// The host's walk: every container of the tree, parent first, dimensions then assignments, until
// no element appears or goes. Answers the root's last status.
inline long Settle(RK_ModelType& root) {
    long status = 0;
    long generation = -1;
    for (int pass = 0; pass < 20 && generation != zeb::StructureGeneration(); ++pass) {
        generation = zeb::StructureGeneration();
        Walk(&root, 0, [&](RK_Containable* c, int depth) {
            auto* m = dynamic_cast<RK_ModelType*>(c);
            if (!m) return;
            m->SetDims();
            const long s = m->ExecuteAssignments(kRootContext - 1000 * depth, 0);
            if (m == &root) status = s;
        });
    }
    return status;
}

} // namespace kintest

// A reaction-rate model as far as the sub-models see it: the configuration reference, state,
// indices and results their externals stand for, one configuration model, one
// composition-to-concentration model per concentration type, one class union per class and,
// when a reaction is named, its equilibrium-constant model.
class RK_KINHOLDER : public RK_GENERICMODEL {
public:
    RK_GLOBALSTRUCTUREREFNAME<RK_UVORXNCFG> IRXNCFG;
    RK_TEMPERATURE T;
    RK_PRESSURE P;
    RK_INTEGERPARAMETER ICFG;
    RK_STRINGPARAMETER IRXN;
    RK_ARRAY_I<RK_UVORXNCFGMODEL, RK_UVORXNCFGMODEL> IRXNCFGMODEL;
    RK_INTEGERSET RK_IRXNCFGMODEL_SET1;
    RK_ARRAY_I<RK_MF2CONC, RK_MF2CONC> DRVFORCE;
    RK_INTEGERSET RK_DRVFORCE_SET1;
    RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE> KEQ;
    RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE> LNKEQ;
    RK_ARRAY_I<RK_UVOCLSDISTUNION, RK_UVOCLSDISTUNION> CLSDIST;
    RK_INTEGERSET RK_CLSDIST_SET1;
    RK_ARRAY_I<RK_CALCKEQ, RK_CALCKEQ> EQUILCALC;
    RK_INTEGERSET RK_EQUILCALC_SET1;

    TOLVANE_TYPE(RK_KINHOLDER, RK_GENERICMODEL, "Model KINHOLDER\t2006.5", Members, Dims, IndexSets,
                 Assignments);
};

// A reaction model as far as one rate law sees it: the members the law's externals stand for,
// the shared sub-models, and the law chosen by `LAW` ("PowerLaw", "LHHW", "GLHHW" or "Equil") as
// element 1 of its array.
class RK_RATEHOLDER : public RK_GENERICMODEL {
public:
    RK_GLOBALSTRUCTUREREFNAME<RK_UVORXNCFG> IRXNCFG;
    RK_STRINGPARAMETER LAW;
    RK_STRINGSET PHASES;
    RK_TEMPERATURE T;
    RK_PRESSURE P;
    RK_INTEGERPARAMETER ICFG;
    RK_INTEGERPARAMETER ICLS;
    RK_INTEGERPARAMETER ISUBCLS;
    RK_INTEGERPARAMETER IRXNCONCTYPE;
    RK_STRINGPARAMETER IRXN;
    RK_ARRAY_I<RK_UVORXNCFGMODEL, RK_UVORXNCFGMODEL> IRXNCFGMODEL;
    RK_INTEGERSET RK_IRXNCFGMODEL_SET1;
    RK_ARRAY_I<RK_MF2CONC, RK_MF2CONC> DRVFORCE;
    RK_INTEGERSET RK_DRVFORCE_SET1;
    RK_ARRAY_I<RK_UVOCLSDISTUNION, RK_UVOCLSDISTUNION> CLSDIST;
    RK_INTEGERSET RK_CLSDIST_SET1;
    RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE> K;
    RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE> KREV;
    RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE> DRVFORCETERM;
    RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE> DRVFORCETERMREV;
    RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE> KEQ;
    RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE> LNKEQ;
    RK_ARRAY_S<RK_REACTION, RK_REACTION> RATE;
    RK_ARRAY_S<RK_FRACTION, RK_FRACTION> CATEFF;
    RK_ARRAY_S<RK_FRACTION, RK_FRACTION> HOLDUP;
    RK_ARRAY_S<RK_MOLWEIGHT, RK_MOLWEIGHT> MW;
    RK_ARRAY_S<RK_DENS_MOL, RK_DENS_MOL> RHO;
    RK_ARRAY_SS<RK_MOLEFRACTION, RK_MOLEFRACTION> Z;
    RK_ARRAY_I<RK_POWERLAWRXNRATE, RK_POWERLAWRXNRATE> POWERLAW;
    RK_INTEGERSET RK_POWERLAW_SET1;
    RK_ARRAY_I<RK_LHHWRXNRATE, RK_LHHWRXNRATE> LHHW;
    RK_INTEGERSET RK_LHHW_SET1;
    RK_ARRAY_I<RK_GLHHWRXNRATE, RK_GLHHWRXNRATE> GLHHW;
    RK_INTEGERSET RK_GLHHW_SET1;
    RK_ARRAY_I<RK_EQUILRXNRATE, RK_EQUILRXNRATE> EQUIL;
    RK_INTEGERSET RK_EQUIL_SET1;

    // The law's model, or null when `LAW` names none.
    RK_ModelType* Law();

    TOLVANE_TYPE(RK_RATEHOLDER, RK_GENERICMODEL, "Model RATEHOLDER\t2006.5", Members, Dims,
                 IndexSets, Assignments);
};
