#pragma once
// What the kinetics tests share: values set as the user sets them, the host's walk over a tree of
// structures and models, the configuration of one reaction, and models that hold the shared
// reaction sub-models or a rate law as a reaction-rate model does, with the members their
// externals stand for.
#include "kinetics/rate_laws/rate_law_arrays.h"
#include "kinetics/submodels/equilibrium_constant.h"
#include "sim/flowsheet.h"
#include "zebexp/components.h"
#include "zebexp/equations.h"
#include "zebexp/globals.h"
#include "zebexp/links.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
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

inline void FixAtValue(RK_REALVARIABLE& v) {
    User(v.SPEC(), RK_Value(RK_FIXED, RK_Value::kUserFlag));
}

// The names of a model's rows, in their order.
inline std::vector<std::string> RowNames(const RK_ModelType& m) {
    std::vector<std::string> names;
    for (const auto& r : m.Book().rows) names.push_back(r.name);
    return names;
}

// Every variable of a model and its sub-models at a value of its own, so that finite differences
// see each.
inline void Spread(RK_ModelType& m, double start) {
    double v = start;
    Walk(&m, 0, [&](RK_Containable* c, int) {
        if (auto* x = dynamic_cast<RK_REALVARIABLE*>(c)) *x->RealCell() = (v += 0.037);
    });
}

// The entries of the first row named `name`, from a Jacobian of all rows.
inline std::vector<double> EntriesOf(RK_ModelType& m, const std::string& name) {
    std::vector<double> values(m.Book().entries.size());
    EXPECT_GE(m.Jacobian(values.data(), 0, 0), 0);
    int row = -1;
    for (size_t i = 0; i < m.Book().rows.size() && row < 0; ++i)
        if (m.Book().rows[i].name == name) row = static_cast<int>(i);
    std::vector<double> out;
    for (size_t e = 0; e < m.Book().entries.size(); ++e)
        if (m.Book().entries[e].row == row) out.push_back(values[e]);
    return out;
}

// The components of the kinetics tests' reaction R1, 2 METHANOL -> ETHANOL + WATER.
inline const std::vector<std::string> kReactionComponents = {"WATER", "METHANOL", "ETHANOL"};

// What a test chooses of the configuration of R1: the class's rate law, the phase and basis of
// the concentration type, the reaction's phase and the power method.
struct ReactionChoice {
    const char* law = "PowerLaw";
    const char* concentrationPhase = "Vapor";
    const char* basis = "Molarity";
    const char* phase = "Vapor";
    const char* powMethod = "Standard";
};

// Terms over METHANOL and WATER with exponents 1.5 and 0.5, the adsorption power 2 and
// temperature coefficients that differ by term, in the structure `s` of adsorption parameters.
template <class S> void Adsorption(RK_UVORXNCFG& cfg, S& s, int terms) {
    UserInt(s.NADSTERM, terms);
    Settle(cfg);
    tolvane::EachElement(s.ADSTERMSET.Value(), [&](int i) {
        UserSet(s.ADSPARAM(i).ACTIVECOMPS, "METHANOL\"WATER\"");
        UserReal(s.KADSCOEF(i, 1), 0.5 * i);
        UserReal(s.KADSCOEF(i, 2), 100.0);
    });
    Settle(cfg);
    tolvane::EachElement(s.ADSTERMSET.Value(), [&](int i) {
        UserReal(s.ADSPARAM(i).EXPONENT("METHANOL"), 1.5);
        UserReal(s.ADSPARAM(i).EXPONENT("WATER"), 0.5);
    });
    UserReal(s.ADS_POWER, 2.0);
}

// The configuration "CFG" of R1 among the simulation's globals, over the component list "LIST".
// `record(cfg, R1's record)` adds the test's own settings before the record settles and the
// stoichiometry is given; the test completes the configuration from there and settles it.
class ReactionConfiguration {
public:
    template <class R> ReactionConfiguration(const ReactionChoice& o, R&& record) {
        list.SetComponents(kReactionComponents);
        cfg = new RK_UVORXNCFG(true);
        cfg->SetComponentList(&list);
        EXPECT_EQ(registry.Define("CFG", cfg), 0);
        UserSet(cfg->RXNSET, "R1\"");
        UserInt(cfg->NCLS, 1);
        UserInt(cfg->NCONCTYPE, 1);
        Settle(*cfg);
        UserText(cfg->RXNLIST(1), "R1");
        UserText(cfg->ACTIVECLS(1), o.law);
        UserInt(cfg->RXNCLS("R1", 1), 1);
        UserInt(cfg->RXNCLS("R1", 2), 1);
        UserText(cfg->ACTIVECONCTYPE(1, 1), o.concentrationPhase);
        UserText(cfg->ACTIVECONCTYPE(1, 2), o.basis);
        UserText(cfg->POWMETHOD, o.powMethod);
        RK_UVORXNPARAMUNION& r = cfg->RXNPARAM("R1");
        UserText(r.PHASE, o.phase);
        UserSet(r.REACTANTS, "METHANOL\"");
        UserSet(r.PRODUCTS, "ETHANOL\"WATER\"");
        record(*cfg, r);
        Settle(*cfg);
        for (auto [c, coef] :
             {std::pair{"METHANOL", -2.0}, std::pair{"ETHANOL", 1.0}, std::pair{"WATER", 1.0}}) {
            UserSet(cfg->CSTOICH(o.phase, c).ACTIVERXN, "R1\"");
            UserReal(cfg->COEF("R1", c), coef);
        }
    }

