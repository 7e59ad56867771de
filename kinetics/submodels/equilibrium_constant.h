#pragma once
// The equilibrium constant of one reaction at the holder's temperature plus the reaction's
// approach: from a four-coefficient correlation, from the components' ideal-gas Gibbs energies,
// or, for a reaction with ions, from the electrolyte routine; capped at 1e15.
#include "kinetics/submodels/class_dist_union.h"

#include <cmath>

namespace tolvane::kinetics {
// The largest equilibrium constant the rate laws see. Its logarithm bounds LNKEQ, so that a
// constant beyond the cap is refused as beyond that bound: the laws never hold with the cap in
// place of the constant given.
inline constexpr double kLargestConstant = 1e15;
inline double LargestLnConstant() {
    return std::log(kLargestConstant);
}
} // namespace tolvane::kinetics

class TOLVANE_EXPORT RK_CALCKEQ : public RK_GENERICMODEL {
    TOLVANE_GLOBAL_LINKS(TOLVANE_CALCKEQ_LINKS)
public:
    RK_External<RK_ARRAY_I<RK_UVOCLSDISTUNION, RK_UVOCLSDISTUNION>> CLSDIST;
    RK_External<RK_INTEGERPARAMETER> ICFG;
    RK_External<RK_INTEGERPARAMETER> ICLS;
    RK_External<RK_STRINGPARAMETER> IRXN;
    RK_External<RK_ARRAY_I<RK_UVORXNCFGMODEL, RK_UVORXNCFGMODEL>> IRXNCFGMODEL;
    RK_External<RK_INTEGERPARAMETER> IRXNCONCTYPE;
    RK_External<RK_INTEGERPARAMETER> ISUBCLS;
    RK_External<RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE>> KEQ;
    RK_External<RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE>> LNKEQ;
    RK_External<RK_TEMPERATURE> T;
    RK_GLOBALSTRUCTUREREFNAME<RK_UVORXNCFG> IRXNCFG;
    RK_REALPARAMETER P_REF;
    RK_REALPARAMETER EPS;
    RK_ARRAY_S<RK_GIBBS_MOL_VAP, RK_GIBBS_MOL_VAP> G_0;
    RK_GIBBS_MOL_VAP DG_0;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> ZEQ;
    RK_TEMPERATURE TEQ;
    RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE> STOIC_COEF;

    TOLVANE_TYPE(RK_CALCKEQ, RK_GENERICMODEL, "Model CALCKEQ\t2006.5", Members, Dims, Assignments,
                 Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_CALCKEQ)
TOLVANE_EXTERN_ARRAY_OF(I, RK_CALCKEQ)
