#pragma once
// What a model that holds a phase equilibrium offers the host around a solve: a start of its
// unknowns at the state the rigorous flash routine gives for what it is handed, and a check of a
// converged state against that routine.
#pragma GCC visibility push(default)

#include <optional>
#include <string>
#include <utility>

// What a model is handed in place of its temperature, as the driver finds it in the system: its
// temperature itself (given, or found before the model is met), its enthalpy or its vapour
// fraction; or, its temperature given, its vapour fraction in place of its pressure.
enum class EquilibriumGiven {
    kTemperature,
    kEnthalpy,
    kVapourFraction,
    kTemperatureVapourFraction
};

class RK_EquilibriumModel {
public:
    // Sets the model's unknowns (phase fractions, compositions, factors, K-values) to the
    // routine's answer for its current temperature, pressure and composition: 0, or a negative
    // status when the routine cannot take that state (the unknowns are then left as they are).
    virtual int StartFromRoutine() = 0;
    // Sets the model's unknowns, its temperature (or its pressure) among them, to the routine's
    // flash of what it is given in place of it (Given()): 0, or a negative status when the model
    // has no such flash or the routine refuses it (the unknowns are then left as they are).
    virtual int StartFromGiven() { return -1; }
    // The temperature at which the routine's flash of what the model is given (Given()) puts its
    // state, which the driver refuses where it lies beyond the bounds of the model's T; none where
    // the model has no such flash or the routine refuses it.
    virtual std::optional<double> GivenTemperature() { return std::nullopt; }
    // "" when the model's state agrees with the routine's answer for what it is given within the
    // tolerance of its flash basis; otherwise both answers, in words.
    virtual std::string DisagreementWithRoutine() = 0;
    // Why the model's rows cannot hold the routine's state its last start found (a value of the
    // routine's beyond the bounds of the variable that holds it, by which a row divides), in
    // words, or "": the driver then refuses the solve.
    virtual std::string RowsCannotHold() { return ""; }
    // Why the model has no state for what its last start asked the routine for (StartFromRoutine:
    // its state at its temperature; StartFromGiven and GivenTemperature: the flash of what it is
    // given), or "" where it answered or was not asked: the routine refuses that state (in the
    // routine's words), or the basis's flash cannot take it. The driver clears it before a start
    // of the state the model is handed and, where that start leaves it, refuses the solve.
    const std::string& Refusal() const { return m_refusal; }
    void Refuse(std::string why) { m_refusal = std::move(why); }
    // What the driver found the model handed before its last solve; its temperature until told.
    void Give(EquilibriumGiven given) { m_given = given; }
    EquilibriumGiven Given() const { return m_given; }

    // The rows of some models follow their state beyond their parameters (a flash whose feed
    // boils at one temperature), which is not known when the structure is first built and may
    // change between solves. The driver has the model find that state once a start has solved
    // what the model reads; the model declares its rows for the state last found (0 until one is
    // found), and where a start finds another than the one its rows were declared for, the
    // driver builds the structure again before it solves.
    virtual void FindRowState() {}
    int RowState() const { return m_foundRowState; }
    void RowsDeclared() { m_declaredRowState = m_foundRowState; }
    bool RowsOutOfDate() const { return m_foundRowState != m_declaredRowState; }

protected:
    virtual ~RK_EquilibriumModel();
    void FoundRowState(int state) { m_foundRowState = state; }

private:
    EquilibriumGiven m_given = EquilibriumGiven::kTemperature;
    int m_foundRowState = 0, m_declaredRowState = 0;
    std::string m_refusal;
};

#pragma GCC visibility pop
