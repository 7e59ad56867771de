// Dynamic runs through the switches of the control blocks: each case builds a small flowsheet
// from the library's defaults, runs it and compares its switching times and outputs with answers
// worked out by hand.
#include "first_order_models.h"
#include "sheet_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using dynamic_test::Adopt;
using dynamic_test::Feed;
using dynamic_test::Set;

struct Case {
    const char* name;
    std::function<void(sim::Flowsheet&)> build;
    double endTime, interval; // hours
    std::vector<std::string> record;
    std::function<void(const sim::DynamicReport&)> check;
};

// The first time in `times` at or after `from` (nothing found: infinity).
double FirstAtOrAfter(const std::vector<double>& times, double from) {
    for (double t : times)
        if (t >= from) return t;
    return INFINITY;
}

// The value of a column at the table row of time `t`.
double At(const sim::DynamicReport& r, const std::string& path, double t) {
    const std::vector<double> column = r.table.Column(path);
    for (size_t k = 0; k < r.table.times.size(); ++k)
        if (std::fabs(r.table.times[k] - t) < 1e-9) return column[k];
    ADD_FAILURE() << "no row at t = " << t;
    return NAN;
}

// The tank X lags with TAU = 0.1 h toward the heater output: from 40 toward 80 at full output.
// Its filtered measurement F lags X by TF = 2 s; from rest at 40,
// F(t) = 80 - A exp(-t/TAU) - B exp(-t/TF), A = 40 TAU / (TAU - TF), B = -40 TF / (TAU - TF).
// The time F reaches `level`, by bisection on the rising curve.
double TankFilterReaches(double level) {
    const double tau = 0.1, tf = 2.0 / 3600.0;
    const double a = 40 * tau / (tau - tf), b = -40 * tf / (tau - tf);
    double lo = 0.0, hi = 1.0;
    for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        (80 - a * std::exp(-mid / tau) - b * std::exp(-mid / tf) < level ? lo : hi) = mid;
    }
    return lo;
}

// A table of three points 36 s apart, 1.5, 4 and -2, whose output is the rate of a running
// total T.V.
void TimeTableFeedsTotal(sim::Flowsheet& s, const char* mode) {
    ASSERT_TRUE(s.Add("TIMEDATA", "D")) << s.Error();
    Adopt<dynamic_test::Total>(s, "T");
    ASSERT_TRUE(s.SetValue("D.NPTS", 3));
    ASSERT_TRUE(s.SetText("D.MODE", mode));
    ASSERT_TRUE(s.Build()) << s.Error();
    Set(s, {{"D.X.0", 1.5}, {"D.X.36", 4.0}, {"D.X.72", -2.0}, {"T.V", 0.0}});
    ASSERT_TRUE(s.ConnectSignal("D.OUTPUT_", "T.RATE")) << s.Error();
}

// A gate of its type with a delay of 5 s (1/12 min) whose input is 1 from 0.1 h to 0.3 h.
constexpr double kPulseOn = 0.1, kPulseOff = 0.3, kFiveSeconds = 5.0 / 3600;

void GateOnPulse(sim::Flowsheet& s, const char* type) {
    Adopt<dynamic_test::Pulse>(s, "P");
    ASSERT_TRUE(s.Add("LOGICGATE", "G")) << s.Error();
    ASSERT_TRUE(s.SetText("G.LOGICGA", type));
    ASSERT_TRUE(s.Build()) << s.Error();
    Feed(s, "P.OUT", "G.INPUT_.1");
    Set(s, {{"P.ON", kPulseOn}, {"P.OFF", kPulseOff}, {"G.DURATION", 1.0 / 12}});
}

// The gate's output is 1 from `on` to `off` and 0 elsewhere, and switches at those times.
void CheckGate(const sim::DynamicReport& r, double on, double off) {
    const std::vector<double> out = r.table.Column("G.OUTPUT_");
    for (size_t k = 0; k < out.size(); ++k) {
        const double t = r.table.times[k];
        if (std::fabs(t - on) > 1e-9 && std::fabs(t - off) > 1e-9) {
            EXPECT_EQ(out[k], t > on && t < off ? 1.0 : 0.0) << t;
        }
    }
    EXPECT_NEAR(FirstAtOrAfter(r.eventTimes, on - 1e-9), on, 1e-9);
    EXPECT_NEAR(FirstAtOrAfter(r.eventTimes, off - 1e-9), off, 1e-9);
}

