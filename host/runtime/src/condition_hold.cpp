#include "zebexp/condition_hold.h"

namespace {

// The host evaluates on one thread.
zeb::ConditionHold g_hold = zeb::ConditionHold::Free;
long g_changes = 0;

} // namespace

namespace zeb {

void SetConditionHold(ConditionHold hold) {
    g_hold = hold;
}

ConditionHold CurrentConditionHold() {
    return g_hold;
}

long ConditionChanges() {
    return g_changes;
}

void ResetConditionChanges() {
    g_changes = 0;
}

void NoteConditionChange() {
    ++g_changes;
}

} // namespace zeb
