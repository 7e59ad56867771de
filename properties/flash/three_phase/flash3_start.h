#pragma once
// The start and the check of a vapour-liquid-liquid flash against the rigorous three-phase flash
// routine, written once over the members of the model `h` (each through `Own`). The phases and
// their fractions and compositions are the routine's, the liquids named as the routine names
// them for the model's key components; each liquid's K-values are the routine's against the
// vapour, and a phase the routine finds absent stands at its unnormalised composition in
// equilibrium with the phases present, its factor closing it to one.
#include "properties/common/key_components.h"
#include "properties/flash/common/flash_start.h"

#include <array>
#include <type_traits>

namespace tolvane::flash {

struct VapourTwoLiquids {
    std::vector<double> y, x1, x2;
    double vf = 0.0, lf2 = 0.0, hv = 0.0, hl1 = 0.0, hl2 = 0.0;
    double lf1() const { return 1.0 - vf - lf2; }
};

// The three-phase flash routine's answer for the model's T, P and Z; none when the model has no
// components, an array lacks an element or the routine refuses the state.
// A model with key components names its liquids by them; the free-water flash has none.
template <class H> constexpr bool kKeyed = requires(H& h) {
    h.KEYCOMPS;
};

template <class H> std::optional<VapourTwoLiquids> RoutineThreePhaseSplit(H& h) {
    const TXValue& c = Components(h);
    const std::vector<RK_VarParam*> y = Elements(Own(h.Y), c);
    const std::vector<RK_VarParam*> x1 = Elements(Own(h.X1), c);
    const std::vector<RK_VarParam*> x2 = Elements(Own(h.X2), c);
    if (Elements(h.Z, c).empty() || y.empty() || x1.empty() || x2.empty()) return std::nullopt;
    ArgumentRecord call;
    call.Argument(Own(h.T));
    call.Argument(Own(h.P));
    ArrayArgument(call, h.Z, c);
    call.Argument(h.RIGOR);
    if constexpr (kKeyed<H>) KeyComponentArguments(call, h);
    ArrayArgument(call, Own(h.Y), c);
    ArrayArgument(call, Own(h.X1), c);
    ArrayArgument(call, Own(h.X2), c);
    std::vector<RK_VarParam*> outputs = y;
    outputs.insert(outputs.end(), x1.begin(), x1.end());
    outputs.insert(outputs.end(), x2.begin(), x2.end());
    const std::initializer_list<RK_VarParam*> scalars = {&Own(h.VF), &Own(h.LF2), &Own(h.HV),
                                                         &Own(h.HL1), &Own(h.HL2)};
    for (RK_VarParam* v : scalars) {
        call.Argument(*v);
        outputs.push_back(v);
    }
    using Flash = std::conditional_t<kKeyed<H>, RKProc_PFLASH3KC, RKProc_PFLASH3>;
    Flash flash(false, kRoutineFlashMode, h.ComponentList());
    const std::optional<std::vector<double>> values = RoutineValues(flash, call, outputs);
    if (!values) return std::nullopt;
    const size_t n = y.size();
    VapourTwoLiquids split;
    const auto at = values->begin();
    split.y.assign(at, at + n);
    split.x1.assign(at + n, at + 2 * n);
    split.x2.assign(at + 2 * n, at + 3 * n);
    split.vf = (*values)[3 * n];
    split.lf2 = (*values)[3 * n + 1];
    split.hv = (*values)[3 * n + 2];
    split.hl1 = (*values)[3 * n + 3];
    split.hl2 = (*values)[3 * n + 4];
    return split;
}

// Each phase absent by `fraction` at its unnormalised composition in equilibrium with the
// vapour (itself, else the first liquid present, through its K-values `k`), its factor closing
// it to one; a phase without K-values (`k` null) keeps the routine's composition.
inline void AbsentPhases(const std::array<std::vector<RK_VarParam*>, 3>& phases,
                         std::array<std::vector<double>, 3>& x,
                         const std::array<double, 3>& fraction,
                         const std::array<const std::vector<double>*, 3>& k,
                         std::array<double, 3>& factor) {
    std::vector<double> vapour = x[0];
    if (fraction[0] <= 0.0) {
        const size_t l = fraction[1] > 0.0 || !k[2] ? 1 : 2;
        for (size_t i = 0; i < vapour.size(); ++i) vapour[i] = (*k[l])[i] * x[l][i];
    }
    for (size_t p = 0; p < 3; ++p) {
        if (fraction[p] > 0.0 || (p > 0 && !k[p])) continue;
        double sum = 0.0;
        std::vector<double> absent = x[p];
        for (size_t i = 0; i < vapour.size(); ++i) {
            const double kp = p == 0 ? 1.0 : (*k[p])[i];
            absent[i] = kp > 0.0 ? vapour[i] / kp : absent[i];
            sum += absent[i];
        }
        if (sum > 1.0) continue;
        x[p] = absent;
        factor[p] = 1.0 - sum;
        for (size_t i = 0; i < x[p].size(); ++i) StartAt(*phases[p][i], x[p][i]);
    }
}

template <class H> int StartVapourTwoLiquids(H& h) {
    const std::optional<VapourTwoLiquids> split = RoutineThreePhaseSplit(h);
    if (!split) return -1;
    const TXValue& c = Components(h);
    const std::array<std::vector<RK_VarParam*>, 3> phases = {
        Elements(Own(h.Y), c), Elements(Own(h.X1), c), Elements(Own(h.X2), c)};
    std::array<std::vector<double>, 3> x = {split->y, split->x1, split->x2};
    const std::array<double, 3> fraction = {split->vf, split->lf1(), split->lf2};
    for (size_t p = 0; p < 3; ++p)
        for (size_t i = 0; i < x[p].size(); ++i) StartAt(*phases[p][i], x[p][i]);
    StartAt(Own(h.VF), split->vf);
    StartAt(Own(h.LF1), split->lf1());
    StartAt(Own(h.LF2), split->lf2);
    StartAt(Own(h.HV), split->hv);
    StartAt(Own(h.HL1), split->hl1);
    StartAt(Own(h.HL2), split->hl2);
    std::array<double, 3> factor = {0.0, 0.0, 0.0};
    if constexpr (kKeyed<H>) {
        StartAt(h.LOCK1, 0.0);
        StartAt(h.LOCK2, 0.0);
        const std::optional<std::vector<double>> k1 = RoutineKValuesOf(h, Own(h.X1), h.K1);
        const std::optional<std::vector<double>> k2 = RoutineKValuesOf(h, Own(h.X2), h.K2);
        if (k1 && k2) {
            const std::array<const std::vector<double>*, 3> k = {nullptr, &*k1, &*k2};
            const std::vector<RK_VarParam*> kv1 = Elements(h.K1, c), kv2 = Elements(h.K2, c);
            for (size_t i = 0; i < kv1.size(); ++i) {
                StartAt(*kv1[i], (*k1)[i]);
                StartAt(*kv2[i], (*k2)[i]);
            }
            AbsentPhases(phases, x, fraction, k, factor);
        }
    } else if (const std::optional<std::vector<double>> k1 = RoutineKValuesOf(h, Own(h.X1), h.K1)) {
        // The free water's K-values are the routine's for water alone: the vapour and the first
        // liquid are unnormalised against each other, the water as the routine gives it.
        const std::vector<RK_VarParam*> kv1 = Elements(h.K1, c);
        for (size_t i = 0; i < kv1.size(); ++i) StartAt(*kv1[i], (*k1)[i]);
        const std::array<const std::vector<double>*, 3> k = {nullptr, &*k1, nullptr};
        AbsentPhases(phases, x, fraction, k, factor);
    }
    StartAt(h.VFACTOR, factor[0]);
    StartAt(h.L1FACTOR, factor[1]);
    StartAt(h.L2FACTOR, factor[2]);
    StartAt(h.ZFACTOR, 1.0);
    return 0;
}

// "" when the model's phase fractions are the routine's at its T, P and Z within `tolerance`
// (the two liquids taken in either order: the equations do not name them); otherwise both
// answers.
template <class H> std::string VapourTwoLiquidsDisagreement(H& h, double tolerance) {
    const std::optional<VapourTwoLiquids> split = RoutineThreePhaseSplit(h);
    if (!split) return "";
    const double vf = Own(h.VF).fv(), lf1 = Own(h.LF1).fv(), lf2 = Own(h.LF2).fv();
    const auto near = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance; };
    const bool liquids = (near(lf1, split->lf1()) && near(lf2, split->lf2)) ||
                         (near(lf1, split->lf2) && near(lf2, split->lf1()));
    if (near(vf, split->vf) && liquids) return "";
    return "converged to phase fractions " + Figure(vf) + " (vapour), " + Figure(lf1) + ", " +
           Figure(lf2) + " (liquids) where the flash routine gives " + Figure(split->vf) + ", " +
           Figure(split->lf1()) + ", " + Figure(split->lf2) + " at T = " + Figure(Own(h.T).fv()) +
           ", P = " + Figure(Own(h.P).fv()) + ": not an equilibrium state";
}

// The same within the tolerance of the model's flash basis.
template <class H> std::string VapourTwoLiquidsDisagreement(H& h) {
    return VapourTwoLiquidsDisagreement(h, FractionTolerance(h));
}

} // namespace tolvane::flash
