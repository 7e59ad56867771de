// Comparators on signals that the rows compute from states, over a crest a margin above their
// threshold: a parabola, a wave and an exponential of a clock, twice an oscillator's sine and the
// square of its cosine. Every comparison (GT, GE, LT, LE, EQ, NEQ) on each signal, in one
// flowsheet per margin (1e-1 to 1e-7 between crest and threshold, where it exceeds the band),
// relative tolerance (1e-6 to 1e-11) and output interval (1e-3 to 0.1 h); and the clock's signals
// alone, where nothing but their own rows bounds the integrator's steps. Each row of each output
// is the comparison of its signal's closed form with the threshold, each switch has an event of
// its own within 100 rtol of the larger of its time and an hour, or within the time the signal
// takes to cross its band where that is longer, and a run takes at most two events beyond its
// switches. The oscillator's states drift from their closed forms within the tolerances (its
// amplitude by some tens of rtol): its signals' switches are allowed that drift, and a crest it
// brings within the band of its threshold may cross or not.
//
// And crests of the clock whose top stands within the band of their threshold, or 1e-7 beyond it,
// where the comparison's function takes at its crossings the tiny value that marks equal sides:
// every comparison on each, its output integrated by a running total, at relative tolerance 1e-7
// and 1e-11. Every run ends, each total is the time its comparison holds (the time the crest lies
// beyond its threshold, or the rest of the run), and each crossing beyond the band has its own
// event.
#include "crest_signals.h"
#include "first_order_models.h"
#include "sheet_helpers.h"
#include "support/deadline.h"
#include "switch_events.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace crest_crossings {

using dynamic_test::Adopt;
using dynamic_test::Feed;
using dynamic_test::Set;

constexpr double kEnd = 1.0;
constexpr double kPi = std::numbers::pi;
// The crests of the clock's signals, and the oscillator's turning rate (per hour).
constexpr double kParabolaCrest = 0.2113, kWaveCrest = 0.6291, kExponentialCrest = 0.4637;
constexpr double kTurning = 10.0;

// The times in (0, kEnd] where a signal passes its threshold, `offset` either side of each of its
// crests at `first` + k `period`.
std::vector<double> AroundCrests(double first, double period, double offset) {
    std::vector<double> times;
    for (double crest = first - std::floor(first / period) * period; crest - offset <= kEnd;
         crest += period)
        for (const double t : {crest - offset, crest + offset})
            if (t > 0.0 && t <= kEnd) times.push_back(t);
    return times;
}

// The roots of e^u - u - 1 = margin, one either side of 0, by Newton's method from beyond them
// (the function is convex, so the iterates approach each root from its own side).
std::vector<double> ExponentialRoots(double margin) {
    std::vector<double> roots;
    for (const long double side : {-1.0L, 1.0L}) {
        long double u = side * 3 * std::sqrt(2.0L * margin);
        for (int k = 0; k < 100; ++k) {
            const long double f = std::expm1(u) - u - margin;
            const long double step = f / std::expm1(u);
            u -= step;
            if (std::fabs(step) <= 1e-18L * std::fabs(u)) break;
        }
        roots.push_back(static_cast<double>(u));
    }
    return roots;
}

struct Signal {
    const char* name;
    const char* path;  // of the variable the comparators read
    bool ofOscillator; // else of the clock
    // How far its crests move as the oscillator's amplitude drifts, per unit of drift.
    double byAmplitude;
    double crest;
    double (*value)(double t);
    double (*slope)(double t);
    std::vector<double> (*crossings)(double margin);
};

