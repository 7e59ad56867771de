// A two-phase feed given its vapour fraction or its enthalpy in place of its temperature, at total
// flows from 1e-9 to 1e6 kmol/hr, a trace among its components: each solves from the library's
// defaults to the flash routine's state, and each component's balance holds relative to that
// component's own flow, however small the flow, and so the rows the balance holds by are solved at
// their own scale.
#include "props/two_phase_flash.h"
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::vector<std::string> kDecadeComponents = {"BENZENE", "TOLUENE", "N-HEPTANE"};
const std::vector<double> kDecadeZ = {0.4, 0.6 - 1e-6, 1e-6};
constexpr double kDecadeBar = 1.2, kDecadeVapourFraction = 0.4;
// How closely, relative to each value, the state is the routine's, and a component's flows balance.
constexpr double kDecadeStateTolerance = 1e-7;
constexpr double kDecadeBalanceTolerance = 1e-9;

struct DecadeSheet {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};
};

double DecadeValue(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->fv() : std::nan("");
}

void ExpectDecadeRelative(double value, double reference, double tolerance,
                          const std::string& what) {
    EXPECT_NEAR(value, reference, tolerance * std::fabs(reference)) << what;
}

// The routine's state of the feed at kDecadeVapourFraction.
props::TwoPhaseState DecadeReference() {
    const std::vector<std::string_view> names(kDecadeComponents.begin(), kDecadeComponents.end());
    const auto set = props::ComponentSet::resolve(names);
    EXPECT_TRUE(set.ok()) << set.message();
    const auto flash = props::flash_pv(*set, kDecadeBar, kDecadeVapourFraction, kDecadeZ);
    EXPECT_TRUE(flash.ok()) << flash.message();
    return *flash;
}

struct DecadeGiven {
    const char* member;
    double value;
};

void SolvesAtDecadeFlow(const props::TwoPhaseState& r, const DecadeGiven& given, double flow) {
    DecadeSheet f;
    sim::Flowsheet& sheet = f.sheet;
    ASSERT_TRUE(f.library.IsOpen()) << f.library.Error();
    ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "FEED")) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("FEED", kDecadeComponents));
    ASSERT_TRUE(sheet.SetText("FEED.VALIDPHASES", "Vapor-Liquid"));
    ASSERT_TRUE(sheet.SetText("FEED.COMPBASIS", "Mole-Frac"));
    ASSERT_TRUE(sheet.SetValue("FEED.P", kDecadeBar));
    ASSERT_TRUE(sheet.SetSpec("FEED.P", RK_FIXED));
    const std::string member = std::string("FEED.") + given.member;
    ASSERT_TRUE(sheet.SetValue(member, given.value)) << sheet.Error();
    ASSERT_TRUE(sheet.SetSpec(member, RK_FIXED)) << sheet.Error();
    ASSERT_TRUE(sheet.SetSpec("FEED.T", RK_FREE)) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("FEED.FR", flow));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    for (size_t i = 0; i < kDecadeComponents.size(); ++i)
        ASSERT_TRUE(sheet.SetValue("FEED.ZR." + kDecadeComponents[i], kDecadeZ[i]));
    const sim::SolveReport report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;

    const double f0 = DecadeValue(sheet, "FEED.F"), vf = DecadeValue(sheet, "FEED.VF");
    ExpectDecadeRelative(f0, flow, kDecadeBalanceTolerance, "F");
    ExpectDecadeRelative(DecadeValue(sheet, "FEED.T"), r.t, kDecadeStateTolerance, "T");
    ExpectDecadeRelative(vf, r.vf, kDecadeStateTolerance, "VF");
    for (size_t i = 0; i < kDecadeComponents.size(); ++i) {
        const std::string& c = kDecadeComponents[i];
        const double x = DecadeValue(sheet, "FEED.X." + c), y = DecadeValue(sheet, "FEED.Y." + c);
        ExpectDecadeRelative(x, r.x[i], kDecadeStateTolerance, "X." + c);
        ExpectDecadeRelative(y, r.y[i], kDecadeStateTolerance, "Y." + c);
        const double own = flow * kDecadeZ[i];
        ExpectDecadeRelative(DecadeValue(sheet, "FEED.FCN." + c), own, kDecadeBalanceTolerance,
                             "FCN." + c);
        ExpectDecadeRelative(f0 * (vf * y + (1.0 - vf) * x), own, kDecadeBalanceTolerance,
                             "the phases' flows of " + c);
    }
}

TEST(MaterialStreamFlowDecades, EachComponentBalancesAtItsOwnFlowGivenVapourFractionOrEnthalpy) {
    const props::TwoPhaseState r = DecadeReference();
    const DecadeGiven givens[] = {{"VFR", kDecadeVapourFraction}, {"H", r.enthalpy()}};
    for (const DecadeGiven& given : givens)
        for (double flow = 1e-9; flow <= 1e6 * (1 + 1e-9); flow *= 1e3) {
            SCOPED_TRACE(std::string(given.member) + ", F = " + std::to_string(flow));
            SolvesAtDecadeFlow(r, given, flow);
        }
}

} // namespace
