#pragma once
// What the integrator judges of a dynamic run's unknowns at each step. One rule holds for every
// flowsheet, whatever else it holds (a comparator that never switches changes nothing of it but
// its input's judging).
//
// The error test judges closely, by the run's tolerances, the states, whose errors accumulate over
// the run, and each algebraic variable a switching function reads, whose interpolant between the
// steps places that function's crossings. It judges every other algebraic variable loosely, to 0.3
// % of the larger of its magnitude and its quantity's size: the Newton iteration holds it to the
// run's tolerances at every step, its error is the states' carried through the rows, and judged
// closely it would shorten the steps wherever its rows kink (a phase fraction or a density where a
// phase forms) however well the states are resolved; judged loosely it keeps the integrator's
// predictions of it near its course, where each step's iteration starts and a procedure's routine
// takes its start from (the two-phase routine holds two states of one liquid at a temperature below
// the top of that liquid's temperature, and keeps to the one the prediction lies near). None a
// rounding moves is judged: the rows after a logic gate's latch jump within a step, where its
// operand crosses a half.
//
// No step takes an algebraic variable (but those a rounding moves) far from the integrator's
// prediction of it (DaeSystem::continuous): the error test, which the integrator scales by the
// ratio of the step to those before it, would let a jump pass on a step it has cut short.
#include "sim/sparse_system.h"

#include <vector>

namespace sim {

struct JudgedUnknowns {
    std::vector<char> judged, continuous; // per unknown, as DaeSystem's
};

// `pattern` holds the run's rows over its unknowns, `onDerivative` tells of each of its entries
// whether it stands on a state's derivative, `isState` marks the states; `read` lists the
// unknowns the switching functions read, `roundingRows` the rows that hold a rounding.
JudgedUnknowns Judged(const SparseSystem& pattern, const std::vector<char>& onDerivative,
                      const std::vector<char>& isState, const std::vector<int>& read,
                      const std::vector<int>& roundingRows);

} // namespace sim
