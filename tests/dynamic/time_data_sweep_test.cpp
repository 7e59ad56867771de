// The time-data block swept over its input space: each mode, sample spacings from a second to an
// hour, tables of one to thousands of rows, model time in seconds, minutes and hours, and output
// intervals that do not divide the spacing. Every run feeds the block's output to a running total;
// each output row is compared with the table's own value at that time, the total with the hand
// sum of the table's steps or trapezoids, and the run's events with the sample times: each row is
// taken once, at its own time. A run cut short and continued to the end is judged the same, its
// two tables and event lists read as one in model time.
#include "first_order_models.h"
#include "sheet_helpers.h"
#include "types/parameters/holder_links.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The running total on the flowsheet's model time, whose unit the time scaler sets.
class ScaledTotal : public dynamic_test::Total {
    TOLVANE_GLOBAL_LINKS(TOLVANE_TIME_SCALED_LINKS)
    TOLVANE_TYPE(ScaledTotal, dynamic_test::Total, "Model SCALEDTOTAL\t1");
};

} // namespace

TOLVANE_DEFINE(ScaledTotal);

namespace {

using dynamic_test::Adopt;
using dynamic_test::Set;

// An output interval of `num`/`den` sample spacings.
struct Ratio {
    int num, den;
};

struct TableRun {
    bool ramp;
    int spacing; // seconds
    int rows;
    int scaler; // seconds per model time unit
    Ratio interval;
    // Where a first run ends and a second goes on to the end, in half spacings; 0 for one run.
    int cutHalves = 0;
};

std::string Describe(const TableRun& p) {
    std::ostringstream out;
    out << (p.ramp ? "Ramp" : "Step") << ", " << p.rows << " rows " << p.spacing << " s apart, "
        << p.scaler << " s per time unit, output every " << p.interval.num << "/" << p.interval.den
        << " spacing";
    if (p.cutHalves > 0) out << ", continued after " << p.cutHalves << " half spacings";
    return out.str();
}

// The data point of row j: values that differ from row to row, so that a row taken late, early or
// never shows.
double Data(int j) {
    return 50.0 + 40.0 * std::sin(0.7 * j) + (j % 3);
}

// The run ends a spacing and a half past the last sample time, where the last value holds.
// Positions are counted in half spacings.
int EndHalves(const TableRun& p) {
    return 2 * (p.rows - 1) + 3;
}

// The table's value `whole` + `part` spacings from the start (0 <= part < 1).
double HandOutput(const TableRun& p, int whole, double part) {
    const int last = p.rows - 1;
    if (whole >= last) return Data(last);
    if (!p.ramp) return Data(whole);
    return Data(whole) + part * (Data(whole + 1) - Data(whole));
}

// The integral of the output over the run in model time: steps or trapezoids, then the last
// value held for a spacing and a half.
double HandIntegral(const TableRun& p) {
    double sum = 0.0;
    for (int j = 0; j + 1 < p.rows; ++j) sum += p.ramp ? 0.5 * (Data(j) + Data(j + 1)) : Data(j);
    sum += 1.5 * Data(p.rows - 1);
    return sum * p.spacing / p.scaler;
}

// Builds the table, runs it to its end and compares the run with the hand solution.
void RunAndCheck(const TableRun& p) {
    SCOPED_TRACE(Describe(p));
    // The total's link to the time scaler is bound where the total is made, before the flowsheet
    // takes it: in the caller's globals, which the flowsheet's own see through.
    RK_GlobalRegistry globals;
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    sim::Flowsheet s{&library};
    ASSERT_TRUE(s.Add("TIMEDATA", "D")) << s.Error();
    Adopt<ScaledTotal>(s, "T");
    ASSERT_TRUE(s.SetValue("D.NPTS", p.rows));
    ASSERT_TRUE(s.SetValue("D.SAMPLE_TIME", p.spacing));
    ASSERT_TRUE(s.SetText("D.MODE", p.ramp ? "Ramp" : "Step"));
    ASSERT_TRUE(s.SetValue("T.GLOBALTIMESCALER", p.scaler));
    ASSERT_TRUE(s.Build()) << s.Error();
    for (int j = 0; j < p.rows; ++j)
        ASSERT_TRUE(s.SetValue("D.X." + std::to_string(j * p.spacing), Data(j)));
    Set(s, {{"T.V", 0.0}});
    ASSERT_TRUE(s.ConnectSignal("D.OUTPUT_", "T.RATE")) << s.Error();
    ASSERT_TRUE(s.Build()) << s.Error();

    const double spacing = static_cast<double>(p.spacing) / p.scaler; // model time
    sim::DynamicOptions options;
    options.endTime = EndHalves(p) * spacing / 2;
    options.interval = spacing * p.interval.num / p.interval.den;
    options.record = {"D.OUTPUT_", "T.V"};
    sim::DynamicReport r;
    if (p.cutHalves > 0) {
        // The first run's rows, but for one at its end that is no multiple of the interval, then
        // the second's from its first after the cut.
        sim::DynamicOptions first = options;
        first.endTime = p.cutHalves * spacing / 2;
        r = s.RunDynamic(first);
        ASSERT_TRUE(r.completed) << r.message;
        const sim::DynamicReport then = s.RunDynamic(options);
        ASSERT_TRUE(then.completed) << then.message;
        EXPECT_EQ(then.startTime, first.endTime);
        if ((p.cutHalves * p.interval.den) % (2 * p.interval.num) != 0) {
            r.table.times.pop_back();
            r.table.values.pop_back();
        }
        r.table.times.insert(r.table.times.end(), then.table.times.begin() + 1,
                             then.table.times.end());
        r.table.values.insert(r.table.values.end(), then.table.values.begin() + 1,
                              then.table.values.end());
        r.eventTimes.insert(r.eventTimes.end(), then.eventTimes.begin(), then.eventTimes.end());
        r.reachedTime = then.reachedTime;
    } else {
        r = s.RunDynamic(options);
        ASSERT_TRUE(r.completed) << r.message;
    }
    EXPECT_EQ(r.reachedTime, options.endTime);

    // Output row k lies k num/den spacings from the start, the last at the end; a row at a sample
    // time shows the value from there on.
    struct Place {
        int whole;
        double part;
    };
    std::vector<Place> at;
    for (int k = 0; 2 * k * p.interval.num < EndHalves(p) * p.interval.den; ++k)
        at.push_back({k * p.interval.num / p.interval.den,
                      static_cast<double>(k * p.interval.num % p.interval.den) / p.interval.den});
    at.push_back({p.rows, 0.5});
    const std::vector<double> out = r.table.Column("D.OUTPUT_");
    ASSERT_EQ(out.size(), at.size());
    int wrong = 0;
    for (size_t k = 0; k < out.size(); ++k) {
        const double expected = HandOutput(p, at[k].whole, at[k].part);
        // A ramp's value moves with the rounding of its time in seconds, some 1e-16 of it.
        const double slope = std::fabs(Data(at[k].whole + 1) - Data(at[k].whole));
        const double within = p.ramp ? 1e-13 * ((at[k].whole + 1) * slope + expected) : 0.0;
        if (std::fabs(out[k] - expected) > within && wrong++ < 5)
            ADD_FAILURE() << "output row " << k << " at " << r.table.times[k] << ": " << out[k]
                          << ", by hand " << expected;
    }
    EXPECT_EQ(wrong, 0) << "output rows off";

    const double integral = HandIntegral(p);
    EXPECT_NEAR(r.table.Column("T.V").back(), integral, options.relativeTolerance * integral);

    // One event at each sample time after the start, and none elsewhere.
    std::vector<double> samples;
    for (int j = 1; j < p.rows; ++j) samples.push_back(j * spacing);
    ASSERT_EQ(r.eventTimes.size(), samples.size());
    int missed = 0;
    for (size_t j = 0; j < samples.size(); ++j)
        if (std::fabs(r.eventTimes[j] - samples[j]) > 1e-12 * std::fmax(1.0, samples[j]) &&
            missed++ < 5)
            ADD_FAILURE() << "event at " << r.eventTimes[j] << " for the sample time "
                          << samples[j];
    EXPECT_EQ(missed, 0) << "sample times missed";
}

// Samples a minute apart, each taken at its own time whatever the rounding. Over ten hours with
// output every 0.1 h: the rows whose time in hours, turned back into seconds, falls a rounding
// short of itself (65 min, 123 min). Over two hours with output every 2.5 min: the rows where the
// output time the run stops at lies a rounding short of the sample time (25 min, 35 min).
TEST(TimeDataRuns, TakeSamplesAMinuteApartEachAtItsOwnTime) {
    for (const TableRun& run :
         {TableRun{false, 60, 600, 3600, {6, 1}}, TableRun{false, 60, 120, 3600, {5, 2}}})
        RunAndCheck(run);
}

// Runs cut short and continued: at a sample time and between two, on every time scale, stepping
// and ramping; the second run takes each sample time after the cut once, at its own time, and the
// total goes on from where the first left it.
TEST(TimeDataRuns, TakeEveryRowOnceAtItsOwnTimeInARunContinued) {
    for (const TableRun& run : {
             TableRun{false, 60, 120, 3600, {5, 2}, 40},
             TableRun{true, 60, 120, 3600, {5, 2}, 41},
             TableRun{false, 7, 250, 60, {3, 8}, 123},
             TableRun{true, 900, 60, 1, {6, 1}, 60},
         })
        RunAndCheck(run);
}

struct Sweep {
    bool ramp;
    int spacing;
    size_t index; // of the case, which rotates the table sizes
};

constexpr int kSpacings[] = {1, 7, 60, 61, 600, 900, 3600};
constexpr int kScalers[] = {1, 60, 3600};
// Output rows a few to a spacing, at every other sample time, at every sixth (0.1 h at 60 s).
constexpr Ratio kIntervals[] = {{3, 8}, {5, 2}, {6, 1}};
// A table size for each scaler and interval of a case; each case takes every size once, each
// scaler and interval meet every size over the cases.
constexpr int kRows[] = {1, 2, 3, 60, 250, 601, 1000, 1500, 3000};
static_assert(std::size(kRows) == std::size(kScalers) * std::size(kIntervals));
// The sanitized build runs the tables of up to some hundreds of rows.
#ifdef TOLVANE_SANITIZED_SLICE
constexpr int kMostRows = 601;
#else
constexpr int kMostRows = kRows[std::size(kRows) - 1];
#endif

std::vector<Sweep> Cases() {
    std::vector<Sweep> cases;
    for (const bool ramp : {false, true})
        for (const int spacing : kSpacings) cases.push_back({ramp, spacing, cases.size()});
    return cases;
}

void PrintTo(const Sweep& c, std::ostream* out) {
    *out << (c.ramp ? "Ramp" : "Step") << ", " << c.spacing << " s";
}

class TimeDataSweep : public testing::TestWithParam<Sweep> {};

TEST_P(TimeDataSweep, TakesEveryRowOnceAtItsOwnTime) {
    const Sweep& c = GetParam();
    size_t n = c.index;
    for (const int scaler : kScalers)
        for (const Ratio interval : kIntervals)
            if (const int rows = kRows[n++ % std::size(kRows)]; rows <= kMostRows)
                RunAndCheck({c.ramp, c.spacing, rows, scaler, interval});
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeDataSweep, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Sweep>& info) {
                             return std::string(info.param.ramp ? "Ramp" : "Step") +
                                    std::to_string(info.param.spacing) + "s";
                         });

} // namespace
