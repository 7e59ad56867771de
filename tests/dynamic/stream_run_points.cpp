#include "stream_run_points.h"

#include "stream_ramp_states.h"

#include "support/phase_space_judging.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>

namespace stream_runs {
namespace {

using phase_space::Given;
using phase_space::System;

// The configurations with a vapour that the runs cross phase changes on.
constexpr const char* kConfigurations[] = {phase_space::kVL, phase_space::kVLL, phase_space::kVLFW};

// How far a ramp starts below the first phase change and ends beyond the last, in turn (K).
constexpr double kRampMargins[] = {10.0, 15.0, 20.0};
// How far a pressure ramp starts below the dew pressure and ends above the bubble pressure, in
// turn, as factors.
constexpr double kPressureMargins[] = {1.15, 1.25, 1.4};

// The system `s` at pressure `p` (bar), kept for the sweep's life.
const System* AtPressure(const System& s, double p) {
    static std::map<std::pair<const System*, double>, const System*> made;
    static std::deque<System> kept;
    const auto key = std::make_pair(&s, p);
    if (const auto at = made.find(key); at != made.end()) return at->second;
    System& copy = kept.emplace_back(s);
    copy.p = p;
    return made.emplace(key, &copy).first->second;
}

// The routine's pressure of `system` on `phases` at temperature `t` (degC) and vapour fraction
// `vf`: its T-VF flash; NaN where it has none.
double PressureAt(const System& system, const char* phases, double t, double vf) {
    std::string why;
    const std::optional<phase_space::Reference> r = phase_space::ReferenceOf(
        system, phases, Given::kTemperatureVapourFraction, vf, why, 0.0, t);
    return r ? r->p : std::nan("");
}

// The routine's phase changes of `system` on `phases`, found once.
const std::vector<double>& BoundariesOf(const System& system, const char* phases) {
    static std::map<std::pair<const System*, std::string>, std::vector<double>> found;
    const auto key = std::make_pair(&system, std::string(phases));
    if (const auto at = found.find(key); at != found.end()) return at->second;
    return found.emplace(key, phase_space::Boundaries(system, phases)).first->second;
}

// The temperatures a stream at rest is given, or whose enthalpy it is given, around the phase
// changes `b`: well below and just below the first, between the first and the last, just and
// well beyond the last.
std::vector<double> RestingTemperatures(const std::vector<double>& b) {
    return {b.front() - 20.0, b.front() - 1.0, 0.5 * (b.front() + b.back()), b.back() + 1.0,
            b.back() + 20.0};
}

double EnthalpyAt(const System& system, const char* phases, double t) {
    std::string why;
    const std::optional<phase_space::Reference> r =
        phase_space::ReferenceOf(system, phases, Given::kTemperature, t, why);
    return r ? r->h : std::nan("");
}

// The values a stream at rest is given of `given`.
std::vector<double> RestingValues(const System& system, const char* phases, Given given) {
    const std::vector<double> b = BoundariesOf(system, phases);
    if (given == Given::kVapourFraction) return {0.0, 0.5, 1.0};
    if (given == Given::kTemperature) return RestingTemperatures(b);
    // The enthalpies of those temperatures the routine has a state at.
    std::vector<double> values;
    for (const double t : RestingTemperatures(b))
        if (const double h = EnthalpyAt(system, phases, t); std::isfinite(h)) values.push_back(h);
    return values;
}

// The routine's flash of what the point gives at time t alone, and the rules that refuse it.
Expected FlashedAt(const RunPoint& p, double t) {
    const phase_space::Point at = AtTime(p, t);
    std::string why;
    Expected e;
    e.reference = phase_space::ReferenceOf(*at.system, p.phases, at.given, at.value, why,
                                           phase_space::SmoothingOf(at), at.temperature);
    e.refusals = phase_space::RulesRefusing(at, e.reference, why);
    return e;
}

// Whether the routine has a state of both ends of the ramp `p` (its flash of each end's enthalpy)
// and no rule refuses one: the rules' bounds (on T, on the K-values) lie beyond the ends where the
// ramp crosses them, and a row between the ends that one refuses fails its point.
bool HoldsBothEnds(const RunPoint& p) {
    for (const double t : {0.0, kEnd}) {
        const Expected e = FlashedAt(p, t);
        if (!e.reference || !e.refusals.empty()) return false;
    }
    return true;
}

// Whether the routine's T-P states along the pressure ramp `p` lie within reach of each other from
// row to row (0.2 in the vapour fraction): the two-phase routine of a feed that would split into
// two liquids steps from one to the other, and no state continuous along the ramp is there.
bool PressureStatesNear(const RunPoint& p) {
    std::optional<phase_space::Reference> before;
    for (double t = 0.0; t <= kEnd + 1e-12; t += kRampRows) {
        const Expected e = FlashedAt(p, t);
        if (!e.reference || !e.refusals.empty()) return false;
        if (before && std::fabs(e.reference->fractions[0] - before->fractions[0]) > 0.2)
            return false;
        before = e.reference;
    }
    return true;
}

const char* DriveName(Drive d) {
    switch (d) {
    case Drive::kRampUp:
        return "ramp up";
    case Drive::kRampDown:
        return "ramp down";
    case Drive::kPressureUp:
        return "pressure up";
    case Drive::kPressureDown:
        return "pressure down";
    default:
        return "at rest";
    }
}

} // namespace

bool EnthalpyRamp(const RunPoint& p) {
    return p.drive == Drive::kRampUp || p.drive == Drive::kRampDown;
}

bool PressureRamp(const RunPoint& p) {
    return p.drive == Drive::kPressureUp || p.drive == Drive::kPressureDown;
}

double RampEnthalpy(const RunPoint& p, double t) {
    return p.from + (p.to - p.from) * t;
}

phase_space::Point AtTime(const RunPoint& p, double t) {
    if (PressureRamp(p))
        return {AtPressure(*p.system, RampEnthalpy(p, t)),
                p.phases,
                p.basis,
                Given::kTemperature,
                p.value,
                p.value,
                phase_space::Path::kFresh,
                phase_space::kDefaultSmoothing,
                phase_space::kDefaultTolerance};
    const double value = EnthalpyRamp(p) ? RampEnthalpy(p, t) : p.value;
    return {p.system,
            p.phases,
            p.basis,
            p.given,
            value,
            p.given == Given::kTemperature ? value : std::nan(""),
            phase_space::Path::kFresh,
            phase_space::kDefaultSmoothing,
            phase_space::kDefaultTolerance};
}

Expected ExpectedAt(const RunPoint& p, double t) {
    if (!EnthalpyRamp(p)) return FlashedAt(p, t);
    std::string why;
    Expected e;
    e.reference = FollowedState(p, t, why);
    e.refusals = phase_space::RulesRefusing(AtTime(p, t), e.reference, why);
    return e;
}

std::vector<const System*> RunSystems() {
    std::vector<const System*> systems;
    for (const System& s : phase_space::Systems())
        if (s.components.size() == 2 || s.components.size() == 3) systems.push_back(&s);
    return systems;
}

const std::vector<RunPoint>& RunPoints() {
    static const std::vector<RunPoint> kPoints = [] {
        std::vector<RunPoint> points;
        for (const char* phases : kConfigurations) {
            std::vector<const System*> systems;
            for (const System* s : RunSystems())
                if (std::find_if(s->phases.begin(), s->phases.end(), [&](const char* p) {
                        return std::string(p) == phases;
                    }) != s->phases.end())
                    systems.push_back(s);
            const size_t n = systems.size();
            // The k-th point of the configuration takes the system one place further each time
            // the systems come round, so that each basis and drive meets each tolerance and
            // companion on other systems.
            size_t k = 0;
            const auto next = [&] {
                const System* s = systems[(k + k / n) % n];
                ++k;
                return s;
            };
            // A ramp goes to a system whose states along it the rows can hold (none where its
            // bubble point lies below the models' lower bound on T), and whose state the routine
            // follows along it to its end or to where the state ends (a jump where the liquid's
            // temperature turns, which the routine's P-H flash does not follow, leaves no state
            // continuous along the ramp and no reference past it): the next in turn that can.
            // Half the ramps carry comparators: alone at the tight tolerances, beside the state
            // that appears only through its derivative at the loose one.
            const auto ramp = [&](Drive drive, const char* basis, double rtol, bool alone) {
                const double margin = kRampMargins[k % std::size(kRampMargins)];
                std::optional<RunPoint> first;
                for (size_t tried = 0; tried < n; ++tried) {
                    const System* s = next();
                    const std::vector<double> b = BoundariesOf(*s, phases);
                    double from = EnthalpyAt(*s, phases, b.front() - margin);
                    double to = EnthalpyAt(*s, phases, b.back() + margin);
                    if (drive == Drive::kRampDown) std::swap(from, to);
                    // Every fourth ramp is cut at its middle and continued.
                    const RunPoint p{s,
                                     phases,
                                     basis,
                                     drive,
                                     Given::kEnthalpy,
                                     from,
                                     from,
                                     to,
                                     rtol,
                                     !alone,
                                     (rtol != kTolerances[0]) == alone,
                                     points.size() % 4 == 3 ? RunPath::kContinued
                                                            : RunPath::kOnePiece,
                                     std::nan("")};
                    const auto followed = [&] {
                        const std::optional<Jump> jump = JumpOf(p);
                        return !jump || jump->ends;
                    };
                    if (HoldsBothEnds(p) && followed()) return p;
                    if (!first) first = p;
                }
                return *first;
            };
            for (const Drive drive : {Drive::kRampUp, Drive::kRampDown})
                for (const char* basis : phase_space::BasesFor(phases, Given::kEnthalpy))
                    for (const double rtol : kTolerances)
                        for (const bool alone : {true, false})
                            points.push_back(ramp(drive, basis, rtol, alone));
            std::map<Given, size_t> turn;
            for (const Given given :
                 {Given::kTemperature, Given::kVapourFraction, Given::kEnthalpy})
                for (const char* basis : phase_space::BasesFor(phases, given))
                    for (const double rtol : kTolerances)
                        for (const bool alone : {true, false}) {
                            const System* s = next();
                            const std::vector<double> values = RestingValues(*s, phases, given);
                            const size_t at = turn[given]++;
                            const double v = values[at % values.size()];
                            // Every third run at rest steps its value at its middle to the next
                            // of its values, where the routine has a state of it and no rule
                            // refuses it.
                            RunPoint p{s,
                                       phases,
                                       basis,
                                       Drive::kAtRest,
                                       given,
                                       v,
                                       v,
                                       v,
                                       rtol,
                                       !alone,
                                       false,
                                       RunPath::kOnePiece,
                                       values[(at + 1) % values.size()]};
                            if (points.size() % 3 == 2 && values.size() > 1) {
                                RunPoint after = p;
                                after.value = p.stepTo;
                                const Expected e = FlashedAt(after, 0.0);
                                if (e.reference && e.refusals.empty()) p.path = RunPath::kStepped;
                            }
                            points.push_back(p);
                        }
            // The pressure ramps, at the temperature midway between the first and the last phase
            // change at the system's pressure, from below its dew pressure there to above its
            // bubble pressure (or back) in an hour: to the next system whose states along the
            // ramp the rows can hold and lie within reach of each other. The tolerances and
            // companies turn; every third is cut at its middle and continued.
            size_t pressures = 0;
            for (const Drive drive : {Drive::kPressureUp, Drive::kPressureDown})
                for (const char* basis : phase_space::BasesFor(phases, Given::kTemperature)) {
                    const double rtol =
                        kTolerances[(pressures + pressures / 3) % std::size(kTolerances)];
                    const double margin = kPressureMargins[pressures % std::size(kPressureMargins)];
                    const bool alone = pressures / std::size(kTolerances) % 2 == 0;
                    const RunPath path =
                        pressures % 3 == 1 ? RunPath::kContinued : RunPath::kOnePiece;
                    ++pressures;
                    for (size_t tried = 0; tried < n; ++tried) {
                        const System* s = next();
                        const std::vector<double> b = BoundariesOf(*s, phases);
                        const double t = 0.5 * (b.front() + b.back());
                        double from = PressureAt(*s, phases, t, 1.0) / margin;
                        double to = PressureAt(*s, phases, t, 0.0) * margin;
                        if (!std::isfinite(from) || !std::isfinite(to)) continue;
                        if (drive == Drive::kPressureDown) std::swap(from, to);
                        const RunPoint p{s,     phases, basis,       drive, Given::kTemperature,
                                         t,     from,   to,          rtol,  !alone,
                                         false, path,   std::nan("")};
                        if (PressureStatesNear(p)) {
                            points.push_back(p);
                            break;
                        }
                    }
                }
        }
        return points;
    }();
    return kPoints;
}

std::string Describe(const RunPoint& p) {
    char what[160];
    if (p.drive == Drive::kAtRest)
        std::snprintf(what, sizeof what, "at rest given %s = %.6g", phase_space::GivenName(p.given),
                      p.value);
    else if (PressureRamp(p))
        std::snprintf(what, sizeof what, "%s, P from %.6g to %.6g bar in 1 h at T = %.6g",
                      DriveName(p.drive), p.from, p.to, p.value);
    else
        std::snprintf(what, sizeof what, "%s, H from %.6g to %.6g in 1 h", DriveName(p.drive),
                      p.from, p.to);
    char path[64] = "";
    if (p.path == RunPath::kContinued) std::snprintf(path, sizeof path, ", continued at 0.5 h");
    if (p.path == RunPath::kStepped)
        std::snprintf(path, sizeof path, ", stepped to %.6g at 0.5 h", p.stepTo);
    char rest[160];
    std::snprintf(rest, sizeof rest, ", rtol %g%s%s%s", p.rtol,
                  p.derivativeOnly ? ", beside a derivative-only state" : "",
                  p.comparators ? ", with comparators on T" : "", path);
    return std::string(p.system->name) + ", " + p.phases + ", " + p.basis + ", " + what + rest;
}

} // namespace stream_runs
