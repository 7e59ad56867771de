#pragma once
// The procedure rows' residuals and derivatives: analytic from the derivative matrix, or forward
// differences with one routine call per solver-variable input element (two where the forward
// step passes a phase boundary of the state, or reaches a point the routine refuses).
#include "procedures/machinery/held_messages.h"
#include "procedures/machinery/procedure_template.h"
#include "zebexp/simulation_mode.h"

#include <algorithm>
#include <cmath>
#include <limits>

RK_PROCEDURE_TEMPLATE_HEAD
int RK_PROCEDURE_TEMPLATE_CLASS::Residuals(double* residuals, int& pos) {
    const int result = CallFn(RK_ProcedureType::eResidualCall, true);
    if (result < 0) {
        pos += m_nOutputValues;
        return result;
    }
    const double* slots = OutputSlots();
    this->ResolveCells();
    double* const* cells = m_pArgCells + this->InputCapacity();
    for (int o = 0; o < m_nOutputValues; ++o) residuals[pos++] = *cells[o] - slots[o];
    return result;
}

// The difference quotient -d/h, replaced by the largest value of its sign where it would
// overflow.
RK_PROCEDURE_TEMPLATE_HEAD
double RK_PROCEDURE_TEMPLATE_CLASS::Quotient(double d, double h) const {
    constexpr double kMax = 1.79769313486231e+308;
    if (std::fabs(h) <= 1.0 && std::fabs(h) * kMax < std::fabs(d))
        return (h < 0.0) == (d < 0.0) ? -kMax : kMax;
    return -d / h;
}

// Whether a phase of the state (the saved outputs) vanishes at the last call's point: an output
// that stood within its variable's bounds stands at one (a phase fraction at 0 or 1), where a
// flash's derivatives jump, or the phase that a procedure's phase fractions leave out, present at
// the state, has its rest of 1 gone to within the rounding of their sum.
RK_PROCEDURE_TEMPLATE_HEAD
bool RK_PROCEDURE_TEMPLATE_CLASS::Vanishes() const {
    const double* slots = OutputSlots();
    if constexpr (requires { procedure::PhaseFractions(); })
        if (Rest(m_pSavedOutputs) > kRestRounding && !(Rest(slots) > kRestRounding)) return true;
    for (int o = 0; o < m_nOutputValues; ++o) {
        const double state = m_pSavedOutputs[o];
        if (slots[o] == state) continue; // unmoved: no bound reached (and no look-up of them)
        const RK_VarParam& v = *Outputs()[o];
        const double lower = zeb::LowerBound(v), upper = zeb::UpperBound(v);
        if (state > lower && state < upper && !(slots[o] > lower && slots[o] < upper)) return true;
    }
    return false;
}

// Whether a phase absent at the state forms at the last call's point: an output that stood at a
// bound of its variable stands within them, or the rest of 1 that a procedure's phase fractions
// leave out comes from within the rounding of their sum.
RK_PROCEDURE_TEMPLATE_HEAD
bool RK_PROCEDURE_TEMPLATE_CLASS::Forms() const {
    const double* slots = OutputSlots();
    if constexpr (requires { procedure::PhaseFractions(); })
        if (!(Rest(m_pSavedOutputs) > kRestRounding) && Rest(slots) > kRestRounding) return true;
    for (int o = 0; o < m_nOutputValues; ++o) {
        const double state = m_pSavedOutputs[o];
        if (slots[o] == state) continue;
        const RK_VarParam& v = *Outputs()[o];
        const double lower = zeb::LowerBound(v), upper = zeb::UpperBound(v);
        if (!(state > lower && state < upper) && slots[o] > lower && slots[o] < upper) return true;
    }
    return false;
}

