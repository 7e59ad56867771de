#include "brenik/generic.h"

bool RK_GENERICMODEL::ContainerDerivesFrom(const char* id) {
    return ZebCompareCI(id, RK_ContainerId()) == 0;
}
bool RK_GENERICSTREAM::ContainerDerivesFrom(const char* id) {
    return ZebCompareCI(id, RK_ContainerId()) == 0;
}
bool RK_GENERICPORT::ContainerDerivesFrom(const char* id) {
    return ZebCompareCI(id, RK_ContainerId()) == 0;
}
bool RK_GENERICSTRUCTURE::ContainerDerivesFrom(const char* id) {
    return ZebCompareCI(id, RK_ContainerId()) == 0;
}

// A port's connection belongs to its place in the flowsheet, not to its value.
RK_GENERICPORT& RK_GENERICPORT::operator=(const RK_GENERICPORT& other) {
    RK_PortTypeEx::operator=(other);
    return *this;
}

// The host's own setting outranks every assignment.
void RK_GENERICPORT::SetConnected(bool connected) {
    RK_Value value(connected, RK_Value::kUserFlag);
    m_connection.Assign(&value);
}
