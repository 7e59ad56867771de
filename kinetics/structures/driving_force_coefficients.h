#pragma once
// The eight driving-force coefficients shared by the power-law, LHHW and generalised-LHHW
// reaction parameters: the same names, descriptions and fixed defaults wherever they appear. The
// reverse constant starts at exp(-10), the forward one at 1.
#include "frame/assignments.h"
#include "frame/members.h"
#include "zebexp/variables.h"

// The eight coefficients as members of a structure, in their registration order.
#define TOLVANE_DRIVING_FORCE_COEFFICIENTS                                                         \
    RK_REALVARIABLE AF;                                                                            \
    RK_REALVARIABLE BF;                                                                            \
    RK_REALVARIABLE CF;                                                                            \
    RK_REALVARIABLE DF;                                                                            \
    RK_REALVARIABLE AR;                                                                            \
    RK_REALVARIABLE BR;                                                                            \
    RK_REALVARIABLE CR;                                                                            \
    RK_REALVARIABLE DR

namespace tolvane::kinetics {

template <class T> struct Coefficient {
    RK_REALVARIABLE T::*member;
    const char* name;
    const char* description;
    double value;
};

template <class T>
constexpr Coefficient<T> kCoefficients[] = {
    {&T::AF, "AF", "First coef for calculation of forward driving force constant", 0.0},
    {&T::BF, "BF", "Second coef for calculation of forward driving force constant", 0.0},
    {&T::CF, "CF", "Third coef for calculation of forward driving force constant", 0.0},
    {&T::DF, "DF", "Fourth coef for calculation of forward driving force constant", 0.0},
    {&T::AR, "AR", "First coef for calculation of reverse driving force constant", -10.0},
    {&T::BR, "BR", "Second coef for calculation of reverse driving force constant", 0.0},
    {&T::CR, "CR", "Third coef for calculation of reverse driving force constant", 0.0},
    {&T::DR, "DR", "Fourth coef for calculation of reverse driving force constant", 0.0},
};

template <class T> void RegisterCoefficients(T& s, Members& m) {
    for (const auto& c : kCoefficients<T>) m.add(s.*c.member, c.name, c.description);
}

// Each value, then its specification.
template <class T> void AssignCoefficients(T& s, Assignments& a) {
    for (const auto& c : kCoefficients<T>) {
        a(s.*c.member, c.value);
        a((s.*c.member).SPEC(), RK_FIXED);
    }
}

} // namespace tolvane::kinetics