// The rest of 1 that the procedure's phase fractions among the output `values` leave out.
RK_PROCEDURE_TEMPLATE_HEAD
double RK_PROCEDURE_TEMPLATE_CLASS::Rest(const double* values) const {
    double rest = 1.0;
    if constexpr (requires { procedure::PhaseFractions(); })
        for (int arg : procedure::PhaseFractions()) rest -= values[OutputValueIndex(arg)];
    return rest;
}

RK_PROCEDURE_TEMPLATE_HEAD
int RK_PROCEDURE_TEMPLATE_CLASS::OutputValueIndex(int output) const {
    int index = 0;
    int dim = m_iOutputDims;
    for (int j = 0; j < output; ++j) {
        const int n = procedure::Dimensions(inputs + j);
        index += static_cast<int>(kind::ElementCount(n, m_DimSizes + dim));
        dim += n;
    }
    return index;
}

RK_PROCEDURE_TEMPLATE_HEAD
int RK_PROCEDURE_TEMPLATE_CLASS::Jacobian(double* values, int& pos) {
    int result = CallFn(RK_ProcedureType::eJacobianCall, true);
    const int width = 1 + m_nSolverInputs;
    if (result < 0 || P()->ReturnsDerivatives()) {
        // Columns of the derivative matrix run over the input values: every element of a
        // by-reference input and one per constant.
        for (int o = 0; o < m_nOutputValues; ++o) {
            values[pos++] = 1.0;
            const double* row = m_pDerivatives ? m_pDerivatives + o * m_nInputValues : nullptr;
            int j = 0;
            int k = 0;
            int dim = 0;
            for (int i = 0; i < inputs; ++i) {
                const long n = InputElements(i, dim);
                if (!m_ByReference[i]) {
                    ++j;
                    continue;
                }
                for (long e = 0; e < n; ++e, ++j, ++k)
                    if (m_pSolverInput[k]) values[pos++] = row ? row[j] : 0.0;
            }
        }
        return result;
    }
    // Derivatives differenced at these same input values, with no routine call since, are
    // those held: the rows of a flash's neighbours solved one at a time, none of them moving
    // what the flash reads, difference it once instead of once a row.
    const int held = m_nOutputValues * width;
    const int read = DifferencesReadCount();
    if (m_bDifferencesHeld) {
        double* heldValues = m_pSavedOutputs + m_nOutputValues;
        double* heldRead = heldValues + held;
        DifferencesRead(heldRead + read);
        if (std::memcmp(heldRead, heldRead + read, sizeof(double) * read) == 0) {
            std::memcpy(values + pos, heldValues, sizeof(double) * held);
            pos += held;
            return result;
        }
    }
    if (!m_pSavedOutputs && m_nOutputValues > 0)
        m_pSavedOutputs = static_cast<double*>(
            zeb::AllocateBlock(m_nOutputValues + held + 2 * read, sizeof(double)));
    if (!m_pSavedOutputs && m_nOutputValues > 0) {
        for (int o = 0; o < m_nOutputValues; ++o) {
            values[pos] = 1.0;
            std::fill(values + pos + 1, values + pos + width, 0.0);
            pos += width;
        }
        return kProcNoMemory;
    }
    const double* slots = OutputSlots();
    std::memcpy(m_pSavedOutputs, slots, sizeof(double) * m_nOutputValues);
    int column = 0;
    for (int k = 0; k < m_nInputVars; ++k) {
        if (!m_pSolverInput[k]) continue;
        const int at = pos + 1 + column++;
        RK_VarParam& v = *m_pArgVars[k];
        const double x = v.Real();
        const double lower = zeb::LowerBound(v);
        const double upper = zeb::UpperBound(v);
        double h = std::fabs(x) > 1.0 ? std::fabs(x) * 1e-6 : 1e-6;
        double point = x + h;
        if (!(lower <= point && point <= upper)) {
            h = -h;
            point = x + h;
            if (!(lower <= point && point <= upper)) {
                point = x - lower > upper - x ? lower : upper;
                h = point - x;
            }
        }
        // Perturbed and restored the same way, so that the value's assignment stays as it was.
        const bool assigned = zeb::IsDefaultAssignment(v);
        const auto callAt = [&](double at) {
            assigned ? zeb::AssignSolverValue(v, at) : zeb::SetCurrentValue(v, at);
            const int r = CallFn(RK_ProcedureType::eResidualCall, true);
            assigned ? zeb::AssignSolverValue(v, x) : zeb::SetCurrentValue(v, x);
            return r;
        };
        // Both bounds at the value leave no room to step: the column is 0 and no call is made.
        // A failed call writes 0 too.
        bool differenced = false;
        if (h != 0.0) {
            const double back = x - h;
            const bool backWithin = lower <= back && back <= upper;
            // A step to where the routine finds no state (a vapour fraction just past the most a
            // temperature gives, with all but the water vaporised) is taken the other way; what the
            // routine said of the point it refused is then withdrawn.
            tolvane::HeldMessages trial;
            int r = callAt(point);
            const bool turned = r < 0 && backWithin && callAt(back) >= 0;
            if (turned) {
                h = -h;
                r = 0;
                trial.Drop();
            }
            trial.Release();
            if (r < 0 && result >= 0) result = r;
            differenced = r >= 0;
            // A step past the point where a phase of the state vanishes would give the state the
            // slope of the side without it: the difference is taken on the other side, where the
            // phase stays. A phase absent at the state keeps the step into where it forms in a
            // steady solve, which searches for the state (a vapour fraction given 0 finds its
            // bubble point by the slope of the side where the vapour forms), but not in a run,
            // which follows the state in time across the boundary: a stream whose enthalpy falls
            // past its bubble point would meet its liquid with the two-phase slope of its vapour
            // fraction, thirty times the liquid's in the enthalpy's balance, and the integrator's
            // Newton iteration crawl at every step size.
            const bool run = zeb::SimulationMode() == zeb::kDynamic;
            const auto changes = [&] { return Vanishes() || (run && Forms()); };
            if (differenced && !turned && backWithin && changes()) {
                if (callAt(back) >= 0 && !changes())
                    h = -h;
                else
                    differenced = callAt(point) >= 0;
            }
        }
        for (int o = 0; o < m_nOutputValues; ++o)
            values[at + o * width] = differenced ? Quotient(slots[o] - m_pSavedOutputs[o], h) : 0.0;
    }
    for (int o = 0; o < m_nOutputValues; ++o) values[pos + o * width] = 1.0;
    // The block is put back as the state's call left it, so that the next call at the state's
    // inputs is skipped, and the derivatives are held for the next differencing there.
    if (InputsAlone() && m_nOutputValues > 0) {
        PackInputVars();
        std::memcpy(OutputSlots(), m_pSavedOutputs, sizeof(double) * m_nOutputValues);
        if (result >= 0) {
            std::memcpy(m_pSavedOutputs + m_nOutputValues, values + pos, sizeof(double) * held);
            DifferencesRead(m_pSavedOutputs + m_nOutputValues + held);
            m_bDifferencesHeld = true;
        }
    }
    pos += held;
    return result;
}

RK_PROCEDURE_TEMPLATE_HEAD
int RK_PROCEDURE_TEMPLATE_CLASS::DifferencesReadCount() const {
    return 2 * (m_nSolverInputs + m_nOutputValues);
}

RK_PROCEDURE_TEMPLATE_HEAD
void RK_PROCEDURE_TEMPLATE_CLASS::DifferencesRead(double* into) const {
    for (int k = 0; k < m_nInputVars; ++k)
        if (m_pSolverInput[k]) {
            *into++ = zeb::LowerBound(*m_pArgVars[k]);
            *into++ = zeb::UpperBound(*m_pArgVars[k]);
        }
    for (int o = 0; o < m_nOutputValues; ++o) {
        *into++ = zeb::LowerBound(*Outputs()[o]);
        *into++ = zeb::UpperBound(*Outputs()[o]);
    }
}
