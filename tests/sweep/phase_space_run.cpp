#include "sweep/phase_space_run.h"

#include "support/phase_space_judging.h"
#include "support/phase_space_rules.h"
#include "sweep/phase_space_feed.h"

#include "zebexp/variables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

namespace phase_space {
namespace {

// A solve that has not converged within this many steps never will within the sweep's bounds.
constexpr long kIterationLimit = 25;

// The feed's total flow (kmol/hr), and how closely the stream's flow and composition must be the
// feed's: its rows state them exactly, whatever the basis the feed is given on.
constexpr double kFlow = 100.0, kFeedTolerance = 1e-6;

// The reference `r` moved by 0.5 in its vapour fraction, towards the middle, each phase's
// composition reversed: a state no converged state near the routine's stands within the fraction
// tolerance of.
Reference Moved(Reference r) {
    r.fractions[0] += r.fractions[0] < 0.5 ? 0.5 : -0.5;
    for (std::vector<double>& x : r.phases) std::reverse(x.begin(), x.end());
    return r;
}

double Value(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    return v ? v->fv() : std::nan("");
}

// The molar density of the state of the point's configuration given `value` at the composition
// `z`, which a concentration basis needs: the routine's, or, where the configuration holds no
// such state, that of its two-phase state at the stream's default temperature.
double DensityAt(const Point& p, double value, const std::vector<double>& z) {
    System at = *p.system;
    at.z = z;
    std::string ignored;
    std::optional<Reference> r = ReferenceOf(at, p.phases, p.given, value, ignored);
    if (!r) r = ReferenceOf(at, "Vapor-Liquid", Given::kTemperature, 25.0, ignored);
    return r ? r->rho : 1.0;
}

// The feed of the point at the composition `z`, given `value`, set on its composition basis.
bool SetFeed(sim::Flowsheet& sheet, const Point& p, double value, const std::vector<double>& z) {
    const double rho = ByConcentration(p.composition) ? DensityAt(p, value, z) : 0.0;
    const Feed feed = FeedOn(*p.system, p.composition, z, kFlow, rho);
    for (size_t i = 0; i < z.size(); ++i)
        if (!sheet.SetValue(std::string("S.") + feed.array + "." + p.system->components[i],
                            feed.values[i]))
            return false;
    return true;
}

// The stream's flash model: of two phases, with free water or of three, or its liquids with free
// water.
std::string FlashOf(const sim::Flowsheet& sheet) {
    for (const char* flash : {"S.PFLASH2.1", "S.PFLASH2W.1", "S.PFLASH3.1", "S.PLIQW.1"})
        if (sheet.Find(flash)) return flash;
    return "S";
}

// Stream "S" of the point's system on its phases and bases, given `value` of what the point
// gives and the composition `z`, built; none (with `why`) where the driver refuses a step.
std::unique_ptr<Sheet> Build(const Point& p, double value, const std::vector<double>& z,
                             std::string& why) {
    auto s = std::make_unique<Sheet>();
    sim::Flowsheet& sheet = s->sheet;
    const auto ok = [&](bool done) {
        if (!done && why.empty()) why = "set-up refused: " + sheet.Error();
        return done;
    };
    const System& system = *p.system;
    bool built = ok(s->library.IsOpen()) && ok(sheet.Add("MATERIALSTREAM", "S")) &&
                 ok(sheet.SetComponents("S", system.components)) &&
                 ok(sheet.SetText("S.VALIDPHASES", p.phases)) &&
                 ok(sheet.SetText("S.FLASHBASIS", p.basis)) &&
                 ok(sheet.SetText("S.COMPBASIS", p.composition)) &&
                 ok(sheet.SetValue("S.P", system.p)) && ok(sheet.SetSpec("S.P", RK_FIXED)) &&
                 ok(sheet.SetValue("S.FR", kFlow));
    if (built && (p.path == Path::kSensor || p.path == Path::kFromSplitWithSensor))
        built = ok(sheet.SetText("S.SENSORACTIVE", "Yes")) && ok(sheet.Build()) &&
                ok(sheet.SetText("S.SSENSOR.1.CALCPHASEPROPS", "Yes"));
    const std::string given = GivenMember("S", p.given);
    if (built && p.given != Given::kTemperature)
        built = ok(sheet.SetSpec(given, RK_FIXED)) && ok(sheet.SetSpec("S.T", RK_FREE));
    built = built && ok(sheet.SetValue(given, value)) && ok(sheet.Build());
    // The smooth rows' tolerance is the simulation's global, which each flash model copies at
    // its assignments: set through the stream's flash model, and built again.
    if (built && p.smoothing != kDefaultSmoothing) {
        const std::string link = FlashOf(sheet) + ".GLOBALFLASHSMOOTHTOL";
        built = ok(sheet.SetValue(link, p.smoothing)) && ok(sheet.Build());
    }
    built = built && ok(SetFeed(sheet, p, value, z));
    return built ? std::move(s) : nullptr;
}

// Where the stream's flow and composition stand apart from the feed's, or "".
std::string FeedApart(const sim::Flowsheet& sheet, const Point& p) {
    const double f = Value(sheet, "S.F");
    if (!(std::fabs(f - kFlow) <= kFeedTolerance * kFlow))
        return "F = " + Figure(f) + " where the feed is " + Figure(kFlow);
    const System& system = *p.system;
    for (size_t i = 0; i < system.z.size(); ++i) {
        const double zn = Value(sheet, "S.ZN." + system.components[i]);
        if (!(std::fabs(zn - system.z[i]) <= kFeedTolerance))
            return "ZN." + system.components[i] + " = " + Figure(zn) + " where the feed has " +
                   Figure(system.z[i]);
    }
    return "";
}

} // namespace

namespace {

// The routine's reference of the point given `value` at the composition `z` (its state before a
// move, or its own), and the rules that refuse it there.
struct Judged {
    std::optional<Reference> reference;
    std::vector<Refusal> refusals;
    std::string why;
};
Judged JudgedAt(const Point& p, double value, const std::vector<double>& z) {
    System at = *p.system;
    at.z = z;
    Point there = p;
    there.system = &at;
    there.value = value;
    Judged j;
    j.reference = ReferenceOf(at, p.phases, p.given, value, j.why, SmoothingOf(p), p.temperature);
    j.refusals = RulesRefusing(there, j.reference, j.why);
    return j;
}

// The temperature a moved point starts 10 K from: below it, unless a rule refuses the state
// there (below the models' lower bound on T, or needing a K-value below its type's bound), where
// the stream has no state to move from.
double TemperatureBefore(const Point& p, double t) {
    Point below = p;
    below.given = Given::kTemperature;
    return JudgedAt(below, t - 10.0, p.system->z).refusals.empty() ? t - 10.0 : t + 10.0;
}

} // namespace

Before StateBefore(const Point& p) {
    const System& system = *p.system;
    Before b{p.value, system.z};
    if (p.path == Path::kFresh || p.path == Path::kSensor || p.path == Path::kReSolved) return b;
    if (p.path == Path::kFromSplit || p.path == Path::kFromSplitWithSensor) {
        std::string ignored;
        if (const auto r = ReferenceOf(system, p.phases, Given::kVapourFraction, 0.5, ignored))
            b.value = r->h;
        return b;
    }
    if (p.path == Path::kMovedComposition && system.z.size() > 1) {
        const double even = 1.0 / static_cast<double>(system.z.size());
        for (double& x : b.z) x = 0.8 * x + 0.2 * even;
        return b;
    }
    switch (p.given) {
    case Given::kTemperature:
        b.value = TemperatureBefore(p, p.value);
        break;
    case Given::kVapourFraction:
    case Given::kMassVapourFraction:
    case Given::kTemperatureVapourFraction: {
        // From 0.2 to 0.5, unless a rule refuses 0.2 (the routine puts it below the models'
        // lower bound on T: a light gas that hardly dissolves), where the stream has no state to
        // move from: then from 0.8.
        b.value = p.value == 0.5 ? 0.2 : 0.5;
        if (p.value == 0.5 && !JudgedAt(p, b.value, system.z).refusals.empty()) b.value = 0.8;
        break;
    }
    case Given::kEnthalpy: {
        std::string ignored;
        const auto r = ReferenceOf(system, p.phases, Given::kTemperature,
                                   TemperatureBefore(p, p.temperature), ignored);
        if (r) b.value = r->h;
        break;
    }
    }
    return b;
}

namespace {

// Whether the routine has the state a moved point is first solved at and no rule refuses it
// there: a move from a state the routine has none for (an enthalpy that no temperature gives at
// the composition moved from), that lies below the models' lower bound on T or P, or that the
// rows cannot hold, is no re-solve, and such a point is solved fresh.
bool HoldsStateBefore(const Point& p, const Before& before) {
    const Judged j = JudgedAt(p, before.value, before.z);
    return j.reference && j.refusals.empty();
}

// The point, not converged with `report`, refused as a rule of `refusals` has it: before a
// step, in a message naming the object and carrying the rule's words and quantity. Where no rule
// refuses the point, it failed.
Outcome Refused(const std::string& object, const std::vector<Refusal>& refusals,
                const std::string& message, long steps) {
    Outcome out;
    out.steps = steps;
    out.detail = message;
    if (!Names(message, object)) {
        out.kind = Outcome::kUnnamed;
        return out;
    }
    if (refusals.empty()) return out;
    if (steps > 0) {
        out.detail = "refused after " + std::to_string(steps) + " steps, where " +
                     refusals.front().why + ": " + message;
        return out;
    }
    if (std::string lacks = Unjustified(message, object, refusals); !lacks.empty()) {
        out.detail =
            "refused without " + lacks + ", where " + refusals.front().why + ": " + message;
        return out;
    }
    out.kind = Outcome::kRefused;
    return out;
}

} // namespace

std::string GivenMember(const std::string& name, Given given) {
    switch (given) {
    case Given::kVapourFraction:
    case Given::kTemperatureVapourFraction:
        return name + ".VFR";
    case Given::kMassVapourFraction:
        return name + ".VFMR";
    case Given::kEnthalpy:
        return name + ".H";
    case Given::kTemperature:
        break;
    }
    return name + ".T";
}

namespace {

// Stream "S" of the point, its feed given on its composition basis.
Subject StreamOf(const Point& p) {
    return {"S", "ZR",
            [&p](double value, const std::vector<double>& z, std::string& why) {
                return Build(p, value, z, why);
            },
            [&p](sim::Flowsheet& sheet, double value, const std::vector<double>& z) {
                return SetFeed(sheet, p, value, z);
            }};
}

} // namespace

Outcome Run(const Point& p) {
    return Judge(p, StreamOf(p));
}

std::vector<Outcome> RunChain(const std::vector<Point>& chain) {
    return chain.empty() ? std::vector<Outcome>{} : JudgeChain(chain, StreamOf(chain.front()));
}

namespace {

// What the point must come to: the routine's reference, where no rule refuses it, or the rules
// that refuse it; or, where the routine's own state is wrong, why no state can be judged.
struct Expected {
    std::optional<Reference> reference;
    std::vector<Refusal> refusals;
    std::string unjudged;
};
Expected Expect(const Point& p) {
    const Judged at = JudgedAt(p, p.value, p.system->z);
    Expected e{at.refusals.empty() ? at.reference : std::nullopt, at.refusals, ""};
    // The routine's own state is wrong: a converged state cannot be judged against it.
    if (e.reference)
        if (std::string open = OpenBalance(*p.system, *e.reference); !open.empty())
            e.unjudged = "the routine's reference is unbalanced: " + open;
    return e;
}

// The point solved with `report` on `sheet`, within `limit` steps, judged against `expected`.
Outcome Assess(const Point& p, const Subject& subject, const sim::Flowsheet& sheet,
               const sim::SolveReport& report, const Expected& expected, long limit) {
    Outcome out;
    out.steps = report.iterations;
    if (!report.converged)
        return Refused(subject.name, expected.refusals, report.message, out.steps);
    if (!expected.reference) {
        out.kind = Outcome::kFalse;
        out.detail = "converged where " + expected.refusals.front().why;
        return out;
    }
    if (subject.feed)
        if (std::string apart = FeedApart(sheet, p); !apart.empty()) {
            out.kind = Outcome::kFalse;
            out.detail = "converged to " + apart;
            return out;
        }
    const Reader value = [&sheet](const std::string& path) { return Value(sheet, path); };
    if (std::string apart = Apart(value, subject.name, p, *expected.reference);
        !apart.empty() && !SmoothStateNear(value, subject.name, p)) {
        out.kind = Outcome::kFalse;
        out.detail = "converged to " + apart;
        return out;
    }
    if (std::string apart = SharesApart(value, subject.name, p, *expected.reference);
        !apart.empty()) {
        out.kind = Outcome::kFalse;
        out.detail = "converged where " + apart;
        return out;
    }
    // Each unknown the solve held where it stood is the routine's.
    const Reference& r = *expected.reference;
    if (std::string apart = HeldApart(report.held, value, p, r); !apart.empty()) {
        out.kind = Outcome::kFalse;
        out.detail = "converged with " + apart;
        return out;
    }
    out.held = static_cast<int>(report.held.size());
    // At a boundary the judgement still tells the routine's state from one far from it.
    if (AtTheBoundaryCeiling(p, r) && r.fractions.size() > 1 &&
        std::strcmp(p.phases, "Liquid-FreeWater") != 0 &&
        Apart(value, subject.name, p, Moved(r)).empty()) {
        out.kind = Outcome::kFalse;
        out.detail = "judged alike to a reference moved by 0.5 in its vapour fraction";
        return out;
    }
    if (report.byBlocks || report.iterations > limit) {
        out.detail = "solved in " + std::to_string(report.iterations) + " steps" +
                     (report.byBlocks ? " by the blocks" : "");
        return out;
    }
    out.kind = Outcome::kSolved;
    return out;
}

sim::SolveOptions OptionsOf(const Point& p) {
    sim::SolveOptions options;
    options.maxIterations = kIterationLimit;
    options.tolerance = p.tolerance;
    return options;
}

// Moves the subject on `sheet` to the point's given value and composition; false (with why in
// `out`) where the driver refuses the move.
bool MoveTo(sim::Flowsheet& sheet, const Point& p, const Subject& subject, Outcome& out) {
    bool set = sheet.SetValue(GivenMember(subject.name, p.given), p.value);
    if (subject.feed) set = set && subject.feed(sheet, p.value, p.system->z);
    for (size_t i = 0; set && !subject.feed && i < p.system->z.size(); ++i)
        set =
            sheet.SetValue(subject.name + "." + subject.composition + "." + p.system->components[i],
                           p.system->z[i]);
    if (!set) out.detail = "the move was refused: " + sheet.Error();
    return set;
}

} // namespace

Outcome Judge(const Point& p, const Subject& subject) {
    Outcome out;
    const Expected expected = Expect(p);
    if (!expected.unjudged.empty()) {
        out.detail = expected.unjudged;
        return out;
    }
    const bool standing = p.path == Path::kReSolved;
    Before before = StateBefore(p);
    const bool holdsBefore = HoldsStateBefore(p, before);
    if (!holdsBefore) before = {p.value, p.system->z};
    const bool moved =
        p.path != Path::kFresh && p.path != Path::kSensor && !standing && holdsBefore;
    std::string setUp;
    std::unique_ptr<Sheet> s = subject.build(before.value, before.z, setUp);
    if (!s) return Refused(subject.name, expected.refusals, setUp, 0);
    sim::Flowsheet& sheet = s->sheet;
    const sim::SolveOptions options = OptionsOf(p);
    if (moved) {
        const sim::SolveReport first = sheet.Solve(options);
        if (!first.converged) {
            out.detail = "the state moved from did not solve: " + first.message;
            return out;
        }
        if (!MoveTo(sheet, p, subject, out)) return out;
    }
    sim::SolveReport report = sheet.Solve(options);
    long limit = moved ? kMovedSteps : kFreshSteps;
    // Re-solved as it stands: the first solve is the point's fresh one, and where it holds as
    // such, the second is judged.
    if (standing && report.converged && !report.byBlocks && report.iterations <= limit) {
        report = sheet.Solve(options);
        limit = kStandingSteps;
    }
    return Assess(p, subject, sheet, report, expected, limit);
}

std::vector<Outcome> JudgeChain(const std::vector<Point>& chain, const Subject& subject) {
    std::vector<Outcome> outcomes;
    std::unique_ptr<Sheet> s;
    for (size_t k = 0; k < chain.size(); ++k) {
        const Point& p = chain[k];
        Outcome& out = outcomes.emplace_back();
        const Expected expected = Expect(p);
        if (!expected.unjudged.empty()) {
            out.detail = expected.unjudged;
            continue;
        }
        // Fresh where nothing stands to move from: the chain's first point, or one after a
        // failure, whose state is no state to move from.
        const bool moved = s != nullptr;
        if (moved && !MoveTo(s->sheet, p, subject, out)) {
            s.reset();
            continue;
        }
        if (!s) {
            std::string setUp;
            s = subject.build(p.value, p.system->z, setUp);
            if (!s) {
                out = Refused(subject.name, expected.refusals, setUp, 0);
                continue;
            }
        }
        const sim::SolveOptions options = OptionsOf(p);
        const sim::SolveReport report = s->sheet.Solve(options);
        out = Assess(p, subject, s->sheet, report, expected, moved ? kMovedSteps : kFreshSteps);
        // A point solved last is solved again as it stands, in a step at most.
        if (out.kind == Outcome::kSolved && k + 1 == chain.size()) {
            const sim::SolveReport again = s->sheet.Solve(options);
            out = Assess(p, subject, s->sheet, again, expected, kStandingSteps);
            if (out.kind != Outcome::kSolved)
                out.detail = "solved again as it stands: " + out.detail;
        }
        // A refusal before any step leaves the state before it to move on from.
        if (!report.converged && report.iterations > 0) s.reset();
    }
    return outcomes;
}

} // namespace phase_space
