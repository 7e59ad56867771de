#pragma once
// The system model library's multi-index array bases. Each is RK_BASE bound to one set per
// letter of its kind, in the order of the letters (I an integer set, S a string set); Find takes
// one index per letter in the same order and answers the element created for that tuple, or
// null: a look-up never creates an element.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include "zebexp/arrays.h"

class RK_BASE_II : public RK_BASE {
public:
    void SetDim(RK_SetBase& first, RK_SetBase& second);
    RK_Type* Find(int first, int second) const;
};

class RK_BASE_IS : public RK_BASE {
public:
    void SetDim(RK_SetBase& first, RK_SetBase& second);
    RK_Type* Find(int first, const char* second) const;
};

class RK_BASE_SI : public RK_BASE {
public:
    void SetDim(RK_SetBase& first, RK_SetBase& second);
    RK_Type* Find(const char* first, int second) const;
};

class RK_BASE_SS : public RK_BASE {
public:
    void SetDim(RK_SetBase& first, RK_SetBase& second);
    RK_Type* Find(const char* first, const char* second) const;
};

class RK_BASE_SIS : public RK_BASE {
public:
    void SetDim(RK_SetBase& first, RK_SetBase& second, RK_SetBase& third);
    RK_Type* Find(const char* first, int second, const char* third) const;
};

#pragma GCC visibility pop
