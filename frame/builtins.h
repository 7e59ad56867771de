#pragma once
// The built-in functions of the modelling language, for the equations of every type. Pure and
// inline (so nothing of them is exported).
//
// Allocation routing (the other half of this service) is not here. The library does not replace
// the process's global operator new/delete, which belong to whatever process loads it: the host's
// object base RK_PtrVectorObject (zebexp/object.h) carries class-level noexcept operator
// new/delete routed to MyAllocate/MyFree, so a failed allocation yields null before any
// constructor runs, and raw blocks go through the overflow-checked zeb::AllocateBlock(count, size)
// and are released with MyFree.
#include "zebexp/values.h"

#include <climits>

// x * x.
inline double sqr(double x) {
    return x * x;
}

// One comparison; the first argument on a tie. When either argument is not a number the
// comparison fails and the second is returned: fmax2(NaN, 3) = 3, fmax2(3, NaN) = NaN.
// fmax2(-0.0, 0.0) = -0.0 and fmax2(0.0, -0.0) = 0.0 (a tie).
inline double fmax2(double a, double b) {
    return a >= b ? a : b;
}
inline double fmin2(double a, double b) {
    return a <= b ? a : b;
}

// 1 for zero and negative zero, -1 for a negative value and for a value that is not a number.
inline double sgn(double x) {
    return x >= 0 ? 1.0 : -1.0;
}

// Truncation toward zero. Chosen here: a value that is not a number gives
// 0; values beyond the int range saturate at INT_MAX and INT_MIN (only values that truncate into
// the range convert; the limits are exact in double precision).
inline int itrunc(double x) {
    if (x != x) return 0;
    if (x >= 2147483648.0) return INT_MAX;
    if (x <= -2147483649.0) return INT_MIN;
    return static_cast<int>(x);
}

// Nearest integer, halves away from zero: 0.5 is added to a value that is zero or positive and
// subtracted from a negative one, in double precision, then truncated as itrunc does (so NaN
// gives 0 and out-of-range values saturate): iround(2.5) = 3, iround(-2.5) = -3, iround(-0.5) = -1.
inline int iround(double x) {
    return itrunc(x >= 0 ? x + 0.5 : x - 0.5);
}

// 1 when the flag is false, otherwise 0.
inline int lnot(bool flag) {
    return flag ? 0 : 1;
}

// Non-zero when the set value contains the element (the host's TXValue::operator>=, whose rule
// on case applies). A null set contains nothing.
inline int set_contains(const char* element, const TXValue* set) {
    return set ? (*set >= element) : 0;
}

// The number of elements of the set value (the host's TXValue::SetSize()); 0 for a null set.
inline int set_size(const TXValue* set) {
    return set ? set->SetSize() : 0;
}

// The modelling language's delay of a signal: the signal's current value; the delay (in model
// time units) does not enter it.
inline double delay_value(double x, [[maybe_unused]] double delay) {
    return x;
}
