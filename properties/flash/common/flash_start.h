#pragma once
// The start and the check of a vapour-liquid flash against the rigorous flash routine, written
// once over the members of the model `h` (each through `Own`, so that a variant with external
// state reads and starts its enclosing model's members).
//
// A flash solved by its own equations cannot start from its assignments, which put both phases
// at the feed's composition: where the phases are alike the balances do not tell how much of
// each there is, and the Newton iteration meets a singular Jacobian. It starts instead where the
// routine puts it for the temperature, pressure and composition it holds: the phase fractions
// and compositions, the K-values, and the factor of a phase the routine finds absent (one less
// the sum of that phase's unnormalised composition), so that every equation of the basis holds
// there but the property rows.
#include "procedures/equilibrium/equilibrium_procedures.h"
#include "procedures/flash/flash_procedures.h"
#include "properties/common/external_members.h"
#include "properties/common/property_method.h"
#include "properties/common/routine_values.h"
#include "properties/flash/common/flash_basis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::flash {

// The mode the flash models construct their flash procedures with.
inline constexpr int kRoutineFlashMode = 100;

// The elements of `array` over `c`, or an empty list when one is missing.
template <class A> std::vector<RK_VarParam*> Elements(A& array, const TXValue& c) {
    std::vector<RK_VarParam*> elements;
    bool made = true;
    EachElement(c, [&](const char* i) {
        if (auto* e = array.Lookup(i))
            elements.push_back(e);
        else
            made = false;
    });
    return made ? elements : std::vector<RK_VarParam*>{};
}

struct VapourLiquid {
    std::vector<double> y, x;
    double vf = 0.0, hv = 0.0, hl = 0.0;
};

// The rigorous flash routine's split of the model's T, P and Z; none when the model has no
// components, an array lacks an element or the routine refuses the state.
template <class H> std::optional<VapourLiquid> RoutineSplit(H& h) {
    const TXValue& c = Components(h);
    const std::vector<RK_VarParam*> z = Elements(h.Z, c);
    const std::vector<RK_VarParam*> y = Elements(Own(h.Y), c);
    const std::vector<RK_VarParam*> x = Elements(Own(h.X), c);
    if (z.empty() || y.empty() || x.empty()) return std::nullopt;
    ArgumentRecord call;
    call.Argument(Own(h.T));
    call.Argument(Own(h.P));
    ArrayArgument(call, h.Z, c);
    ArrayArgument(call, Own(h.Y), c);
    ArrayArgument(call, Own(h.X), c);
    call.Argument(Own(h.VF));
    call.Argument(Own(h.HV));
    call.Argument(Own(h.HL));
    std::vector<RK_VarParam*> outputs = y;
    outputs.insert(outputs.end(), x.begin(), x.end());
    outputs.insert(outputs.end(), {&Own(h.VF), &Own(h.HV), &Own(h.HL)});
    RKProc_PFLASH flash(false, kRoutineFlashMode, h.ComponentList());
    const std::optional<std::vector<double>> values = RoutineValues(flash, call, outputs);
    if (!values) return std::nullopt;
    const size_t n = y.size();
    VapourLiquid split;
    split.y.assign(values->begin(), values->begin() + n);
    split.x.assign(values->begin() + n, values->begin() + 2 * n);
    split.vf = (*values)[2 * n];
    split.hv = (*values)[2 * n + 1];
    split.hl = (*values)[2 * n + 2];
    return split;
}

// The routine's K-values of the liquid `x` against the model's vapour at its T and P, written
// into `k`'s order; none when it refuses them.
template <class H, class X, class K>
std::optional<std::vector<double>> RoutineKValuesOf(H& h, X& x, K& k) {
    const TXValue& c = Components(h);
    const std::vector<RK_VarParam*> outputs = Elements(k, c);
    if (outputs.empty()) return std::nullopt;
    ArgumentRecord call;
    StateArguments(call, h, x);
    ArrayArgument(call, Own(h.Y), c);
    ArrayArgument(call, k, c);
    RKProc_PKVALUES values(false, 0, h.ComponentList());
    return RoutineValues(values, call, outputs);
}

