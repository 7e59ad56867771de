#pragma once
// The flash basis of every flash model: the model's own equations ("Equation", with the phase
// factors through the phase-factor routine, or "SmoothEquation", with the smooth complementarity
// rows), or a flash procedure that is given two of the state variables ("Procedure": T and P,
// "ProcedurePH", "ProcedurePV", "ProcedureTV").
#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"
#include "types/variables/checked.h"

#include <string>

namespace tolvane::flash {

enum class FlashBasis {
    kEquation,
    kSmoothEquation,
    kProcedurePH,
    kProcedurePV,
    kProcedureTV,
    kProcedure,
    kUnknown
};

// The basis FLASHBASIS names, compared without regard to case in the order the models test it.
// A value that names none would leave a model without its flash and its state undetermined:
// it is reported to the running set-up, which then fails naming the value, and kUnknown is
// answered.
inline FlashBasis SelectedBasis(const RK_VarParamProp& basis) {
    static constexpr struct {
        const char* name;
        FlashBasis basis;
    } kBases[] = {
        {"Equation", FlashBasis::kEquation},       {"SmoothEquation", FlashBasis::kSmoothEquation},
        {"ProcedurePH", FlashBasis::kProcedurePH}, {"ProcedurePV", FlashBasis::kProcedurePV},
        {"ProcedureTV", FlashBasis::kProcedureTV}, {"Procedure", FlashBasis::kProcedure},
    };
    for (const auto& b : kBases)
        if (is(basis, b.name)) return b.basis;
    FailureSink::Report(std::string("FLASHBASIS \"") + basis.String() +
                        "\" names no flash basis (\"Equation\", \"SmoothEquation\", "
                        "\"Procedure\", \"ProcedurePH\", \"ProcedurePV\", \"ProcedureTV\")");
    return FlashBasis::kUnknown;
}

// Whether the model solves the flash by its own equations.
inline bool ByEquations(FlashBasis basis) {
    return basis == FlashBasis::kEquation || basis == FlashBasis::kSmoothEquation;
}

// Whether a procedure basis takes each phase factor as its phase's shortfall: "Procedure" and
// "ProcedurePH". Given T and P, or P and H, the procedure gives an absent phase's fraction as 0,
// where the phase-factor routine's complementarity holds for every factor and so determines
// none: the wide vapour fraction would be left free, a vapour fraction given as 0 or 1 would hold
// anywhere in the single-phase range (by P and H, at any enthalpy there), and a factor that no
// other row takes (a liquid's, beside the other liquid, enters only the wide vapour fraction,
// through its product with the other's factor, 0) would leave the Jacobian singular. The other
// procedure bases are given the vapour fraction itself, which their flash takes to the bubble or
// dew point.
inline bool ShortfallFactors(FlashBasis basis) {
    return basis == FlashBasis::kProcedure || basis == FlashBasis::kProcedurePH;
}

// A model's row state (RowState) where its feed boils at one temperature (one component present,
// or a trace beside it; in a three-phase model, where its three phases coexist at one
// temperature): the T-P procedure's vapour fraction steps from one value to another there.
inline constexpr int kBoilsAtOneTemperature = 1;

// Whether the T-P procedure basis takes the rows of one component in place of the T-P flash call:
// on a list of one component, or where the model's feed boils at one temperature; never with the
// polymer properties.
template <class H> bool OneComponentRows(H& h) {
    return is(h.POLYMERPROP, "No") &&
           (Components(h).SetSize() == 1 || h.RowState() == kBoilsAtOneTemperature);
}

// The flash procedure that the basis calls where the model's phases coexist at one temperature
// for a given pressure (`atOneTemperature`), over a range of phase fractions: there the T-P
// flash's fractions step, and no row of "Procedure" meets a vapour fraction or an enthalpy within
// the step. On "Procedure" such a feed is flashed by its enthalpy instead, as on "ProcedurePH"
// (the enthalpy balance then holds in that flash, which settles the fractions there by the
// component balance); the basis keeps its phase-factor rows.
inline FlashBasis CalledFlash(FlashBasis basis, bool atOneTemperature) {
    return basis == FlashBasis::kProcedure && atOneTemperature ? FlashBasis::kProcedurePH : basis;
}

// The flash that the three-phase models' procedure basis calls: by the enthalpy on a list of
// fewer components than phases (all three coexist at one temperature, where they coexist at
// all), or where the model's feed is found to (RowState).
template <class H> FlashBasis ThreePhaseCalledFlash(H& h, FlashBasis basis) {
    return CalledFlash(basis,
                       Components(h).SetSize() < 3 || h.RowState() == kBoilsAtOneTemperature);
}

} // namespace tolvane::flash
