#pragma once
// The start and the check of a bubble- or dew-point model against the rigorous flash routine.
//
// The model's own start puts both phases at one composition, where its K-values are one and
// its temperature (or pressure) is not where the closure holds. It starts instead at the
// routine's saturation point of the phase it is given: the temperature when it solves for the
// temperature (its pressure given), else the pressure; the incipient phase's composition, the
// K-values between the two and the phase enthalpies.
#include "properties/flash/common/flash_start.h"

namespace tolvane::flash {

// The routine's saturation point of the model: the unknown state variable (T or P), the phases'
// compositions and enthalpies.
struct SaturationPoint {
    double state = 0.0;
    std::vector<double> y, x;
    double hv = 0.0, hl = 0.0;
};

// Whether the model solves for its pressure: its temperature is given and its pressure is not.
template <class H> bool SolvesForPressure(H& h) {
    return h.T.CurrSpec() == RK_FIXED && h.P.CurrSpec() != RK_FIXED;
}

// The state variable the model solves for, and the one it is given.
template <class H> RK_VarParam& SolvedState(H& h) {
    return SolvesForPressure(h) ? static_cast<RK_VarParam&>(h.P) : h.T;
}
template <class H> RK_VarParam& GivenState(H& h) {
    return SolvesForPressure(h) ? static_cast<RK_VarParam&>(h.T) : h.P;
}

// The routine's point for the model's given phase (the liquid at the bubble point, vapour
// fraction 0; the vapour at the dew point, vapour fraction 1) at its given T or P; none when the
// model has no components, refused, in words, where the routine refuses the point.
template <class H> RoutineAnswer<SaturationPoint> RoutineSaturation(H& h, bool bubble) {
    const TXValue& c = Components(h);
    const std::vector<RK_VarParam*> y = Elements(h.Y, c);
    const std::vector<RK_VarParam*> x = Elements(h.X, c);
    if (y.empty() || x.empty()) return std::nullopt;
    const bool byPressure = SolvesForPressure(h);
    RK_VarParam& given = GivenState(h);
    RK_VarParam& solved = SolvedState(h);
    ArgumentRecord call;
    call.Argument(given);
    call.Argument(bubble ? 0.0 : 1.0);
    ArrayArgument(call, bubble ? h.X : h.Y, c);
    call.Argument(solved);
    ArrayArgument(call, h.Y, c);
    ArrayArgument(call, h.X, c);
    call.Argument(h.HV);
    call.Argument(h.HL);
    std::vector<RK_VarParam*> outputs = {&solved};
    outputs.insert(outputs.end(), y.begin(), y.end());
    outputs.insert(outputs.end(), x.begin(), x.end());
    outputs.insert(outputs.end(), {&h.HV, &h.HL});
    const RoutineAnswer<std::vector<double>> values =
        FlashValues<RKProc_PFLASHTV, RKProc_PFLASHPV>(byPressure, h, call, outputs);
    if (!values)
        return Refusal<SaturationPoint>(
            RefusalWords(std::string(bubble ? "the bubble point" : "the dew point") +
                             (byPressure ? " at T = " : " at P = ") + Figure(given.fv()),
                         values));
    const size_t n = y.size();
    SaturationPoint point;
    point.state = (*values)[0];
    point.y.assign(values->begin() + 1, values->begin() + 1 + n);
    point.x.assign(values->begin() + 1 + n, values->begin() + 1 + 2 * n);
    point.hv = (*values)[1 + 2 * n];
    point.hl = (*values)[2 + 2 * n];
    return point;
}

// The temperature of the routine's saturation point where the model solves for it; none where
// its temperature is given or the routine refuses the point, the model keeping the refusal.
template <class H> std::optional<double> SaturationTemperature(H& h, bool bubble) {
    const RoutineAnswer<SaturationPoint> point = RoutineSaturation(h, bubble);
    h.Refuse(point.refusal);
    if (!point || SolvesForPressure(h)) return std::nullopt;
    return point->state;
}

// Starts the model at the routine's saturation point: 0, or -1 (nothing moved) when the routine
// cannot take its state, the model keeping the refusal.
template <class H> int StartSaturation(H& h, bool bubble) {
    const RoutineAnswer<SaturationPoint> point = RoutineSaturation(h, bubble);
    h.Refuse(point.refusal);
    if (!point) return -1;
    const TXValue& c = Components(h);
    const std::vector<RK_VarParam*> y = Elements(h.Y, c);
    const std::vector<RK_VarParam*> x = Elements(h.X, c);
    StartAt(SolvedState(h), point->state);
    for (size_t i = 0; i < y.size(); ++i) {
        StartAt(*y[i], point->y[i]);
        StartAt(*x[i], point->x[i]);
    }
    StartAt(h.HV, point->hv);
    StartAt(h.HL, point->hl);
    // The K-values are the routine's between the two phases at the point.
    if (const std::optional<std::vector<double>> k = RoutineKValuesOf(h, h.X, h.K)) {
        const std::vector<RK_VarParam*> kv = Elements(h.K, c);
        for (size_t i = 0; i < kv.size(); ++i) StartAt(*kv[i], (*k)[i]);
    }
    return 0;
}

// "" when the model's temperature (or pressure) is the routine's saturation point's within a
// relative 1e-6, or when the model has nothing to ask the routine; otherwise both answers, or the
// routine's refusal of the point.
template <class H> std::string SaturationDisagreement(H& h, bool bubble) {
    const RoutineAnswer<SaturationPoint> point = RoutineSaturation(h, bubble);
    const bool byPressure = SolvesForPressure(h);
    const std::string what =
        std::string(bubble ? "bubble" : "dew") + (byPressure ? " pressure" : " temperature");
    const double state = SolvedState(h).fv();
    if (!point)
        return point.refusal.empty()
                   ? ""
                   : "converged to a " + what + " of " + Figure(state) + " where " + point.refusal;
    if (std::fabs(state - point->state) <= 1e-6 * std::max(1.0, std::fabs(point->state))) return "";
    return "converged to a " + what + " of " + Figure(state) + " where the flash routine gives " +
           Figure(point->state) + " at " + (byPressure ? "T = " : "P = ") +
           Figure(GivenState(h).fv()) + ": not an equilibrium state";
}

} // namespace tolvane::flash
