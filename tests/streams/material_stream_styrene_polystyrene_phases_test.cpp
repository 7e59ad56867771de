// Styrene and polystyrene (the polymer as a plain component, which has no vapour pressure) on a
// material stream, given as a new user gives it: the phase options × polymer fractions × a liquid
// state and one with vapour × what is given besides the pressure (the temperature, the enthalpy,
// where the option has a vapour beside a liquid the vapour fraction). Each solves from the
// library's defaults within a few Newton steps, without the blocks, at the state of the routine
// called directly (the phase's enthalpy alone, or the two-phase flash), or is refused, saying
// why, where the option cannot take the components: the free-water options, without water, at
// the build; "Vapor-Liquid-Liquid" on the bases of its own equations before the solve, where the
// polymer's K-values of 0 leave its share of each liquid free.
#include "stream_start_fixture.h"

#include "props/phase_properties.h"
#include "props/two_phase_flash.h"

#include <functional>
#include <string>

namespace styrene_polystyrene_phases {

using stream_start::Feed;
using stream_start::Sheet;
using stream_start::Value;

constexpr int kMostSteps = 10;
// Solved against the routine: temperatures in degC, fractions, enthalpies relative.
constexpr double kCloseT = 1e-6, kClose = 1e-8;

// The routine's state of a feed: temperature, vapour fraction, enthalpy and, beside an absent
// phase, what its incipient fractions sum to (1 where it is about to form).
struct State {
    double t, vf, h, incipient = 1.0;
};
template <class R> State Of(const props::Result<R>& r) {
    EXPECT_TRUE(r.ok()) << r.message();
    if (!r.ok()) return {std::nan(""), std::nan(""), std::nan(""), std::nan("")};
    return {r->t, r->vf, r->enthalpy(), r->incipient_sum};
}

using Routine = std::function<State(const props::ComponentSet&, double t, double p,
                                    const std::vector<double>& z)>;

State Vapour(const props::ComponentSet& s, double t, double p, const std::vector<double>& z) {
    return {t, 1.0, props::vapour_enthalpy(s, t, p, z).value};
}
State Liquid(const props::ComponentSet& s, double t, double p, const std::vector<double>& z) {
    return {t, 0.0, props::liquid_enthalpy(s, t, p, z).value};
}
State TwoPhases(const props::ComponentSet& s, double t, double p, const std::vector<double>& z) {
    return Of(props::flash_tp(s, t, p, z));
}

// A phase option, the routine of its state at T and P, whether it takes a vapour fraction (a
// vapour beside a liquid), and, where it cannot take the components, what its refusal names: at
// the build, or before the solve.
struct Option {
    const char* phases;
    Routine routine;
    bool vapourFraction;
    const char* refusal;
    const char* solveRefusal = nullptr;
};

// The free-water options need water among the components. The two liquids' rows of the
// three-phase flash on the bases of its own equations both hold only that the vapour has no
// polymer, where its share of each liquid is left free.
const Option kOptions[] = {
    {"Vapor-Only", Vapour, false, nullptr},
    {"Liquid-Only", Liquid, false, nullptr},
    {"Vapor-Liquid", TwoPhases, true, nullptr},
    {"Liquid-FreeWater", nullptr, false, "WATERID \"Water\" names no component of the list"},
    {"Vapor-Liquid-FreeWater", nullptr, true, "WATERID \"Water\" names no component of the list"},
    {"Vapor-Liquid-Liquid", nullptr, true, nullptr,
     "S.PFLASH3.1: K1.PS and K2.PS: the flash routine gives PS (which has no vapour pressure) a "
     "K-value of 0 in both liquids"},
};

const double kPolymer[] = {0.05, 0.3, 0.6};
struct Condition {
    double t, p;
};
// A liquid below its bubble point, and the solution in part boiled, above styrene's boiling point.
const Condition kConditions[] = {{60.0, 1.2}, {160.0, 1.0}};

// Stream "S" of `feed` on the flash basis named (the library's default where none is), given
// its pressure, flow and `value` of `given` ("T", or "H", "VFR" with T free), built, then its
// mole fractions; whether it was built (the build's error where not).
bool Built(Sheet& s, const Feed& feed, const std::string& given, double value, std::string& error,
           const char* basis = nullptr) {
    sim::Flowsheet& sheet = s.sheet;
    EXPECT_TRUE(sheet.Add("MATERIALSTREAM", "S")) << sheet.Error();
    EXPECT_TRUE(sheet.SetComponents("S", feed.components));
    EXPECT_TRUE(sheet.SetText("S.VALIDPHASES", feed.phases));
    if (basis) {
        EXPECT_TRUE(sheet.SetText("S.FLASHBASIS", basis)) << sheet.Error();
    }
    EXPECT_TRUE(sheet.SetText("S.COMPBASIS", "Mole-Frac"));
    if (given != "T") {
        EXPECT_TRUE(sheet.SetSpec("S." + given, RK_FIXED)) << sheet.Error();
        EXPECT_TRUE(sheet.SetSpec("S.T", RK_FREE)) << sheet.Error();
        EXPECT_TRUE(sheet.SetSpec("S.P", RK_FIXED)) << sheet.Error();
    }
    EXPECT_TRUE(sheet.SetValue("S." + given, value));
    EXPECT_TRUE(sheet.SetValue("S.P", feed.p));
    EXPECT_TRUE(sheet.SetValue("S.FR", 100));
    if (!sheet.Build()) {
        error = sheet.Error();
        return false;
    }
    for (size_t i = 0; i < feed.components.size(); ++i)
        EXPECT_TRUE(sheet.SetValue("S.ZR." + feed.components[i], feed.z[i]));
    return true;
}

// One point of the sweep. Given the vapour fraction of the state at T, the stream stands where
// the routine's T-P flash gives that fraction (at 0 the vapour about to form): at T itself
// inside the two-phase region, at the bubble point below it.
void ExpectSolved(const Option& o, const Feed& feed, const Condition& c, const std::string& given) {
    const props::ComponentSet set = stream_start::SetOf(feed);
    std::string error;
    if (o.solveRefusal) {
        // Given as the two-phase flash gives the state (the one liquid holds the polymer), on each
        // basis of the model's own equations.
        const State at = TwoPhases(set, c.t, c.p, feed.z);
        const double value = given == "T" ? c.t : given == "H" ? at.h : at.vf;
        for (const char* basis : {"Equation", "SmoothEquation"}) {
            SCOPED_TRACE(basis);
            Sheet on;
            ASSERT_TRUE(Built(on, feed, given, value, error, basis)) << error;
            const sim::SolveReport report = on.sheet.Solve();
            EXPECT_FALSE(report.converged);
            EXPECT_EQ(report.iterations, 0);
            EXPECT_EQ(report.message.rfind(o.solveRefusal, 0), 0) << report.message;
            EXPECT_NE(report.message.find(std::string("on \"") + basis + "\""), std::string::npos)
                << report.message;
        }
        return;
    }
    Sheet s;
    if (o.refusal) {
        EXPECT_FALSE(Built(s, feed, given, c.t, error));
        EXPECT_NE(error.find(o.refusal), std::string::npos) << error;
        return;
    }
    const State at = o.routine(set, c.t, c.p, feed.z);
    const double value = given == "T" ? c.t : given == "H" ? at.h : at.vf;
    ASSERT_TRUE(Built(s, feed, given, value, error)) << error;
    const sim::SolveReport report = s.sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_LE(report.iterations, kMostSteps);
    EXPECT_FALSE(report.byBlocks);
    const double t = Value(s.sheet, "S.T");
    const State expected = given == "VFR" ? o.routine(set, t, c.p, feed.z) : at;
    if (given != "VFR" || at.vf > 0.0) {
        EXPECT_NEAR(t, c.t, kCloseT);
    }
    if (o.vapourFraction) {
        EXPECT_NEAR(Value(s.sheet, "S.VF"), expected.vf, kClose);
        EXPECT_NEAR(expected.vf, at.vf, kClose);
        EXPECT_NEAR(expected.incipient, 1.0, given == "VFR" ? kCloseT : 1.0);
    }
    EXPECT_NEAR(Value(s.sheet, "S.H"), expected.h, kClose * std::max(1.0, std::fabs(expected.h)));
}

TEST(MaterialStreamStyrenePolystyrene, EveryPhaseOptionSolvesFromTheDefaultsOrIsRefused) {
    for (const Option& o : kOptions)
        for (double polymer : kPolymer)
            for (const Condition& c : kConditions)
                for (const char* given : {"T", "H", "VFR"}) {
                    if (std::string(given) == "VFR" && !o.vapourFraction) continue;
                    SCOPED_TRACE(std::string(o.phases) + ", PS " + std::to_string(polymer) +
                                 " at " + std::to_string(c.t) + " C, " + std::to_string(c.p) +
                                 " bar, given " + given);
                    const Feed feed{{"STYRENE", "PS"}, {1 - polymer, polymer}, o.phases, c.p};
                    ExpectSolved(o, feed, c, given);
                }
}

} // namespace styrene_polystyrene_phases
