#include "stream_run.h"

#include "first_order_models.h"
#include "same_course.h"
#include "sheet_helpers.h"
#include "stream_crossings.h"
#include "stream_ramp_states.h"
#include "switch_events.h"

#include "support/phase_space_judging.h"
#include "support/phase_space_rules.h"

#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace stream_runs {
namespace {

using phase_space::Given;

// The stream's flow (kmol/h).
constexpr double kFlow = 100.0;
// The initialisation of a stream given T, VF or H at rest converges within this many iterations.
constexpr long kStartIterations = 10;
// The integrator's steps between two rows: a run through its phase changes takes some hundreds in
// all; one that takes this many between two rows has lost its way, and stops there, saying so.
constexpr long kStepsPerRow = 1000;
// How much of a run's message a failure quotes: its start and its end (its reason).
constexpr size_t kQuoted = 300;
// The rule by which a ramp's run stops short of its end.
constexpr const char* kJumpRule = "no state continuous along the ramp past the turn of its "
                                  "liquid's enthalpy, where the routine's state jumps";
// The absolute tolerances of the driver's rule (docs/driver.md) that the allowances meet: a
// temperature's at zero, a hundredth of 273.15 K times the relative tolerance; an enthalpy's, the
// relative tolerance times the larger of its magnitude where the run starts and a hundredth of
// 0.1 GJ/kmol.
constexpr double kTemperatureFloor = 2.7315, kEnthalpyFloor = 1e-3;
// The integrator (IDA) gives up on a step after 10 failed trials (of its error test, or of its
// Newton iteration, a refused point among them), cutting the step to at most 0.9 of itself at
// its first error-test failure and to a quarter at each other: its last trial is at most this
// share of its first, 0.9 / 4^8.
constexpr double kLastTrial = 0.9 / 65536.0;

// `message`, its middle left out where it is long (a refusal repeated at each trial point).
std::string Quoted(const std::string& message) {
    if (message.size() <= 2 * kQuoted) return message;
    return message.substr(0, kQuoted) + " [...] " + message.substr(message.size() - kQuoted);
}

// The rows of a completed run: at 0, every row's spacing and the end.
size_t RowsOf(const RunPoint& p) {
    const double spacing = p.drive == Drive::kAtRest ? kRestingRows : kRampRows;
    return static_cast<size_t>(std::lround(kEnd / spacing)) + 1;
}

// The comparator of the k-th crossing.
std::string Comparator(size_t k) {
    return "C" + std::to_string(k);
}

// The stream's member the point gives it.
std::string GivenPath(const RunPoint& p) {
    return p.given == Given::kVapourFraction ? "S.VFR"
           : p.given == Given::kEnthalpy     ? "S.H"
                                             : "S.T";
}

// Stream "S" as a new user gives it, with its company: at rest its sensor's cumulative flows
// (the run's states), on a ramp the ramp "RAMP" (der(V) = RATE) whose V the stream reads as its
// enthalpy (or its pressure), and the comparators on its T; beside them, a running total "LONE"
// connected to nothing.
void Build(sim::Flowsheet& s, const RunPoint& p, const std::vector<Crossing>& crossings) {
    const phase_space::System& system = *p.system;
    const bool ramp = p.drive != Drive::kAtRest;
    ASSERT_TRUE(s.Add("MATERIALSTREAM", "S")) << s.Error();
    ASSERT_TRUE(s.SetComponents("S", system.components)) << s.Error();
    ASSERT_TRUE(s.SetText("S.VALIDPHASES", p.phases)) << s.Error();
    ASSERT_TRUE(s.SetText("S.FLASHBASIS", p.basis)) << s.Error();
    ASSERT_TRUE(s.SetText("S.COMPBASIS", "Mole-Frac")) << s.Error();
    ASSERT_TRUE(s.SetValue("S.P", system.p)) << s.Error();
    ASSERT_TRUE(s.SetSpec("S.P", RK_FIXED)) << s.Error();
    ASSERT_TRUE(s.SetValue("S.FR", kFlow)) << s.Error();
    if (ramp)
        dynamic_test::Adopt<dynamic_test::Total>(s, "RAMP");
    else
        ASSERT_TRUE(s.SetText("S.SENSORACTIVE", "Yes")) << s.Error();
    if (p.derivativeOnly) dynamic_test::Adopt<dynamic_test::Total>(s, "LONE");
    for (size_t k = 0; k < crossings.size(); ++k) {
        ASSERT_TRUE(s.Add("LOGICCOMPARE", Comparator(k))) << s.Error();
        ASSERT_TRUE(s.SetText(Comparator(k) + ".LOGICCOMP", crossings[k].operation));
    }
    ASSERT_TRUE(s.Build()) << s.Error();
    if (!ramp) {
        ASSERT_TRUE(s.SetSet("S.SSENSOR.1.PROPERTYLIST", TXValue::StringSet({"Cumulative flows"})))
            << s.Error();
    }
    const std::string given = GivenPath(p);
    if (p.given != Given::kTemperature) {
        ASSERT_TRUE(s.SetSpec("S.T", RK_FREE)) << s.Error();
        if (!ramp) {
            ASSERT_TRUE(s.SetSpec(given, RK_FIXED)) << s.Error();
        }
    }
    if (ramp) dynamic_test::Feed(s, "RAMP.V", PressureRamp(p) ? "S.P" : "S.H");
    for (size_t k = 0; k < crossings.size(); ++k)
        dynamic_test::Feed(s, "S.T", (Comparator(k) + ".INPUT1").c_str());
    ASSERT_TRUE(s.Build()) << s.Error();
    if (!EnthalpyRamp(p)) {
        ASSERT_TRUE(s.SetValue(given, p.value)) << s.Error();
    }
    for (size_t i = 0; i < system.components.size(); ++i)
        ASSERT_TRUE(s.SetValue("S.ZR." + system.components[i], system.z[i])) << s.Error();
    if (ramp) dynamic_test::Set(s, {{"RAMP.V", p.from}, {"RAMP.RATE", (p.to - p.from) / kEnd}});
    if (p.derivativeOnly) dynamic_test::Set(s, {{"LONE.V", 0.0}, {"LONE.RATE", 1.0}});
    for (size_t k = 0; k < crossings.size(); ++k)
        ASSERT_TRUE(s.SetValue(Comparator(k) + ".INPUT2", crossings[k].threshold)) << s.Error();
}

// The reader of row k of the table.
phase_space::Reader RowReader(const sim::TimeTable& table, size_t k) {
    return [&table, k](const std::string& path) {
        const auto at = std::find(table.columns.begin(), table.columns.end(), path);
        return at == table.columns.end()
                   ? std::nan("")
                   : table.values[k][static_cast<size_t>(at - table.columns.begin())];
    };
}

// How far the rows can hold the ramp's temperature, by its enthalpy's row: the rounding of that
// row's terms (kRowRelativeTolerance of some three times the enthalpy) over the smallest heat
// capacity along the ramp's followed state, between its rows; ten times that, as the driver keeps
// a temperature a switching function reads to twice the rounding its rows hold it to.
double TemperatureRounding(const RunPoint& p) {
    double h = 0.0, capacity = HUGE_VAL;
    std::string why;
    std::optional<phase_space::Reference> before = FollowedState(p, 0.0, why);
    for (double t = kRampRows; before && t <= kEnd + 1e-12; t += kRampRows) {
        const std::optional<phase_space::Reference> now = FollowedState(p, t, why);
        if (!now) break;
        h = std::fmax(h, std::fabs(now->h));
        if (now->t != before->t)
            capacity = std::fmin(capacity, std::fabs((now->h - before->h) / (now->t - before->t)));
        before = now;
    }
    return 10 * sim::kRowRelativeTolerance * 3 * h / capacity;
}

// How far from its crossing time a comparator may switch: the run's allowance at its tolerance,
// or the time T takes to cross the comparison's band where that is longer (the band beside the
// temperature's rounding, `rounding`, TemperatureRounding); on "SmoothEquation" also the time T
// takes to cross the smooth rows' allowance on the temperature.
double Allowance(const RunPoint& p, const Crossing& c, double rounding) {
    const double band = p.rtol * (std::fabs(c.threshold) + kTemperatureFloor) + rounding;
    const double slope = std::fabs(c.slope);
    const double smooth = std::string(p.basis) == "SmoothEquation"
                              ? phase_space::TemperatureTolerance(AtTime(p, c.time)) / slope
                              : 0.0;
    return std::fmax(dynamic_test::Allowance(p.rtol, c.time), band / slope) + smooth;
}

// How far from the jump `j` of the ramp `p` its run may stop. The run's enthalpy, integrated,
// stands off the ramp's closed form by up to the run's tolerance on it (rtol |H| + atol), which
// moves where it meets the jump's enthalpy by that over the ramp's rate (8e-6 h for
// hexane/water/toluene at 1e-6); and the integrator, unable to step across, gives up within its
// last trial step, at most the row spacing (its largest step) cut by kLastTrial (2.7e-7 h).
double JumpAllowance(const RunPoint& p, const Jump& j) {
    const double rate = std::fabs(p.to - p.from) / kEnd;
    const double atol = p.rtol * std::fmax(std::fabs(p.from), kEnthalpyFloor);
    const double tolerance = p.rtol * std::fabs(RampEnthalpy(p, j.time)) + atol;
    return tolerance / rate + kRampRows * kLastTrial;
}

// The jump `j` in words.
std::string JumpIn(const Jump& j) {
    return "the routine's state jumps at " + phase_space::Figure(j.time) + " h (T from " +
           phase_space::Figure(j.fromT) + " to " + phase_space::Figure(j.toT) + " degC, VF from " +
           phase_space::Figure(j.fromVF) + " to " + phase_space::Figure(j.toVF) + " within 1e-9 h)";
}

// How a run that stopped at `reached` (h) stands from the jump `j`, in words.
std::string FromJump(double reached, const Jump& j, double allowance) {
    return "stopped at " + phase_space::Figure(reached) + " h, " +
           phase_space::Figure(reached - j.time) + " h from the jump where " + JumpIn(j) +
           " (allowance " + phase_space::Figure(allowance) + " h)";
}

// The failures the current test has met so far (only the fatal ones, with `fatal`).
int Failures(bool fatal = false) {
    const testing::TestResult* result =
        testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int k = 0; k < result->total_part_count(); ++k) {
        const testing::TestPartResult& part = result->GetTestPartResult(k);
        failures += (fatal ? part.fatally_failed() : part.failed()) ? 1 : 0;
    }
    return failures;
}