const Signal kSignals[] = {
    {"parabola", "PARABOLA.Y", false, 0.0, 0.0,
     [](double t) { return -50 * (t - kParabolaCrest) * (t - kParabolaCrest); },
     [](double t) { return -100 * (t - kParabolaCrest); },
     [](double margin) { return AroundCrests(kParabolaCrest, 2 * kEnd, std::sqrt(margin / 50)); }},
    {"wave", "WAVE.Y", false, 0.0, 1.0,
     [](double t) { return std::cos(kTurning * (t - kWaveCrest)); },
     [](double t) { return -kTurning * std::sin(kTurning * (t - kWaveCrest)); },
     [](double margin) {
         const double angle = 2 * std::asin(std::sqrt(margin / 2));
         return AroundCrests(kWaveCrest, 2 * kPi / kTurning, angle / kTurning);
     }},
    {"exponential", "EXPONENTIAL.Y", false, 0.0, 0.0,
     [](double t) {
         const double u = kTurning * (t - kExponentialCrest);
         return -(std::expm1(u) - u);
     },
     [](double t) { return -kTurning * std::expm1(kTurning * (t - kExponentialCrest)); },
     [](double margin) {
         std::vector<double> times;
         for (const double u : ExponentialRoots(margin))
             times.push_back(kExponentialCrest + u / kTurning);
         return times;
     }},
    {"twice the sine", "OSC.OUT", true, 2.0, 2.0,
     [](double t) { return 2 * std::sin(kTurning * t); },
     [](double t) { return 2 * kTurning * std::cos(kTurning * t); },
     [](double margin) {
         const double angle = 2 * std::asin(std::sqrt(margin) / 2);
         return AroundCrests(kPi / 2 / kTurning, 2 * kPi / kTurning, angle / kTurning);
     }},
    {"the cosine squared", "SQUARE.Y", true, 2.0, 1.0,
     [](double t) { return std::cos(kTurning * t) * std::cos(kTurning * t); },
     [](double t) { return -kTurning * std::sin(2 * kTurning * t); },
     [](double margin) {
         return AroundCrests(0.0, kPi / kTurning, std::asin(std::sqrt(margin)) / kTurning);
     }},
};

struct Operation {
    const char* name;
    bool (*holds)(double input, double threshold);
};

const Operation kOperations[] = {
    {"GT", [](double a, double b) { return a > b; }},
    {"GE", [](double a, double b) { return a >= b; }},
    {"LT", [](double a, double b) { return a < b; }},
    {"LE", [](double a, double b) { return a <= b; }},
    {"EQ", [](double a, double b) { return a == b; }},
    {"NEQ", [](double a, double b) { return a != b; }},
};

const double kMargins[] = {1e-1, 1e-3, 1e-5, 1e-7};
const double kTolerances[] = {1e-6, 1e-7, 1e-8, 1e-9, 1e-10, 1e-11};
const double kIntervals[] = {1e-3, 1e-2, 0.1};

// The band of a comparison with its threshold: the relative tolerance times the larger side, plus
// the absolute tolerance (a hundredth of the relative one here).
double Band(double threshold, double rtol) {
    return rtol * std::fabs(threshold) + rtol / 100;
}

// Comparator names: the signal's index, then the operation's.
std::string Comparator(size_t signal, size_t operation) {
    return "C" + std::to_string(signal) + kOperations[operation].name;
}

// The signals whose margin exceeds their band: the clock's, and the oscillator's where it runs.
std::vector<size_t> Resolved(double margin, double rtol, bool oscillator) {
    std::vector<size_t> signals;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        if ((oscillator || !kSignals[i].ofOscillator) &&
            margin > Band(kSignals[i].crest - margin, rtol))
            signals.push_back(i);
    return signals;
}

void Build(sim::Flowsheet& s, const std::vector<size_t>& signals, double margin, bool oscillator) {
    Adopt<dynamic_test::Total>(s, "CLK");
    Adopt<dynamic_test::Parabola>(s, "PARABOLA");
    Adopt<dynamic_test::Wave>(s, "WAVE");
    Adopt<dynamic_test::Exponential>(s, "EXPONENTIAL");
    if (oscillator) {
        Adopt<dynamic_test::Sine>(s, "OSC");
        Adopt<dynamic_test::Square>(s, "SQUARE");
    }
    for (const size_t i : signals)
        for (size_t o = 0; o < std::size(kOperations); ++o) {
            const std::string name = Comparator(i, o);
            ASSERT_TRUE(s.Add("LOGICCOMPARE", name)) << s.Error();
            ASSERT_TRUE(s.SetText(name + ".LOGICCOMP", kOperations[o].name));
        }
    ASSERT_TRUE(s.Build()) << s.Error();
    for (const char* clocked : {"PARABOLA.C", "WAVE.C", "EXPONENTIAL.C"}) Feed(s, "CLK.V", clocked);
    Set(s, {{"CLK.V", 0.0},
            {"CLK.RATE", 1.0},
            {"PARABOLA.T1", kParabolaCrest},
            {"WAVE.T1", kWaveCrest},
            {"EXPONENTIAL.T1", kExponentialCrest}});
    if (oscillator) {
        Feed(s, "OSC.C", "SQUARE.X");
        Set(s, {{"OSC.W", kTurning}, {"OSC.AMP", 2.0}});
    }
    for (const size_t i : signals)
        for (size_t o = 0; o < std::size(kOperations); ++o) {
            const std::string name = Comparator(i, o);
            Feed(s, kSignals[i].path, (name + ".INPUT1").c_str());
            ASSERT_TRUE(s.SetValue(name + ".INPUT2", kSignals[i].crest - margin));
        }
    ASSERT_TRUE(s.Build()) << s.Error();
}

