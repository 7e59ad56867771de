// On the driver: a feed given a vapour fraction of 0 or 1, molar or by mass, fresh from the
// defaults and re-solved from 0.5 without a rebuild. A fraction of 0 or 1 by mass is the molar
// fraction 0 or 1: the state is the bubble or dew point, the routine's P-VF flash of the feed,
// called directly. A feed that boils at one temperature (water, or water with a 1e-9 trace of
// methanol, which boils over some 5e-8 K) re-solved stands a rounding past its boiling point, where
// the T-P flash puts it wholly in one phase: the start must still place it at its boiling point in
// the phase given.
#include "props/two_phase_flash.h"
#include "streams/stream_start_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr long kAtAnEndFreshSteps = 10;
constexpr long kAtAnEndResolveSteps = 5;

TEST(MaterialStreamVapourFractionAtAnEnd, IsTheBubbleOrDewPointOfTheRoutine) {
    constexpr double kP = 30.0;
    struct Case {
        stream_start::Feed feed;
        const char* given; // "VFMR" by mass, "VFR" molar
        double vf;
    };
    std::vector<Case> cases = {
        {{{"WATER", "BENZENE"}, {0.5, 0.5}, "Vapor-Liquid", kP}, "VFMR", 0.0},
        {{{"WATER", "BENZENE"}, {0.5, 0.5}, "Vapor-Liquid", kP}, "VFMR", 1.0},
        {{{"TOLUENE", "ETHANOL"}, {0.5, 0.5}, "Vapor-Liquid", kP}, "VFMR", 0.0},
        {{{"TOLUENE", "ETHANOL"}, {0.5, 0.5}, "Vapor-Liquid", kP}, "VFMR", 1.0},
        {{{"WATER", "N-HEPTANE"}, {0.5, 0.5}, "Vapor-Liquid", 10.0}, "VFMR", 0.0},
        {{{"WATER", "N-HEPTANE"}, {0.5, 0.5}, "Vapor-Liquid", 10.0}, "VFMR", 1.0},
        // Its dew point a rounding on the side where the T-P flash has no liquid.
        {{{"CARBON-DIOXIDE", "N-PENTANE"}, {0.5, 0.5}, "Vapor-Liquid", 10.0}, "VFR", 1.0},
        {{{"CARBON-DIOXIDE", "N-PENTANE"}, {0.5, 0.5}, "Vapor-Liquid", 10.0}, "VFR", 0.0},
        {{{"WATER", "BENZENE"}, {0.5, 0.5}, "Vapor-Liquid", kP}, "VFR", 0.0},
        {{{"WATER", "BENZENE"}, {0.5, 0.5}, "Vapor-Liquid", kP}, "VFR", 1.0},
        {{{"CARBON-DIOXIDE", "ETHANE"}, {0.5, 0.5}, "Vapor-Liquid", kP}, "VFR", 0.0},
        {{{"CARBON-DIOXIDE", "ETHANE"}, {0.5, 0.5}, "Vapor-Liquid", kP}, "VFR", 1.0}};
    constexpr double kAtm = 1.01325;
    for (const stream_start::Feed& boilsAtOneTemperature :
         {stream_start::Feed{{"WATER"}, {1.0}, "Vapor-Liquid", kAtm},
          stream_start::Feed{{"METHANOL", "WATER"}, {1e-9, 1.0 - 1e-9}, "Vapor-Liquid", kAtm}})
        for (const char* given : {"VFR", "VFMR"})
            for (const double vf : {0.0, 1.0}) cases.push_back({boilsAtOneTemperature, given, vf});
    for (const auto& [feed, given, vf] : cases) {
        const props::ComponentSet set = stream_start::SetOf(feed);
        for (const char* basis : {"Equation", "SmoothEquation", "Procedure", "ProcedurePV"})
            for (const std::optional<double> from : {std::optional<double>(), {0.5}}) {
                SCOPED_TRACE(feed.components[0] + "/" + feed.components.back() + " on " + basis +
                             ", " + (from ? "from 0.5" : "fresh") + " to " + std::to_string(vf) +
                             " given as " + given);
                const auto s = stream_start::GivenStream(feed, basis, given);
                sim::Flowsheet& sheet = s->sheet;
                for (size_t i = 0; i < feed.components.size(); ++i)
                    ASSERT_TRUE(sheet.SetValue("S.ZR." + feed.components[i], feed.z[i]));
                if (from) {
                    ASSERT_TRUE(sheet.SetValue(std::string("S.") + given, *from));
                    const sim::SolveReport first = sheet.Solve({});
                    ASSERT_TRUE(first.converged) << first.message;
                }
                ASSERT_TRUE(sheet.SetValue(std::string("S.") + given, vf));
                const sim::SolveReport report = sheet.Solve({});
                ASSERT_TRUE(report.converged) << report.message;
                EXPECT_FALSE(report.byBlocks);
                EXPECT_LE(report.iterations, from ? kAtAnEndResolveSteps : kAtAnEndFreshSteps);

                const props::TwoPhaseState routine =
                    props::flash_pv(set, feed.p, vf, feed.z).value();
                // The smooth rows move a boundary by up to some 0.03 K and hold a vanishing
                // phase at a fraction of some 5e-4.
                const bool smooth = std::string(basis) == "SmoothEquation";
                EXPECT_NEAR(stream_start::Value(sheet, "S.VFR"), vf, smooth ? 1e-3 : 1e-9);
                EXPECT_NEAR(stream_start::Value(sheet, "S.T"), routine.t, smooth ? 0.05 : 1e-6);
                if (!smooth) {
                    EXPECT_NEAR(stream_start::Value(sheet, "S.H"), routine.enthalpy(), 1e-9);
                }
            }
    }
}

} // namespace
