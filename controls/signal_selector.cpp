#include "controls/signal_selector.h"

#include <string>

using namespace tolvane;

const char* RK_SIGNALSELECTOR::kScriptLines[] = {
    "Initialize",
    "' Initialize controller parameters using steady state values\n",
    "' of measured and manipulated variables\n",
    "\n",
    "On Error Resume Next\n",
    "for i = 1 to NSignal.value\n",
    "  In_ = 50\n",
    "  In_ = Input_(i).InputVariable.Value\n",
    "  Input_(i).value = In_\n",
    "  If i = 1 Then Out = 0\n",
    "  If Abs(i - Selsig.value) < 0.4 Then Out = In_\n",
    "next\n",
    "Output_.value = Out\n",
    nullptr,
};

void RK_SIGNALSELECTOR::Members(tolvane::Members& m) {
    TOLVANE_ADD(NSIGNAL, "Number of input signals");
    TOLVANE_ADD(SELSIG, "Signal selected");
    TOLVANE_ADD(RK_INPUT__SET1);
    TOLVANE_ADD(INPUT_, "Input signals");
    TOLVANE_ADD(OUTPUT_, "Output signal");
    TOLVANE_ADD(RK_SIG_SET1);
    TOLVANE_ADD(SIG);
}

void RK_SIGNALSELECTOR::Dims() {
    INPUT_.SetDim(RK_INPUT__SET1);
    SIG.SetDim(RK_SIG_SET1);
}

void RK_SIGNALSELECTOR::IndexSets(tolvane::Assignments& a) {
    a.indexSet(RK_INPUT__SET1, RK_IntSetValue(1, NSIGNAL.Integer()));
    a.indexSet(RK_SIG_SET1, RK_IntSetValue(1, NSIGNAL.Integer()));
}

// The inputs are those the index set holds: a changed signal count reaches the index sets in
// the second pass, and the new inputs their settings at the next assignments.
void RK_SIGNALSELECTOR::Assignments(tolvane::Assignments& a) {
    a(NSIGNAL, 2);
    a(SELSIG.SPEC(), RK_FIXED);
    a(SELSIG, 1.0);
    a(SELSIG.LOWER(), 1);
    a(SELSIG.UPPER(), NSIGNAL.Integer());
    a.each(RK_INPUT__SET1, [&](int i) { a(INPUT_(i).SPEC(), RK_FIXED); });
    a.each(RK_INPUT__SET1, [&](int i) { a(INPUT_(i), 0); });
}

void RK_SIGNALSELECTOR::Equations(Model& m) {
    // Fewer than one input leaves the selector no row and its selector no range.
    if (NSIGNAL.Integer() < 1)
        FailureSink::Report("the number of input signals NSIGNAL = " +
                            std::to_string(NSIGNAL.Integer()) + " is below 1");
    m.each(RK_INPUT__SET1, [&](int i) {
        m.add(If(fabs(element(i) - SELSIG) < 0.4, Eq(SIG(i), INPUT_(i)), Eq0(SIG(i))));
    });
    m.eq(OUTPUT_, sum(
                      RK_SIG_SET1, [&](int i) -> auto& { return SIG(i); }));
}

TOLVANE_DEFINE_ROOT(SIGNALSELECTOR);
