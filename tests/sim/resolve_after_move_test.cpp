// A stream solved once and then solved again without a rebuild after its composition, or what is
// given in place of its temperature, has moved: the driver's start solves again what the move
// touched, and the re-solve takes a few Newton steps, no help from the blocks, and lands on the
// state a stream given the same values by its temperature reaches on the "Procedure" basis (the
// routine's own flash), on every phase configuration a user meets first.
#include "streams/stream_start_fixture.h"

#include <cmath>

namespace resolve_after_move {

using stream_start::Sheet;
using stream_start::Value;

constexpr double kAtm = 1.01325;
// Newton steps a re-solve after a move may take.
constexpr long kResolveSteps = 5;

struct Case {
    stream_start::Feed feed; // the composition moved to
    const char* basis;
    const char* given; // "T", "H" or "VFR"
    double value;      // of T or VFR; for H, the temperature whose enthalpy is given
    std::vector<double> before;
    double valueBefore;
};

void Set(sim::Flowsheet& sheet, const stream_start::Feed& feed, const std::vector<double>& z,
         const std::string& given, double value) {
    EXPECT_TRUE(sheet.SetValue("S." + given, value)) << sheet.Error();
    for (size_t i = 0; i < z.size(); ++i)
        EXPECT_TRUE(sheet.SetValue("S.ZR." + feed.components[i], z[i]));
}

// The stream of `feed` with the composition `z`, given by its temperature `t`, solved on
// "Procedure".
std::unique_ptr<Sheet> Reference(const stream_start::Feed& feed, const std::vector<double>& z,
                                 double t) {
    std::unique_ptr<Sheet> r = stream_start::Stream(feed, "Procedure", t);
    Set(r->sheet, feed, z, "T", t);
    const sim::SolveReport report = r->sheet.Solve();
    EXPECT_TRUE(report.converged) << report.message;
    return r;
}

TEST(ResolveAfterMove, AStreamSolvedAgainAfterAMoveTakesAFewStepsToTheRoutinesState) {
    const std::vector<std::string> bt = {"BENZENE", "TOLUENE"};
    const stream_start::Feed vl{bt, {0.5, 0.5}, "Vapor-Liquid", kAtm};
    const stream_start::Feed vapour{bt, {0.5, 0.5}, "Vapor-Only", kAtm};
    const stream_start::Feed liquid{bt, {0.5, 0.5}, "Liquid-Only", kAtm};
    const stream_start::Feed air{{"NITROGEN", "OXYGEN"}, {0.79, 0.21}, "Vapor-Only", 1.0};
    const stream_start::Feed vll{
        {"HEXANE", "WATER", "TOLUENE"}, {0.4, 0.4, 0.2}, "Vapor-Liquid-Liquid", 1.0};
    const std::vector<double> richer = {0.7, 0.3};
    const Case cases[] = {
        // The composition moved, each basis of the two-phase stream and each phase alone.
        {vl, "Equation", "T", 95, richer, 95},
        {vl, "SmoothEquation", "T", 95, richer, 95},
        {vl, "Procedure", "T", 95, richer, 95},
        {vl, "Equation", "T", 60, richer, 60},
        {vl, "Equation", "H", 95, richer, 95},
        {vl, "Equation", "VFR", 0.5, richer, 0.5},
        {vapour, "Equation", "T", 150, richer, 150},
        {vapour, "Equation", "H", 150, richer, 150},
        {liquid, "Equation", "T", 25, richer, 25},
        {liquid, "Equation", "H", 25, richer, 25},
        {air, "Equation", "T", 25, {0.6, 0.4}, 25},
        {vll, "Equation", "T", 60, {0.3, 0.4, 0.3}, 60},
        // One phase given its enthalpy, moved to another.
        {vapour, "Equation", "H", 150, {0.5, 0.5}, 140},
        {liquid, "Equation", "H", 25, {0.5, 0.5}, 15},
    };
    for (const Case& c : cases) {
        const std::string given = c.given;
        SCOPED_TRACE(std::string(c.feed.phases) + " " + c.basis + " given " + given + " at " +
                     std::to_string(c.value));
        const bool enthalpy = given == "H";
        const double after =
            enthalpy ? Value(Reference(c.feed, c.feed.z, c.value)->sheet, "S.H") : c.value;
        const double before = enthalpy
                                  ? Value(Reference(c.feed, c.before, c.valueBefore)->sheet, "S.H")
                                  : c.valueBefore;
        const std::unique_ptr<Sheet> s = stream_start::GivenStream(c.feed, c.basis, given);
        sim::Flowsheet& sheet = s->sheet;
        Set(sheet, c.feed, c.before, given, before);
        const sim::SolveReport first = sheet.Solve();
        ASSERT_TRUE(first.converged) << first.message;
        Set(sheet, c.feed, c.feed.z, given, after);
        const sim::SolveReport report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_LE(report.iterations, kResolveSteps);
        EXPECT_FALSE(report.byBlocks);
        // Given a vapour fraction, the routine's flash at the temperature found splits the feed
        // so.
        const std::unique_ptr<Sheet> reference =
            Reference(c.feed, c.feed.z, given == "VFR" ? Value(sheet, "S.T") : c.value);
        const double tolerance = std::string(c.basis) == "SmoothEquation" ? 1e-3 : 1e-6;
        EXPECT_NEAR(Value(sheet, "S.T"), Value(reference->sheet, "S.T"), 1e-4);
        EXPECT_NEAR(Value(sheet, "S.H"), Value(reference->sheet, "S.H"),
                    tolerance * std::fabs(Value(reference->sheet, "S.H")));
        for (const char* total : {"S.MW", "S.FM"})
            EXPECT_NEAR(Value(sheet, total), Value(reference->sheet, total),
                        1e-6 * Value(reference->sheet, total))
                << total;
        for (const std::string& component : c.feed.components)
            for (const char* array : {"S.OUT_P.Z.", "S.ZMN."})
                EXPECT_NEAR(Value(sheet, array + component),
                            Value(reference->sheet, array + component), 1e-6)
                    << array << component;
        if (std::string(c.feed.phases) != "Vapor-Liquid") continue;
        EXPECT_NEAR(Value(sheet, "S.VF"), Value(reference->sheet, "S.VF"), tolerance);
        if (given == "VFR") {
            EXPECT_NEAR(Value(reference->sheet, "S.VF"), c.value, tolerance);
        }
        const std::vector<double> y = stream_start::Phase(sheet, "S.Y.", c.feed.components);
        const std::vector<double> expected =
            stream_start::Phase(reference->sheet, "S.Y.", c.feed.components);
        for (size_t i = 0; i < y.size(); ++i)
            EXPECT_NEAR(y[i], expected[i], tolerance) << c.feed.components[i];
    }
}

} // namespace resolve_after_move
