/*
 * Gives the equilibrium-class, adsorption-term and stoichiometry structures their members, array
 * dimensions and starting values. In the last two a string set names the entries and an array
 * holds one real per name, so the set decides which elements the array has.
 */
#include "kinetics/structures/class_params.h"

void RK_EQUILCLSPARAM::Members(tolvane::Members& m) {
    TOLVANE_ADD(USEDISTINCTSSRATEEQN);
    TOLVANE_ADD(K);
}

void RK_EQUILCLSPARAM::Assignments(tolvane::Assignments& a) {
    a(USEDISTINCTSSRATEEQN, "No");
    a(K.SPEC(), RK_FIXED);
    a(K, 1000.0);
}

void RK_ADSPARAM::Members(tolvane::Members& m) {
    TOLVANE_ADD(ACTIVECOMPS, "Active adsorption component");
    TOLVANE_ADD(EXPONENT, "Exponent for active adsorption components");
}

void RK_ADSPARAM::Dims() {
    EXPONENT.SetDim(ACTIVECOMPS);
}

void RK_ADSPARAM::Assignments(tolvane::Assignments& a) {
    // With components A and B listed, EXPONENT(A) and EXPONENT(B) both start at 0 and fixed; an
    // empty set assigns nothing.
    a.each(ACTIVECOMPS, [&](const char* c) { a(EXPONENT(c), 0); });
    a.each(ACTIVECOMPS, [&](const char* c) { a(EXPONENT(c).SPEC(), RK_FIXED); });
}

void RK_CSTOICHPARAM::Members(tolvane::Members& m) {
    TOLVANE_ADD(ACTIVERXN, "Reactions in which component participates");
    TOLVANE_ADD(COEF, "Stoichiometric coeff of component in reaction");
}

void RK_CSTOICHPARAM::Dims() {
    COEF.SetDim(ACTIVERXN);
}

// A coefficient is fixed but keeps its type's default until the user sets it.
void RK_CSTOICHPARAM::Assignments(tolvane::Assignments& a) {
    a.each(ACTIVERXN, [&](const char* r) { a(COEF(r).SPEC(), RK_FIXED); });
}

TOLVANE_DEFINE_ROOT(EQUILRXNPARAM);
TOLVANE_INSTANTIATE_STRUCTURE_REF(RK_EQUILRXNPARAM);
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_EQUILRXNPARAM);
TOLVANE_DEFINE_ROOT(EQUILCLSPARAM);
TOLVANE_INSTANTIATE_STRUCTURE_REF(RK_EQUILCLSPARAM);
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_EQUILCLSPARAM);
TOLVANE_DEFINE_ROOT(ADSPARAM);
TOLVANE_INSTANTIATE_STRUCTURE_REF(RK_ADSPARAM);
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_ADSPARAM);
TOLVANE_DEFINE_ROOT(CSTOICHPARAM);
TOLVANE_INSTANTIATE_STRUCTURE_REF(RK_CSTOICHPARAM);
// Indexed by two strings, because RK_UVORXNCFG::COEF looks up CSTOICH by phase and component
// before it picks the reaction.
TOLVANE_INSTANTIATE_ARRAY_OF(SS, RK_CSTOICHPARAM);
