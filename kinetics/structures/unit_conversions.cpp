/*
 * Looks up a unit name in a fixed table and assigns the multiplier that takes it to SI, with an
 * offset for gauge pressures. Both functions set neutral values first, then reserve statement
 * numbers for the whole table, so the numbering of later statements does not depend on which unit
 * matches. A name found in no row leaves the neutral values in place.
 */
#include "kinetics/structures/unit_conversions.h"

#include "frame/vocabulary/options.h"

namespace tolvane::kinetics {
namespace {

struct Unit {
    const char* name;
    double factor;
    // A gauge row takes two statement numbers, factor then offset; other rows take one.
    bool gauge = false;
};

// N/sqm per unit. Every gauge unit counts from 1 bar, not from the standard atmosphere.
constexpr double kGaugeOffset = 100000.0;
constexpr Unit kPressureUnits[] = {
    {"N/sqm", 1.0},
    {"psi", 6894.7573},
    {"atm", 101325.0},
    {"lbf/sqft", 47.880259},
    {"bar", 100000.0},
    {"torr", 133.32237},
    {"in-water", 249.0889},
    {"kg/sqcm", 98066.5},
    {"mmHg", 133.3223684},
    {"kPa", 1000.0},
    {"mm-water", 9.80665},
    {"mbar", 100.0},
    {"psig", 6894.7573, true},
    {"atmg", 101325.0, true},
    {"barg", 100000.0, true},
    {"kg/sqcmg", 98066.5, true},
};

// kmol/cum-s per unit of reactor volume, kmol/kg-s per unit of catalyst weight.
constexpr int kRateUnits = 4;
constexpr Unit kVolumeRateUnits[kRateUnits] = {
    {"kmol/cum-s", 1.0},
    {"lbmol/cuft-hr", 0.004449573},
    {"kmol/cum-hr", 0.00027777778},
    {"mol/cc-s", 1000.0},
};
// Pounds cancel in lbmol/lb-hr, so its factor equals that of kmol/kg-hr: 1/3600 = 0.00027777778.
constexpr Unit kWeightRateUnits[kRateUnits] = {
    {"kmol/kg-s", 1.0},
    {"lbmol/lb-hr", 0.00027777778},
    {"kmol/kg-hr", 0.00027777778},
    {"mol/gm-s", 1.0},
};

} // namespace

void AssignPressureConversion(Assignments& a, const RK_VarParamProp& basis,
                              const RK_VarParamProp& unit, RK_REALVARIABLE& factor,
                              RK_REALVARIABLE& offset) {
    a(factor.SPEC(), RK_FIXED);
    a(factor, 1.0);
    a(offset.SPEC(), RK_FIXED);
    a(offset, 0.0);
    int number = a.Next();
    int statements = 0;
    for (const Unit& u : kPressureUnits) statements += u.gauge ? 2 : 1;
    a.number(number + statements);
    if (!is(basis, "Partial pressure")) return;
    for (const Unit& u : kPressureUnits) {
        if (is(unit, u.name)) {
            // The match writes at its reserved number, then the counter returns to the end of the
            // block. For barg, twelve plain units and two gauge units come before it, so its
            // factor sits at 12 + 2 * 2 = 16 places from the start and its offset at 17.
            const int after = a.Next();
            a.number(number);
            a(factor, u.factor);
            if (u.gauge) a(offset, kGaugeOffset);
            a.number(after);
            return;
        }
        number += u.gauge ? 2 : 1;
    }
}

void AssignRateConversion(Assignments& a, const RK_VarParamProp& basis,
                          const RK_VarParamProp& volumeUnit, const RK_VarParamProp& weightUnit,
                          RK_REALVARIABLE& factor) {
    a(factor.SPEC(), RK_FIXED);
    a(factor, 1.0);
    const int first = a.Next();
    a.number(first + 2 * kRateUnits);
    const bool volume = is(basis, "Reac-Vol");
    const auto& table = volume ? kVolumeRateUnits : kWeightRateUnits;
    const RK_VarParamProp& unit = volume ? volumeUnit : weightUnit;
    for (int i = 0; i < kRateUnits; ++i) {
        if (is(unit, table[i].name)) {
            const int after = a.Next();
            // Volume units use places 0 to 3 of the block and weight units 4 to 7: mol/gm-s lands
            // on 4 + 3 = 7.
            a.number(first + (volume ? 0 : kRateUnits) + i);
            a(factor, table[i].factor);
            a.number(after);
            return;
        }
    }
}

} // namespace tolvane::kinetics
