/*
 * Reads the bounds of a variable or parameter and tests, clamps or widens against them. Crossed
 * bounds collapse onto the lower one when clamping or judging rounding.
 */
#include "bounds.h"

#include "sim/sparse_system.h"

#include "zebexp/equilibrium.h"
#include "zebexp/parameters.h"
#include "zebexp/procedures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sim {

Bounds BoundsOf(const RK_VarParam& v) {
    // A real variable is no parameter: the unknowns are told apart without a cast.
    if (v.IsRealVariable()) return {zeb::LowerBound(v), zeb::UpperBound(v)};
    if (auto* parameter = dynamic_cast<const RK_NumericParameter*>(&v)) {
        auto& p = const_cast<RK_NumericParameter&>(*parameter);
        return {p.LOWER().Real(), p.UPPER().Real()};
    }
    return {zeb::LowerBound(v), zeb::UpperBound(v)};
}

std::string Outside(double x, const Bounds& b) {
    // A value exactly on a bound, or a NaN, gives "".
    if (x < b.lower) return "below its lower bound " + Number(b.lower);
    if (x > b.upper) return "above its upper bound " + Number(b.upper);
    return "";
}

double Inside(double x, const Bounds& b) {
    // std::clamp is undefined for an upper limit below the lower, hence the max.
    return std::clamp(x, b.lower, std::max(b.lower, b.upper));
}

bool RoundingPast(double x, const Bounds& b) {
    const double upper = std::max(b.lower, b.upper);
    if (!(x < b.lower || x > upper)) return false;
    const double bound = x < b.lower ? b.lower : upper;
    // The margin is relative above size 1, absolute below: past a bound of 1, 1 + 5e-14 passes and
    // 1 + 1e-12 does not.
    return std::fabs(x - bound) <= kRowRelativeTolerance * std::max(1.0, std::fabs(bound));
}

Bounds Relaxed(const Bounds& b, double unitSlack) {
    const auto slack = [](double bound) { return kBoundSlack * std::fabs(bound); };
    Bounds relaxed{b.lower - slack(b.lower), b.upper + slack(b.upper)};
    // A bound of 0 gains no proportional slack; only an upper bound of exactly 1 takes unitSlack.
    if (b.upper == 1.0) relaxed.upper = std::max(relaxed.upper, 1.0 + unitSlack);
    return relaxed;
}

double SmoothingSlack(const RK_Containable& object) {
    if (!dynamic_cast<const RK_EquilibriumModel*>(&object)) return 0.0;
    const auto* tolerance = dynamic_cast<const RK_VarParam*>(object.FindProperty("FLASHSMOOTHTOL"));
    // Half the tolerance, so 0.01 gives 0.005; absent or non-positive gives 0.
    return tolerance && tolerance->fv() > 0.0 ? 0.5 * tolerance->fv() : 0.0;
}

std::string Number(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", x);
    return text;
}

} // namespace sim
