#pragma once
// What the free-water flash tests share: the options set as written on any of the three models, a
// three-phase state from the property routines' own flash, and the row counts of each
// configuration.
#include "properties/flash/free_water/props_flash2w.h"
#include "properties/flash/free_water/props_flash2w_entr.h"
#include "properties/flash/free_water/props_flash2w_ext.h"

#include "flash_fixture.h"
#include "props/three_phase_flash.h"

#include <cmath>
#include <string>
#include <string_view>
#include <strings.h>
#include <utility>
#include <vector>

namespace flash2wtest {

using namespace flashtest;

// Hexane, water and toluene, 0.3 : 0.4 : 0.3, at 74 C and 1 atm: a vapour, an organic liquid
// and free water.
inline const std::vector<std::string> kHexaneWaterToluene = {"N-HEXANE", "WATER", "TOLUENE"};
inline const std::vector<double> kFeed = {0.3, 0.4, 0.3};
inline constexpr double kFeedT = 74, kFeedP = 1.01325;

// The options as the user sets them on a model whose assignments already ran; the variant has
// no polymer option.
template <class M> void SetFreeWaterOptions(M& model, const Options& o) {
    SetOption(model.FLASHBASIS, o.basis);
    SetOption(model.PROPMODE, o.propmode);
    if constexpr (requires { model.POLYMERPROP; }) SetOption(model.POLYMERPROP, o.polymer);
    SetOption(tolvane::Own(model.EFFTYPE), o.efftype);
}

// The option cases of a model: the polymer cases only where it has the option.
template <class M> std::vector<Options> OptionsOf() {
    std::vector<Options> all;
    for (const Options& o : AllOptions())
        if (requires(M & m) { m.POLYMERPROP; } || std::string(o.polymer) == "No") all.push_back(o);
    return all;
}

// The components of a test of the calls of `o`'s basis: on "Procedure" the three-phase models
// flash a feed of fewer than three components by its enthalpy, so the calls of the T-P flash are
// met with `third` added.
inline std::vector<std::string> CallsComponents(const Options& o, std::vector<std::string> two,
                                                const char* third) {
    if (strcasecmp(o.basis, "Procedure") == 0) two.push_back(third);
    return two;
}

// The model assigned, the options set as written, and set up; answers the group counter as the
// set-up found it.
template <class M> int SetUpAs(M& model, const Options& o) {
    model.SetDims();
    EXPECT_EQ(model.ExecuteAssignments(7, 3), 0);
    SetFreeWaterOptions(model, o);
    const int base = RK_ModelType::m_stLastGroup;
    support::SetUp(model);
    return base;
}

// The rows a free-water flash declares with nc components, water among them: the balances (four
// with entropy), then the flash and its properties. The model with entropy adds its three
// rigorous phase entropies, or its three local entropy data sets and the entropies from them.
inline int Flash2WRows(const Options& o, int nc, bool entropy) {
    const int nw = nc - 1;
    if (ByProcedure(o)) return 4 * nc + (entropy ? 26 : 22);
    const bool rigorous = std::string(o.propmode) == "Rigorous";
    const int smooth = std::string(o.basis) == "Equation" ? 0 : -1;
    const int rows = 3 * nc + nw + (rigorous ? 23 : 24) + smooth;
    if (!entropy) return rows;
    return rows + (rigorous ? 4 : 7);
}

// Per procedure call, the name of its first row and its identifier, in the order of the calls.
inline std::vector<std::pair<std::string, int>> Calls(const RK_ModelType& model) {
    std::vector<std::pair<std::string, int>> calls;
    for (const auto& c : model.Book().calls)
        calls.emplace_back(c.firstRow < 0 ? "" : model.Book().rows[c.firstRow].name, c.id);
    return calls;
}

// The residual and the Jacobian values of the first row named `name`, all rows evaluated.
struct RowValues {
    double residual = std::nan("");
    std::vector<double> values;
};
inline RowValues RowOf(RK_ModelType& model, const std::string& name) {
    const auto& book = model.Book();
    std::vector<double> r(book.rows.size(), std::nan("")), j(book.entries.size(), std::nan(""));
    model.Residuals(r.data(), 0, 0);
    model.Jacobian(j.data(), 0, 0);
    RowValues row;
    for (size_t i = 0; i < book.rows.size(); ++i) {
        if (book.rows[i].name != name) continue;
        row.residual = r[i];
        for (size_t e = 0; e < book.entries.size(); ++e)
            if (book.entries[e].row == static_cast<int>(i)) row.values.push_back(j[e]);
        return row;
    }
    ADD_FAILURE() << "no row " << name;
    return row;
}

// The three-phase state of the feed at t and p from the property routines' free-water flash.
inline props::ThreePhaseState RoutineFlash(const std::vector<std::string>& components,
                                           const std::vector<double>& z, double t, double p) {
    const std::vector<std::string_view> names(components.begin(), components.end());
    auto set = props::ComponentSet::resolve(names);
    EXPECT_TRUE(set.ok());
    const auto flash =
        props::flash3_tp(*set, t, p, z, props::LiquidSplit{props::SecondLiquid::FreeWater, {}});
    EXPECT_TRUE(flash.ok()) << flash.message();
    return *flash;
}

// The model at the routines' state of the feed z at kFeedT and kFeedP, its enthalpy given
// (fixed) as a user gives it where the flash call is the one by enthalpy ("ProcedurePH", and
// "Procedure" with two components), the phase factors apart from zero. Liquid 1
// holds more water than it dissolves there: the water's activity curves too sharply at its
// solubility for central differences to follow the routines' derivatives.
template <class M>
void SetThreePhaseState(M& f, const std::vector<std::string>& components,
                        const std::vector<double>& z, const Options& o) {
    using tolvane::Own;
    const size_t n = components.size();
    const props::ThreePhaseState s = RoutineFlash(components, z, kFeedT, kFeedP);
    *Own(f.T).RealCell() = kFeedT;
    *Own(f.P).RealCell() = kFeedP;
    for (size_t i = 0; i < n; ++i) {
        const char* c = components[i].c_str();
        *f.Z(c).RealCell() = z[i];
        *Own(f.Y)(c).RealCell() = s.y[i];
        *Own(f.X1)(c).RealCell() = 0.5 * (s.x1[i] + z[i]);
        *Own(f.X2)(c).RealCell() = s.x2[i];
    }
    *Own(f.VF).RealCell() = s.vf;
    *Own(f.LF1).RealCell() = s.lf1();
    *Own(f.LF2).RealCell() = s.lf2;
    *f.H.RealCell() = s.enthalpy();
    if (std::string(o.basis) == "ProcedurePH" ||
        (strcasecmp(o.basis, "Procedure") == 0 && components.size() < 3)) {
        RK_Value fixed(RK_FIXED, RK_Value::kUserFlag);
        ASSERT_GE(f.H.SPEC().Assign(&fixed), 0);
    }
    *f.VFACTOR.RealCell() = 0.1;
    *f.L1FACTOR.RealCell() = 0.2;
    *f.L2FACTOR.RealCell() = 0.3;
    // On "Procedure" (and the free-water flash's "ProcedurePH") the factors are their phases'
    // shortfalls, each floored at 0: K-values away from the floors' kinks, where liquid 1 falls
    // short of the vapour, and with a second liquid of its own the vapour of that liquid.
    const bool shortfalls = std::string(o.basis) == "Procedure" ||
                            (std::string(o.basis) == "ProcedurePH" && requires { f.K2W; });
    if (shortfalls) {
        for (const std::string& c : components) {
            *f.K1(c.c_str()).RealCell() = 1.5;
            if constexpr (requires { f.K2(c.c_str()); }) *f.K2(c.c_str()).RealCell() = 0.5;
        }
        if constexpr (requires { f.K2W; }) *f.K2W.RealCell() = 2.0;
    }
}

} // namespace flash2wtest
