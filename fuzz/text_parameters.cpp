// Text parameters and sets: a valid set from a set literal of any content, then values and sets of
// any content assigned with any rank. Whatever is applied keeps the parameter's promise: with a
// non-empty valid set, the value (and every element of a set value) is one of the valid ones.
// Sets of both kinds are combined with the set operations, and an array follows a set's changes.
#include "zebexp/arrays.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace {

class Array : public RK_BASE_S {
public:
    RK_Type* NewElement() override { return new RK_REALVARIABLE(true); }
};

TXValue AnyValue(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return TXValue(in.ConsumeRandomLengthString(128).c_str());
    case 1:
        return TXValue::FromSetLiteral(in.ConsumeRandomLengthString(128).c_str());
    case 2: {
        std::vector<int> numbers;
        for (int k = in.ConsumeIntegralInRange<int>(0, 6); k > 0; --k)
            numbers.push_back(in.ConsumeIntegralInRange<int>(-3, 3));
        return TXValue::IntegerSet(numbers);
    }
    default: {
        std::vector<std::string> names;
        for (int k = in.ConsumeIntegralInRange<int>(0, 6); k > 0; --k)
            names.push_back(in.ConsumeRandomLengthString(16));
        return TXValue::StringSet(names);
    }
    }
}

bool Valid(const TXValue& valid, const TXValue& value) {
    if (valid.SetSize() == 0) return true;
    if (!value.IsSet()) return valid >= value.c_str();
    for (const std::string& e : value.Strings())
        if (!(valid >= e.c_str())) return false;
    for (int e : value.Integers())
        if (!(valid >= std::to_string(e).c_str())) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    RK_STRINGPARAMETER parameter;
    RK_Value valid(RK_StrSetValue(in.ConsumeRandomLengthString(256).c_str()), 0u, 1, 1);
    parameter.VALID().Assign(&valid);

    RK_STRINGSET set;
    Array array;
    array.SetDim(set);
    TXValue combined = TXValue::StringSet({});
    while (in.remaining_bytes() > 0) {
        const TXValue value = AnyValue(in);
        const unsigned flags = in.ConsumeBool() ? RK_Value::kUserFlag : 0u;
        RK_Value v(value, flags, in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>());
        if (parameter.Assign(&v) > 0 && !Valid(parameter.VALID().Text(), parameter.Text()))
            __builtin_trap();
        if (set.Assign(&v) > 0 && array.ElementCount() != set.Size()) __builtin_trap();
        switch (in.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
            combined += value;
            break;
        case 1:
            combined -= value;
            break;
        default:
            combined *= value;
        }
        for (RK_StringSetIter element(set); element.Next();)
            if (!array.Find(element.Value())) __builtin_trap();
    }
    return 0;
}
