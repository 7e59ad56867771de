#pragma once
// The start and the check of a liquid split into two liquids (the liquid-liquid models and the
// liquid-free-water model) against the rigorous three-phase flash routine, written once over the
// members of the model `h` (T, P, X1, X2, LF1, LF2, HL1 and HL2 through `Own`).
//
// Started from its assignments, both liquids at the feed's composition, the model sits on the
// trivial solution: the liquids are alike, the K-values one, and the Newton iteration either
// meets a singular Jacobian or settles there (on "SmoothEquation" at fractions 0.5 and 0.5). It
// starts instead at the routine's split of its feed: the liquid-liquid split with the liquids
// named by the key components, or the organic liquid and the free water. A liquid has no vapour:
// where the routine boils the feed at the model's pressure, the split is the routine's at the
// pressure where the feed starts to boil, which the liquids' equilibrium does not depend on.
#include "properties/common/free_water.h"
#include "properties/flash/three_phase/flash3_start.h"

namespace tolvane::flash {

struct TwoLiquids {
    std::vector<double> x1, x2;
    double lf2 = 0.0, hl1 = 0.0, hl2 = 0.0;
    double lf1() const { return 1.0 - lf2; }
};

// The three-phase flash routine's answer for the model's T and Z, at its P or (`boiling`) at the
// pressure where the feed starts to boil: the vapour fraction and the liquids. The routine's
// vapour, its enthalpy and that pressure have no member in the model; they are read into
// variables of their own.
template <class H>
RoutineAnswer<std::pair<double, TwoLiquids>> RoutineThreePhasesAt(H& h, bool boiling) {
    const TXValue& c = Components(h);
    const std::vector<RK_VarParam*> x1 = Elements(Own(h.X1), c);
    const std::vector<RK_VarParam*> x2 = Elements(Own(h.X2), c);
    const size_t n = x1.size();
    std::vector<RK_REALVARIABLE> vapour(n);
    RK_REALVARIABLE pressure, vf, hv;
    *pressure.RealCell() = Own(h.P).fv();
    ArgumentRecord call;
    call.Argument(Own(h.T));
    if (boiling)
        call.Argument(0.0);
    else
        call.Argument(Own(h.P));
    ArrayArgument(call, h.Z, c);
    call.Argument(kKeyed<H> ? "FULL" : "DECANT");
    if constexpr (kKeyed<H>) KeyComponentArguments(call, h);
    std::vector<RK_VarParam*> outputs;
    if (boiling) {
        call.Argument(pressure);
        outputs.push_back(&pressure);
    }
    call.Argument();
    call.SetDimensionSize(static_cast<int>(n));
    for (RK_REALVARIABLE& y : vapour) {
        call.Element(y);
        outputs.push_back(&y);
    }
    ArrayArgument(call, Own(h.X1), c);
    ArrayArgument(call, Own(h.X2), c);
    outputs.insert(outputs.end(), x1.begin(), x1.end());
    outputs.insert(outputs.end(), x2.begin(), x2.end());
    if (!boiling) {
        call.Argument(vf);
        outputs.push_back(&vf);
    }
    for (RK_VarParam* v :
         {&static_cast<RK_VarParam&>(Own(h.LF2)), &static_cast<RK_VarParam&>(hv),
          &static_cast<RK_VarParam&>(Own(h.HL1)), &static_cast<RK_VarParam&>(Own(h.HL2))}) {
        call.Argument(*v);
        outputs.push_back(v);
    }
    using TP = std::conditional_t<kKeyed<H>, RKProc_PFLASH3KC, RKProc_PFLASH3>;
    using TV = std::conditional_t<kKeyed<H>, RKProc_PFLASH3TVKC, RKProc_PFLASH3TV>;
    const RoutineAnswer<std::vector<double>> values =
        FlashValues<TV, TP>(boiling, h, call, outputs);
    if (!values) return RefusalOf<std::pair<double, TwoLiquids>>(values);
    auto at = values->begin() + (boiling ? 1 : 0) + static_cast<long>(n);
    TwoLiquids split;
    split.x1.assign(at, at + static_cast<long>(n));
    split.x2.assign(at + static_cast<long>(n), at + 2 * static_cast<long>(n));
    at += 2 * static_cast<long>(n);
    const double vapourFraction = boiling ? 0.0 : *at++;
    split.lf2 = at[0];
    split.hl1 = at[2];
    split.hl2 = at[3];
    return std::pair{vapourFraction, split};
}

// The routine's split of the model's liquid; none when the model has no components or an array
// lacks an element, refused where the routine refuses the state.
template <class H> RoutineAnswer<TwoLiquids> RoutineLiquidSplit(H& h) {
    const TXValue& c = Components(h);
    if (Elements(h.Z, c).empty() || Elements(Own(h.X1), c).empty() ||
        Elements(Own(h.X2), c).empty())
        return std::nullopt;
    auto split = RoutineThreePhasesAt(h, false);
    if (split && split->first > 0.0) split = RoutineThreePhasesAt(h, true);
    if (!split) return RefusalOf<TwoLiquids>(split);
    return split->second;
}

// The K-values of the second liquid against the first, the routine's at the model's liquids,
// one per component (the free water's: its water's, the others' 0); none when it refuses them.
template <class H> std::optional<std::vector<double>> RoutineLiquidKValues(H& h) {
    const TXValue& c = Components(h);
    ArgumentRecord call;
    StateArguments(call, h, Own(h.X1));
    if constexpr (kKeyed<H>) {
        ArrayArgument(call, Own(h.X2), c);
        ArrayArgument(call, h.K, c);
        RKProc_PKLLVALUES values(false, 0, h.ComponentList());
        return RoutineValues(values, call, Elements(h.K, c));
    } else {
        call.Argument(h.KLW);
        RKProc_PKLWVALUES values(false, 0, h.ComponentList());
        const std::optional<std::vector<double>> klw = RoutineValues(values, call, {&h.KLW});
        if (!klw) return std::nullopt;
        // The water is found as the set finds its elements, without regard to case.
        const TXValue water = WaterOnly(WaterId(h));
        std::vector<double> k;
        EachElement(c, [&](const char* i) { k.push_back(water >= i ? (*klw)[0] : 0.0); });
        return k;
    }
}

// Starts the model at the routine's split of its liquid: 0, or -1 (nothing moved) when the
// routine cannot take that state, the model keeping the refusal.
template <class H> int StartTwoLiquids(H& h) {
    const RoutineAnswer<TwoLiquids> split = RoutineLiquidSplit(h);
    h.Refuse(RefusalWords(StateWords(h), split));
    if (!split) return -1;
    const TXValue& c = Components(h);
    const std::vector<RK_VarParam*> x1 = Elements(Own(h.X1), c);
    const std::vector<RK_VarParam*> x2 = Elements(Own(h.X2), c);
    // The K-values are the routine's at the split's liquids.
    for (size_t i = 0; i < x1.size(); ++i) {
        StartAt(*x1[i], split->x1[i]);
        StartAt(*x2[i], split->x2[i]);
    }
    StartAt(Own(h.HL1), split->hl1);
    StartAt(Own(h.HL2), split->hl2);
    std::vector<double> xs1 = split->x1, xs2 = split->x2;
    double lf2 = split->lf2, factor1 = 0.0, factor2 = 0.0;
    if (const std::optional<std::vector<double>> k = RoutineLiquidKValues(h)) {
        if constexpr (kKeyed<H>) {
            const std::vector<RK_VarParam*> kv = Elements(h.K, c);
            for (size_t i = 0; i < kv.size(); ++i) StartAt(*kv[i], (*k)[i]);
        } else {
            size_t i = 0;
            const TXValue water = WaterOnly(WaterId(h));
            EachElement(c, [&](const char* e) {
                if (water >= e) StartAt(h.KLW, (*k)[i]);
                ++i;
            });
        }
        AbsentAtIncipient(*k, lf2, xs2, xs1, factor2, factor1);
    }
    if (SelectedBasis(h.FLASHBASIS) == FlashBasis::kSmoothEquation) {
        // One liquid with no second one to form: the smooth rows hold it as two alike halves,
        // each factor at half the tolerance. At a tolerance of 0 the rows are min(F, L) and leave
        // the share of two alike liquids free: the liquid stays whole, as the routine splits it,
        // the other absent at its factor's shortfall (0), where the rows' kink fixes both.
        const double smoothing = h.FLASHSMOOTHTOL.v();
        if (smoothing > 0.0 && ((lf2 <= 0.0 && factor2 <= 0.0) || (lf2 >= 1.0 && factor1 <= 0.0))) {
            if (lf2 <= 0.0)
                xs2 = xs1;
            else
                xs1 = xs2;
            lf2 = 0.5;
        }
        RelaxOntoSmoothRows(smoothing, lf2, xs2, xs1, factor2, factor1);
    }
    for (size_t i = 0; i < x1.size(); ++i) {
        StartAt(*x1[i], xs1[i]);
        StartAt(*x2[i], xs2[i]);
    }
    StartAt(Own(h.LF1), 1.0 - lf2);
    StartAt(Own(h.LF2), lf2);
    StartAt(h.H, (1.0 - lf2) * split->hl1 + lf2 * split->hl2);
    StartAt(h.L1FACTOR, factor1);
    StartAt(h.L2FACTOR, factor2);
    StartAt(h.ZFACTOR, 1.0);
    if constexpr (kKeyed<H>) {
        StartAt(h.LOCK1, 0.0);
        StartAt(h.LOCK2, 0.0);
    }
    return 0;
}

inline std::string Figures(const std::vector<double>& x) {
    std::string text;
    for (double v : x) text += (text.empty() ? "" : ", ") + Figure(v);
    return "(" + text + ")";
}

// "" when the model's liquids are the routine's at its T, P and Z within the basis's tolerance
// (fractions and the compositions of the liquids present, taken in either order: the equations do
// not name them), or when the model does not solve the routine's equilibrium (`routineAnswers`
// false); otherwise both answers, or the routine's refusal of the state. Where the routine finds
// one liquid, two alike at its composition are that liquid, however the model shares the feed
// between them.
template <class H> std::string TwoLiquidsDisagreement(H& h, bool routineAnswers) {
    if (!routineAnswers) return "";
    const RoutineAnswer<TwoLiquids> split = RoutineLiquidSplit(h);
    if (!split) return ConvergedWhere(h, RefusalWords("it", split));
    const TXValue& c = Components(h);
    std::vector<double> x1, x2;
    for (RK_VarParam* v : Elements(Own(h.X1), c)) x1.push_back(v->fv());
    for (RK_VarParam* v : Elements(Own(h.X2), c)) x2.push_back(v->fv());
    const double lf1 = Own(h.LF1).fv(), lf2 = Own(h.LF2).fv();
    const double tolerance = FractionTolerance(h);
    const auto liquid = [&](double f, const std::vector<double>& x, double rf,
                            const std::vector<double>& rx) {
        if (std::fabs(f - rf) > tolerance) return false;
        for (size_t i = 0; rf > 0.0 && i < x.size(); ++i)
            if (std::fabs(x[i] - rx[i]) > tolerance) return false;
        return true;
    };
    const bool inOrder =
        liquid(lf1, x1, split->lf1(), split->x1) && liquid(lf2, x2, split->lf2, split->x2);
    const bool swapped =
        liquid(lf1, x1, split->lf2, split->x2) && liquid(lf2, x2, split->lf1(), split->x1);
    const std::vector<double>& single = split->lf2 > 0.0 ? split->x2 : split->x1;
    const bool oneLiquid = (split->lf2 <= 0.0 || split->lf1() <= 0.0) &&
                           liquid(lf1, x1, lf1, single) && liquid(lf2, x2, lf2, single);
    if (inOrder || swapped || oneLiquid) return "";
    return "converged to liquid fractions " + Figure(lf1) + ", " + Figure(lf2) +
           " of compositions " + Figures(x1) + ", " + Figures(x2) +
           " where the flash routine gives " + Figure(split->lf1()) + ", " + Figure(split->lf2) +
           " of compositions " + Figures(split->x1) + ", " + Figures(split->x2) +
           " at T = " + Figure(Own(h.T).fv()) + ", P = " + Figure(Own(h.P).fv()) +
           ": not an equilibrium state";
}

} // namespace tolvane::flash
