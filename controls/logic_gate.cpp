#include "controls/logic_gate.h"

#include "controls/divisors.h"
#include "frame/vocabulary/options.h"

#include <string>

using namespace tolvane;

const char* RK_LOGICGATE::kScriptLines[] = {
    "Initialize",
    "' Initialize controller parameters using steady state values\n",
    "' of measured and manipulated variables\n",
    "\n",
    "On Error Resume Next\n",
    "for i = 1 to NInputs.value\n",
    "  In_ = 0 ' Default value in case not connected and next statement fails\n",
    "  In_ = Input_(i).InputVariable.Value\n",
    "  Input_(i).value = In_\n",
    "next\n",
    "If LogicGa.value=\"Latch\" Then\n",
    "Default.Value = In_\n",
    "End if\n",
    "If Output_.OutputVariables.Count > 0 Then  ' Only initialize if output is connected\n",
    "Output_.value = Input_(1).Value\n",
    "If LogicGa.value=\"OnDelay\" Then\n",
    "Output_.Value = 0\n",
    "End if\n",
    "If LogicGa.value=\"OffDelay\" Then\n",
    "Output_.Value = 1\n",
    "End if\n",
    "End If\n",
    nullptr,
};

void RK_LOGICGATE::Members(tolvane::Members& m) {
    TOLVANE_ADD(LOGICGA, "Logic gate type");
    TOLVANE_ADD(TIMESCALER);
    TOLVANE_ADD(NINPUTS);
    TOLVANE_ADD(RK_INPUT__SET1);
    TOLVANE_ADD(INPUT_, "Binary input");
    TOLVANE_ADD(OUTPUT_, "Binary output");
    TOLVANE_ADD(DURATION, "time interval");
    TOLVANE_ADD(DEFAULT, "Input tracking signal");
    TOLVANE_ADD(INPUTFILTER, "Input filter time constant");
}

void RK_LOGICGATE::Dims() {
    INPUT_.SetDim(RK_INPUT__SET1);
}

void RK_LOGICGATE::IndexSets(tolvane::Assignments& a) {
    a.indexSet(RK_INPUT__SET1, RK_IntSetValue(1, NINPUTS.Integer()));
}

// The inputs are those the index set holds: the input count that the gate type sets below
// reaches the index set in the second pass, and its new inputs their settings at the next
// assignments.
void RK_LOGICGATE::Assignments(tolvane::Assignments& a) {
    a(TIMESCALER, (*GLOBALTIMESCALER).v());
    a(NINPUTS, 1);
    a.each(RK_INPUT__SET1, [&](int i) { a(INPUT_(i).SPEC(), RK_FIXED); });
    a.each(RK_INPUT__SET1, [&](int i) { a(INPUT_(i).RECORD(), true); });
    a(OUTPUT_.RECORD(), true);
    a(DURATION.SPEC(), RK_FIXED);
    a(DURATION, 10);
    // The latch's memory is a state; no other gate has an equation for it, so it stays fixed.
    a(DEFAULT.SPEC(), is(LOGICGA, "Latch") ? RK_INITIAL : RK_FIXED);
    a(INPUTFILTER.SPEC(), RK_FIXED);
    a(INPUTFILTER, 1.0 / 30);
    a(INPUTFILTER.LOWER(), 0.001);
    for (const char* twoInputs : {"XOR", "XNOR", "Latch"}) {
        const int next = a.Next();
        if (is(LOGICGA, twoInputs)) a(NINPUTS, 2);
        a.number(next + 1);
    }
}

void RK_LOGICGATE::Equations(Model& m) {
    const auto input = [&](int i) -> auto& {
        return INPUT_(i);
    };
    const auto low = [&] { return minimum(RK_INPUT__SET1, input); };
    const auto high = [&] { return maximum(RK_INPUT__SET1, input); };
    // The delay time in model time units: minutes over minutes per model time unit.
    const auto delayed = [&] {
        return Eq(OUTPUT_, delay_value(INPUT_(1), DURATION / (1.0 / 60 * TIMESCALER)));
    };
    const auto gate = [&](const char* type) { return is(LOGICGA, type); };
    if (RK_INPUT__SET1.Value().SetSize() == 0)
        FailureSink::Report("the gate has no input (NINPUTS is " +
                            std::to_string(NINPUTS.Integer()) + ")");
    if (gate("OnDelay") || gate("OffDelay") || gate("Latch")) RequireDivisor(TIMESCALER);

    m.group([&] {
        m.when(gate("AND"), [&] { m.eq(OUTPUT_, low()); });
        m.when(gate("OR"), [&] { m.eq(OUTPUT_, high()); });
        m.when(gate("XOR"), [&] { m.res(OUTPUT_ + (low() - high())); });
        // One output is the inverse of one input: the first, however many there are.
        m.when(gate("NOT"), [&] { m.res(OUTPUT_ + (-1.0 + INPUT_(1))); });
        m.when(gate("NAND"), [&] { m.res(OUTPUT_ + (-1.0 + low())); });
        m.when(gate("NOR"), [&] { m.res(OUTPUT_ + (-1.0 + high())); });
        m.when(gate("XNOR"), [&] { m.eq(OUTPUT_, (1 - high()) + low()); });
        m.when(gate("OnDelay"),
               [&] { m.add(If(1 == INPUT_(1), delayed(), Eq(OUTPUT_, INPUT_(1)))); });
        m.when(gate("OffDelay"),
               [&] { m.add(If(0 == INPUT_(1), delayed(), Eq(OUTPUT_, INPUT_(1)))); });
        m.when(gate("Latch"), [&] {
            // The latch's memory DEFAULT follows the first input while the second is 1.
            m.add(If(1 == INPUT_(2),
                     Eq(3600 * der(DEFAULT) / TIMESCALER, 60 / INPUTFILTER * (INPUT_(1) - DEFAULT)),
                     Eq0(der(DEFAULT))));
            m.eq(OUTPUT_, iround(DEFAULT));
        });
    });
}

TOLVANE_DEFINE_ROOT(LOGICGATE);
