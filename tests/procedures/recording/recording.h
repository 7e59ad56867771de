#ifndef TOLVANE_TEST_RECORDING_H
#define TOLVANE_TEST_RECORDING_H
/* What the recording routines keep of each call they receive. */
#include "routine_abi.h"

enum { REC_MAX_CALLS = 64, REC_MAX_ARGS = 8, REC_MAX_VALUES = 16 };

typedef struct RecordedRoutineCall {
    char routine[32];
    int form; /* 14 or 16 */
    int callType;
    int ifailOnEntry;
    int mode;
    int realsGiven;
    int nReals;
    int nOutputs;     /* 14-argument form only */
    int nInputValues; /* 14-argument form only */
    int workspaceGiven;
    double workspaceFirst;
    int scratch[4]; /* 16-argument form only */
    int inputOffsets[REC_MAX_ARGS];
    int outputOffsets[REC_MAX_ARGS];
    double inputs[REC_MAX_VALUES];
    int activeComponents;
    char firstComponent[RK_STRING_FIELD + 1];
} RecordedRoutineCall;

#ifdef __cplusplus
extern "C" {
#endif
typedef const RecordedRoutineCall* (*RecordedCallsFn)(int* count);
typedef void (*RecordingResetFn)(void);
#ifdef __cplusplus
}
#endif

#endif
