// An on/off controller holding a first-order process in its band, in a dynamic run: the heater
// output switches where the filtered temperature meets a band edge, and the temperature stays in
// the band once it has reached it.
#include "first_order_models.h"
#include "sim/flowsheet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The process: a temperature X that lags toward the heater output U with TAU = 0.1 h, from 40.
// The controller: set point 50, band 49..51, reverse action, output between 20 and 80, so that
// the temperature rises and falls at about 300 per hour near the set point.
void Build(sim::Flowsheet& sheet) {
    auto* process = new dynamic_test::Lag;
    process->AddRef();
    ASSERT_TRUE(sheet.Adopt(process, "TANK")) << sheet.Error();
    ASSERT_TRUE(sheet.Add("ONOFFCONTROL", "C")) << sheet.Error();
    ASSERT_TRUE(sheet.ConnectSignal("TANK.X", "C.PV")) << sheet.Error();
    ASSERT_TRUE(sheet.ConnectSignal("C.OP", "TANK.U")) << sheet.Error();
    ASSERT_TRUE(sheet.SetSpec("TANK.U", RK_FREE));
    const std::pair<const char*, double> values[] = {
        {"TANK.X", 40.0}, {"TANK.TAU", 0.1}, {"C.SP", 50.0},    {"C.SPO", 50.0},
        {"C.DBLOW", 1.0}, {"C.DBHI", 1.0},   {"C.OPMIN", 20.0}, {"C.OPMAX", 80.0},
    };
    for (const auto& [path, value] : values) ASSERT_TRUE(sheet.SetValue(path, value)) << path;
    ASSERT_TRUE(sheet.SetText("C.ACTION", "Reverse"));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
}

TEST(OnOffControl, SwitchesAtItsBandEdgesAndKeepsTheTemperatureInItsBand) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    sim::Flowsheet sheet{&library};
    Build(sheet);
    ASSERT_FALSE(HasFatalFailure());
    sim::DynamicOptions options;
    options.endTime = 0.1;           // 6 minutes
    options.interval = 1.0 / 3600.0; // 1 second
    options.record = {"TANK.X", "C.PVSF", "C.OP", "C.SOLMODE"};
    const sim::DynamicReport report = sheet.RunDynamic(options);
    ASSERT_TRUE(report.completed) << report.message;

    const auto t = report.table.times;
    const auto x = report.table.Column("TANK.X");
    const auto filtered = report.table.Column("C.PVSF"); // percent of 0..100: PV units
    const auto op = report.table.Column(
        "C.OP"); // starts between the ends, at 50 // starts between the ends, at 50
    EXPECT_EQ(report.table.Column("C.SOLMODE"), std::vector<double>(t.size(), 2.0));
    // The temperature moves by about 0.08 in a second: a switch found between two rows of the
    // table lies within that of its edge.
    const double step = 0.1;
    int off = 0, on = 0;
    size_t firstSwitch = 0;
    for (size_t k = 1; k < t.size(); ++k) {
        // Between switches the output rests at an end of its range.
        EXPECT_TRUE(std::fabs(op[k] - 20.0) < 1e-6 || std::fabs(op[k] - 80.0) < 1e-6)
            << "t = " << t[k] << ", OP = " << op[k];
        if (op[k - 1] > 50.0 && op[k] < 50.0) {
            ++off;
            EXPECT_NEAR(filtered[k], 51.0, step) << "switched off at t = " << t[k];
        } else if (op[k - 1] < 50.0 && op[k] > 50.0) {
            ++on;
            EXPECT_NEAR(filtered[k], 49.0, step) << "switched on at t = " << t[k];
        }
        if (off > 0 && firstSwitch == 0) firstSwitch = k;
    }
    EXPECT_GE(off, 3);
    EXPECT_GE(on, 3);
    ASSERT_GT(firstSwitch, 0u);
    for (size_t k = firstSwitch; k < t.size(); ++k) {
        EXPECT_GE(filtered[k], 49.0 - step) << "t = " << t[k];
        EXPECT_LE(filtered[k], 51.0 + step) << "t = " << t[k];
        // The measurement lags the temperature by its 2-second filter.
        EXPECT_GE(x[k], 49.0 - 3 * step) << "t = " << t[k];
        EXPECT_LE(x[k], 51.0 + 3 * step) << "t = " << t[k];
    }
}

} // namespace
