#include "frame/vocabulary/options.h"

#include "zebexp/components.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tolvane {
namespace {

const TXValue& EmptySet() {
    static const TXValue empty = TXValue::StringSet({});
    return empty;
}

// The text the option's number is read from: the first text of a set of texts, or the single
// text; null when the value holds no text.
const char* NumberText(const TXValue& value) {
    if (value.kind() == TXValue::Kind::String) return value.c_str();
    if (value.kind() == TXValue::Kind::StringSet && !value.Strings().empty())
        return value.Strings().front().c_str();
    return nullptr;
}

// Leading white space and a plus sign, which from_chars does not take; a minus sign stays.
const char* SkipToNumber(const char* text) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' ||
           *text == '\v')
        ++text;
    if (*text == '+' && text[1] != '-') ++text;
    return text;
}

const std::vector<int>& IntegersOf(const TXValue& value) {
    static const std::vector<int> none;
    return value.kind() == TXValue::Kind::IntegerSet ? value.Integers() : none;
}

// The first integer of a set of integers, else the number the text starts with: 0 when there is
// none or it lies outside the range of N.
template <class N, class... Format> N ParseNumber(const TXValue& value, Format... format) {
    if (const auto& integers = IntegersOf(value); !integers.empty())
        return static_cast<N>(integers.front());
    const char* text = NumberText(value);
    if (!text) return 0;
    text = SkipToNumber(text);
    N result = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), result, format...);
    return error == std::errc() ? result : 0;
}

} // namespace

const TXValue& Option(const RK_Containable& holder, const char* name) {
    const RK_COMPONENTLISTNAME* list = holder.ComponentList();
    return list ? list->Options()(name ? name : "") : EmptySet();
}

TXValue OptionNames(const TXValue& value) {
    switch (value.kind()) {
    case TXValue::Kind::StringSet:
        return value;
    case TXValue::Kind::String:
        return TXValue::StringSet(*value.c_str() ? std::vector<std::string>{value.c_str()}
                                                 : std::vector<std::string>{});
    case TXValue::Kind::IntegerSet:
        break;
    }
    return EmptySet();
}

int OptionInteger(const TXValue& value) {
    return ParseNumber<int>(value);
}

double OptionReal(const TXValue& value) {
    const double x = ParseNumber<double>(value, std::chars_format::general);
    return std::isfinite(x) ? x : 0.0;
}

std::string OptionString(const TXValue& value) {
    if (const auto& integers = IntegersOf(value); !integers.empty())
        return std::to_string(integers.front());
    const char* text = NumberText(value);
    return text ? text : "";
}

std::string OptionName(const char* first, const char* second, const char* third) {
    std::string name = first ? first : "";
    name += second ? second : "";
    name += third ? third : "";
    return name;
}

} // namespace tolvane