// Where the rows of the run before `before` (h) stand apart from the routine's states, the first
// such row; "" where none does. On a ramp the states either side of a row's are the routine's
// beside its state followed there.
std::string RowsApart(const RunPoint& p, const sim::DynamicReport& r, double before) {
    for (size_t k = 0; k < r.table.times.size() && r.table.times[k] < before; ++k) {
        const double t = r.table.times[k];
        const Expected e = ExpectedAt(p, t);
        const std::string at = "the row at " + phase_space::Figure(t) + " h: ";
        if (!e.refusals.empty()) return at + "a state where " + e.refusals.front().why;
        const phase_space::Reader value = RowReader(r.table, k);
        const phase_space::Point point = AtTime(p, t);
        phase_space::Neighbour beside;
        if (EnthalpyRamp(p))
            beside = [&p, &e](double h) {
                std::string ignored;
                return phase_space::ReferenceNear(
                    *p.system, p.phases, phase_space::Given::kEnthalpy, h, *e.reference, ignored);
            };
        const std::string apart = phase_space::Apart(value, "S", point, *e.reference, beside);
        if (!apart.empty() && !phase_space::SmoothStateNear(value, "S", point)) return at + apart;
    }
    return "";
}

// Where a comparator's output stands apart from its comparison of the routine's temperature with
// its threshold, away from its crossing; "" where none does.
std::string OutputsApart(const RunPoint& p, const sim::DynamicReport& r,
                         const std::vector<Crossing>& crossings, double rounding) {
    for (size_t c = 0; c < crossings.size(); ++c) {
        const Crossing& x = crossings[c];
        const std::vector<double> out = r.table.Column(Comparator(c) + ".OUTPUT_");
        for (size_t k = 0; k < out.size(); ++k) {
            const double t = r.table.times[k];
            if (std::fabs(t - x.time) <= Allowance(p, x, rounding)) continue;
            const bool holds = Holds(x.operation, RampTemperature(p, t), x.threshold);
            if (out[k] != (holds ? 1.0 : 0.0))
                return Comparator(c) + " (T " + x.operation + " " +
                       phase_space::Figure(x.threshold) + ") at " + phase_space::Figure(t) +
                       " h is " + phase_space::Figure(out[k]);
        }
    }
    return "";
}

