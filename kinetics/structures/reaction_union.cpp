/*
 * Holds the kinetic, equilibrium and heat-of-reaction parameters of one reaction, whatever its
 * rate law. RXNCLASS and the reversibility options decide which index sets are filled, Dims ties
 * the arrays to those sets, and Assignments gives starting values to the elements that then exist.
 * RK_UVORXNCFG supplies the rate law and later replaces some of these values, such as automatic
 * reverse exponents, coefficient sums and mixture fractions.
 */
#include "kinetics/structures/reaction_union.h"

#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"
#include "kinetics/structures/unit_conversions.h"

using tolvane::is;

namespace {
// The rate laws, each with its parameter array's index set.
struct RateLaw {
    const char* name;
    RK_INTEGERSET RK_UVORXNPARAMUNION::*set;
};
// A further law needs an entry here as well as its own set and array in Members and Dims; the name
// must match what RXNCLASS holds.
constexpr RateLaw kRateLaws[] = {
    {"PowerLaw", &RK_UVORXNPARAMUNION::RK_POWERLAW_SET1},
    {"LHHW", &RK_UVORXNPARAMUNION::RK_LHHW_SET1},
    {"GLHHW", &RK_UVORXNPARAMUNION::RK_GLHHW_SET1},
    {"Equil", &RK_UVORXNPARAMUNION::RK_EQUIL_SET1},
};
constexpr int kEquilibriumCoefficients = 4;
} // namespace

// True for an "Equil" reaction even when REVERSIBLE is "No". A reversible power-law reaction with
// user-specified reverse parameters gives false, as nothing is then derived from the equilibrium
// constant.
bool RK_UVORXNPARAMUNION::NeedsEquilibrium() const {
    return (is(REVERSIBLE, "Yes") && is(REVPARAMCALC, "Automatic")) || is(RXNCLASS, "Equil");
}

void RK_UVORXNPARAMUNION::Members(tolvane::Members& m) {
    TOLVANE_ADD(ACTIVEPHASE);
    TOLVANE_ADD(STATUS);
    TOLVANE_ADD(PHASE);
    TOLVANE_ADD(CBASIS);
    TOLVANE_ADD(RBASIS);
    TOLVANE_ADD(KMETHOD);
    TOLVANE_ADD(REVERSIBLE);
    TOLVANE_ADD(ISUBCLS);
    TOLVANE_ADD(PRE_EXP, "Pre-exponential constant or rate constant at reference temperature");
    TOLVANE_ADD(ACT_ENERGY, "Activiation energy");
    TOLVANE_ADD(TEMP_EXP, "Temperature exponent for rate constant");
    TOLVANE_ADD(TREF, "Reference temperature for kinetic factor");
    TOLVANE_ADD(ACTIVECOMPS, "Components that contribute to the driving force");
    TOLVANE_ADD(EXPONENT, "component exponents");
    TOLVANE_ADD(RATEUNITVOL);
    TOLVANE_ADD(RATEUNITCATWT);
    TOLVANE_ADD(PRESUNIT);
    TOLVANE_ADD(REACTANTS, "component id of reactants");
    TOLVANE_ADD(PRODUCTS, "component id of products");
    TOLVANE_ADD(RXNCOMPS, "component id of all species relevant to the reaction");
    TOLVANE_ADD(REVPARAMCALC);
    TOLVANE_ADD(ACTIVECOMPSREV, "Components that contribute to the reverse driving force");
    TOLVANE_ADD(EXPONENTREV, "component exponents for reverse reaction");
    TOLVANE_ADD(KEQMETHOD);
    TOLVANE_ADD(RK_KEQCOEF_SET1);
    TOLVANE_ADD(RK_KEQCOEF_SET2);
    TOLVANE_ADD(KEQCOEF, "Coef for calculating equilibrium constant");
    TOLVANE_ADD(RK_DTEQ_SET1);
    TOLVANE_ADD(DTEQ, "Temperature approach to equilibrium");
    TOLVANE_ADD(TREF_DH, "Reference temperature for heat of reaction");
    TOLVANE_ADD(PREF_DH, "Reference pressure for heat of reaction");
    TOLVANE_ADD(PHASE_DH, "Reference phase for heat of reaction");
    TOLVANE_ADD(DHOPT, "Option for calculation of heat of reaction");
    TOLVANE_ADD(DHRXNREF, "Specified heat of reaction at reference conditions");
    TOLVANE_ADD(ZREAC,
                "Mole fractions in mixture containing reactants at stoichiometric composition");
    TOLVANE_ADD(ZPROD,
                "Mole fractions in mixture containing products at stoichiometric composition");
    TOLVANE_ADD(SUMREAC, "Sum of reactant stoichiometric coefficients");
    TOLVANE_ADD(SUMPROD, "Sum of product stoichiometric coefficients");
    TOLVANE_ADD(HASIONS);
    TOLVANE_ADD(RK_POWERLAW_SET1);
    TOLVANE_ADD(POWERLAW);
    TOLVANE_ADD(RK_LHHW_SET1);
    TOLVANE_ADD(LHHW);
    TOLVANE_ADD(RK_GLHHW_SET1);
    TOLVANE_ADD(GLHHW);
    TOLVANE_ADD(RK_EQUIL_SET1);
    TOLVANE_ADD(EQUIL);
    TOLVANE_ADD(RATEUNITCONV);
    TOLVANE_ADD(CONCUNITCONV1);
    TOLVANE_ADD(CONCUNITCONV2);
}

