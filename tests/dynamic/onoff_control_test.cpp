// An on/off controller holding a first-order process in its band, in a dynamic run: the heater
// output switches where the filtered temperature meets a band edge, and the temperature stays in
// the band once it has reached it. Then a stream whose enthalpy the controller's heater moves,
// its mass density beside a trace fraction a millionth of it, each row the routine's state.
#include "first_order_models.h"
#include "sheet_helpers.h"
#include "sim/flowsheet.h"

#include "props/component_set.h"
#include "props/phase_properties.h"
#include "props/two_phase_flash.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string_view>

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

// Water with a thousandth of methanol, liquid at 1 bar, its enthalpy the heater's: the controller
// holds it between 49 and 51 degC from 40. Its mass density (990 kg/m3) stands 1e6 above its
// methanol (1e-3) and the methanol of its incipient vapour (4e-4); each row is the routine's P-H
// flash of the row's enthalpy, the density and both traces to a millionth of themselves.
TEST(OnOffControl, HoldsAStreamWhoseDensityStandsAMillionTimesAboveItsTrace) {
    const std::array<std::string_view, 2> names = {"WATER", "METHANOL"};
    const std::array<double, 2> z = {0.999, 0.001};
    const props::ComponentSet set = *props::ComponentSet::resolve(names);
    constexpr double kP = 1.0;
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet s{&library};
    ASSERT_TRUE(s.Add("MATERIALSTREAM", "S")) << s.Error();
    ASSERT_TRUE(s.SetComponents("S", {"WATER", "METHANOL"})) << s.Error();
    ASSERT_TRUE(s.SetText("S.COMPBASIS", "Mole-Frac")) << s.Error();
    dynamic_test::Adopt<dynamic_test::Heating>(s, "HEAT");
    ASSERT_TRUE(s.Add("ONOFFCONTROL", "TC")) << s.Error();
    ASSERT_TRUE(s.SetText("TC.ACTION", "Reverse"));
    dynamic_test::Set(s, {{"S.P", kP}, {"S.FR", 100.0}, {"TC.SP", 50.0}, {"HEAT.GAIN", 4.5e-4}});
    ASSERT_TRUE(s.Build()) << s.Error();
    ASSERT_TRUE(s.SetSpec("S.T", RK_FREE));
    dynamic_test::Feed(s, "HEAT.H", "S.H");
    ASSERT_TRUE(s.ConnectSignal("S.T", "TC.PV")) << s.Error();
    dynamic_test::Feed(s, "TC.OP", "HEAT.Q");
    ASSERT_TRUE(s.Build()) << s.Error();
    dynamic_test::Set(s, {{"S.ZR.WATER", z[0]},
                          {"S.ZR.METHANOL", z[1]},
                          {"HEAT.H", props::flash_tp(set, 40.0, kP, z)->enthalpy()}});
    sim::DynamicOptions options;
    options.endTime = 0.2;
    options.interval = 0.002;
    options.relativeTolerance = 1e-8;
    options.record = {"HEAT.H", "S.T", "S.RHOM", "S.X.METHANOL", "S.Y.METHANOL", "TC.OP"};
    const sim::DynamicReport r = s.RunDynamic(options);
    ASSERT_TRUE(r.completed) << r.message;
    EXPECT_GE(r.eventTimes.size(), 6u);
    const sim::TimeTable& table = r.table;
    for (size_t k = 0; k < table.times.size(); ++k) {
        const std::vector<double>& row = table.values[k];
        const props::TwoPhaseState f = props::flash_ph(set, kP, row[0], z).value();
        ASSERT_EQ(f.vf, 0.0) << table.times[k];
        const double rhom =
            props::mass_density(set, props::liquid_molar_density(set, f.t, kP, f.x), f.x).value;
        EXPECT_NEAR(row[1], f.t, 1e-6) << "S.T at " << table.times[k];
        EXPECT_NEAR(row[2], rhom, 1e-6 * rhom) << "S.RHOM at " << table.times[k];
        EXPECT_NEAR(row[3], f.x[1], 1e-6 * f.x[1]) << "S.X.METHANOL at " << table.times[k];
        // The incipient vapour as the rows hold it, K x: the routine's, times the sum it had
        // before it was normalised.
        const double incipient = f.y[1] * f.incipient_sum;
        EXPECT_NEAR(row[4], incipient, 1e-6 * incipient) << "S.Y.METHANOL at " << table.times[k];
        if (table.times[k] > 0.1) {
            EXPECT_GT(row[1], 48.5) << table.times[k];
            EXPECT_LT(row[1], 51.5) << table.times[k];
        }
    }
}

} // namespace
