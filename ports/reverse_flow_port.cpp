#include "ports/reverse_flow_port.h"

#include "ports/port_components.h"

// The lower bound of the molar flow that lets the flow run backwards.
static constexpr double kReverseFlowLowerBound = -1e8;

#define TOLVANE_DEFINE_REVERSE_FLOW_PORT(T)                                                        \
    void T::Members(tolvane::Members& m) {                                                         \
        m.add(AVREV, "AVREV");                                                                     \
        m.add(TREV, "TREV");                                                                       \
        m.add(HREV, "HREV");                                                                       \
        m.add(ZREV, "ZREV");                                                                       \
    }                                                                                              \
    void T::Dims() {                                                                               \
        tolvane::ports::BindToComponents(ZREV, *this);                                             \
    }                                                                                              \
    void T::Assignments(tolvane::Assignments& a) {                                                 \
        a(AVREV, 1.0);                                                                             \
        tolvane::ports::AssignEvenFractions(a, ZREV, tolvane::ports::Components(*this));           \
        a(F.LOWER(), kReverseFlowLowerBound);                                                      \
    }                                                                                              \
    TOLVANE_CONTAINER_DEFINE(T);                                                                   \
    TOLVANE_CONTAINER_WRAPPERS(T)

TOLVANE_DEFINE_REVERSE_FLOW_PORT(RK_MATERIALPORTREV);
TOLVANE_DEFINE_REVERSE_FLOW_PORT(RK_MATERIALPORTRREV);
TOLVANE_DEFINE_REVERSE_FLOW_PORT(RK_MATERIALPORTRPREV);