// How far the run's states drift from their closed forms: the clock's time and the oscillator's
// phase (in hours), the oscillator's amplitude; twice the most met at the rows.
struct Drift {
    double clock = 0.0, phase = 0.0, amplitude = 0.0;
};

Drift DriftOf(const sim::TimeTable& table, bool oscillator) {
    Drift drift;
    const std::vector<double> clock = table.Column("CLK.V"), sines = table.Column("OSC.S"),
                              cosines = table.Column("OSC.C");
    for (size_t k = 0; k < table.times.size(); ++k) {
        const double t = table.times[k];
        drift.clock = std::fmax(drift.clock, 2 * std::fabs(clock[k] - t));
        if (!oscillator) continue;
        const double sine = sines[k], cosine = cosines[k];
        const double turned = std::remainder(std::atan2(sine, cosine) - kTurning * t, 2 * kPi);
        drift.phase = std::fmax(drift.phase, 2 * std::fabs(turned) / kTurning);
        drift.amplitude = std::fmax(drift.amplitude, 2 * std::fabs(std::hypot(sine, cosine) - 1.0));
    }
    return drift;
}

void RunPoint(double margin, double rtol, double interval, bool oscillator) {
    const std::vector<size_t> signals = Resolved(margin, rtol, oscillator);
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet s{&library};
    ASSERT_NO_FATAL_FAILURE(Build(s, signals, margin, oscillator));
    std::vector<std::string> record = {"CLK.V"};
    if (oscillator) record.insert(record.end(), {"OSC.S", "OSC.C"});
    const size_t firstOutput = record.size();
    for (const size_t i : signals)
        for (size_t o = 0; o < std::size(kOperations); ++o)
            record.push_back(Comparator(i, o) + ".OUTPUT_");
    const sim::DynamicReport r =
        s.RunDynamic(dynamic_test::RunOptions(kEnd, interval, rtol, record));
    ASSERT_TRUE(r.completed) << r.message;
    EXPECT_EQ(r.reachedTime, kEnd);

    // Each signal, as the run's states give it, lies ahead of or behind its closed form by the
    // drift of its state's time, and its crests as far up or down as the oscillator's amplitude
    // drifts: its crossings may lie that much, and as far as its slope takes to cover the band
    // and the crests' drift, from the closed form's; a crest that comes within the band and its
    // drift of the threshold may cross or not.
    const Drift drift = DriftOf(r.table, oscillator);
    struct Course {
        double threshold, band, late;
    };
    std::vector<Course> courses;
    std::vector<dynamic_test::Switch> switches;
    for (const size_t i : signals) {
        const Signal& signal = kSignals[i];
        const double threshold = signal.crest - margin;
        courses.push_back({threshold, Band(threshold, rtol) + signal.byAmplitude * drift.amplitude,
                           signal.ofOscillator ? drift.phase : drift.clock});
        const Course& c = courses.back();
        for (const double t : signal.crossings(margin))
            switches.push_back(
                {t,
                 std::fmax(dynamic_test::Allowance(rtol, t), c.band / std::fabs(signal.slope(t))) +
                     c.late,
                 margin <= c.band});
    }
    dynamic_test::CheckOwnEvents(r, switches);

    for (size_t n = 0; n < signals.size(); ++n) {
        const Signal& signal = kSignals[signals[n]];
        const Course& c = courses[n];
        for (size_t o = 0; o < std::size(kOperations); ++o) {
            const std::string& path = record[firstOutput + n * std::size(kOperations) + o];
            const std::vector<double> out = r.table.Column(path);
            ASSERT_EQ(out.size(), r.table.times.size());
            for (size_t k = 0; k < out.size(); ++k) {
                const double t = r.table.times[k], value = signal.value(t);
                // A row where the signal lies within its band and its allowance of its threshold
                // may show either side.
                const double near = c.band + std::fabs(signal.slope(t)) *
                                                 (dynamic_test::Allowance(rtol, t) + c.late);
                if (std::fabs(value - c.threshold) <= near) continue;
                EXPECT_EQ(out[k], kOperations[o].holds(value, c.threshold) ? 1.0 : 0.0)
                    << path << " (" << signal.name << ") at " << t << " h";
            }
        }
    }
}

// The flowsheet of each point carries the oscillator's signals too, or the clock's alone: then
// nothing but the signals' own rows bounds the integrator's steps.
enum class Sources { All, ClockAlone };

