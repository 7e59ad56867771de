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
