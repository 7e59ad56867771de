#include "stream_run_states.h"

#include "support/phase_space_judging.h"

#include "props/component_set.h"
#include "props/phase_properties.h"

#include <cmath>
#include <functional>
#include <string_view>

namespace stream_runs {
namespace {

// The stream's sensor, whose cumulative flows a stream at rest integrates.
constexpr const char* kSensor = "S.SSENSOR.1.";
// The cumulative volume flow, which integrates the flow of the state at each row.
constexpr const char* kVolume = "S.SSENSOR.1.FVCUM";
// A stretch between two rows is integrated in closed form by Simpson's rule over this many
// pieces: exact for rates that stand still or move linearly.
constexpr int kPieces = 8;

// An integrated state whose rate has a closed form: its path, its rate at time t (h), and its
// value at the start.
struct Integrated {
    std::string path;
    std::function<double(double t)> rate;
    double start = 0.0;
};

// The routine's molecular weight of each of the system's components.
std::vector<double> MolecularWeights(const phase_space::System& system) {
    const std::vector<std::string_view> names(system.components.begin(), system.components.end());
    const props::ComponentSet set = *props::ComponentSet::resolve(names);
    std::vector<double> mw;
    for (size_t i = 0; i < names.size(); ++i) {
        std::vector<double> pure(names.size(), 0.0);
        pure[i] = 1.0;
        mw.push_back(props::molecular_weight(set, pure).value);
    }
    return mw;
}

// The states the run integrates whose rates have a closed form: the ramp's enthalpy (der(V) =
// RATE, from the enthalpy it starts at), the running total connected to nothing (from 0), and at
// rest the sensor's cumulative flows (from 0) of each component, by moles and by mass, and their
// totals.
std::vector<Integrated> ClosedForms(const RunPoint& p) {
    std::vector<Integrated> states;
    if (p.drive != Drive::kAtRest)
        states.push_back({"RAMP.V", [&p](double) { return (p.to - p.from) / kEnd; }, p.from});
    if (p.derivativeOnly) states.push_back({"LONE.V", [](double) { return kLoneRate; }});
    if (p.drive != Drive::kAtRest) return states;
    const phase_space::System& system = *p.system;
    const std::vector<double> mw = MolecularWeights(system);
    double mass = 0.0;
    for (size_t i = 0; i < system.components.size(); ++i) {
        const std::string& c = system.components[i];
        const double z = system.z[i];
        states.push_back({kSensor + std::string("FCCUM.") + c, [z](double) { return kFlow * z; }});
        states.push_back({kSensor + std::string("FMCCUM.") + c,
                          [z, m = mw[i]](double) { return kFlow * z * m; }});
        mass += kFlow * z * mw[i];
    }
    states.push_back({kSensor + std::string("FCUM"), [](double) { return kFlow; }});
    states.push_back({kSensor + std::string("FMCUM"), [mass](double) { return mass; }});
    return states;
}

// The integral of `rate` from a to b, by Simpson's rule over kPieces.
double Integral(const std::function<double(double)>& rate, double a, double b) {
    const double h = (b - a) / kPieces;
    double sum = rate(a) + rate(b);
    for (int k = 1; k < kPieces; ++k) sum += (k % 2 == 1 ? 4.0 : 2.0) * rate(a + k * h);
    return sum * h / 3.0;
}

// How far an integrated state may stand from what it integrates to, `exact`: the integrator holds
// each state within its tolerance at each step (rtol |v| + atol, atol a hundredth of rtol), and
// the rows carry what the steps leave of it, which the sweep allows a hundred times over, as it
// allows its switches.
double Tolerance(const RunPoint& p, double exact) {
    return 100.0 * (p.rtol * std::fabs(exact) + p.rtol / 100.0);
}

std::string StandsApart(const std::string& path, double t, double value, double exact) {
    return path + " at " + phase_space::Figure(t) + " h is " + phase_space::Figure(value) +
           " where it integrates to " + phase_space::Figure(exact);
}

} // namespace

std::vector<std::string> IntegratedPaths(const RunPoint& p) {
    std::vector<std::string> paths;
    for (const Integrated& s : ClosedForms(p)) paths.push_back(s.path);
    if (p.drive == Drive::kAtRest) paths.push_back(kVolume);
    return paths;
}

std::string IntegratedApart(const RunPoint& p, const sim::DynamicReport& r,
                            const std::vector<phase_space::Reference>& judgedAs) {
    const std::vector<double>& times = r.table.times;
    const size_t rows = std::min(times.size(), judgedAs.size());
    for (const Integrated& s : ClosedForms(p)) {
        const std::vector<double> values = r.table.Column(s.path);
        double exact = s.start;
        for (size_t k = 0; k < rows; ++k) {
            if (k > 0) exact += Integral(s.rate, times[k - 1], times[k]);
            if (!(std::fabs(values[k] - exact) <= Tolerance(p, exact)))
                return StandsApart(s.path, times[k], values[k], exact);
        }
    }
    if (p.drive != Drive::kAtRest) return "";
    // The volume flow of each row's state, the routine's state the row was judged as (its
    // molar flow over the routine's molar density, the phases' volumes added), from row to row
    // by the trapezoid rule: exact for a state at rest. It stands off as far as the state's
    // phase fractions carry its phases' volumes (on "SmoothEquation" a vapour the smooth rows
    // hold at 1e-4 beside a liquid a thousandth of its molar volume moves it by a tenth).
    const std::vector<double> values = r.table.Column(kVolume);
    double exact = 0.0, allowed = 0.0;
    for (size_t k = 0; k < rows; ++k) {
        if (k > 0) {
            const double dt = times[k] - times[k - 1];
            const auto rate = [](const phase_space::Reference& at) { return kFlow / at.rho; };
            const auto allowance = [&](size_t row) {
                const phase_space::Reference& at = judgedAs[row];
                return kFlow *
                       phase_space::Carried(AtTime(p, times[row]), at, at.volumes, 1.0 / at.rho);
            };
            exact += 0.5 * dt * (rate(judgedAs[k - 1]) + rate(judgedAs[k]));
            allowed += 0.5 * dt * (allowance(k - 1) + allowance(k));
        }
        if (!(std::fabs(values[k] - exact) <= Tolerance(p, exact) + allowed))
            return StandsApart(kVolume, times[k], values[k], exact);
    }
    return "";
}

} // namespace stream_runs
