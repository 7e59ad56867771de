#pragma once
// Negative results of the equation engine, passed up like every other failure.
namespace tolvane {
enum EngineStatus : int {
    // The host allocator had no memory for the compiled equations.
    kEngineOutOfMemory = -9001,
    // The structure the equations refer to changed (an array element they use is gone, or an
    // array they use changed size) since SetUpEquations compiled them; nothing is evaluated
    // until the host sets the equations up again.
    kEngineStructureChanged = -9002,
    // Residuals or Jacobian before SetUpEquations.
    kEngineNotSetUp = -9003,
    // A declaration the engine cannot take: a mistake in it, a missing array element, a
    // procedure call its class refuses. The printer has the message.
    kEngineBadDeclaration = -9005,
    // A residual or a derivative value came out not finite (a division by zero, the logarithm
    // of zero, a power beyond the range of reals, or a routine's answer). The printer names the
    // equation; the values written are not to be used.
    kEngineNonFinite = -9006,
    // A value the user fixed is one the type cannot take (fractions that do not sum to one, all
    // zero flows, a negative flow where none may be), found by the checks the driver makes
    // before a solve: the printer says which and why.
    kEngineInputRefused = -9007,
};
} // namespace tolvane