void RK_UVORXNPARAMUNION::Dims() {
    EXPONENT.SetDim(ACTIVECOMPS);
    EXPONENTREV.SetDim(ACTIVECOMPSREV);
    KEQCOEF.SetDim(RK_KEQCOEF_SET1, RK_KEQCOEF_SET2);
    DTEQ.SetDim(RK_DTEQ_SET1);
    tolvane::BindToComponents(ZREAC, *this);
    tolvane::BindToComponents(ZPROD, *this);
    POWERLAW.SetDim(RK_POWERLAW_SET1);
    LHHW.SetDim(RK_LHHW_SET1);
    GLHHW.SetDim(RK_GLHHW_SET1);
    EQUIL.SetDim(RK_EQUIL_SET1);
}

void RK_UVORXNPARAMUNION::IndexSets(tolvane::Assignments& a) {
    const bool equilibrium = NeedsEquilibrium();
    // The condition converts to 1 or 0, so the set is 1..1 or empty. The second set is 1..4 in
    // either case, which leaves KEQCOEF with four elements or none.
    a.indexSet(RK_KEQCOEF_SET1, RK_IntSetValue(1, equilibrium && is(KEQMETHOD, "Correlation")));
    a.indexSet(RK_KEQCOEF_SET2, RK_IntSetValue(1, kEquilibriumCoefficients));
    a.indexSet(RK_DTEQ_SET1, RK_IntSetValue(1, equilibrium));
    // The names differ, so at most one law's set holds 1 and the other parameter arrays stay
    // empty.
    for (const RateLaw& law : kRateLaws)
        a.indexSet(this->*law.set, RK_IntSetValue(1, is(RXNCLASS, law.name)));
}

