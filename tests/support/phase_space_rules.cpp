#include "support/phase_space_rules.h"

#include "props/component_set.h"
#include "props/phase_properties.h"
#include "props/three_phase_flash.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <tuple>

namespace phase_space {
namespace {

// The lower bound on T of the property and flash models under the simulation's defaults (the
// global T_MIN), above the stream's own (-246 degC): a state colder than that is no state of the
// stream's models.
constexpr double kModelsLowestTemperature = -214.0;
// Their lower bound on P (the global P_MIN, bar): a state given its temperature and vapour
// fraction whose pressure the routine puts lower is no state of the models.
constexpr double kModelsLowestPressure = 1e-5;
// The K-value type's lower bound, and how far a liquid's factor may move by it: the check's
// tolerance on a fraction.
constexpr double kLowestK = 1e-14, kFactorMoved = 1e-6;
// How far above 1 the water-rich liquid's sum lies where it forms, and the water fraction below
// which a liquid is rich in the organic components.
constexpr double kForms = 1e-9, kOrganic = 0.5;
// How closely, relative to it, a refusal states the K-value below its type's bound: the models'
// K-values are the package's at the state, which on "SmoothEquation" lies off the routine's by
// up to the smooth rows' tolerance, some hundredths of a kelvin, where ln K moves by some 0.2
// per K beside a gas boiling at -160 degC.
constexpr double kKStated = 1e-3, kKSmoothStated = 0.5;
// How closely a refusal states that sum: the models' K-values are the package's, at the same
// state, and the sum is stated to ten digits.
constexpr double kSumStated = 1e-8;

bool Is(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

props::ComponentSet PackageOf(const System& system) {
    const std::vector<std::string_view> names(system.components.begin(), system.components.end());
    return *props::ComponentSet::resolve(names);
}

size_t WaterOf(const System& system) {
    return static_cast<size_t>(
        std::find(system.components.begin(), system.components.end(), "WATER") -
        system.components.begin());
}

bool SmoothBasis(const Point& p) {
    return Is(p.basis, "SmoothEquation");
}

bool OnEquations(const Point& p) {
    return Is(p.basis, "Equation") || SmoothBasis(p);
}

bool TwoLiquids(const char* phases) {
    return Is(phases, "Vapor-Liquid-Liquid") || Is(phases, "Vapor-Liquid-FreeWater");
}

bool VapourFractionGiven(Given given) {
    return given == Given::kVapourFraction || given == Given::kMassVapourFraction ||
           given == Given::kTemperatureVapourFraction;
}

// Whether the point's models need a state's K-values within the K-value type's bounds: on
// "Procedure" the liquids' closures of the flashes with a vapour divide by them, with two liquids
// on "ProcedurePH" too, which the stream's sensor flashes on.
bool KValuesBounded(const Point& p) {
    const bool sensor = p.path == Path::kSensor || p.path == Path::kFromSplitWithSensor;
    return (Is(p.basis, "Procedure") && (TwoLiquids(p.phases) || Is(p.phases, "Vapor-Liquid"))) ||
           (TwoLiquids(p.phases) && (Is(p.basis, "ProcedurePH") || sensor));
}

double LargestDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double d = 0.0;
    for (size_t i = 0; i < a.size(); ++i) d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
}

// The phases of the reference as the rows hold them, each absent one in equilibrium with those
// present as the sweep finds it, not where the routine reports it: an absent vapour from the
// first liquid present, y = K(x) x normalised; an absent free water pure water; an absent liquid
// beside the vapour the liquid nearest to forming of those apart from the liquids present.
// None for a phase that has no such composition (no liquid apart from those present).
std::vector<std::optional<std::vector<double>>> RowsPhases(const System& system, const char* phases,
                                                           const Reference& r) {
    std::vector<std::optional<std::vector<double>>> own(r.phases.size());
    for (size_t k = 0; k < r.phases.size(); ++k)
        if (r.fractions[k] > 0.0) own[k] = r.phases[k];
    if (!r.firstIsVapour || r.phases.size() < 2) return own;
    const props::ComponentSet set = PackageOf(system);
    if (!own[0]) {
        for (size_t k = 1; k < r.phases.size() && !own[0]; ++k) {
            if (!own[k]) continue;
            const std::vector<double> k0 =
                props::exponential(props::ln_k_values(set, r.t, r.p, *own[k])).value;
            std::vector<double> y(k0.size());
            double sum = 0.0;
            for (size_t i = 0; i < y.size(); ++i) sum += y[i] = k0[i] * (*own[k])[i];
            for (double& v : y) v /= sum;
            own[0] = y;
        }
        if (!own[0]) return own;
    }
    const bool freeWater = Is(phases, "Vapor-Liquid-FreeWater");
    for (size_t k = 1; k < r.phases.size(); ++k) {
        if (own[k]) continue;
        if (freeWater && k == 2) {
            std::vector<double> water(system.z.size(), 0.0);
            water[WaterOf(system)] = 1.0;
            own[k] = water;
            continue;
        }
        for (const LiquidRoot& root : LiquidRoots(system, r.t, r.p, *own[0])) {
            const bool apart = std::all_of(own.begin() + 1, own.end(), [&](const auto& x) {
                return !x || LargestDifference(*x, root.x) > 1e-4;
            });
            if (apart) {
                own[k] = root.x;
                break;
            }
        }
    }
    return own;
}

// Where a liquid of the reference, as the rows hold it, needs a K-value below the K-value type's
// lower bound and, held there, its factor max(0, 1 - sum y / K) moves by more than the check's
// tolerance, the K-value and its component.
std::optional<std::pair<double, std::string>>
KValueBelowItsType(const System& system, const char* phases, const Reference& r) {
    if (r.phases.size() < 2 || !r.firstIsVapour) return std::nullopt;
    const std::vector<std::optional<std::vector<double>>> own = RowsPhases(system, phases, r);
    if (!own[0]) return std::nullopt;
    const std::vector<double>& y = *own[0];
    const props::ComponentSet set = PackageOf(system);
    for (size_t l = 1; l < own.size(); ++l) {
        if (!own[l]) continue;
        const std::vector<double>& x = *own[l];
        const std::vector<double> k =
            props::exponential(props::ln_k_values(set, r.t, r.p, x)).value;
        // sum y / K at the K-values: of two phases, 1 with both present, 1 / sum K x with the
        // vapour absent and sum y / K with the liquid absent; with two liquids sum y / K, the
        // vapour's incipient composition being that of both liquids.
        double s = 1.0, kx = 0.0, yk = 0.0;
        for (size_t i = 0; i < k.size(); ++i) {
            kx += k[i] * x[i];
            yk += k[i] > 0.0 ? y[i] / k[i] : 0.0;
        }
        if (r.fractions[l] <= 0.0 || r.phases.size() > 2)
            s = yk;
        else if (r.fractions[0] <= 0.0 && kx > 0.0)
            s = 1.0 / kx;
        // What the component's term of the sum loses held at the bound: of y / K, by which the
        // sum is y / K (an incipient liquid's s x, a free water's the vapour's water over K, none
        // in a dry feed), otherwise of its share s x of the sum.
        const auto lost = [&](size_t i) {
            const double term = s == yk ? y[i] / k[i] : s * x[i];
            return term * (1.0 - k[i] / kLowestK);
        };
        double miss = 0.0;
        size_t worst = k.size();
        for (size_t i = 0; i < k.size(); ++i)
            if (k[i] < kLowestK) {
                if (worst == k.size() || lost(i) > lost(worst)) worst = i;
                miss += lost(i);
            }
        if (worst < k.size() &&
            std::max(0.0, 1.0 - s + miss) - std::max(0.0, 1.0 - s) > kFactorMoved)
            return std::pair{k[worst], system.components[worst]};
    }
    return std::nullopt;
}

// Whether the point's basis is a procedure that takes the vapour fraction ("ProcedurePV",
// "ProcedureTV"), given a molar vapour fraction beyond 0 and 1 (its wide form), or a temperature
// or an enthalpy whose state lies outside the range from the bubble to the dew point: a vapour
// fraction of 0 or 1 there puts the state at the bubble or dew point, so the rows have no state
// for what is given.
bool FractionBeyondProcedure(const Point& p, const std::optional<Reference>& r) {
    if (!Is(p.basis, "ProcedurePV") && !Is(p.basis, "ProcedureTV")) return false;
    if ((p.given == Given::kVapourFraction || p.given == Given::kTemperatureVapourFraction) &&
        (p.value < 0.0 || p.value > 1.0))
        return true;
    if (!r || (p.given != Given::kTemperature && p.given != Given::kEnthalpy)) return false;
    std::string ignored;
    const std::optional<Reference> bubble =
        ReferenceOf(*p.system, p.phases, Given::kVapourFraction, 0.0, ignored);
    const std::optional<Reference> dew =
        ReferenceOf(*p.system, p.phases, Given::kVapourFraction, 1.0, ignored);
    return bubble && dew && (r->t < bubble->t || r->t > dew->t);
}

std::string Figured(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.8g", x);
    return text;
}

// The number in `message` after `label`, or none.
std::optional<double> NumberAfter(const std::string& message, const std::string& label) {
    const size_t at = message.find(label);
    if (at == std::string::npos) return std::nullopt;
    const char* from = message.c_str() + at + label.size();
    char* end = nullptr;
    const double x = std::strtod(from, &end);
    if (end == from) return std::nullopt;
    return x;
}

} // namespace

bool Names(const std::string& message, const std::string& name) {
    return message.rfind(name + ".", 0) == 0 || message.rfind(name + " ", 0) == 0 ||
           message.rfind(name + ":", 0) == 0 ||
           message.find(" " + name + ".") != std::string::npos ||
           message.find(" " + name + " equation") != std::string::npos ||
           message.find("'" + name) != std::string::npos ||
           message.find("\"" + name) != std::string::npos;
}

std::optional<double> NoOrganicLiquid(const System& system, const Reference& r) {
    if (r.phases.size() != 3 || !(r.fractions[0] > 0.0) || r.fractions[1] > 0.0)
        return std::nullopt;
    const size_t w = WaterOf(system);
    if (w >= system.components.size()) return std::nullopt;
    const std::vector<LiquidRoot> roots = LiquidRoots(system, r.t, r.p, r.phases[0]);
    if (std::any_of(roots.begin(), roots.end(),
                    [&](const LiquidRoot& root) { return root.x[w] < kOrganic; }))
        return std::nullopt;
    const auto watery =
        std::max_element(roots.begin(), roots.end(),
                         [&](const LiquidRoot& a, const LiquidRoot& b) { return a.x[w] < b.x[w]; });
    if (watery == roots.end() || !(watery->sum > 1.0 + kForms)) return std::nullopt;
    return watery->sum;
}

std::vector<Refusal> RulesRefusing(const Point& p, const std::optional<Reference>& r,
                                   const std::string& why) {
    std::vector<Refusal> rules;
    const System& system = *p.system;
    const bool vapourless = Is(p.phases, "Vapor-Only") || Is(p.phases, "Liquid-Only") ||
                            Is(p.phases, "Liquid-FreeWater");
    if (vapourless && VapourFractionGiven(p.given)) {
        rules.push_back(
            {Rule::kNoVapourFraction,
             std::string("a vapour fraction given where \"") + p.phases +
                 "\" holds no vapour fraction among its rows",
             {{"not square", p.given == Given::kMassVapourFraction ? ".VFMR" : ".VFR"}}});
        return rules;
    }
    const bool molar =
        p.given == Given::kVapourFraction || p.given == Given::kTemperatureVapourFraction;
    const double liquids = TwoLiquids(p.phases) ? 1000.0 : 1.0;
    if (molar && (p.value >= 1.0 + liquids || p.value <= -1.0))
        rules.push_back({Rule::kWideFractionUnreached,
                         "a wide vapour fraction of " + Figured(p.value) +
                             ", whose absent phase would fall short of forming by 1",
                         {{"shortfall", "would be 1"}}});
    if (FractionBeyondProcedure(p, r))
        rules.push_back({Rule::kFractionBeyondProcedure,
                         std::string("the flash of \"") + p.basis +
                             "\" takes a vapour fraction within 0 and 1, where the state's lies "
                             "beyond",
                         {{".VF would be", "bound"}, {"vapour fraction", "0 and 1"}}});
    if (!r) {
        if (rules.empty())
            rules.push_back(
                {Rule::kRoutineRefuses, "the routine refuses the state: " + why, {{why}}});
        return rules;
    }
    if (r->t < kModelsLowestTemperature)
        rules.push_back({Rule::kBelowLowestTemperature,
                         "the routine's state at " + Figured(r->t) +
                             " degC lies below the models' lower bound on T",
                         {{".T ", "below its lower bound"}}});
    if (p.given == Given::kTemperatureVapourFraction && r->p < kModelsLowestPressure)
        rules.push_back({Rule::kBelowLowestPressure,
                         "the routine's state at " + Figured(r->p) +
                             " bar lies below the models' lower bound on P",
                         {{".P ", "below its lower bound"}}});
    if (KValuesBounded(p))
        if (const auto k = KValueBelowItsType(system, p.phases, *r))
            rules.push_back({Rule::kKValueBelowItsType,
                             "the K-value of " + k->second + ", " + Figured(k->first) +
                                 ", lies below the K-value type's lower bound 1e-14",
                             {{"K-value of", "below its lower bound 1e-14"}},
                             "K-value of ",
                             k->first,
                             (SmoothBasis(p) ? kKSmoothStated : kKStated) * k->first});
    // Judged at the routine's flash of what is given, which the models start from: on
    // "SmoothEquation" the reference is the state the smooth rows hold beside it.
    std::string ignored;
    const std::optional<Reference> exact =
        SmoothBasis(p)
            ? ReferenceOf(system, p.phases, p.given, p.value, ignored, 0.0, p.temperature)
            : r;
    if (OnEquations(p) && Is(p.phases, "Vapor-Liquid-FreeWater") && exact)
        if (const std::optional<double> sum = NoOrganicLiquid(system, *exact))
            rules.push_back({Rule::kNoOrganicLiquid,
                             "no liquid rich in the organic components stands in equilibrium with "
                             "the vapour, and the water-rich one would form: sum y / K1 = " +
                                 Figured(*sum),
                             {{"X1", "sum y / K1 = "}},
                             "sum y / K1 = ",
                             *sum,
                             kSumStated});
    return rules;
}

std::string Unjustified(const std::string& message, const std::string& object,
                        const std::vector<Refusal>& rules) {
    if (!Names(message, object)) return "it does not name " + object;
    std::string lacks;
    for (const Refusal& rule : rules) {
        const bool worded = std::any_of(
            rule.phrasings.begin(), rule.phrasings.end(), [&](const std::vector<std::string>& w) {
                return std::all_of(w.begin(), w.end(), [&](const std::string& word) {
                    return message.find(word) != std::string::npos;
                });
            });
        if (!worded) {
            lacks += std::string(lacks.empty() ? "" : "; ") + "the words of " + RuleName(rule.rule);
            continue;
        }
        if (rule.label.empty()) return "";
        const std::optional<double> stated = NumberAfter(message, rule.label);
        if (stated && std::fabs(*stated - rule.quantity) <= rule.tolerance) return "";
        lacks += std::string(lacks.empty() ? "" : "; ") + "\"" + rule.label + "\" stated as " +
                 (stated ? Figured(*stated) : "nothing") + " where the rule has " +
                 Figured(rule.quantity);
    }
    return lacks;
}

const char* RuleName(Rule rule) {
    switch (rule) {
    case Rule::kRoutineRefuses:
        return "the routine's refusal";
    case Rule::kNoVapourFraction:
        return "no vapour fraction in the configuration";
    case Rule::kWideFractionUnreached:
        return "a wide vapour fraction no state gives";
    case Rule::kBelowLowestTemperature:
        return "the lower bound on T";
    case Rule::kBelowLowestPressure:
        return "the lower bound on P";
    case Rule::kKValueBelowItsType:
        return "the K-value type's lower bound";
    case Rule::kFractionBeyondProcedure:
        return "the procedure's vapour fraction within 0 and 1";
    case Rule::kNoOrganicLiquid:
        return "no organic liquid beside free water";
    }
    return "?";
}

} // namespace phase_space
