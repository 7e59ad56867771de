// A material stream solved from the library's defaults (components, T, P, flow and composition
// given, nothing else) reaches the state that the same stream reaches on the "Procedure" basis,
// where the rigorous flash routine itself splits the phases: liquid, two-phase and vapour, on
// every flash basis, in a few Newton steps, and again after its feed moves without a rebuild.
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace stream_start {

const std::vector<std::string> kComponents = {"BENZENE", "TOLUENE"};
constexpr double kPressure = 1.01325, kFlow = 100;

// A flowsheet with the simulation's globals of its own.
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

// One stream, benzene/toluene 50/50 by mole fractions, on `basis` (null: the default).
std::unique_ptr<Sheet> Stream(const char* basis, double t) {
    auto s = std::make_unique<Sheet>();
    sim::Flowsheet& sheet = s->sheet;
    EXPECT_TRUE(s->library.IsOpen()) << s->library.Error();
    EXPECT_TRUE(sheet.Add("MATERIALSTREAM", "S")) << sheet.Error();
    EXPECT_TRUE(sheet.SetComponents("S", kComponents));
    if (basis) {
        EXPECT_TRUE(sheet.SetText("S.FLASHBASIS", basis));
    }
    EXPECT_TRUE(sheet.SetText("S.COMPBASIS", "Mole-Frac"));
    EXPECT_TRUE(sheet.SetValue("S.T", t));
    EXPECT_TRUE(sheet.SetValue("S.P", kPressure));
    EXPECT_TRUE(sheet.SetValue("S.FR", kFlow));
    EXPECT_TRUE(sheet.Build()) << sheet.Error();
    for (const std::string& c : kComponents) EXPECT_TRUE(sheet.SetValue("S.ZR." + c, 0.5));
    return s;
}

// A phase's composition: a phase that is absent is its incipient composition, which the
// equation bases hold unnormalised (its factor closes it to one) and the routine normalised.
std::vector<double> Phase(const sim::Flowsheet& sheet, const std::string& array) {
    std::vector<double> x;
    double sum = 0;
    for (const std::string& c : kComponents) sum += x.emplace_back(Value(sheet, array + c));
    for (double& v : x) v /= sum;
    return x;
}

// The same stream solved on the "Procedure" basis at `t`: the phase fractions and compositions
// within `tolerance`, the flow, enthalpy and temperature within it relatively.
void ExpectProcedureState(const sim::Flowsheet& sheet, double t, double tolerance) {
    const std::unique_ptr<Sheet> reference = Stream("Procedure", t);
    const sim::SolveReport solved = reference->sheet.Solve();
    ASSERT_TRUE(solved.converged) << solved.message;
    const sim::Flowsheet& expected = reference->sheet;
    for (const char* fraction : {"S.VF", "S.LF"})
        EXPECT_NEAR(Value(sheet, fraction), Value(expected, fraction), tolerance) << fraction;
    for (const char* phase : {"S.X.", "S.Y."}) {
        const std::vector<double> x = Phase(sheet, phase), y = Phase(expected, phase);
        for (size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(x[i], y[i], tolerance) << phase << kComponents[i];
    }
    for (const char* total : {"S.F", "S.T", "S.H"}) {
        const double e = Value(expected, total);
        EXPECT_NEAR(Value(sheet, total), e, tolerance * std::max(1.0, std::fabs(e))) << total;
    }
}

struct Basis {
    const char* name; // null: the default basis
    double tolerance;
};
const Basis kBases[] = {{nullptr, 1e-7}, {"SmoothEquation", 1e-4}, {"Procedure", 1e-7}};

// Liquid, two-phase and vapour at 1.01325 bar.
const double kTemperatures[] = {85, 95, 105};

TEST(MaterialStreamStart, EachPhaseRegionSolvesFromTheDefaultsOnEveryBasis) {
    for (const Basis& basis : kBases)
        for (double t : kTemperatures) {
            SCOPED_TRACE(std::string(basis.name ? basis.name : "default basis") + " at " +
                         std::to_string(t));
            const std::unique_ptr<Sheet> s = Stream(basis.name, t);
            const sim::SolveReport report = s->sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_LE(report.iterations, 10);
            ExpectProcedureState(s->sheet, t, basis.tolerance);
        }
}

// Solved at 95 degC, then moved through the liquid, a cold liquid, the two-phase region and the
// vapour without a rebuild: each solve starts where the last one ended.
TEST(MaterialStreamStart, ASweepOfTheFeedTemperatureSolvesWithoutARebuild) {
    for (const Basis& basis : kBases) {
        SCOPED_TRACE(basis.name ? basis.name : "default basis");
        const std::unique_ptr<Sheet> s = Stream(basis.name, 95);
        for (double t : {95.0, 80.0, 20.0, 110.0, 200.0}) {
            SCOPED_TRACE(t);
            ASSERT_TRUE(s->sheet.SetValue("S.T", t));
            const sim::SolveReport report = s->sheet.Solve();
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_LE(report.iterations, 10);
            ExpectProcedureState(s->sheet, t, basis.tolerance);
        }
    }
}

} // namespace stream_start