    RK_GlobalRegistry registry;
    RK_COMPONENTLISTNAME list{"LIST"};
    RK_UVORXNCFG* cfg = nullptr; // the registry's
};

// The configuration of R1 and a holder `H` of what a test looks at, which reads it at 150 C and
// 2 bar.
template <class H> class ReactionSetup : public ReactionConfiguration {
public:
    template <class R>
    ReactionSetup(const ReactionChoice& o, R&& record)
        : ReactionConfiguration(o, std::forward<R>(record)), holder(*owned) {
        owned->AddRef();
        holder.SetComponentList(&list);
        UserText(holder.IRXNCFG, "CFG");
        UserText(holder.IRXN, "R1");
        UserReal(holder.T, 150.0);
        UserReal(holder.P, 2.0);
    }
    ~ReactionSetup() {
        if (!adopted) owned->Release();
    }
    ReactionSetup(const ReactionSetup&) = delete;
    ReactionSetup& operator=(const ReactionSetup&) = delete;

    // The tree dimensioned and assigned; answers the holder's status.
    long Assign() { return Settle(holder); }

    // Hands the holder to a flowsheet, which releases it.
    bool AdoptInto(sim::Flowsheet& sheet) {
        adopted = sheet.Adopt(owned, "H");
        return adopted;
    }

    // Fixes at their values what a reaction model determines by rows of its own: the state, the
    // density and molecular weight of each concentration model, and the catalyst data and
    // molecular weights of the configuration model.
    void FixReactionState() {
        FixAtValue(holder.T);
        FixAtValue(holder.P);
        tolvane::EachElement(holder.RK_DRVFORCE_SET1.Value(), [&](int t) {
            FixAtValue(holder.DRVFORCE(t).RHO);
            FixAtValue(holder.DRVFORCE(t).MW);
        });
        RK_UVORXNCFGMODEL& model = holder.IRXNCFGMODEL(1);
        FixAtValue(model.BEDVOIDAGE);
        FixAtValue(model.CATDENSITY);
        for (const std::string& c : kReactionComponents) FixAtValue(model.MWS(c.c_str()));
    }

    H* owned = new H;
    bool adopted = false;
    H& holder;
};

} // namespace kintest

// What a reaction-rate model holds for every sub-model: the configuration reference, the state,
// the configuration and reaction indices and the equilibrium constants their externals stand for,
// one configuration model, one composition-to-concentration model per concentration type and
// one class union per class.
class RK_REACTIONHOLDER : public RK_GENERICMODEL {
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

    TOLVANE_TYPE(RK_REACTIONHOLDER, RK_GENERICMODEL, "Model REACTIONHOLDER\t2006.5", Members, Dims,
                 IndexSets, Assignments);
};

// The shared sub-models as a reaction-rate model holds them and, when a reaction is named, its
// equilibrium-constant model.
class RK_KINHOLDER : public RK_REACTIONHOLDER {
public:
    RK_ARRAY_I<RK_CALCKEQ, RK_CALCKEQ> EQUILCALC;
    RK_INTEGERSET RK_EQUILCALC_SET1;

    TOLVANE_TYPE(RK_KINHOLDER, RK_REACTIONHOLDER, "Model KINHOLDER\t2006.5", Members, Dims,
                 IndexSets, Assignments);
};

// A reaction model as far as one rate law sees it: the members the law's externals stand for,
// the shared sub-models, and the law chosen by `LAW` ("PowerLaw", "LHHW", "GLHHW" or "Equil") as
// element 1 of its array.
class RK_RATEHOLDER : public RK_REACTIONHOLDER {
public:
    RK_STRINGPARAMETER LAW;
    RK_STRINGSET PHASES;
    RK_INTEGERPARAMETER ICLS;
    RK_INTEGERPARAMETER ISUBCLS;
    RK_INTEGERPARAMETER IRXNCONCTYPE;
    RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE> K;
    RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE> KREV;
    RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE> DRVFORCETERM;
    RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE> DRVFORCETERMREV;
    RK_ARRAY_S<RK_REACTION, RK_REACTION> RATE;
    RK_ARRAY_S<RK_FRACTION, RK_FRACTION> CATEFF;
    RK_ARRAY_S<RK_FRACTION, RK_FRACTION> HOLDUP;
    RK_ARRAY_S<RK_MOLWEIGHT, RK_MOLWEIGHT> MW;
    RK_ARRAY_S<RK_DENS_MOL, RK_DENS_MOL> RHO;
    RK_ARRAY_SS<RK_MOLEFRACTION, RK_MOLEFRACTION> Z;
    TOLVANE_RATE_LAW_ARRAYS;

    // The law's model, or null when `LAW` names none.
    RK_ModelType* Law();

    TOLVANE_TYPE(RK_RATEHOLDER, RK_REACTIONHOLDER, "Model RATEHOLDER\t2006.5", Members, Dims,
                 IndexSets, Assignments);
};
