#pragma once
// What a dynamic run spends, timed inside the run without touching the driver: the program is
// linked with the integrator's set-up calls and KLU's entry points wrapped (bench/CMakeLists.txt),
// so that each residual and Jacobian callback the integrator makes, and each call of KLU while an
// integrator is live, is counted and timed as it happens.
namespace bench {

struct RunTiming {
    long steps = 0;
    long residuals = 0;      // the integrator's residual callbacks
    long jacobians = 0;      // its Jacobian callbacks
    long factorisations = 0; // KLU's factorisations and refactorisations
    long iterations = 0;     // Newton iterations, as the integrator counts them
    long convergenceFailures = 0;
    long errorTestFailures = 0;
    double integration = 0.0;     // seconds from the integrator's start to its release
    double residualSeconds = 0.0; // within the residual callbacks
    double jacobianSeconds = 0.0; // within the Jacobian callbacks
    double kluSeconds = 0.0;      // within KLU
};

// Starts counting afresh.
void ResetRunTiming();
// What the integrators released since the reset made and spent.
const RunTiming& LastRunTiming();

} // namespace bench
