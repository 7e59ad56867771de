// The driver's start of a flash model added alone to a flowsheet, given its pressure, its feed
// and in place of its temperature a vapour fraction or an enthalpy: a pure component moved to its
// bubble or dew point lands there, and an enthalpy whose state lies below the model's lower bound
// on T is refused, naming the temperature and the bound; given its temperature and vapour
// fraction, its pressure is found, and refused where it lies below the model's lower bound on P.
// The references are the property routine's flashes, called directly.
#include "props/three_phase_flash.h"
#include "props/two_phase_flash.h"
#include "support/opened_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace lone_flash_start {

constexpr double kAtmosphere = 1.01325;

class Sheet : public test_support::OpenedSheet {
public:
    // A two-phase flash "F" of `components` on `basis`, its pressure and feed fixed, and `given`
    // fixed at `value` in place of its temperature.
    // Given "T" in place of "P" (`p` the temperature then), the pressure is free.
    Sheet(const std::vector<std::string>& components, const std::vector<double>& z, double p,
          const char* basis, const std::string& given, double value, const std::string& state = "P",
          const char* type = "PROPS_FLASH2") {
        Ok(m_sheet.Add(type, "F"));
        Ok(m_sheet.SetComponents("F", components));
        Ok(m_sheet.SetText("F.FLASHBASIS", basis));
        Ok(m_sheet.Build());
        Fix("F." + state, p);
        for (size_t i = 0; i < z.size(); ++i) Fix("F.Z." + components[i], z[i]);
        Fix("F." + given, value);
        Ok(m_sheet.SetSpec(state == "P" ? "F.T" : "F.P", RK_FREE));
        Ok(m_sheet.Build());
    }
    double operator[](const std::string& path) {
        return dynamic_cast<RK_VarParam&>(*m_sheet.Find(path)).fv();
    }
};

props::ComponentSet SetOf(const std::vector<std::string>& components) {
    return *props::ComponentSet::resolve(
        std::vector<std::string_view>(components.begin(), components.end()));
}

// Water boiling at 1 atm, solved at half vaporised, then given its bubble or its dew point
// without a rebuild: the start's search for the temperature meets the vapour fraction's step at
// the boiling point, and must start the model on the side of the fraction given.
TEST(LoneFlashStart, APureComponentMovedToItsBubbleOrDewPointLandsThere) {
    const std::vector<std::string> water = {"WATER"};
    const std::vector<double> pure = {1.0};
    const double boiling = props::flash_pv(SetOf(water), kAtmosphere, 0.0, pure)->t;
    for (const char* basis : {"Equation", "ProcedurePV", "Procedure"})
        for (const double vf : {0.0, 1.0}) {
            SCOPED_TRACE(std::string(basis) + " at a vapour fraction of " + std::to_string(vf));
            Sheet s(water, pure, kAtmosphere, basis, "VFR", 0.5);
            ASSERT_TRUE(s->Solve().converged);
            s.Set("F.VFR", vf);
            const sim::SolveReport r = s->Solve();
            ASSERT_TRUE(r.converged) << r.message;
            EXPECT_LE(r.iterations, 5);
            EXPECT_FALSE(r.byBlocks);
            EXPECT_NEAR(s["F.T"], boiling, 1e-6);
            EXPECT_NEAR(s["F.VF"], vf, 1e-9);
        }
}

// Air at 1 bar given the enthalpy of its vapour at -219 degC, below the models' lower bound on T
// (-214 degC): on "ProcedurePH" the routine's flash of that enthalpy is the model's temperature
// row, which holds only there.
TEST(LoneFlashStart, AnEnthalpyBelowTheBoundOnTIsRefusedNamingIt) {
    const std::vector<std::string> air = {"NITROGEN", "OXYGEN"};
    const std::vector<double> z = {0.79, 0.21};
    const double h = props::flash_tp(SetOf(air), -219.0, 1.0, z)->enthalpy();
    for (const char* basis : {"ProcedurePH", "Procedure", "Equation"}) {
        SCOPED_TRACE(basis);
        Sheet s(air, z, 1.0, basis, "H", h);
        const sim::SolveReport r = s->Solve();
        EXPECT_FALSE(r.converged);
        EXPECT_NE(r.message.find("F.T"), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("-219"), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("below its lower bound -214"), std::string::npos) << r.message;
    }
}