class CrestCrossings : public testing::TestWithParam<std::tuple<Sources, int, int>> {};

TEST_P(CrestCrossings, EachRowFollowsItsSignalAndEachSwitchHasItsOwnEvent) {
    const auto [sources, margin, tolerance] = GetParam();
    for (const double interval : kIntervals) {
        SCOPED_TRACE("output interval " + std::to_string(interval) + " h");
        RunPoint(kMargins[margin], kTolerances[tolerance], interval, sources == Sources::All);
    }
}

std::string PointName(const testing::TestParamInfo<std::tuple<Sources, int, int>>& info) {
    const auto digits = [](double x) {
        return std::to_string(static_cast<int>(-std::log10(x) + 0.5));
    };
    return std::string(std::get<0>(info.param) == Sources::All ? "All" : "ClockAlone") + "_margin" +
           digits(kMargins[std::get<1>(info.param)]) + "_rtol" +
           digits(kTolerances[std::get<2>(info.param)]);
}

INSTANTIATE_TEST_SUITE_P(Points, CrestCrossings,
                         testing::Combine(testing::Values(Sources::All, Sources::ClockAlone),
                                          testing::Range(0, static_cast<int>(std::size(kMargins))),
                                          testing::Range(0,
                                                         static_cast<int>(std::size(kTolerances)))),
                         PointName);

// Crests of the clock, Y = TOP - 50 (t - T1)^2 against 0: one flowsheet per top and tolerance, four
// crests in it at times of their own, each read by every comparison, whose output a running total
// integrates. Where Y comes out exactly 0, the comparison's function is the tiny value that marks
// equal sides: a crossing of a crest lies there, or between two neighbouring numbers.
const double kTopTimes[] = {0.2113, 0.4113, 0.6291, 0.8637};
const double kTopTolerances[] = {1e-7, 1e-11};

// A top's height above the threshold: a share of the band, or 1e-7 beyond it.
struct Top {
    const char* name;
    double bands, beyond;
    double Height(double rtol) const { return bands * Band(0.0, rtol) + beyond; }
};

const Top kTops[] = {
    {"below within the band", -0.5, 0.0},
    {"on the threshold", 0.0, 0.0},
    {"above within the band", 0.5, 0.0},
    {"1e-7 beyond the band", 1.0, 1e-7},
};

std::string RunningTotal(size_t crest, size_t operation) {
    return "N" + std::to_string(crest) + kOperations[operation].name;
}

void BuildTops(sim::Flowsheet& s, double top) {
    Adopt<dynamic_test::Total>(s, "CLK");
    for (size_t k = 0; k < std::size(kTopTimes); ++k) {
        const std::string crest = "P" + std::to_string(k);
        Adopt<dynamic_test::Parabola>(s, crest.c_str());
        for (size_t o = 0; o < std::size(kOperations); ++o) {
            ASSERT_TRUE(s.Add("LOGICCOMPARE", Comparator(k, o))) << s.Error();
            ASSERT_TRUE(s.SetText(Comparator(k, o) + ".LOGICCOMP", kOperations[o].name));
            Adopt<dynamic_test::Total>(s, RunningTotal(k, o).c_str());
        }
    }
    ASSERT_TRUE(s.Build()) << s.Error();
    Set(s, {{"CLK.V", 0.0}, {"CLK.RATE", 1.0}});
    for (size_t k = 0; k < std::size(kTopTimes); ++k) {
        const std::string crest = "P" + std::to_string(k);
        Feed(s, "CLK.V", (crest + ".C").c_str());
        ASSERT_TRUE(s.SetValue(crest + ".T1", kTopTimes[k]));
        ASSERT_TRUE(s.SetValue(crest + ".TOP", top));
        for (size_t o = 0; o < std::size(kOperations); ++o) {
            Feed(s, (crest + ".Y").c_str(), (Comparator(k, o) + ".INPUT1").c_str());
            ASSERT_TRUE(s.SetValue(Comparator(k, o) + ".INPUT2", 0.0));
            Feed(s, (Comparator(k, o) + ".OUTPUT_").c_str(),
                 (RunningTotal(k, o) + ".RATE").c_str());
            ASSERT_TRUE(s.SetValue(RunningTotal(k, o) + ".V", 0.0));
        }
    }
    ASSERT_TRUE(s.Build()) << s.Error();
}