const Case kCases[] = {
    {"the on/off controller holds a tank in its band",
     [](sim::Flowsheet& s) {
         Adopt<dynamic_test::Lag>(s, "TANK");
         ASSERT_TRUE(s.Add("ONOFFCONTROL", "C")) << s.Error();
         ASSERT_TRUE(s.ConnectSignal("TANK.X", "C.PV")) << s.Error();
         Feed(s, "C.OP", "TANK.U");
         Set(s, {{"TANK.X", 40.0}, {"TANK.TAU", 0.1}, {"C.OPMIN", 20.0}, {"C.OPMAX", 80.0}});
         ASSERT_TRUE(s.SetText("C.ACTION", "Reverse"));
     },
     0.2,
     1.0 / 360,
     {"C.PVSF", "C.OP"},
     [](const sim::DynamicReport& r) {
         // Full output until the filtered measurement leaves the band 49..51 at its top.
         const double off = TankFilterReaches(51.0);
         const std::vector<double>& events = r.eventTimes;
         ASSERT_GE(events.size(), 3u);
         EXPECT_NEAR(events[0], TankFilterReaches(49.0), 1e-5); // into the band, output kept
         EXPECT_NEAR(events[1], TankFilterReaches(50.0), 1e-5); // past the set point, kept
         EXPECT_NEAR(events[2], off, 1e-5);
         const std::vector<double> f = r.table.Column("C.PVSF"), op = r.table.Column("C.OP");
         int switches = 0;
         for (size_t k = 0; k < f.size(); ++k) {
             const double t = r.table.times[k];
             // From its start at 50 the output lags to its top in a fraction of a second.
             if (k > 0) {
                 EXPECT_TRUE(std::fabs(op[k] - 20) < 1e-6 || std::fabs(op[k] - 80) < 1e-6)
                     << "t = " << t << ", OP = " << op[k];
             }
             if (k > 0 && op[k] != op[k - 1]) ++switches;
             if (t < off) continue;
             // The measurement overshoots an edge by what moves during its 2 s lag.
             EXPECT_GE(f[k], 49.0 - 0.2) << "t = " << t;
             EXPECT_LE(f[k], 51.0 + 0.2) << "t = " << t;
         }
         EXPECT_GE(switches, 4);
     }},
    {"the comparator switches where a first-order signal crosses its threshold",
     [](sim::Flowsheet& s) {
         Adopt<dynamic_test::Lag>(s, "M");
         ASSERT_TRUE(s.Add("LOGICCOMPARE", "C")) << s.Error();
         ASSERT_TRUE(s.SetText("C.LOGICCOMP", "GT"));
         Feed(s, "M.X", "C.INPUT1");
         Set(s, {{"M.X", 0.0}, {"M.U", 1.0}, {"M.TAU", 0.5}, {"C.INPUT2", 0.5}});
     },
     1.0,
     0.05,
     {"C.OUTPUT_"},
     [](const sim::DynamicReport& r) {
         // X = 1 - exp(-t / 0.5) passes 0.5 at 0.5 ln 2.
         const double crossing = 0.5 * std::log(2.0);
         ASSERT_EQ(r.eventTimes.size(), 1u);
         EXPECT_NEAR(r.eventTimes[0], crossing, 1e-6);
         const std::vector<double> out = r.table.Column("C.OUTPUT_");
         for (size_t k = 0; k < out.size(); ++k)
             EXPECT_EQ(out[k], r.table.times[k] > crossing ? 1.0 : 0.0) << r.table.times[k];
     }},
    {"the selector follows its selection during a run",
     [](sim::Flowsheet& s) {
         Adopt<dynamic_test::Pulse>(s, "P");
         ASSERT_TRUE(s.Add("SIGNALSELECTOR", "S")) << s.Error();
         Feed(s, "P.OUT", "S.SELSIG");
         Set(s, {{"P.ON", 0.25}, {"P.OFF", 0.5}, {"P.LOW", 1.0}, {"P.HIGH", 2.0}});
         ASSERT_TRUE(s.Build()) << s.Error();
         Set(s, {{"S.INPUT_.1", 10.0}, {"S.INPUT_.2", 20.0}});
     },
     1.0,
     0.125,
     {"S.OUTPUT_"},
     [](const sim::DynamicReport& r) {
         // Between the switches, which fall on rows of the table.
         for (const double t : {0.0, 0.125, 0.375, 0.625, 0.875, 1.0})
             EXPECT_EQ(At(r, "S.OUTPUT_", t), t > 0.25 && t < 0.5 ? 20.0 : 10.0) << t;
         EXPECT_NEAR(FirstAtOrAfter(r.eventTimes, 0.2), 0.25, 1e-9);
         EXPECT_NEAR(FirstAtOrAfter(r.eventTimes, 0.45), 0.5, 1e-9);
     }},
    {"the latch is set and reset during a run",
     dynamic_test::LatchOnData,
     0.5,
     0.05,
     {"G.OUTPUT_", "G.DEFAULT"},
     [](const sim::DynamicReport& r) {
         // The memory follows its input with a 2 s filter once enabled: set after 0.1 h,
         // reset after 0.3 h; before 0.1 h it holds 0 against its input of 1.
         const std::vector<double> out = r.table.Column("G.OUTPUT_");
         for (size_t k = 0; k < out.size(); ++k) {
             const double t = r.table.times[k];
             // At 0.3 h the memory has only begun to fall.
             EXPECT_EQ(out[k], t > 0.1 && t < 0.3 + 1e-9 ? 1.0 : 0.0) << t;
         }
         EXPECT_NEAR(At(r, "G.DEFAULT", 0.05), 0.0, 1e-9);
         EXPECT_NEAR(At(r, "G.DEFAULT", 0.25), 1.0, 1e-6);
     }},
    {"a delayed lag follows its input's step a delay later",
     [](sim::Flowsheet& s) {
         Adopt<dynamic_test::Pulse>(s, "P");
         Adopt<dynamic_test::DelayedLag>(s, "L");
         Feed(s, "P.OUT", "L.U");
         Set(s, {{"P.ON", 0.2}, {"P.OFF", 9.0}, {"L.TAU", 0.5}, {"L.X", 0.0}});
     },
     1.5,
     0.1,
     {"L.X"},
     [](const sim::DynamicReport& r) {
         // The step at 0.2 reaches the lag at 0.7: X = 1 - exp(-(t - 0.7) / 0.5) from then on.
         const std::vector<double> x = r.table.Column("L.X");
         for (size_t k = 0; k < x.size(); ++k) {
             const double t = r.table.times[k];
             EXPECT_NEAR(x[k], t <= 0.7 ? 0.0 : 1 - std::exp(-(t - 0.7) / 0.5), 1e-5) << t;
         }
         EXPECT_NEAR(FirstAtOrAfter(r.eventTimes, 0.5), 0.7, 1e-9);
     }},
    {"the gate's on-delay switches on 5 s after its input",
     [](sim::Flowsheet& s) { GateOnPulse(s, "OnDelay"); },
     0.4,
     1.0 / 3600,
     {"G.OUTPUT_"},
     [](const sim::DynamicReport& r) { CheckGate(r, kPulseOn + kFiveSeconds, kPulseOff); }},
    {"the gate's off-delay switches off 5 s after its input",
     [](sim::Flowsheet& s) { GateOnPulse(s, "OffDelay"); },
     0.4,
     1.0 / 3600,
     {"G.OUTPUT_"},
     [](const sim::DynamicReport& r) { CheckGate(r, kPulseOn, kPulseOff + kFiveSeconds); }},
    {"a stream sensor's cumulative flows are the flows times the time",
     [](sim::Flowsheet& s) {
         ASSERT_TRUE(s.Add("MATERIALSTREAM", "S")) << s.Error();
         ASSERT_TRUE(s.SetComponents("S", {"BENZENE", "TOLUENE"}));
         ASSERT_TRUE(s.SetText("S.COMPBASIS", "Mole-Frac"));
         ASSERT_TRUE(s.SetText("S.SENSORACTIVE", "Yes"));
         Set(s, {{"S.T", 60.0}, {"S.P", 1.0}, {"S.FR", 100.0}});
         ASSERT_TRUE(s.Build()) << s.Error();
         ASSERT_TRUE(
             s.SetSet("S.SSENSOR.1.PROPERTYLIST", TXValue::StringSet({"Cumulative flows"})));
         ASSERT_TRUE(s.Build()) << s.Error();
         Set(s, {{"S.ZR.BENZENE", 0.4}, {"S.ZR.TOLUENE", 0.6}});
     },
     0.5,
     0.125,
     {"S.F", "S.SSENSOR.1.FCCUM.BENZENE", "S.SSENSOR.1.FCUM"},
     [](const sim::DynamicReport& r) {
         // 100 kmol/h of 40 % benzene: 40 kmol of benzene and 100 in all per hour.
         const std::vector<double> f = r.table.Column("S.F");
         const std::vector<double> benzene = r.table.Column("S.SSENSOR.1.FCCUM.BENZENE");
         const std::vector<double> total = r.table.Column("S.SSENSOR.1.FCUM");
         ASSERT_EQ(f.size(), 5u);
         for (size_t k = 0; k < f.size(); ++k) {
             const double t = r.table.times[k];
             EXPECT_NEAR(f[k], 100.0, 1e-9);
             EXPECT_NEAR(benzene[k] - benzene[0], 40.0 * t, 1e-6) << t;
             EXPECT_NEAR(total[k] - total[0], 100.0 * t, 1e-6) << t;
         }
     }},
    {"the time-data block steps through its table",
     [](sim::Flowsheet& s) { TimeTableFeedsTotal(s, "Step"); },
     0.04,
     0.005,
     {"D.OUTPUT_", "T.V"},
     [](const sim::DynamicReport& r) {
         // 1.5 from 0, 4 from 36 s (0.01 h), -2 from 72 s on; the total integrates them.
         for (const double t : {0.0, 0.005, 0.01, 0.015, 0.02, 0.04})
             EXPECT_EQ(At(r, "D.OUTPUT_", t), t < 0.01 ? 1.5 : t < 0.02 ? 4.0 : -2.0) << t;
         EXPECT_NEAR(At(r, "T.V", 0.04), 1.5 * 0.01 + 4 * 0.01 - 2 * 0.02, 1e-9);
         EXPECT_NEAR(FirstAtOrAfter(r.eventTimes, 0.001), 0.01, 1e-12);
     }},
    {"the time-data block ramps between its points",
     [](sim::Flowsheet& s) { TimeTableFeedsTotal(s, "Ramp"); },
     0.04,
     0.005,
     {"D.OUTPUT_", "T.V"},
     [](const sim::DynamicReport& r) {
         const double expected[] = {1.5, 2.75, 4.0, 1.0, -2.0, -2.0, -2.0, -2.0, -2.0};
         const std::vector<double> out = r.table.Column("D.OUTPUT_");
         ASSERT_EQ(out.size(), std::size(expected));
         for (size_t k = 0; k < out.size(); ++k)
             EXPECT_NEAR(out[k], expected[k], 1e-12) << r.table.times[k];
         // The areas of two trapezoids, then the last value held.
         EXPECT_NEAR(At(r, "T.V", 0.04), 0.01 * (1.5 + 4) / 2 + 0.01 * (4 - 2) / 2 - 2 * 0.02,
                     1e-8);
     }},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class SwitchingRuns : public testing::TestWithParam<Case> {};

TEST_P(SwitchingRuns, SwitchAtTheirAnalyticTimes) {
    const Case& c = GetParam();
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    sim::Flowsheet sheet{&library};
    c.build(sheet);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    sim::DynamicOptions options;
    options.endTime = c.endTime;
    options.interval = c.interval;
    options.record = c.record;
    // Switching times to 1e-6 of the time unit ask for values more accurate than that.
    options.relativeTolerance = 1e-8;
    options.absoluteTolerance = 1e-10;
    const sim::DynamicReport report = sheet.RunDynamic(options);
    ASSERT_TRUE(report.completed) << report.message;
    EXPECT_EQ(report.reachedTime, c.endTime);
    c.check(report);
}

INSTANTIATE_TEST_SUITE_P(ControlBlocks, SwitchingRuns, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

} // namespace