// `s` solved from the defaults, in a few steps without the blocks, to pressure `p` at `vf`.
void ExpectItsPressureFound(Sheet& s, double p, double vf) {
    const sim::SolveReport r = s->Solve();
    ASSERT_TRUE(r.converged) << r.message;
    EXPECT_LE(r.iterations, 10);
    EXPECT_FALSE(r.byBlocks);
    EXPECT_NEAR(s["F.P"], p, 1e-8 * p);
    EXPECT_NEAR(s["F.VF"], vf, 1e-9);
}

// Given its temperature and vapour fraction, a flash finds its pressure from the defaults: a
// mixture across its two-phase range and a pure component at its vapour pressure, whose split
// the pressure alone cannot fix.
TEST(LoneFlashStart, GivenItsTemperatureAndVapourFractionAFlashFindsItsPressure) {
    const struct {
        std::vector<std::string> components;
        std::vector<double> z;
        double t;
    } kFeeds[] = {{{"BENZENE", "TOLUENE"}, {0.5, 0.5}, 95.0}, {{"WATER"}, {1.0}, 110.0}};
    for (const auto& feed : kFeeds)
        for (const char* basis : {"Equation", "Procedure", "ProcedureTV"})
            for (const double vf : {0.0, 0.5, 1.0}) {
                SCOPED_TRACE(feed.components[0] + " on " + basis + " at a vapour fraction of " +
                             std::to_string(vf));
                const double p = props::flash_tv(SetOf(feed.components), feed.t, vf, feed.z)->p;
                Sheet s(feed.components, feed.z, feed.t, basis, "VFR", vf, "T");
                ExpectItsPressureFound(s, p, vf);
            }
}

// The same of the flashes with two liquids: hexane, water and toluene on the three-phase flash,
// heptane beside free water, each at its three-phase temperature and above it.
TEST(LoneFlashStart, GivenItsTemperatureAndVapourFractionAFlashWithTwoLiquidsFindsItsPressure) {
    const struct {
        const char* type;
        props::SecondLiquid second;
        std::vector<std::string> components;
        std::vector<double> z;
        double t;
    } kFeeds[] = {
        {"PROPS_FLASH3",
         props::SecondLiquid::Density,
         {"HEXANE", "WATER", "TOLUENE"},
         {0.4, 0.4, 0.2},
         75.0},
        {"PROPS_FLASH2W", props::SecondLiquid::FreeWater, {"HEPTANE", "WATER"}, {0.5, 0.5}, 90.0},
    };
    for (const auto& feed : kFeeds)
        for (const char* basis : {"Equation", "ProcedureTV"})
            for (const double vf : {0.0, 0.5, 1.0}) {
                SCOPED_TRACE(std::string(feed.type) + " on " + basis + " at a vapour fraction of " +
                             std::to_string(vf));
                const double p =
                    props::flash3_tv(SetOf(feed.components), feed.t, vf, feed.z, {feed.second, {}})
                        ->p;
                Sheet s(feed.components, feed.z, feed.t, basis, "VFR", vf, "T", feed.type);
                ExpectItsPressureFound(s, p, vf);
            }
}