class CrestTops : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(CrestTops, EveryRunEndsAndEachTotalIsTheTimeItsComparisonHolds) {
    const Top& top = kTops[std::get<0>(GetParam())];
    const double rtol = kTopTolerances[std::get<1>(GetParam())];
    const double height = top.Height(rtol), band = Band(0.0, rtol);
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet s{&library};
    ASSERT_NO_FATAL_FAILURE(BuildTops(s, height));
    std::vector<std::string> record;
    for (size_t k = 0; k < std::size(kTopTimes); ++k)
        for (size_t o = 0; o < std::size(kOperations); ++o)
            record.push_back(RunningTotal(k, o) + ".V");
    sim::DynamicReport r;
    {
        const Deadline deadline(std::chrono::seconds{120});
        r = s.RunDynamic(dynamic_test::RunOptions(kEnd, 0.01, rtol, record));
    }
    ASSERT_TRUE(r.completed) << r.message;
    EXPECT_EQ(r.reachedTime, kEnd);

    // A crest beyond its band crosses where it meets the threshold, each crossing within its
    // allowance or the time its slope takes to cross the band; one within the band may cross
    // anywhere it lies within the band of the threshold, or not at all.
    const bool resolved = height > band;
    const double half = std::sqrt(std::fmax(height, 0.0) / 50);
    const double reach = std::sqrt((height + band) / 50);
    std::vector<dynamic_test::Switch> switches;
    for (const double crest : kTopTimes)
        for (const double side : {-1.0, 1.0}) {
            const double t = crest + side * (resolved ? half : reach);
            const double allowance = dynamic_test::Allowance(rtol, t);
            switches.push_back(
                {t, resolved ? std::fmax(allowance, band / (100 * half)) : allowance + 2 * reach,
                 !resolved});
        }
    dynamic_test::CheckOwnEvents(r, switches);

    // Each comparison holds for the time its crest lies beyond the threshold, or for the rest of
    // the run, or both, as closely as the crest's crossings are found.
    for (size_t k = 0; k < std::size(kTopTimes); ++k) {
        const double slack = switches[2 * k].allowance + switches[2 * k + 1].allowance;
        for (size_t o = 0; o < std::size(kOperations); ++o) {
            const Operation& op = kOperations[o];
            const double held = (op.holds(1.0, 0.0) ? 2 * half : 0.0) +
                                (op.holds(-1.0, 0.0) ? kEnd - 2 * half : 0.0);
            EXPECT_NEAR(r.table.Column(record[k * std::size(kOperations) + o]).back(), held, slack)
                << RunningTotal(k, o) << ", the crest at " << kTopTimes[k] << " h";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tops, CrestTops,
    testing::Combine(testing::Range(0, static_cast<int>(std::size(kTops))),
                     testing::Range(0, static_cast<int>(std::size(kTopTolerances)))),
    [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
        std::string name = kTops[std::get<0>(info.param)].name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name + "_rtol" + (std::get<1>(info.param) == 0 ? "7" : "11");
    });

// The check of a run's events against its switches: three that must occur at 0.1, 0.2 and 0.5 h,
// and a crest within its band that may cross at 0.3 and 0.31 h, each allowed 1e-3 h.
sim::DynamicReport WithEvents(std::vector<double> times) {
    sim::DynamicReport r;
    r.eventTimes = std::move(times);
    return r;
}

TEST(CrestEvents, EachEventIsASwitchsOwnOrOneOfTwoNearOne) {
    const std::vector<dynamic_test::Switch> switches = {
        {0.1, 1e-3}, {0.2, 1e-3}, {0.5, 1e-3}, {0.3, 1e-3, true}, {0.31, 1e-3, true}};
    dynamic_test::CheckOwnEvents(WithEvents({0.1, 0.2, 0.5}), switches);
    dynamic_test::CheckOwnEvents(WithEvents({0.1, 0.2, 0.3, 0.31, 0.5}), switches);
    dynamic_test::CheckOwnEvents(WithEvents({0.1, 0.1005, 0.2, 0.5, 0.5005}), switches);
    // Every event twice: three beyond the switches' own, though as many switches may not occur.
    EXPECT_NONFATAL_FAILURE(
        dynamic_test::CheckOwnEvents(WithEvents({0.1, 0.1, 0.2, 0.2, 0.5, 0.5}), switches),
        "events beyond the switches' own");
    EXPECT_NONFATAL_FAILURE(
        dynamic_test::CheckOwnEvents(WithEvents({0.1, 0.2, 0.4, 0.5}), switches),
        "within the allowance of no switch");
    EXPECT_NONFATAL_FAILURE(dynamic_test::CheckOwnEvents(WithEvents({0.1, 0.3, 0.5}), switches),
                            "no event of its own");
}

} // namespace crest_crossings
