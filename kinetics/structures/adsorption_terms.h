#pragma once
// The adsorption terms an LHHW reaction and a generalised-LHHW subclass share: the number of
// terms, four coefficients of ln Kads per term (constant, 1/T, ln T, T), the components of each
// term and the adsorption power. New terms start with all coefficients 0 and fixed.
#include "frame/assignments.h"
#include "frame/members.h"
#include "kinetics/structures/class_params.h"

// The members, in declaration order.
#define TOLVANE_ADSORPTION_TERMS                                                                   \
    RK_INTEGERPARAMETER NADSTERM;                                                                  \
    RK_INTEGERSET ADSTERMSET;                                                                      \
    RK_ARRAY_II<RK_REALVARIABLE, RK_REALVARIABLE> KADSCOEF;                                        \
    RK_INTEGERSET RK_KADSCOEF_SET2;                                                                \
    RK_REALVARIABLE ADS_POWER;                                                                     \
    RK_ARRAY_I<RK_ADSPARAM, RK_ADSPARAM> ADSPARAM

namespace tolvane::kinetics {

inline constexpr int kAdsorptionCoefficients = 4;

// The two holders describe the term count and the term set in their own words.
template <class T>
void RegisterAdsorptionTerms(T& s, Members& m, const char* count, const char* set) {
    m.add(s.NADSTERM, "NADSTERM", count);
    m.add(s.ADSTERMSET, "ADSTERMSET", set);
    m.add(s.RK_KADSCOEF_SET2, "RK_KADSCOEF_SET2");
    m.add(s.KADSCOEF, "KADSCOEF",
          "Coef for calculating adsorption constants for each adsorption term");
    m.add(s.ADS_POWER, "ADS_POWER", "Adsorption power");
    m.add(s.ADSPARAM, "ADSPARAM", "Active adsorption component in each adsorption term");
}

template <class T> void BindAdsorptionTerms(T& s) {
    s.KADSCOEF.SetDim(s.ADSTERMSET, s.RK_KADSCOEF_SET2);
    s.ADSPARAM.SetDim(s.ADSTERMSET);
}

template <class T> void AdsorptionIndexSets(T& s, Assignments& a) {
    a.indexSet(s.RK_KADSCOEF_SET2, RK_IntSetValue(1, kAdsorptionCoefficients));
}

// The term set follows the term count the host holds once its default is given.
template <class T> void AssignAdsorptionTerms(T& s, Assignments& a) {
    a(s.NADSTERM, 1);
    a(s.ADSTERMSET, RK_IntSetValue(1, s.NADSTERM.Integer()));
    a.each(s.ADSTERMSET, [&](int i) {
        for (int k = 1; k <= kAdsorptionCoefficients; ++k) a(s.KADSCOEF(i, k), 0);
    });
    a.each(s.ADSTERMSET, [&](int i) {
        for (int k = 1; k <= kAdsorptionCoefficients; ++k) a(s.KADSCOEF(i, k).SPEC(), RK_FIXED);
    });
    a(s.ADS_POWER, 0);
    a(s.ADS_POWER.SPEC(), RK_FIXED);
}

} // namespace tolvane::kinetics