// Given its bubble point's temperature and a vapour fraction of 0 on "SmoothEquation", a
// three-phase flash holds its vapour at the smooth rows' sqrt(tol) / 2, its factor alike, and
// that vapour takes its share of the organic liquid's light components: where that liquid is a
// small part of the feed (n-pentane/benzene beside water 0.9) the state's pressure lies 0.15 %
// below the routine's bubble pressure, where the vapour's factor alone puts it 0.04 % above
// (hexane/water/toluene). The start is the routine's state at the molar vapour fraction whose
// split the smooth rows read as 0; from the bubble point's own split, its factors smoothed and
// its pressure closing the vapour, the K-values of the hydrocarbons in the water-rich liquid (8e4)
// missed by their curvature in the pressure over each Newton step, and the line search crawled
// (n-pentane/benzene/water: 14 steps). The state is the routine's at the pressure found, as the
// smooth rows hold it.
TEST(LoneFlashStart, GivenItsBubbleTemperatureTheSmoothRowsOfAThreePhaseFlashStartOnTheirState) {
    const props::LiquidSplit denser{props::SecondLiquid::Density, {}};
    const double smoothing = 1e-6;
    const struct {
        std::vector<std::string> components;
        std::vector<double> z;
    } kFeeds[] = {{{"N-PENTANE", "BENZENE", "WATER"}, {0.02, 0.08, 0.9}},
                  {{"HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}}};
    for (const auto& feed : kFeeds) {
        SCOPED_TRACE(feed.components[0] + " " + std::to_string(feed.z[0]));
        const props::ComponentSet set = SetOf(feed.components);
        const auto bubble = props::flash3_pv(set, 1.0, 0.0, feed.z, denser);
        ASSERT_TRUE(bubble) << bubble.message();
        Sheet s(feed.components, feed.z, bubble->t, "SmoothEquation", "VFR", 0.0, "T",
                "PROPS_FLASH3");
        const sim::SolveReport r = s->Solve();
        ASSERT_TRUE(r.converged) << r.message;
        EXPECT_LE(r.iterations, 3);
        EXPECT_FALSE(r.byBlocks);
        EXPECT_NEAR(s["F.VF"], std::sqrt(smoothing) / 2.0, 1e-2 * std::sqrt(smoothing));
        EXPECT_NEAR(s["F.VFACTOR"], s["F.VF"], 1e-9);
        const auto tp = props::flash3_tp(set, bubble->t, s["F.P"], feed.z, denser);
        ASSERT_TRUE(tp) << tp.message();
        EXPECT_NEAR(s["F.LF2"], tp->lf2, 2.0 * std::sqrt(smoothing));
        for (size_t i = 0; i < feed.z.size(); ++i) {
            EXPECT_NEAR(s["F.X1." + feed.components[i]], tp->x1[i], 2.0 * std::sqrt(smoothing));
            EXPECT_NEAR(s["F.Y." + feed.components[i]], tp->y[i], 2.0 * std::sqrt(smoothing));
        }
    }
}

// A binary of `hydrocarbon` and water (`water` of the feed) on "PROPS_FLASH2W" on "SmoothEquation",
// given the dry feed's share as its vapour fraction at `p` (given the routine's three-phase
// temperature there where `pressureFound`, P found), solved from the defaults in at most `steps`
// to the smooth rows' own state past the three-phase point (above it in T, below it in P): there
// the routine's T-P flash holds the vapour and the free water alone, the organic liquid short of
// forming by F, and the model holds that liquid at tol / (4 F) and the rest as the routine's
// phases.
void ExpectTheRowsOwnStatePastThreePhases(const char* hydrocarbon, double water, double p,
                                          bool pressureFound, long steps) {
    const props::LiquidSplit freeWater{props::SecondLiquid::FreeWater, {}};
    const double smoothing = 1e-6;
    const std::vector<std::string> components = {hydrocarbon, "WATER"};
    const std::vector<double> z = {1.0 - water, water};
    const props::ComponentSet set = SetOf(components);
    SCOPED_TRACE(std::string(hydrocarbon) + " beside water " + std::to_string(water) +
                 (pressureFound ? " given T and VF" : " given P and VF"));
    const auto point = props::flash3_pv(set, p, z[0], z, freeWater);
    ASSERT_TRUE(point);
    Sheet s(components, z, pressureFound ? point->t : p, "SmoothEquation", "VFR", z[0],
            pressureFound ? "T" : "P", "PROPS_FLASH2W");
    const sim::SolveReport r = s->Solve();
    ASSERT_TRUE(r.converged) << r.message;
    EXPECT_LE(r.iterations, steps);
    EXPECT_FALSE(r.byBlocks);
    if (pressureFound)
        EXPECT_LT(s["F.P"], point->p);
    else
        EXPECT_GT(s["F.T"], point->t);
    const auto tp = props::flash3_tp(set, s["F.T"], s["F.P"], z, freeWater);
    ASSERT_TRUE(tp);
    const double shortfall = 1.0 - tp->incipient_sum;
    ASSERT_EQ(tp->lf1(), 0.0);
    ASSERT_GT(shortfall, 0.0);
    EXPECT_NEAR(s["F.LF1"] * shortfall / (smoothing / 4.0), 1.0, 1e-3);
    EXPECT_NEAR(s["F.VF"] + s["F.LF1"], tp->vf, 2.0 * std::sqrt(smoothing));
    EXPECT_NEAR(s["F.LF2"], tp->lf2, 2.0 * std::sqrt(smoothing));
}

// Given the dry feed's share as its vapour fraction, a binary beside free water whose vapour
// pressure is some 1e-6 of P (ethane, propane at their dew points) holds it on the routine's
// states only at its three-phase point: above it the routine's vapour fraction stands flat within
// that share over kelvins. The smooth rows hold the organic liquid at a quarter of their tolerance
// over its shortfall, so their state lies past the point; the start stands on it, given P or
// given T (P found), and the solve takes at most two steps.
TEST(LoneFlashStart, GivenTheDryFeedsShareBesideFreeWaterTheSmoothRowsSolveAtOnce) {
    const struct {
        const char* hydrocarbon;
        double water, p;
        bool pressureFound;
    } kCases[] = {{"ETHANE", 0.5, 3.0, true},
                  {"ETHANE", 0.1, 1.0, false},
                  {"PROPANE", 0.1, 1.0, false},
                  {"PROPANE", 0.9, 1.0, false}};
    for (const auto& c : kCases)
        ExpectTheRowsOwnStatePastThreePhases(c.hydrocarbon, c.water, c.p, c.pressureFound, 2);
}

// The same of methane at -162 degC, where water's vapour pressure is some 1e-15 of P: the routine
// has no pressure for a vapour fraction 1e-6 above the dry feed's share, so the check cannot judge
// the state by the fraction moved, and judges it against the rows' own state past the point.
TEST(LoneFlashStart, GivenTheDryFeedsShareBesideWaterOfNoVapourPressureTheRowsOwnStateIsTaken) {
    ExpectTheRowsOwnStatePastThreePhases("METHANE", 0.5, 1.0, true, 10);
}

// Given its three-phase temperature and the dry feed's share as its vapour fraction, methane
// beside water on the procedure of T and VF: no pressure gives a fraction a difference step above
// that share (water's vapour pressure is some 1e-15 of P there), so the procedure differences the
// fraction the other way. The pressure is the routine's, and no trial's refusal remains.
TEST(LoneFlashStart, GivenTheDryFeedsShareTheProcedureOfTAndVfDifferencesTheOtherWay) {
    const props::LiquidSplit freeWater{props::SecondLiquid::FreeWater, {}};
    const std::vector<std::string> components = {"METHANE", "WATER"};
    const props::ComponentSet set = SetOf(components);
    for (const double water : {0.5, 0.9}) {
        SCOPED_TRACE("methane beside water " + std::to_string(water));
        const std::vector<double> z = {1.0 - water, water};
        const auto point = props::flash3_pv(set, 1.0, z[0], z, freeWater);
        ASSERT_TRUE(point) << point.message();
        ASSERT_FALSE(props::flash3_tv(set, point->t, z[0] + 1e-6, z, freeWater));
        const auto reference = props::flash3_tv(set, point->t, z[0], z, freeWater);
        ASSERT_TRUE(reference) << reference.message();
        Sheet s(components, z, point->t, "ProcedureTV", "VFR", z[0], "T", "PROPS_FLASH2W");
        ExpectItsPressureFound(s, reference->p, z[0]);
        for (const sim::Message& m : s->Messages()) EXPECT_GE(m.severity, 0) << m.Describe();
    }
}

// Given its temperature and vapour fraction where the routine puts the pressure below the model's
// lower bound on P (P_MIN, 1e-5 bar): water at -90 degC, alone and beside heptane. The solve is
// refused before any step, naming the pressure and the bound, where its start would be moved
// within the bound.
TEST(LoneFlashStart, APressureBelowItsBoundIsRefused) {
    const double t = -90.0, vf = 0.5;
    const struct {
        const char* type;
        std::vector<std::string> components;
        std::vector<double> z;
        std::vector<const char*> bases;
    } kFeeds[] = {
        {"PROPS_FLASH2", {"WATER"}, {1.0}, {"Equation", "Procedure", "ProcedureTV"}},
        {"PROPS_FLASH2W",
         {"HEPTANE", "WATER"},
         {0.7, 0.3},
         {"Equation", "SmoothEquation", "ProcedureTV"}},
    };
    for (const auto& feed : kFeeds) {
        const props::ComponentSet set = SetOf(feed.components);
        const double p =
            feed.components.size() == 1
                ? props::flash_tv(set, t, vf, feed.z)->p
                : props::flash3_tv(set, t, vf, feed.z, {props::SecondLiquid::FreeWater, {}})->p;
        ASSERT_LT(p, 1e-5);
        for (const char* basis : feed.bases) {
            SCOPED_TRACE(std::string(feed.type) + " on " + basis);
            Sheet s(feed.components, feed.z, t, basis, "VFR", vf, "T", feed.type);
            const sim::SolveReport r = s->Solve();
            EXPECT_FALSE(r.converged);
            EXPECT_EQ(r.iterations, 0);
            EXPECT_NE(r.message.find("F.VFR = 0.5 lies at F.P = "), std::string::npos) << r.message;
            EXPECT_NE(r.message.find("below its lower bound 1e-05"), std::string::npos)
                << r.message;
        }
    }
}

} // namespace lone_flash_start
