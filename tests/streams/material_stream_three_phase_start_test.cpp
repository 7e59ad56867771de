// A hexane/water/toluene stream on "Vapor-Liquid-Liquid" phases solved from the library's
// defaults: below the three-phase temperature (two liquids), at it and above it (vapour and
// water), on every flash basis, reaching the state the same stream reaches on the "Procedure"
// basis, where the three-phase flash routine itself splits the phases.
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace three_phase_start {

const std::vector<std::string> kComponents = {"HEXANE", "WATER", "TOLUENE"};
const std::vector<double> kZ = {0.4, 0.4, 0.2};
constexpr double kPressure = 1.0, kFlow = 100;
const std::string kFlash = "S.PFLASH3.1.";

struct Sheet {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};
};

double Value(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->fv() : std::nan("");
}

std::unique_ptr<Sheet> Stream(const char* basis, double t) {
    auto s = std::make_unique<Sheet>();
    sim::Flowsheet& sheet = s->sheet;
    EXPECT_TRUE(s->library.IsOpen()) << s->library.Error();
    EXPECT_TRUE(sheet.Add("MATERIALSTREAM", "S")) << sheet.Error();
    EXPECT_TRUE(sheet.SetComponents("S", kComponents));
    EXPECT_TRUE(sheet.SetText("S.VALIDPHASES", "Vapor-Liquid-Liquid"));
    if (basis) {
        EXPECT_TRUE(sheet.SetText("S.FLASHBASIS", basis));
    }
    EXPECT_TRUE(sheet.SetText("S.COMPBASIS", "Mole-Frac"));
    EXPECT_TRUE(sheet.SetValue("S.T", t));
    EXPECT_TRUE(sheet.SetValue("S.P", kPressure));
    EXPECT_TRUE(sheet.SetValue("S.FR", kFlow));
    EXPECT_TRUE(sheet.Build()) << sheet.Error();
    for (size_t i = 0; i < kComponents.size(); ++i)
        EXPECT_TRUE(sheet.SetValue("S.ZR." + kComponents[i], kZ[i]));
    return s;
}

// A phase's composition, normalised: an absent phase is its incipient composition, which the
// equation bases hold unnormalised.
std::vector<double> Phase(const sim::Flowsheet& sheet, const std::string& array) {
    std::vector<double> x;
    double sum = 0;
    for (const std::string& c : kComponents) sum += x.emplace_back(Value(sheet, array + c));
    for (double& v : x) v /= sum;
    return x;
}

void ExpectProcedureState(const sim::Flowsheet& sheet, double t, double tolerance) {
    const std::unique_ptr<Sheet> reference = Stream("Procedure", t);
    const sim::SolveReport solved = reference->sheet.Solve();
    ASSERT_TRUE(solved.converged) << solved.message;
    const sim::Flowsheet& expected = reference->sheet;
    for (const char* fraction : {"VF", "LF1", "LF2"})
        EXPECT_NEAR(Value(sheet, kFlash + fraction), Value(expected, kFlash + fraction), tolerance)
            << fraction;
    // A phase present in the reference has its composition; an absent one none to compare.
    for (const auto& [phase, fraction] : {std::pair{"Y.", "VF"}, {"X1.", "LF1"}, {"X2.", "LF2"}}) {
        if (Value(expected, kFlash + fraction) <= 0) continue;
        const std::vector<double> x = Phase(sheet, kFlash + phase);
        const std::vector<double> y = Phase(expected, kFlash + phase);
        for (size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(x[i], y[i], tolerance) << phase << kComponents[i];
    }
    for (const char* total : {"S.F", "S.T", "S.H"}) {
        const double e = Value(expected, total);
        EXPECT_NEAR(Value(sheet, total), e, tolerance * std::max(1.0, std::fabs(e))) << total;
    }
}

struct Basis {
    const char* name;
    double tolerance;
};
const Basis kBases[] = {{nullptr, 1e-7}, {"SmoothEquation", 1e-4}, {"Procedure", 1e-7}};

TEST(MaterialStreamThreePhaseStart, EachPhaseRegionSolvesFromTheDefaultsOnEveryBasis) {
    for (const Basis& basis : kBases)
        for (double t : {60.0, 74.0, 90.0}) {
            SCOPED_TRACE(std::string(basis.name ? basis.name : "default basis") + " at " +
                         std::to_string(t));
            const std::unique_ptr<Sheet> s = Stream(basis.name, t);
            const sim::SolveReport report = s->sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_LE(report.iterations, 10);
            ExpectProcedureState(s->sheet, t, basis.tolerance);
        }
}

} // namespace three_phase_start
