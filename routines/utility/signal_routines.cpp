// Signal routines: limiter, dead band, manual/automatic station, PRBS generator, Gaussian value
// and integer part.
//
// Routines that keep state between calls keep it in the call's workspace, which the host clears
// before every pre-call: a pre-call starts such a routine afresh, as at the start of a run.
#include "common/routine_frame.h"
#include "dead_band.h"
#include "gaussian.h"
#include "manual_auto.h"
#include "prbs.h"
#include "scalar_functions.h"

#include <array>

namespace {

using routine::Frame;

// In: 1 the value, 2 the lower bound, 3 the upper bound. Out: 1 the value clipped to the bounds.
// Derivatives with respect to all three.
bool Limit(Frame& f) {
    if (!f.expect(3, 1)) return false;
    const auto r = tolvane::Limit(f.real(0), f.real(1), f.real(2));
    if (!r) return false;
    f.set_output(0, r->value);
    f.set_derivatives(0, {r->dValue, r->dLower, r->dUpper});
    return true;
}

// In: 1 the signal, 2 the band's width, 3 the output to hold from the start, 4 and 5 the output's
// lower and upper limits. Out: 1 the output.
// The held output is taken from input 3 at a pre-call (or at the first call) and kept until the
// next pre-call, so that between pre-calls the output is a fixed function of the signal. A model
// that passes its own output as input 3 gets a band that moves on at every pre-call.
bool DeadBand(Frame& f) {
    if (!f.expect(5, 1)) return false;
    double* memory = f.workspace(); // [0] 1 once the hold is taken, [1] the held output
    const bool take = f.call_type() == RK_CALL_PRECALL || memory[0] == 0.0;
    const double held = take ? f.real(2) : memory[1];
    const auto y = tolvane::DeadBandOutput(f.real(0), f.real(1), held, f.real(3), f.real(4));
    if (!y) return false;
    memory[0] = 1.0;
    memory[1] = held;
    f.set_output(0, *y);
    return true;
}

// In: 1 the mode, "Auto" or "Manual"; 2 the set point's source, "Local" or "Remote"; 3 the
// controller's output; 4 the operator's output; 5 and 6 the output's limits; 7 the local and 8 the
// remote set point; 9 and 10 the set point's limits; 11 the process variable; 12 the transfer,
// "Bumpless" or "Direct" (texts compare without regard to case). Out: 1 the output, 2 the set
// point in force, 3 the control error (set point minus process variable).
// A change from manual to automatic between two calls is a transfer; a pre-call starts the
// station afresh in the mode it finds, without a transfer.
bool ManualAuto(Frame& f) {
    if (!f.expect(12, 3)) return false;
    tolvane::StationInputs in;
    const std::string mode = f.text(0), source = f.text(1), transfer = f.text(11);
    if (routine::same_text(mode, "Auto"))
        in.mode = tolvane::StationMode::Automatic;
    else if (!routine::same_text(mode, "Manual"))
        return false;
    in.remoteSetPoint = routine::same_text(source, "Remote");
    in.bumpless = routine::same_text(transfer, "Bumpless");
    if ((!in.remoteSetPoint && !routine::same_text(source, "Local")) ||
        (!in.bumpless && !routine::same_text(transfer, "Direct")))
        return false;
    in.automaticOutput = f.real(2);
    in.manualOutput = f.real(3);
    in.outputLower = f.real(4);
    in.outputUpper = f.real(5);
    in.localSetPoint = f.real(6);
    in.remoteSetPointValue = f.real(7);
    in.setPointLower = f.real(8);
    in.setPointUpper = f.real(9);
    in.processVariable = f.real(10);

    double* stored = f.workspace(); // [0] the previous call's mode (0: none), [1] the bias
    tolvane::StationMemory memory;
    if (f.call_type() != RK_CALL_PRECALL) memory = {static_cast<int>(stored[0]), stored[1]};
    const auto out = tolvane::Station(in, memory);
    if (!out) return false;
    stored[0] = memory.lastMode;
    stored[1] = memory.bias;
    f.set_output(0, out->output);
    f.set_output(1, out->setPoint);
    f.set_output(2, out->error);
    return true;
}

// In: 1 "Run" or "Hold"; 2 the time; 3 the clock period, the time each bit stays in force; 4 the
// amplitude; 5 the base level; 6 the seed, an integer from 1 to 32767. Out: 1 the base level plus
// the amplitude while the sequence's bit is 1, minus it while the bit is 0.
// The sequence starts at the time of a pre-call (or of the first call), so the output is a fixed
// function of the time between pre-calls. While held, the output keeps the value its variable
// has (the host presets it in the block).
bool Prbs(Frame& f) {
    if (!f.expect(6, 1)) return false;
    const std::string state = f.text(0);
    const bool hold = routine::same_text(state, "Hold");
    if (!hold && !routine::same_text(state, "Run")) return false;
    const auto seed = tolvane::PrbsSeed(f.real(5));
    if (!seed) return false;
    double* memory = f.workspace(); // [0] 1 once started, [1] the start, [2] [3] the cursor
    const bool start = f.call_type() == RK_CALL_PRECALL || memory[0] == 0.0;
    const double t = f.real(1);
    const double startTime = start ? t : memory[1];
    const auto tick = tolvane::PrbsTick(t, startTime, f.real(2));
    const double amplitude = f.real(3), base = f.real(4);
    if (!tick || !routine::all_finite(std::array{amplitude, base})) return false;
    tolvane::PrbsCursor cursor;
    if (!start) cursor = {static_cast<int>(memory[2]), static_cast<int>(memory[3])};
    const int bit = tolvane::PrbsBit(*seed, *tick, cursor);
    memory[0] = 1.0;
    memory[1] = startTime;
    memory[2] = cursor.tick;
    memory[3] = cursor.reg;
    if (!hold) f.set_output(0, bit ? base + amplitude : base - amplitude);
    return true;
}

// In: 1 the seed. Out: 1 a standard normal value determined by the seed.
bool Gaussian(Frame& f) {
    if (!f.expect(1, 1)) return false;
    const auto z = tolvane::GaussianValue(f.real(0));
    if (!z) return false;
    f.set_output(0, *z);
    return true;
}

// In: 1 a real. Out: 1 its integer part, truncated toward zero.
bool IntegerPart(Frame& f) {
    if (!f.expect(1, 1)) return false;
    const auto n = tolvane::IntegerPart(f.real(0));
    if (!n) return false;
    f.set_output(0, *n);
    return true;
}

} // namespace

RK_EXPORT_FORM14(TX55IF_splim, RK_FORTRAN_BASE, routine::run, Limit);

RK_EXPORT_FORM14(TX55IF_spdband, RK_FORTRAN_BASE, routine::run, DeadBand);

RK_EXPORT_FORM14(TX55IF_spmanw, RK_FORTRAN_BASE, routine::run, ManualAuto);

RK_EXPORT_FORM14(TX55IF_spprbs, RK_FORTRAN_BASE, routine::run, Prbs);

RK_EXPORT_FORM14(TX55IF_spgauss, RK_FORTRAN_BASE, routine::run, Gaussian);

RK_EXPORT_FORM14(TX55IF_spint, RK_FORTRAN_BASE, routine::run, IntegerPart);
