#pragma once
// Negative results of the equation engine, passed up like every other failure.
namespace tolvane {
enum EngineStatus : int {
    // The host allocator had no memory for the compiled equations.
    kEngineOutOfMemory = -9001,
    // The structure changed (array elements came or went) since SetUpEquations compiled the
    // equations; nothing is evaluated until the host sets the equations up again.
    kEngineStructureChanged = -9002,
    // Residuals or Jacobian before SetUpEquations.
    kEngineNotSetUp = -9003,
    // The host answered no procedure object for a call site that has rows.
    kEngineMissingProcedure = -9004,
    // A declaration the engine cannot compile (a procedure call site that is null).
    kEngineBadDeclaration = -9005,
};
} // namespace tolvane
