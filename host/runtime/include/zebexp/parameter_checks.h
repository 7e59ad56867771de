#pragma once
// What a parameter takes, as its assignments judge it: the host's driver asks the same of a
// value a user set before the parameter's type gave it its valid values, and names the reason
// of a refusal.
// Default visibility, so that libraries reach the host's.
#pragma GCC visibility push(default)
#include "zebexp/parameters.h"

#include <string>

namespace zeb {

// Whether a text parameter's valid set admits `text` (any text while the set is empty; a set
// value when each of its elements is admitted), compared without regard to case.
bool Admits(const RK_STRINGPARAMETER& parameter, const TXValue& text);
// Why a real, integer or logical parameter refuses `x`, or "": a value that is not a number, a
// fraction where it holds an integer or a logical, a number outside its bounds.
std::string Refusal(const RK_NumericParameter& parameter, double x);

} // namespace zeb

#pragma GCC visibility pop