void RK_UVORXNPARAMUNION::Assignments(tolvane::Assignments& a) {
    a(REVERSIBLE, "No");
    a(ISUBCLS, 1);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (RK_Variable* constant :
         {static_cast<RK_Variable*>(&PRE_EXP), static_cast<RK_Variable*>(&ACT_ENERGY),
          static_cast<RK_Variable*>(&TEMP_EXP), static_cast<RK_Variable*>(&TREF)}) {
        a(constant->SPEC(), RK_FIXED);
        a(*constant, 0);
    }
    a.each(ACTIVECOMPS, [&](const char* c) { a(EXPONENT(c).SPEC(), RK_FIXED); });
    a.each(ACTIVECOMPS, [&](const char* c) { a(EXPONENT(c), 1); });
    if (is(REVERSIBLE, "Yes") && !is(RXNCLASS, "Equil")) {
        // Reactants A and B, product C and forward components A and D give the reverse set A, B,
        // C, D; A is held once.
        TXValue reverse = REACTANTS.Value();
        reverse += PRODUCTS.Value();
        reverse += ACTIVECOMPS.Value();
        a(ACTIVECOMPSREV, RK_StrSetValue(reverse));
    } else {
        // Steps past the number of the skipped assignment, so the statements below keep the same
        // numbers in both branches.
        a.number(21);
    }
    a.each(ACTIVECOMPSREV, [&](const char* c) { a(EXPONENTREV(c).SPEC(), RK_FIXED); });
    // Zero is only the start: for an automatic reverse rate RK_UVORXNCFG computes forward exponent
    // plus coefficient, so 1 and -2 give -1.
    a.each(ACTIVECOMPSREV, [&](const char* c) { a(EXPONENTREV(c), 0); });
    const bool equilibrium = NeedsEquilibrium();
    // This must stay the same test as in IndexSets, since KEQCOEF(1, j) has elements only when
    // that set is filled.
    if (equilibrium && is(KEQMETHOD, "Correlation")) {
        for (int j = 1; j <= kEquilibriumCoefficients; ++j) a(KEQCOEF(1, j), 0);
        for (int j = 1; j <= kEquilibriumCoefficients; ++j) a(KEQCOEF(1, j).SPEC(), RK_FIXED);
    }
    // Set whether or not the coefficients were assigned, so the numbers that follow do not depend
    // on KEQMETHOD.
    a.number(25);
    if (equilibrium) {
        a(DTEQ(1), 0.0);
        a(DTEQ(1).SPEC(), RK_FIXED);
    }
    // The two DTEQ statements take 25 and 26; without equilibrium they are skipped and numbering
    // still resumes at 27.
    a.number(27);
    a(TREF_DH.SPEC(), RK_FIXED);
    a(TREF_DH, 25.0);
    a(PREF_DH.SPEC(), RK_FIXED);
    a(PREF_DH, 1.01325);
    a(PHASE_DH, "Vapor");
    a(DHOPT, "Calculated");
    a(DHRXNREF.SPEC(), RK_FIXED);
    // ZREAC and ZPROD span the bound components, not just those in the reaction, so the rest stay
    // at 0. RK_UVORXNCFG overwrites the reactants and products with coefficient over sum: -1 and
    // -3 give 0.25 and 0.75.
    const TXValue& components = tolvane::Components(*this);
    a.each(components, [&](const char* c) { a(ZREAC(c).SPEC(), RK_FIXED); });
    a.each(components, [&](const char* c) { a(ZREAC(c), 0.0); });
    a.each(components, [&](const char* c) { a(ZPROD(c).SPEC(), RK_FIXED); });
    a.each(components, [&](const char* c) { a(ZPROD(c), 0.0); });
    // Only the specifications are set here; the sums themselves come from RK_UVORXNCFG, which can
    // reach the stoichiometric coefficients.
    a(SUMREAC.SPEC(), RK_FIXED);
    a(SUMPROD.SPEC(), RK_FIXED);
    a(HASIONS, "No");
    tolvane::kinetics::AssignRateConversion(a, RBASIS, RATEUNITVOL, RATEUNITCATWT, RATEUNITCONV);
    tolvane::kinetics::AssignPressureConversion(a, CBASIS, PRESUNIT, CONCUNITCONV1, CONCUNITCONV2);
}

TOLVANE_DEFINE_ROOT(UVORXNPARAMUNION);
TOLVANE_INSTANTIATE_STRUCTURE_REF(RK_UVORXNPARAMUNION);
TOLVANE_INSTANTIATE_ARRAY_OF(S, RK_UVORXNPARAMUNION);