// Starts the model at the routine's split of its state: 0, or -1 (nothing moved) when the
// routine cannot take that state.
template <class H> int StartVapourLiquid(H& h) {
    const std::optional<VapourLiquid> split = RoutineSplit(h);
    if (!split) return -1;
    const TXValue& c = Components(h);
    const std::vector<RK_VarParam*> y = Elements(Own(h.Y), c);
    const std::vector<RK_VarParam*> x = Elements(Own(h.X), c);
    // The K-values are the routine's at the split's compositions.
    for (size_t i = 0; i < y.size(); ++i) {
        StartAt(*y[i], split->y[i]);
        StartAt(*x[i], split->x[i]);
    }
    StartAt(Own(h.HV), split->hv);
    StartAt(Own(h.HL), split->hl);
    std::vector<double> ys = split->y, xs = split->x;
    double vapourFactor = 0.0, liquidFactor = 0.0;
    if (const std::optional<std::vector<double>> k = RoutineKValuesOf(h, Own(h.X), h.K)) {
        const std::vector<RK_VarParam*> kv = Elements(h.K, c);
        double vapour = 0.0, liquid = 0.0;
        for (size_t i = 0; i < kv.size(); ++i) {
            StartAt(*kv[i], (*k)[i]);
            vapour += (*k)[i] * xs[i];
            liquid += (*k)[i] > 0.0 ? ys[i] / (*k)[i] : 0.0;
        }
        // The absent phase at its unnormalised composition, its factor closing it to one.
        if (split->vf <= 0.0 && vapour < 1.0) {
            for (size_t i = 0; i < ys.size(); ++i) ys[i] = (*k)[i] * xs[i];
            vapourFactor = 1.0 - vapour;
        } else if (split->vf >= 1.0 && liquid < 1.0) {
            for (size_t i = 0; i < xs.size(); ++i)
                if ((*k)[i] > 0.0) xs[i] = ys[i] / (*k)[i];
            liquidFactor = 1.0 - liquid;
        }
    }
    double vf = split->vf;
    if (SelectedBasis(h.FLASHBASIS) == FlashBasis::kSmoothEquation) {
        // The smooth rows hold a phase and its factor off zero by a quarter of the tolerance
        // over the other: started there, the flat rows ask no long step of the iteration.
        const double tol = std::max(0.0, h.FLASHSMOOTHTOL.v());
        const auto relaxed = [tol](double side, double other) {
            return side > 0.0 || other <= 0.0 ? side : tol / (4.0 * other);
        };
        const double absent = vf <= 0.0   ? relaxed(0.0, vapourFactor)
                              : vf >= 1.0 ? relaxed(0.0, liquidFactor)
                                          : 0.0;
        // The present phase gives up what the absent one holds, the balances kept.
        if (vf <= 0.0 && absent > 0.0) {
            for (size_t i = 0; i < xs.size(); ++i)
                xs[i] = (split->x[i] - absent * ys[i]) / (1.0 - absent);
            vf = absent;
        } else if (vf >= 1.0 && absent > 0.0) {
            for (size_t i = 0; i < ys.size(); ++i)
                ys[i] = (split->y[i] - absent * xs[i]) / (1.0 - absent);
            vf = 1.0 - absent;
        }
        vapourFactor = relaxed(vapourFactor, vf);
        liquidFactor = relaxed(liquidFactor, 1.0 - vf);
    }
    for (size_t i = 0; i < y.size(); ++i) {
        StartAt(*y[i], ys[i]);
        StartAt(*x[i], xs[i]);
    }
    StartAt(Own(h.VF), vf);
    StartAt(Own(h.LF), 1.0 - vf);
    StartAt(h.VFACTOR, vapourFactor);
    StartAt(h.LFACTOR, liquidFactor);
    StartAt(h.ZFACTOR, 1.0);
    StartAt(h.VFR, vf - vapourFactor + liquidFactor);
    return 0;
}

// How far a converged phase fraction of rows that state the complementarity exactly may stand
// from the routine's.
inline constexpr double kExactFractionTolerance = 1e-6;

// How far a converged phase fraction may stand from the routine's: the smooth rows relax the
// complementarity by their tolerance (by its square root where both sides vanish, at a phase
// boundary), the others state it exactly.
template <class H> double FractionTolerance(H& h) {
    return SelectedBasis(h.FLASHBASIS) == FlashBasis::kSmoothEquation
               ? kExactFractionTolerance + std::sqrt(std::max(0.0, h.FLASHSMOOTHTOL.v()))
               : kExactFractionTolerance;
}

inline std::string Figure(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", x);
    return text;
}

// "" when the model's vapour fraction is the routine's at its T, P and Z within the basis's
// tolerance; otherwise both answers.
template <class H> std::string VapourLiquidDisagreement(H& h) {
    const double vf = Own(h.VF).fv();
    const std::optional<VapourLiquid> split = RoutineSplit(h);
    if (!split) return "";
    if (std::fabs(vf - split->vf) <= FractionTolerance(h)) return "";
    return "converged to a vapour fraction of " + Figure(vf) + " where the flash routine gives " +
           Figure(split->vf) + " at T = " + Figure(Own(h.T).fv()) +
           ", P = " + Figure(Own(h.P).fv()) + ": not an equilibrium state";
}

} // namespace tolvane::flash
