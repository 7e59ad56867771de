#include "support/alloc_guard.h"
#include "types/parameters/option_types.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
using Option = std::unique_ptr<RK_STRINGPARAMETER>;

struct OptionRow {
    const char* type;
    const char* defaultValue; // null: the type has no default of its own
    const char* valid;        // null: the valid set is assigned at run time
    std::function<Option(bool)> make;
    std::function<std::string()> externalTypeName;
    std::function<std::string()> virtualBaseType;
    std::function<Option()> newDefaultVirtual;
};

#define TEST_OPTION_ROW(NAME, DEFAULT, VALID)                                                      \
    OptionRow{#NAME,                                                                               \
              DEFAULT,                                                                             \
              VALID,                                                                               \
              [](bool init) { return Option(new NAME(init)); },                                    \
              [] { return std::string(RK_External<NAME>().ExternalTypeName()); },                  \
              [] { return std::string(RK_Virtual<NAME>().VirtualBaseType()); },                    \
              [] { return Option(static_cast<NAME*>(RK_Virtual<NAME>().NewDefaultVirtual())); }},
#define RK_OPTION_TYPE(NAME, DEFAULT, VALID) TEST_OPTION_ROW(NAME, DEFAULT, VALID)
#define RK_RUNTIME_OPTION_TYPE(NAME) TEST_OPTION_ROW(NAME, nullptr, nullptr)
const std::vector<OptionRow> kOptionTypes = {
#include "types/parameters/option_types.def"
};
#undef RK_OPTION_TYPE
#undef RK_RUNTIME_OPTION_TYPE

const OptionRow& Row(const char* type) {
    for (const OptionRow& row : kOptionTypes)
        if (std::strcmp(row.type, type) == 0) return row;
    throw std::invalid_argument(type);
}

std::vector<std::string> ValidOf(const RK_STRINGPARAMETER& option) {
    return option.VALID().Text().Strings();
}

void PrintTo(const OptionRow& row, std::ostream* os) {
    *os << row.type;
}

class OptionType : public ::testing::TestWithParam<OptionRow> {};
} // namespace

TEST(OptionTypes, FamilyHasSeventyThreeTypesThreeOfThemSetAtRunTime) {
    EXPECT_EQ(kOptionTypes.size(), 73u);
    int runtime = 0;
    for (const OptionRow& row : kOptionTypes) runtime += row.valid == nullptr;
    EXPECT_EQ(runtime, 3);
}

// The stored list reaches the host element by element: one element per double quote, each
// exactly as stored, in stored order, which is strictly ascending without regard to case.
TEST_P(OptionType, ListParsesExactlyInAscendingOrder) {
    const OptionRow& row = GetParam();
    Option option = row.make(true);
    const std::vector<std::string> elements = ValidOf(*option);
    std::string rebuilt;
    for (const std::string& e : elements) rebuilt += e + '"';
    EXPECT_EQ(rebuilt, row.valid ? row.valid : "");
    for (size_t i = 1; i < elements.size(); ++i)
        EXPECT_LT(ZebCompareCI(elements[i - 1].c_str(), elements[i].c_str()), 0)
            << elements[i - 1] << " / " << elements[i];
}

TEST_P(OptionType, NewObjectStartsWithItsOwnDefaultWhichIsAnElement) {
    const OptionRow& row = GetParam();
    Option option = row.make(true);
    EXPECT_EQ(option->SystemInitialisations(), 1);
    if (!row.defaultValue) {
        EXPECT_EQ(option->RK_DefaultVALUE(), option->RK_STRINGPARAMETER::RK_DefaultVALUE());
        EXPECT_EQ(option->VALID().Text().SetSize(), 0);
        return;
    }
    EXPECT_STREQ(option->String(), row.defaultValue);
    EXPECT_EQ(option->RK_DefaultVALUE()->Flags(), 0u);
    EXPECT_EQ(option->RK_DefaultVALID()->Flags(), 0u);
    int exact = 0;
    for (const std::string& e : ValidOf(*option)) exact += e == row.defaultValue;
    EXPECT_EQ(exact, 1) << row.defaultValue;
}

// Default attributes are built once per type: every object, even one created after another was
// destroyed, hands the host the very same values.
TEST_P(OptionType, DefaultAttributesAreSharedByAllObjects) {
    const OptionRow& row = GetParam();
    Option first = row.make(true);
    RK_Value* value = first->RK_DefaultVALUE();
    RK_Value* valid = first->RK_DefaultVALID();
    EXPECT_EQ(first->RK_DefaultVALID(), valid);
    first.reset();
    Option second = row.make(true);
    EXPECT_EQ(second->RK_DefaultVALUE(), value);
    EXPECT_EQ(second->RK_DefaultVALID(), valid);
}

