#include "zebexp/timed_task.h"

// The key function: one type identity for the driver and every library.
RK_TimedTask::~RK_TimedTask() = default;
