#pragma once
// Values consistent with a dynamic run's rows at one time, at its start and after each switch:
// the driver's Newton solve in the algebraic variables and, of each state, its derivative (or,
// for a state that starts at rest, its value), the rest held. A fresh Jacobian at every step and
// each row judged by the size of its own terms: the values before a switch tell nothing of the
// scale of those after it (an output that jumps from 0 to 1), and the Jacobian there may not see
// the variable that moves (a minimum and a maximum at a tie).
#include "sim/dynamic.h"

namespace sim {

// The pattern of the rows in those unknowns: unknown c stands for yp[c] where
// derivativeUnknown[c], else for y[c], and keeps the entries on what it stands for. `kept`
// receives the entry of the whole pattern behind each of its entries.
SparseSystem ConsistentPattern(const std::vector<int>& entryRow,
                               const std::vector<int>& entryUnknown,
                               const std::vector<char>& entryOnDerivative,
                               const std::vector<char>& derivativeUnknown, std::vector<int>& kept);

// The unknowns of a consistent pattern that the rows `from` move: the unknown a matching gives each
// of them, and on, through each row that reads a moved unknown, the unknown the matching gives it.
std::vector<char> MovedBy(const SparseSystem& consistent, const std::vector<int>& from);

// Makes y and yp consistent with the rows at time t, each state held at its value in y: the
// algebraic variables and the states' derivatives are found, then the algebraic variables' slopes.
SolveReport SolveConsistent(const DaeSystem& system, double t, std::vector<double>& y,
                            std::vector<double>& yp, const SolveOptions& options);

// The slopes in yp of the algebraic variables at consistent values y and yp: how the values the
// rows give move as time passes and the states move along their derivatives, found by one linear
// solve with the rows' Jacobian in the consistent unknowns. Negative where the rows cannot be
// evaluated.
int AlgebraicSlopes(const DaeSystem& system, double t, std::vector<double>& y,
                    std::vector<double>& yp);

// The rounding the rows hold each algebraic variable to at consistent values y and yp: the
// rounding of each row's terms (kRowRelativeTolerance of them), of one sign throughout or of signs
// alternating from row to row, carried to the unknowns through the rows' Jacobian in the
// consistent unknowns, the larger of the two; 0 for a state, and for every unknown where that
// Jacobian is singular. Negative where the rows cannot be evaluated.
int AlgebraicRounding(const DaeSystem& system, double t, std::vector<double>& y,
                      std::vector<double>& yp, std::vector<double>& rounding);

} // namespace sim
