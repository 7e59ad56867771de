#include "zebexp/container.h"

int RK_Container::InitialiseInternalIndexSet(RK_SetBase& set, RK_Value* value, int pass) {
    m_lastPass = pass;
    return set.Assign(value);
}
