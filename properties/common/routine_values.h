#pragma once
// A procedure evaluated once outside the solve, at the current values of its arguments: what the
// routine answers for each output. The starts and checks of the equilibrium models read the
// rigorous flash routine this way, through the same calls their equations make.
#include "procedures/machinery/procedure_call_site.h"
#include "zebexp/messages.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvane {

// What the routine answers for a state: its values; or none where it refuses the state, with its
// words in `refusal`. None without words: there was nothing to ask it (a model without
// components, an array lacking an element, a declaration its class refuses), so no reference.
template <class T> struct RoutineAnswer : std::optional<T> {
    using std::optional<T>::optional;
    RoutineAnswer(std::optional<T> value) : std::optional<T>(std::move(value)) {}
    std::string refusal;
};

// None, with the refusal of `answer`: what follows from a state the routine refuses is refused
// with it.
template <class T, class U> RoutineAnswer<T> RefusalOf(const RoutineAnswer<U>& answer) {
    RoutineAnswer<T> none;
    none.refusal = answer.refusal;
    return none;
}

// None, refused in the words `why`.
template <class T> RoutineAnswer<T> Refusal(std::string why) {
    RoutineAnswer<T> none;
    none.refusal = std::move(why);
    return none;
}

// The last error the routines report while it stands, each message passed on, as it was issued,
// to the listener it found (or, without one, to standard error).
class RoutineWords final : zeb::MessageListener {
public:
    RoutineWords() : m_outer(zeb::ListenToMessages(this)) {}
    ~RoutineWords() { zeb::ListenToMessages(m_outer); }
    RoutineWords(const RoutineWords&) = delete;
    RoutineWords& operator=(const RoutineWords&) = delete;
    const std::string& Words() const { return m_words; }

private:
    void Line(const char* text) override {
        if (!m_text.empty()) m_text += '\n';
        m_text += text;
    }
    void End(int severity) override {
        if (severity < 0) m_words = m_text;
        zeb::ListenToMessages(m_outer);
        zeb::Message(severity, m_text);
        zeb::ListenToMessages(this);
        m_text.clear();
    }
    zeb::MessageListener* m_outer;
    std::string m_text, m_words;
};

// The routine's value of each output (`outputs`, in the order of the call's rows): the call
// declared and evaluated once, each value as the routine answered it. Turned back from the
// residual (the output's value less the routine's), a trace answered where its output stood at a
// default of 0.5 kept only that default's rounding (a vapour's water of 2e-13 off by 1e-4). None
// when the call cannot be declared; refused, in the routine's words, when it refuses the state or
// answers a value that is not finite.
template <class Proc>
RoutineAnswer<std::vector<double>> RoutineValues(Proc& procedure, const ArgumentRecord& call,
                                                 const std::vector<RK_VarParam*>& outputs) {
    for (int pass = 0; pass < 2; ++pass)
        if (call.Replay(procedure) != 0 || procedure.LastArgument() < 0) return std::nullopt;
    std::vector<double> values(outputs.size());
    int row = 0;
    {
        const RoutineWords words;
        if (procedure.Residuals(values.data(), row) < 0)
            return Refusal<std::vector<double>>(
                words.Words().empty() ? "the routine refuses the state" : words.Words());
    }
    for (size_t k = 0; k < outputs.size(); ++k) {
        values[k] = procedure.OutputValue(static_cast<int>(k));
        if (!std::isfinite(values[k]))
            return Refusal<std::vector<double>>("the routine answers a value that is not finite");
    }
    return values;
}

// Values written into variables for a routine's evaluation, the values they stood at put back
// when it ends: a trial state, or a check that must leave a converged state as it is.
class HeldValues {
public:
    HeldValues() = default;
    HeldValues(const HeldValues&) = delete;
    HeldValues& operator=(const HeldValues&) = delete;
    ~HeldValues() {
        for (auto it = m_standing.rbegin(); it != m_standing.rend(); ++it)
            *it->first->RealCell() = it->second;
    }
    // Writes values[k] into variables[k] (the shorter of the two lists).
    void Hold(const std::vector<RK_VarParam*>& variables, const std::vector<double>& values) {
        for (size_t k = 0; k < variables.size() && k < values.size(); ++k) {
            m_standing.emplace_back(variables[k], variables[k]->fv());
            *variables[k]->RealCell() = values[k];
        }
    }

private:
    std::vector<std::pair<RK_VarParam*, double>> m_standing;
};

// Whether `v` is a variable the user or the model's assignments fixed.
inline bool Fixed(const RK_VarParam& v) {
    const auto* variable = dynamic_cast<const RK_Variable*>(&v);
    return variable && variable->CurrSpec() == RK_FIXED;
}

// Writes `value` into a variable that is not fixed: a start never moves what is fixed.
inline void StartAt(RK_VarParam& v, double value) {
    if (!Fixed(v)) *v.RealCell() = value;
}

} // namespace tolvane
