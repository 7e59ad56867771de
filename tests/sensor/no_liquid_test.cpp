// On the driver: a sensor asked for the mixture of a stream's two configured liquids ("Liquid")
// where the stream's state holds none (a vapour above its dew point, or one at it, whose liquids'
// fractions are roundings) is refused before a step, naming the fractions and ZPROPS, which its
// row leaves undetermined there; where a liquid stands it solves.
#include "phase_property_sweep.h"

#include <gtest/gtest.h>

#include <string>

namespace sensor_no_liquid {

using namespace sensor_sweep;

TEST(SensorNoLiquid, TheLiquidsOfAStateThatHoldsNoneAreRefusedBeforeAStep) {
    const System heptaneWater{"heptane/water", {"N-HEPTANE", "WATER"}, {0.5, 0.5}, 1.0, {}};
    const System benzeneToluene{"benzene/toluene", {"BENZENE", "TOLUENE"}, {0.5, 0.5}, 1.01325, {}};
    struct Case {
        Point point;
        bool refused;
    };
    const Case cases[] = {
        {{&heptaneWater, "Vapor-Liquid-FreeWater", {"VFR", 1.0}, "Liquid", {}}, true},
        {{&heptaneWater, "Vapor-Liquid-Liquid", {"VFR", 1.0}, "Liquid", {}}, true},
        {{&benzeneToluene, "Vapor-Liquid-Liquid", {"T", 118.0}, "Liquid", {}}, true},
        {{&heptaneWater, "Vapor-Liquid-Liquid", {"VFR", 0.5}, "Liquid", {}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.point.system->name) + " on " + c.point.phases + " given " +
                     c.point.given.member + " " + std::to_string(c.point.given.value));
        sim::SolveReport report;
        const auto sheet = Solved(c.point, report);
        EXPECT_EQ(report.converged, !c.refused) << report.message;
        if (!c.refused) continue;
        EXPECT_EQ(report.iterations, 0);
        for (const char* words : {"S.SSENSOR.1", "LF1 + LF2", "holds no liquid", "ZPROPS"})
            EXPECT_NE(report.message.find(words), std::string::npos) << report.message;
    }
}

} // namespace sensor_no_liquid