TEST_P(OptionType, ConstructedWithoutInitialisationHasOnlyTheHostPart) {
    Option option = GetParam().make(false);
    EXPECT_EQ(option->SystemInitialisations(), 0);
    EXPECT_STREQ(option->String(), "");
    EXPECT_EQ(option->VALID().Text().SetSize(), 0);
}

TEST_P(OptionType, WrappersAnswerTheHostStringParameterAndBuildTheDefault) {
    const OptionRow& row = GetParam();
    EXPECT_EQ(row.externalTypeName(), RK_STRINGPARAMETER::RK_ContainerId());
    EXPECT_EQ(row.virtualBaseType(), RK_STRINGPARAMETER::RK_ContainerId());
    Option option = row.newDefaultVirtual();
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->SystemInitialisations(), 1);
    EXPECT_STREQ(option->String(), row.defaultValue ? row.defaultValue : "");
}

INSTANTIATE_TEST_SUITE_P(All, OptionType, ::testing::ValuesIn(kOptionTypes),
                         [](const auto& info) { return std::string(info.param.type); });

// Only the double quote separates: blanks, commas, ampersands and slashes stay inside elements,
// a leading quote gives an empty first element, and case is kept.
TEST(OptionTypes, OddCharactersSurvive) {
    struct Case {
        const char* type;
        size_t size;
        size_t index;
        const char* element;
    };
    const Case cases[] = {
        {"RK_EXPORTFLASHTYPE", 6, 1, "Pressure & enthalpy"},
        {"RK_KLLSPECTYPE", 3, 2, "Property method, rigorous"},
        {"RK_POLKINETICSTYPE", 3, 0, ""},
        {"RK_POLKINETICSTYPE", 3, 2, "Zeigler Natta"},
        {"RK_PRESUNITDEF", 16, 7, "kPa"},
        {"RK_PRESUNITDEF", 16, 12, "N/sqm"},
        {"RK_PROPPHASETYPE", 5, 0, "1st liquid"},
        {"RK_CBASISDEF", 10, 4, "Molal gamma"},
        {"RK_COOLTYPEOPT", 7, 4, "T-Spec"},
        {"RK_PASSTHROUGHVAL", 4, 2, "Tear_ForwardP"},
        {"RK_PIPHTOPTION", 4, 2, "Linear temperature profile"},
        {"RK_VALIDSHORTPHASETYPE", 4, 3, "V"},
        {"RK_YESNOHIDE", 3, 0, "Hide"},
    };
    for (const Case& c : cases) {
        Option option = Row(c.type).make(true);
        const std::vector<std::string> elements = ValidOf(*option);
        ASSERT_EQ(elements.size(), c.size) << c.type;
        EXPECT_EQ(elements[c.index], c.element) << c.type;
    }
}

// Validation is the host's, against the type's own list: the reaction-configuration phase knows
// only Liquid and Vapor.
TEST(OptionTypes, HostChecksValuesAgainstTheTypesList) {
    RK_UVORXNPHASE phase;
    RK_Value liquid1("Liquid1", 0u, 1, 1);
    EXPECT_LT(phase.Assign(&liquid1), 0);
    RK_Value liquid("Liquid", 0u, 1, 2);
    EXPECT_EQ(phase.Assign(&liquid), 1);
    EXPECT_STREQ(phase.String(), "Liquid");
}

TEST(OptionTypes, AssignmentCopiesTheValueAndStarIsTheObjectItself) {
    RK_YESNO a;
    RK_YESNO b;
    RK_Value no("No", 0u, 1, 1);
    ASSERT_EQ(b.Assign(&no), 1);
    EXPECT_EQ(&(a = b), &a);
    EXPECT_STREQ(a.String(), "No");
    EXPECT_EQ(&*a, &a);
}

TEST(OptionTypes, ObjectsComeFromTheHostAllocator) {
    support::AllocGuard guard;
    zeb::FailAllocationsAfter(0);
    EXPECT_EQ(RK_Virtual<RK_YESNO>().NewDefaultVirtual(), nullptr);
    zeb::ClearAllocationFailure();
    delete new RK_YESNO(true);
    EXPECT_EQ(guard.Leaked(), 0);
}
