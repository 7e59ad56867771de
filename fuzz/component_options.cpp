// The component-list options as the library reads them: an option of any value (a text, a set
// of texts, a set of integers, a set literal) read as names, integer, real and text, and the
// options and components that the routines read through the active-list entries.
#include "frame/vocabulary/options.h"
#include "routine_abi.h"
#include "zebexp/components.h"
#include "zebexp/procedures.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace {

TXValue Value(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return TXValue(in.ConsumeRandomLengthString(256).c_str());
    case 1: {
        std::vector<std::string> names;
        for (int k = in.ConsumeIntegralInRange<int>(0, 8); k > 0; --k)
            names.push_back(in.ConsumeRandomLengthString(64));
        return TXValue::StringSet(names);
    }
    case 2: {
        std::vector<int> numbers;
        for (int k = in.ConsumeIntegralInRange<int>(0, 8); k > 0; --k)
            numbers.push_back(in.ConsumeIntegral<int>());
        return TXValue::IntegerSet(numbers);
    }
    default:
        return TXValue::FromSetLiteral(in.ConsumeRandomLengthString(256).c_str());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string listName = in.ConsumeRandomLengthString(32);
    RK_COMPONENTLISTNAME list(listName.c_str());
    std::vector<std::string> components;
    for (int k = in.ConsumeIntegralInRange<int>(0, 6); k > 0; --k)
        components.push_back(in.ConsumeRandomLengthString(16));
    list.SetComponents(components);
    std::vector<std::string> names;
    for (int k = in.ConsumeIntegralInRange<int>(0, 4); k > 0; --k) {
        names.push_back(in.ConsumeRandomLengthString(32));
        list.Options().Set(names.back().c_str(), Value(in));
    }
    names.push_back(in.ConsumeRandomLengthString(32)); // perhaps no option of the list

    RK_REALVARIABLE holder;
    holder.SetComponentList(&list);
    for (const std::string& name : names) {
        const TXValue& value = tolvane::Option(holder, name.c_str());
        tolvane::OptionNames(value);
        tolvane::OptionInteger(value);
        tolvane::OptionReal(value);
        tolvane::OptionString(value);
    }
    const TXValue loose = Value(in);
    tolvane::OptionInteger(loose);
    tolvane::OptionReal(loose);
    tolvane::OptionString(loose);
    tolvane::OptionNames(loose);
    tolvane::OptionName(names[0].c_str(), in.ConsumeBool() ? nullptr : "_", nullptr);

    zeb::BeginPropertiesCall(&list);
    RK_ActiveComponentListName();
    for (int i = -1; i <= RK_ActiveComponentCount(); ++i) RK_ActiveComponentName(i);
    for (const std::string& name : names)
        for (int k = -1; k <= RK_ActiveOptionCount(name.c_str()); ++k)
            RK_ActiveOptionElement(name.c_str(), k);
    RK_ActiveOptionCount(nullptr);
    zeb::EndPropertiesCall(&list);
    return 0;
}