// A run as its point's path makes it: in one piece, or cut at kCut and continued (after its given
// value steps, where it is stepped); `whole` the reports read as one, with the first piece's
// initialisation, the pieces' rows (a continued piece's first, at the cut, left out where nothing
// changed there), events and steps, and the last piece's end.
struct Made {
    sim::DynamicReport whole, first, second;
};

Made Make(sim::Flowsheet& s, const RunPoint& p, const sim::DynamicOptions& options) {
    Made m;
    if (p.path == RunPath::kOnePiece) {
        m.whole = s.RunDynamic(options);
        return m;
    }
    sim::DynamicOptions first = options;
    first.endTime = kCut;
    m.first = m.whole = s.RunDynamic(first);
    if (!m.first.completed) return m;
    if (p.path == RunPath::kStepped) {
        EXPECT_TRUE(s.SetValue(GivenPath(p), p.stepTo)) << s.Error();
    }
    m.second = s.RunDynamic(options);
    EXPECT_EQ(m.second.startTime, kCut);
    sim::TimeTable& table = m.whole.table;
    const size_t from = p.path == RunPath::kContinued ? 1 : 0;
    if (m.second.table.times.size() > from) {
        table.times.insert(table.times.end(), m.second.table.times.begin() + from,
                           m.second.table.times.end());
        table.values.insert(table.values.end(), m.second.table.values.begin() + from,
                            m.second.table.values.end());
    }
    m.whole.eventTimes.insert(m.whole.eventTimes.end(), m.second.eventTimes.begin(),
                              m.second.eventTimes.end());
    m.whole.steps += m.second.steps;
    m.whole.completed = m.second.completed;
    m.whole.reachedTime = m.second.reachedTime;
    m.whole.status = m.second.status;
    m.whole.message = m.second.message;
    return m;
}

} // namespace

