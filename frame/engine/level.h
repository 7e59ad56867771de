#pragma once
// The equation bookkeeping of one class level of a container type: its group base, row count and
// pattern-entry count, and the compiled tape of its declaration.
#include "frame/engine/model.h"

namespace tolvane {

namespace engine {
class Tape;
class InputChecks;
} // namespace engine

class EquationLevel {
public:
    using Declaration = void (*)(void* self, Model& m);

    EquationLevel() = default;
    EquationLevel(const EquationLevel&) = delete;
    // Copies the three integers; the tape belongs to the object's own structure.
    EquationLevel& operator=(const EquationLevel& other);
    ~EquationLevel();

    int m_iGroupBase = 0;
    int m_nLocalEqns = 0;
    int m_nLocalNZs = 0;

    // Each takes the result of the base level's member; `declare` is null for a level without
    // equations.
    int SetUp(RK_ModelType& model, int n, void* self, Declaration declare);
    int Pattern(RK_ModelType& model, int count, int*& rows, int*& cols);
    int Residuals(RK_ModelType& model, bool declares, double* residuals, int group, int offset);
    int Jacobian(RK_ModelType& model, bool declares, double* values, int group, int offset);

private:
    // One of the level's groups alone, offered to the host (RK_ModelType::OfferGroups).
    static int OneGroup(void* level, RK_ModelType& model, int group, double* out, int at,
                        bool derivatives);

    engine::Tape* m_tape = nullptr;
    engine::InputChecks* m_checks = nullptr; // null for a level that checks nothing
};

} // namespace tolvane
