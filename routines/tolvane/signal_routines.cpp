// Signal routines: limiter, dead band, manual/automatic station, PRBS generator, Gaussian value
// and integer part.
//
// Routines that keep state between calls keep it in the call's workspace, which the host clears
// before every pre-call: a pre-call starts such a routine afresh, as at the start of a run.
#include "dead_band.h"
#include "gaussian.h"
#include "manual_auto.h"
#include "prbs.h"
#include "routine_frame.h"
#include "scalar_functions.h"

namespace {

using utility_routine::Frame;

// In: 1 the value, 2 the lower bound, 3 the upper bound. Out: 1 the value clipped to the bounds.
// Derivatives with respect to all three.
bool Limit(Frame& f) {
    if (!f.Expect(3, 1)) return false;
    const auto r = tolvane::Limit(f.Real(0), f.Real(1), f.Real(2));
    if (!r) return false;
    f.SetOutput(0, r->value);
    f.SetDerivatives(0, {r->dValue, r->dLower, r->dUpper});
    return true;
}

// In: 1 the signal, 2 the band's width, 3 the output to hold from the start, 4 and 5 the output's
// lower and upper limits. Out: 1 the output.
// The held output is taken from input 3 at a pre-call (or at the first call) and kept until the
// next pre-call, so that between pre-calls the output is a fixed function of the signal. A model
// that passes its own output as input 3 gets a band that moves on at every pre-call.
bool DeadBand(Frame& f) {
    if (!f.Expect(5, 1)) return false;
    double* memory = f.Workspace(); // [0] 1 once the hold is taken, [1] the held output
    const bool take = f.CallType() == RK_CALL_PRECALL || memory[0] == 0.0;
    const double held = take ? f.Real(2) : memory[1];
    const auto y = tolvane::DeadBandOutput(f.Real(0), f.Real(1), held, f.Real(3), f.Real(4));
    if (!y) return false;
    memory[0] = 1.0;
    memory[1] = held;
    f.SetOutput(0, *y);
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
    if (!f.Expect(12, 3)) return false;
    tolvane::StationInputs in;
    const std::string mode = f.Text(0), source = f.Text(1), transfer = f.Text(11);
    if (utility_routine::SameWord(mode, "Auto"))
        in.mode = tolvane::StationMode::Automatic;
    else if (!utility_routine::SameWord(mode, "Manual"))
        return false;
    in.remoteSetPoint = utility_routine::SameWord(source, "Remote");
    in.bumpless = utility_routine::SameWord(transfer, "Bumpless");
    if ((!in.remoteSetPoint && !utility_routine::SameWord(source, "Local")) ||
        (!in.bumpless && !utility_routine::SameWord(transfer, "Direct")))
        return false;
    in.automaticOutput = f.Real(2);
    in.manualOutput = f.Real(3);
    in.outputLower = f.Real(4);
    in.outputUpper = f.Real(5);
    in.localSetPoint = f.Real(6);
    in.remoteSetPointValue = f.Real(7);
    in.setPointLower = f.Real(8);
    in.setPointUpper = f.Real(9);
    in.processVariable = f.Real(10);

    double* stored = f.Workspace(); // [0] the previous call's mode (0: none), [1] the bias
    tolvane::StationMemory memory;
    if (f.CallType() != RK_CALL_PRECALL) memory = {static_cast<int>(stored[0]), stored[1]};
    const auto out = tolvane::Station(in, memory);
    if (!out) return false;
    stored[0] = memory.lastMode;
    stored[1] = memory.bias;
    f.SetOutput(0, out->output);
    f.SetOutput(1, out->setPoint);
    f.SetOutput(2, out->error);
    return true;
}

// In: 1 "Run" or "Hold"; 2 the time; 3 the clock period, the time each bit stays in force; 4 the
// amplitude; 5 the base level; 6 the seed, an integer from 1 to 32767. Out: 1 the base level plus
// the amplitude while the sequence's bit is 1, minus it while the bit is 0.
// The sequence starts at the time of a pre-call (or of the first call), so the output is a fixed
// function of the time between pre-calls. While held, the output keeps the value its variable
// has (the host presets it in the block).
bool Prbs(Frame& f) {
    if (!f.Expect(6, 1)) return false;
    const std::string state = f.Text(0);
    const bool hold = utility_routine::SameWord(state, "Hold");
    if (!hold && !utility_routine::SameWord(state, "Run")) return false;
    const auto seed = tolvane::PrbsSeed(f.Real(5));
    if (!seed) return false;
    double* memory = f.Workspace(); // [0] 1 once started, [1] the start, [2] [3] the cursor
    const bool start = f.CallType() == RK_CALL_PRECALL || memory[0] == 0.0;
    const double t = f.Real(1);
    const double startTime = start ? t : memory[1];
    const auto tick = tolvane::PrbsTick(t, startTime, f.Real(2));
    const double amplitude = f.Real(3), base = f.Real(4);
    if (!tick || !utility_routine::AllFinite({amplitude, base})) return false;
    tolvane::PrbsCursor cursor;
    if (!start) cursor = {static_cast<int>(memory[2]), static_cast<int>(memory[3])};
    const int bit = tolvane::PrbsBit(*seed, *tick, cursor);
    memory[0] = 1.0;
    memory[1] = startTime;
    memory[2] = cursor.tick;
    memory[3] = cursor.reg;
    if (!hold) f.SetOutput(0, bit ? base + amplitude : base - amplitude);
    return true;
}

// In: 1 the seed. Out: 1 a standard normal value determined by the seed.
bool Gaussian(Frame& f) {
    if (!f.Expect(1, 1)) return false;
    const auto z = tolvane::GaussianValue(f.Real(0));
    if (!z) return false;
    f.SetOutput(0, *z);
    return true;
}

// In: 1 a real. Out: 1 its integer part, truncated toward zero.
bool IntegerPart(Frame& f) {
    if (!f.Expect(1, 1)) return false;
    const auto n = tolvane::IntegerPart(f.Real(0));
    if (!n) return false;
    f.SetOutput(0, *n);
    return true;
}

} // namespace

RK_ROUTINE_EXPORT void TX55IF_splim(ROUTINE_FORM14_PARAMETERS) {
    ROUTINE_RUN14(Limit, RK_FORTRAN_BASE);
}

RK_ROUTINE_EXPORT void TX55IF_spdband(ROUTINE_FORM14_PARAMETERS) {
    ROUTINE_RUN14(DeadBand, RK_FORTRAN_BASE);
}

RK_ROUTINE_EXPORT void TX55IF_spmanw(ROUTINE_FORM14_PARAMETERS) {
    ROUTINE_RUN14(ManualAuto, RK_FORTRAN_BASE);
}

RK_ROUTINE_EXPORT void TX55IF_spprbs(ROUTINE_FORM14_PARAMETERS) {
    ROUTINE_RUN14(Prbs, RK_FORTRAN_BASE);
}

RK_ROUTINE_EXPORT void TX55IF_spgauss(ROUTINE_FORM14_PARAMETERS) {
    ROUTINE_RUN14(Gaussian, RK_FORTRAN_BASE);
}

RK_ROUTINE_EXPORT void TX55IF_spint(ROUTINE_FORM14_PARAMETERS) {
    ROUTINE_RUN14(IntegerPart, RK_FORTRAN_BASE);
}
