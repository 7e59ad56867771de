/*
 * Defines the three reverse-flow ports from one macro body, as they differ only in their base
 * port. The reversed composition ZREV is indexed by the port's component set and starts with even
 * fractions, so four components give 0.25 each; without a component list it is left undimensioned
 * and its loop assigns nothing.
 */
#include "ports/reverse_flow_port.h"

#include "frame/vocabulary/components.h"

// The lower bound of the molar flow that lets the flow run backwards.
static constexpr double kReverseFlowLowerBound = -1e8;

// AVREV and ZREV get defaults here, TREV and HREV do not. F comes from the base port, and only its
// lower bound is changed. Keep // comments out of the body: the trailing backslashes would make
// them swallow the lines that follow.
#define TOLVANE_DEFINE_REVERSE_FLOW_PORT(T)                                                        \
    void T::Members(tolvane::Members& m) {                                                         \
        TOLVANE_ADD(AVREV);                                                                        \
        TOLVANE_ADD(TREV);                                                                         \
        TOLVANE_ADD(HREV);                                                                         \
        TOLVANE_ADD(ZREV);                                                                         \
    }                                                                                              \
    void T::Dims() {                                                                               \
        tolvane::BindToComponents(ZREV, *this);                                                    \
    }                                                                                              \
    void T::Assignments(tolvane::Assignments& a) {                                                 \
        a(AVREV, 1.0);                                                                             \
        tolvane::AssignEvenFractions(a, ZREV, tolvane::Components(*this));                         \
        a(F.LOWER(), kReverseFlowLowerBound);                                                      \
    }                                                                                              \
    TOLVANE_DEFINE(T)

TOLVANE_DEFINE_REVERSE_FLOW_PORT(RK_MATERIALPORTREV);
TOLVANE_DEFINE_REVERSE_FLOW_PORT(RK_MATERIALPORTRREV);
TOLVANE_DEFINE_REVERSE_FLOW_PORT(RK_MATERIALPORTRPREV);
