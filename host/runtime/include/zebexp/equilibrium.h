#pragma once
// What a model that holds a phase equilibrium offers the host around a solve: a start of its
// unknowns at the state the rigorous flash routine gives for what it is handed, and a check of a
// converged state against that routine.
#pragma GCC visibility push(default)

#include <string>

class RK_EquilibriumModel {
public:
    // Sets the model's unknowns (phase fractions, compositions, factors, K-values) to the
    // routine's answer for its current temperature, pressure and composition: 0, or a negative
    // status when the routine cannot take that state (the unknowns are then left as they are).
    virtual int StartFromRoutine() = 0;
    // "" when the model's state agrees with the routine's answer at its temperature, pressure and
    // composition within the tolerance of its flash basis; otherwise both answers, in words.
    virtual std::string DisagreementWithRoutine() = 0;

protected:
    virtual ~RK_EquilibriumModel();
};

#pragma GCC visibility pop
