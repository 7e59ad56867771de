#pragma once
// A model whose rows, and the rows of every object below it, the driver's start solves one at a
// time in an order of solving before a solve, as it does around a phase equilibrium: each row
// of one unknown solved for it, so that a quantity that follows its state through an
// exponential (an equilibrium constant from its correlation, a rate constant) starts at its
// value rather than where a Newton step from its default would have to climb to it.
#pragma GCC visibility push(default)

class RK_RowStartedModel {
protected:
    virtual ~RK_RowStartedModel();
};

#pragma GCC visibility pop
