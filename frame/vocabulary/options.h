#pragma once
// Options: the test of an option's value, and the named options of a component list. An option
// of a component list is outside input: the text may hold anything, so every conversion is
// checked and never fails; what is not a usable value reads as empty (a set), 0 (a number) or ""
// (a text).
#include "zebexp/type.h"
#include "zebexp/values.h"

#include <string>

namespace tolvane {

// Whether the option (or any string parameter, a global's included) holds `value`, compared
// without regard to case as every option is: is(PROPMODE, "Rigorous").
inline bool is(const RK_VarParamProp& option, const char* value) {
    return option.Text().CompareCI(value) == 0;
}

// The value of the option `name` of the component list in force at `holder`: an empty set when
// no list is attached or the list does not define the option. A null name reads as "".
const TXValue& Option(const RK_Containable& holder, const char* name);

// The option as a set of names: a set of texts as it is, a single non-empty text as a set of
// one, anything else (integers among it) as the empty set.
TXValue OptionNames(const TXValue& value);

// The integer of an option: the first element of a non-empty set, or the single text. A text
// gives the integer its leading sign and decimal digits spell (after white space), 0 when it
// does not start with a number or the number lies outside the int range.
int OptionInteger(const TXValue& value);
// The same cases as a real: a decimal real with fraction and exponent; 0 when there is none or it
// is not finite.
double OptionReal(const TXValue& value);
// The same cases as a text: a set of integers gives the decimal text of its first element.
std::string OptionString(const TXValue& value);

// Option names built at run time: the parts joined, a null part reading as "".
std::string OptionName(const char* first, const char* second, const char* third = "");

} // namespace tolvane