Verdict RunAndJudge(const RunPoint& p) {
    SCOPED_TRACE(Describe(p));
    Verdict v;
    const int failuresBefore = Failures();
    const auto fail = [&](const std::string& what) {
        ADD_FAILURE() << what;
        if (v.detail.empty()) v.detail = what;
    };
    const bool ramp = p.drive != Drive::kAtRest;
    const std::vector<Crossing> crossings = p.comparators ? Crossings(p) : std::vector<Crossing>{};
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet s{&library};
    const int fatalBefore = Failures(true);
    Build(s, p, crossings);
    if (Failures(true) > fatalBefore) {
        v.detail = "set-up refused: " + s.Error();
        return v;
    }
    std::vector<std::string> record = phase_space::JudgedPaths("S", *p.system, p.phases);
    for (size_t k = 0; k < crossings.size(); ++k) record.push_back(Comparator(k) + ".OUTPUT_");
    // The driver's own absolute tolerances.
    sim::DynamicOptions options;
    options.endTime = kEnd;
    options.interval = ramp ? kRampRows : kRestingRows;
    options.relativeTolerance = p.rtol;
    options.record = record;
    options.maxStepsPerInterval = kStepsPerRow;
    const Made made = Make(s, p, options);
    const sim::DynamicReport& r = made.whole;
    v.steps = r.steps;

    // Where a rule says no state exists at the start, the run is refused there, before a step,
    // with the rule's words.
    const Expected start = ExpectedAt(p, 0.0);
    if (!start.refusals.empty()) {
        const std::string lacks = phase_space::Unjustified(r.message, "S", start.refusals);
        if (r.completed || r.reachedTime > 0.0)
            fail("ran to " + phase_space::Figure(r.reachedTime) + " h where " +
                 start.refusals.front().why);
        else if (r.initialisation.iterations > 0 || !lacks.empty())
            fail("refused after " + std::to_string(r.initialisation.iterations) + " iterations" +
                 (lacks.empty() ? "" : " without " + lacks) + ", where " +
                 start.refusals.front().why + ": " + Quoted(r.message));
        else
            v.kind = Verdict::kRefused;
        return v;
    }
    if (!ramp && r.initialisation.converged && r.initialisation.iterations > kStartIterations)
        fail("the initialisation took " + std::to_string(r.initialisation.iterations) +
             " iterations");
    // Where the routine's state ends along the ramp, the run stops there.
    const std::optional<Jump> jump = EnthalpyRamp(p) ? EndOf(p) : std::nullopt;
    const double allowance = jump ? JumpAllowance(p, *jump) : 0.0;
    const bool atJump = jump && !r.completed && std::fabs(r.reachedTime - jump->time) <= allowance;
    if (jump && r.completed)
        fail("completed where " + JumpIn(*jump) + ": " + kJumpRule);
    else if (!r.completed && !atJump)
        fail((jump ? FromJump(r.reachedTime, *jump, allowance)
                   : "stopped at " + phase_space::Figure(r.reachedTime) + " h") +
             ": " + Quoted(r.message) +
             (r.initialisation.converged
                  ? ""
                  : " (the initialisation's own account, after " +
                        std::to_string(r.initialisation.iterations) +
                        " iterations: " + Quoted(r.initialisation.message) + ")"));
    else if (const size_t rows = RowsOf(p) + (p.path == RunPath::kStepped ? 1 : 0);
             r.completed && r.table.times.size() != rows)
        fail(std::to_string(r.table.times.size()) + " rows where the run has " +
             std::to_string(rows));
    const double judgedBefore = jump ? jump->time : std::numeric_limits<double>::infinity();
    if (p.path != RunPath::kStepped) {
        if (std::string apart = RowsApart(p, r, judgedBefore); !apart.empty()) fail(apart);
    } else {
        // The second piece's rows, from the cut on, stand at the value stepped to, in model time.
        RunPoint after = p;
        after.value = p.stepTo;
        if (std::string apart = RowsApart(p, made.first, judgedBefore); !apart.empty()) fail(apart);
        if (std::string apart = RowsApart(after, made.second, judgedBefore); !apart.empty())
            fail("after the step to " + phase_space::Figure(p.stepTo) + ", " + apart);
    }
    // A run continued with nothing changed goes on as the same run made in one piece.
    if (p.path == RunPath::kContinued && r.completed) {
        sim::Flowsheet one{&library};
        Build(one, p, crossings);
        const sim::DynamicReport whole = one.RunDynamic(options);
        const int before = Failures();
        if (whole.completed) dynamic_test::SameCourse(whole, {&made.first, &made.second}, p.rtol);
        if (Failures() > before && v.detail.empty())
            v.detail = "the continued run apart from the run in one piece";
    }
    if ((r.completed || atJump) && !crossings.empty()) {
        std::vector<dynamic_test::Switch> switches;
        const double rounding = TemperatureRounding(p);
        for (const Crossing& c : crossings) switches.push_back({c.time, Allowance(p, c, rounding)});
        const int before = Failures();
        dynamic_test::CheckOwnEvents(r, switches);
        if (Failures() > before && v.detail.empty())
            v.detail = "events apart from the crossings (" + std::to_string(r.eventTimes.size()) +
                       " events, " + std::to_string(crossings.size()) + " crossings)";
        if (std::string apart = OutputsApart(p, r, crossings, rounding); !apart.empty())
            fail(apart);
    }
    if (Failures() > failuresBefore) return v;
    v.kind = atJump ? Verdict::kStoppedAtJump : Verdict::kPassed;
    if (atJump) v.detail = FromJump(r.reachedTime, *jump, allowance) + ": " + kJumpRule;
    return v;
}

} // namespace stream_runs
