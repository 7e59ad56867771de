#include "stream_run.h"

#include "first_order_models.h"
#include "sheet_helpers.h"
#include "stream_crossings.h"
#include "stream_ramp_states.h"
#include "stream_run_states.h"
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

// Stream "S" as a new user gives it, with its company: at rest its sensor's cumulative flows
// (the run's states), on a ramp the ramp "RAMP" (der(V) = RATE) whose V the stream reads as its
// enthalpy, and the comparators on its T; beside them, a running total "LONE" connected to
// nothing.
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
    const std::string given = p.given == Given::kVapourFraction ? "S.VFR"
                              : p.given == Given::kEnthalpy     ? "S.H"
                                                                : "S.T";
    if (p.given != Given::kTemperature) {
        ASSERT_TRUE(s.SetSpec("S.T", RK_FREE)) << s.Error();
        if (!ramp) {
            ASSERT_TRUE(s.SetSpec(given, RK_FIXED)) << s.Error();
        }
    }
    if (ramp) dynamic_test::Feed(s, "RAMP.V", "S.H");
    for (size_t k = 0; k < crossings.size(); ++k)
        dynamic_test::Feed(s, "S.T", (Comparator(k) + ".INPUT1").c_str());
    ASSERT_TRUE(s.Build()) << s.Error();
    if (!ramp) {
        ASSERT_TRUE(s.SetValue(given, p.value)) << s.Error();
    }
    for (size_t i = 0; i < system.components.size(); ++i)
        ASSERT_TRUE(s.SetValue("S.ZR." + system.components[i], system.z[i])) << s.Error();
    if (ramp) dynamic_test::Set(s, {{"RAMP.V", p.from}, {"RAMP.RATE", (p.to - p.from) / kEnd}});
    if (p.derivativeOnly) dynamic_test::Set(s, {{"LONE.V", 0.0}, {"LONE.RATE", kLoneRate}});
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

// How far from its switch time a comparator may switch: the run's allowance at its tolerance, or
// the time T takes to cross the comparison's band where that is longer.
double Allowance(const RunPoint& p, const Crossing& c) {
    const double band = p.rtol * std::fabs(c.threshold) + p.rtol / 100;
    return std::fmax(dynamic_test::Allowance(p.rtol, c.time), band / std::fabs(c.slope));
}

// How far from the jump `j` of the ramp `p` its run may stop. The run's enthalpy, integrated,
// stands off the ramp's closed form by up to the run's tolerance on it (rtol |H| + atol, atol a
// hundredth of rtol), which moves where it meets the jump's enthalpy by that over the ramp's
// rate (4.1e-6 h for hexane/water/toluene at 1e-6); and the integrator, unable to step across,
// gives up within its last trial step, at most the row spacing (its largest step) cut by
// kLastTrial (2.7e-7 h).
double JumpAllowance(const RunPoint& p, const Jump& j) {
    const double rate = std::fabs(p.to - p.from) / kEnd;
    const double tolerance = p.rtol * std::fabs(RampEnthalpy(p, j.time)) + p.rtol / 100;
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
// such row; "" where none does. `judgedAs` receives the routine's state each row before it was
// judged as.
std::string RowsApart(const RunPoint& p, const sim::DynamicReport& r, double before,
                      std::vector<phase_space::Reference>& judgedAs) {
    for (size_t k = 0; k < r.table.times.size() && r.table.times[k] < before; ++k) {
        const double t = r.table.times[k];
        const Expected e = ExpectedAt(p, t);
        const std::string at = "the row at " + phase_space::Figure(t) + " h: ";
        if (!e.refusals.empty()) return at + "a state where " + e.refusals.front().why;
        const phase_space::Reader value = RowReader(r.table, k);
        const phase_space::Point point = AtTime(p, t);
        const std::string apart = phase_space::Apart(value, "S", point, *e.reference);
        const std::optional<phase_space::Reference> near =
            apart.empty() ? e.reference : phase_space::SmoothStateNear(value, "S", point);
        if (!near) return at + apart;
        judgedAs.push_back(*near);
    }
    return "";
}

// Where a comparator's output stands apart from its comparison of the routine's temperature with
// its threshold, away from its crossing; "" where none does.
std::string OutputsApart(const RunPoint& p, const sim::DynamicReport& r,
                         const std::vector<Crossing>& crossings) {
    for (size_t c = 0; c < crossings.size(); ++c) {
        const Crossing& x = crossings[c];
        const std::vector<double> out = r.table.Column(Comparator(c) + ".OUTPUT_");
        for (size_t k = 0; k < out.size(); ++k) {
            const double t = r.table.times[k];
            if (std::fabs(t - x.time) <= Allowance(p, x) + std::fabs(SwitchTime(x) - x.time))
                continue;
            const bool holds = Holds(x.operation, RampTemperature(p, t), x.threshold);
            if (out[k] != (holds ? 1.0 : 0.0))
                return Comparator(c) + " (T " + x.operation + " " +
                       phase_space::Figure(x.threshold) + ") at " + phase_space::Figure(t) +
                       " h is " + phase_space::Figure(out[k]);
        }
    }
    return "";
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
    for (const Crossing& c : crossings)
        if (!std::isfinite(c.offset))
            fail("the stream given the enthalpy where the routine's temperature crosses " +
                 phase_space::Figure(c.threshold) + " degC does not solve on its own");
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
    for (const std::string& path : IntegratedPaths(p)) record.push_back(path);
    sim::DynamicOptions options =
        dynamic_test::RunOptions(kEnd, ramp ? kRampRows : kRestingRows, p.rtol, record);
    options.maxStepsPerInterval = kStepsPerRow;
    const sim::DynamicReport r = s.RunDynamic(options);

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
    const std::optional<Jump> jump = ramp ? EndOf(p) : std::nullopt;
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
    else if (const size_t rows = RowsOf(p); r.completed && r.table.times.size() != rows)
        fail(std::to_string(r.table.times.size()) + " rows where the run has " +
             std::to_string(rows));
    const double judgedBefore = jump ? jump->time : std::numeric_limits<double>::infinity();
    std::vector<phase_space::Reference> judgedAs;
    if (std::string apart = RowsApart(p, r, judgedBefore, judgedAs); !apart.empty()) fail(apart);
    if (std::string apart = IntegratedApart(p, r, judgedAs); !apart.empty()) fail(apart);
    if ((r.completed || atJump) && !crossings.empty()) {
        std::vector<dynamic_test::Switch> switches;
        for (const Crossing& c : crossings) switches.push_back({SwitchTime(c), Allowance(p, c)});
        const int before = Failures();
        dynamic_test::CheckOwnEvents(r, switches);
        if (Failures() > before && v.detail.empty())
            v.detail = "events apart from the crossings (" + std::to_string(r.eventTimes.size()) +
                       " events, " + std::to_string(crossings.size()) + " crossings)";
        if (std::string apart = OutputsApart(p, r, crossings); !apart.empty()) fail(apart);
    }
    if (Failures() > failuresBefore) return v;
    v.kind = atJump ? Verdict::kStoppedAtJump : Verdict::kPassed;
    if (atJump) v.detail = FromJump(r.reachedTime, *jump, allowance) + ": " + kJumpRule;
    return v;
}

} // namespace stream_runs
