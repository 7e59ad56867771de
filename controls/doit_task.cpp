#include "controls/doit_task.h"

TOLVANE_DEFINE(RK_DOIT);
