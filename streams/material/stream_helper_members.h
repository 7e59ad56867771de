#pragma once
// The declaration and definition of a stream's sum and maximum members from a table of rows
// KIND, number, parameters, set, term (the set and the term written with `s` for the stream and
// `i` for the iterator of the equation's loop). Each member is a thin wrapper over the shared
// helper members (frame/vocabulary/helper_members.h).
//
// Parameters: NONE, ITER (the iterator of the equation's loop over names), INT (the iterator of
// its loop over integers), MAX (the iterator, a position and a value).
#include "frame/vocabulary/helper_members.h"

#define TOLVANE_STREAM_HELPER_PARAMS_NONE
#define TOLVANE_STREAM_HELPER_PARAMS_ITER [[maybe_unused]] RK_StringSetIter& i
#define TOLVANE_STREAM_HELPER_PARAMS_INT [[maybe_unused]] RK_IntegerSetIter& i
#define TOLVANE_STREAM_HELPER_PARAMS_MAX                                                           \
    [[maybe_unused]] RK_StringSetIter &i, int position, double value

// Inside the class: X(KIND, NUMBER, PARAMS, SET, TERM) declares the member.
#define TOLVANE_STREAM_DECLARE_HELPER(KIND, NUMBER, PARAMS, SET, TERM)                             \
    double KIND##NUMBER(TOLVANE_STREAM_HELPER_PARAMS_##PARAMS);

// In the type's source file: defines the member of TYPE.
#define TOLVANE_STREAM_DEFINE_HELPER_Sigma(TYPE, NUMBER, PARAMS, SET, TERM)                        \
    double TYPE::Sigma##NUMBER(TOLVANE_STREAM_HELPER_PARAMS_##PARAMS) {                            \
        [[maybe_unused]] TYPE& s = *this;                                                          \
        return tolvane::helper::Sigma(SET, TERM);                                                  \
    }
#define TOLVANE_STREAM_DEFINE_HELPER_Max(TYPE, NUMBER, PARAMS, SET, TERM)                          \
    double TYPE::Max##NUMBER(TOLVANE_STREAM_HELPER_PARAMS_##PARAMS) {                              \
        [[maybe_unused]] TYPE& s = *this;                                                          \
        return tolvane::helper::Max(SET, position, value, TERM);                                   \
    }
#define TOLVANE_STREAM_DEFINE_HELPER(TYPE, KIND, NUMBER, PARAMS, SET, TERM)                        \
    TOLVANE_STREAM_DEFINE_HELPER_##KIND(TYPE, NUMBER, PARAMS, SET, TERM)
