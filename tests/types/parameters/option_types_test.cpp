/*
 * Checks a family of string option types against a hand-written table of defaults and valid lists.
 * Macros turn each table row into data plus small factories, so code that knows only strings at
 * run time can still construct a type that is fixed at compile time. The parameterised tests run
 * once per row and build their object through those factories. The plain tests pick a row by name
 * or use a type directly. Rows without a list stand for types whose values are set at run time,
 * and the tests expect these to look like the plain host parameter.
 */
#include "support/alloc_guard.h"
#include "types/parameters/option_types.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
using Option = std::unique_ptr<RK_STRINGPARAMETER>;

// One row per option type: its name, its default (null: the host's) and its valid values in
// stored order (null: assigned at run time by the declaring type), as the catalogues of the
// option types give them.
struct OptionRow {
    // Spelled by the macro from the type's own name, so it cannot drift from the type that the
    // factories build. It serves as the key for Row and as the suffix of the test name, which
    // GoogleTest requires to be unique and made of letters, digits and underscores.
    const char* type;
    // Points to a string literal, so copies of the row can share it without owning it.
    const char* defaultValue;
    // The optional keeps "no list of its own" apart from "an empty list"; the count of run-time
    // types relies on that difference.
    std::optional<std::vector<std::string>> valid;
    // The flag goes straight to the constructor: true runs the type's own initialisation once,
    // false leaves only what the host base sets up. Each call gives a new object owned by the
    // caller.
    std::function<Option(bool)> make;
    // Asks the RK_External wrapper of the type for its name. The answer is copied into a string,
    // so comparing it compares characters and not addresses.
    std::function<std::string()> externalTypeName;
    // The same question put to the RK_Virtual wrapper, which also has to answer with the host's
    // type.
    std::function<std::string()> virtualBaseType;
    // Builds an object through the wrapper instead of through the constructor. A failed build
    // gives a null pointer, which passes through the cast unchanged and leaves the Option empty.
    std::function<Option()> newDefaultVirtual;
};

// The list travels in the variadic part because the preprocessor splits a braced list at its
// commas; __VA_ARGS__ joins the pieces again. The lambdas capture nothing: the type is written
// into each body, and this is what lets a row stand for a type at run time.
#define OPTION_ROW(NAME, DEFAULT, ...)                                                             \
    OptionRow {                                                                                    \
#NAME, DEFAULT, __VA_ARGS__, [](bool init) { return Option(new NAME(init)); },             \
            [] { return std::string(RK_External<NAME>().ExternalTypeName()); },                    \
            [] { return std::string(RK_Virtual<NAME>().VirtualBaseType()); },                      \
            [] { return Option(static_cast<NAME*>(RK_Virtual<NAME>().NewDefaultVirtual())); }       \
    }
// Puts the vector type in front of the braces. OPTION(RK_ONOFF, "Off", {"Off", "On"}) passes on
// std::vector<std::string> {"Off", "On"}, which the optional member then takes as its value.
#define OPTION(NAME, DEFAULT, ...) OPTION_ROW(NAME, DEFAULT, std::vector<std::string> __VA_ARGS__)
// Leaves both the default and the list absent. The tests branch on these two nulls, so they belong
// together: a row with only one of them would be checked against the wrong expectation.
#define RUNTIME_OPTION(NAME) OPTION_ROW(NAME, nullptr, std::nullopt)
// clang-format off
const std::vector<OptionRow> kOptionTypes = {
    OPTION(RK_ACTIONTYPE, "Direct", {"Direct", "Reverse"}),
    OPTION(RK_CBASEVAL, "Molarity", {"Mass concentration", "Mass fraction", "Molality", "Molarity", "Mole fraction", "Partial pressure"}),
    OPTION(RK_CBASISDEF, "Molarity", {"Activity", "Fugacity", "Mass concentration", "Mass fraction", "Molal gamma", "Molality", "Molarity", "Mole fraction", "Mole gamma", "Partial pressure"}),
    OPTION(RK_COMPBASISVAL, "Mole-Flow", {"Mass-Conc", "Mass-Flow", "Mass-Frac", "Mole-Conc", "Mole-Flow", "Mole-Frac", "StdVol-Flow", "StdVol-Frac"}),
    RUNTIME_OPTION(RK_COMPONENTS),
    OPTION(RK_COOLTYPEOPT, "Adiabatic", {"Adiabatic", "Co-Cool", "Counter-Cool", "QFlux-Prof", "T-Spec", "TCool-Prof", "TCool-Spec"}),
    OPTION(RK_CTYPETYPE, "VLE", {"Dis", "Ion", "Salt", "VLE"}),
    OPTION(RK_DHOPTTYPE, "Calculated", {"Calculated", "Not-Calculated", "User-Specified"}),
    OPTION(RK_DISTTYPES, "MWD", {"CLD", "MWD"}),
    OPTION(RK_EFFICTYPE, "Vaporization", {"Murphree", "Vaporization"}),
    OPTION(RK_EXPORTFLASHTYPE, "Pressure & enthalpy", {"Do not flash stream", "Pressure & enthalpy", "Pressure & vapor fraction", "Temperature & enthalpy", "Temperature & pressure", "Temperature & vapor fraction"}),
    OPTION(RK_EXPORTPARAM, "Ignore", {"Ignore", "MoleFractionPort", "UnknownPort"}),
    OPTION(RK_FLASHMODE, "Equation", {"Equation", "Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV", "SmoothEquation"}),
    OPTION(RK_FLOODINGCALCMETHOD, "Fair", {"Fair", "Kister-Haas"}),
    OPTION(RK_FLOWBASISVAL, "Mole", {"Mass", "Mole", "StdVol", "Volume"}),
    OPTION(RK_FRICTIONTYPE, "Beggs-Brill", {"Angel-Welchon-Ros", "Beggs-Brill", "Darcy", "Dukler", "Ergun", "Hagedorn-Brown", "KRNF", "Lockhart-Martinelli", "Orkiszewski", "Slack"}),
    OPTION(RK_HEADTYPE, "Elliptical", {"Elliptical", "Flat", "Hemispherical"}),
    OPTION(RK_HEATOPTTYPE, "Constant duty", {"Condensing", "Constant duty", "Constant temperature", "Dynamic", "Evaporating", "LMTD"}),
    OPTION(RK_HOLDUPTYPE, "Beggs-Brill", {"Angel-Welchon-Ros", "Beggs-Brill", "Darcy", "Eaton", "Flanigan", "Hagedorn-Brown", "Hoogendorn", "Hughmark", "KRNF", "Lockhart-Martinelli", "Orkiszewski", "Rouhani", "Slack"}),
    OPTION(RK_KEQMETHODDEF, "Correlation", {"Correlation", "Rigorous"}),
    OPTION(RK_KLLBASISTYPE, "Mole", {"Mass", "Mole", "StdVol"}),
    OPTION(RK_KLLSPECTYPE, "Property method", {"KLL correlation", "Property method", "Property method, rigorous"}),
    OPTION(RK_KMETHODDEF, "Standard", {"Reference", "Standard"}),
    OPTION(RK_LIQIDMETHODPARAM, "Density", {"Density", "Key components"}),
    OPTION(RK_LMTDFLOWDIRTYPE, "Countercurrent", {"Cocurrent", "Countercurrent"}),
    OPTION(RK_LOGICCOMPTYPE, "GT", {"EQ", "GE", "GT", "LE", "LT", "NEQ"}),
    OPTION(RK_LOGICGATYPE, "AND", {"AND", "Latch", "NAND", "NOR", "NOT", "OffDelay", "OnDelay", "OR", "XNOR", "XOR"}),
    OPTION(RK_MODEVAL, "Instantaneous", {"Dynamic", "Instantaneous"}),
    OPTION(RK_ONOFF, "Off", {"Off", "On"}),
    OPTION(RK_PACKFLOODINGCALCMETHOD, "Eckert", {"Eckert", "Kister-Gill"}),
    OPTION(RK_PASSTHROUGHVAL, "Normal", {"Cut", "Normal", "Tear_ForwardP", "Tear_ReverseP"}),
    OPTION(RK_PHASETYPE, "Vapor", {"Liquid", "Liquid1", "Liquid2", "Vapor"}),
    OPTION(RK_PIPEMETHOD, "Integrate", {"Const-dp-dl", "Integrate"}),
    OPTION(RK_PIPHTOPTION, "Constant temperature", {"Adiabatic", "Constant temperature", "Linear temperature profile", "Thermal"}),
    OPTION(RK_POLKINETICSMETHOD, "Procedure", {"Equation", "Procedure"}),
    OPTION(RK_POLKINETICSTYPE, "Free-Radical", {"", "Free-Radical", "Zeigler Natta"}),
    OPTION(RK_POWMETHODDEF, "Standard", {"Procedure", "Standard"}),
    OPTION(RK_PRESOPTION, "Simple-Mixed", {"Linear", "Rigorous", "Simple-Correlation", "Simple-Mixed", "User"}),
    OPTION(RK_PRESOPTTYPE, "Fixed", {"Calculated", "Fixed"}),
    OPTION(RK_PRESUNITDEF, "N/sqm", {"atm", "atmg", "bar", "barg", "in-water", "kg/sqcm", "kg/sqcmg", "kPa", "lbf/sqft", "mbar", "mm-water", "mmHg", "N/sqm", "psi", "psig", "torr"}),
    OPTION(RK_PROPERTYMODE, "Rigorous", {"Local", "Rigorous"}),
    OPTION(RK_PROPPHASETYPE, "Total", {"1st liquid", "2nd liquid", "Liquid", "Total", "Vapor"}),
    OPTION(RK_RATEUNITCATWTDEF, "kmol/kg-s", {"kmol/kg-hr", "kmol/kg-s", "lbmol/lb-hr", "mol/gm-s"}),
    OPTION(RK_RATEUNITVOLDEF, "kmol/cum-s", {"kmol/cum-hr", "kmol/cum-s", "lbmol/cuft-hr", "mol/cc-s"}),
    OPTION(RK_RBASISDEF, "Reac-Vol", {"Cat-Wt", "Reac-Vol"}),
    OPTION(RK_REBOILERTYPEVAL, "Kettle", {"Kettle", "None", "Thermosyphon"}),
    OPTION(RK_REVPARAMCALCTYPE, "Automatic", {"Automatic", "User-Specified"}),
    OPTION(RK_RPHASEVAL, "L", {"L", "L1", "L2", "V"}),
    OPTION(RK_RXN_FORMTYPE, "SmallK", {"BigK", "SmallK"}),
    OPTION(RK_RXN_TYPETYPE, "Equil", {"Dis", "Equil", "Salt"}),
    OPTION(RK_RXNCLASSDEF, "PowerLaw", {"Equil", "GLHHW", "LHHW", "PowerLaw"}),
    OPTION(RK_RXNPHASEDEF, "Vapor", {"Liquid", "Liquid1", "Liquid2", "Vapor"}),
    OPTION(RK_RXNSTATUSDEF, "On", {"Off", "On"}),
    RUNTIME_OPTION(RK_SOLVENTTYPE),
    OPTION(RK_STATUSTYPE, "On", {"Off", "On"}),
    RUNTIME_OPTION(RK_SUBSTREAMNAMESTYPE),
    OPTION(RK_SUBSTREAMTYPES, "MIXED", {"CISOLID", "MIXED", "NC"}),
    OPTION(RK_TEMPDIFFMODELTYPE, "Point", {"Approximate-LMTD", "LMTD", "Point"}),
    OPTION(RK_THERMALEFFICTYPE, "None", {"Liquid", "None", "Vapor"}),
    OPTION(RK_TRAYFLOODINGCALCMETHOD, "Fair", {"Fair", "Kister-Haas"}),
    OPTION(RK_UVORXNPHASE, "Vapor", {"Liquid", "Vapor"}),
    OPTION(RK_UVORXNSTATUS, "On", {"Off", "On"}),
    OPTION(RK_UVORXNTYPE, "Homogeneous", {"Heterogeneous", "Homogeneous"}),
    OPTION(RK_VALIDFLASHPHASETYPE, "Vapor-Liquid", {"Vapor-Liquid", "Vapor-Liquid-Liquid"}),
    OPTION(RK_VALIDFWFLASHPHASETYPE, "Vapor-Liquid", {"Vapor-Liquid", "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid"}),
    OPTION(RK_VALIDFWPHASETYPE, "Vapor-Liquid", {"Liquid-FreeWater", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid", "Vapor-Only"}),
    OPTION(RK_VALIDPETFLASHPHASETYPE, "Vapor-Liquid", {"Vapor-Liquid", "Vapor-Liquid-FreeWater"}),
    OPTION(RK_VALIDPHASETYPE, "Vapor-Liquid", {"Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid", "Vapor-Only"}),
    OPTION(RK_VALIDPOLLIQS, "L1-only", {"L1-L2", "L1-only", "L2-only"}),
    OPTION(RK_VALIDSHORTPHASETYPE, "V", {"L", "L1", "L2", "V"}),
    OPTION(RK_VESSTYPE, "Vertical", {"Horizontal", "Vertical"}),
    OPTION(RK_YESNO, "Yes", {"No", "Yes"}),
    OPTION(RK_YESNOHIDE, "Yes", {"Hide", "No", "Yes"}),
};
// clang-format on
#undef OPTION
#undef RUNTIME_OPTION
#undef OPTION_ROW

// Linear search by text. The reference points into the static table, so it stays valid for the
// whole run.
const OptionRow& Row(const char* type) {
    for (const OptionRow& row : kOptionTypes)
        if (std::strcmp(row.type, type) == 0) return row;
    // A name missing from the table ends the test with an exception that carries the name, so a
    // misspelt case cannot pass unnoticed.
    throw std::invalid_argument(type);
}

// Returns the elements as a vector of their own, which the tests can index and compare with the
// table's vector directly.
std::vector<std::string> ValidOf(const RK_STRINGPARAMETER& option) {
    return option.VALID().Text().Strings();
}

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of OptionRow. Without it a failing row would be printed as raw bytes and not by its type name.
void PrintTo(const OptionRow& row, std::ostream* os) {
    *os << row.type;
}

// Holds no state of its own: each test reads its row from GetParam and builds new objects, so the
// tests do not depend on their order.
class OptionType : public ::testing::TestWithParam<OptionRow> {};

// Guards the table itself. The parameterised tests run only for rows that exist, so a deleted row
// would otherwise just make the suite smaller without a failure.
TEST(OptionTypes, FamilyHasSeventyThreeTypesThreeOfThemSetAtRunTime) {
    EXPECT_EQ(kOptionTypes.size(), 73u);
    int runtime = 0;
    // The negation is true for a row without a list and adds 1. RK_COMPONENTS, RK_SOLVENTTYPE and
    // RK_SUBSTREAMNAMESTYPE are those rows, which leaves 70 with a list.
    for (const OptionRow& row : kOptionTypes) runtime += !row.valid;
    EXPECT_EQ(runtime, 3);
}

// The stored list reaches the host element by element, each exactly as the catalogue spells it,
// in the catalogue's order, which is strictly ascending without regard to case.
TEST_P(OptionType, ListParsesExactlyInAscendingOrder) {
    const OptionRow& row = GetParam();
    Option option = row.make(true);
    const std::vector<std::string> elements = ValidOf(*option);
    // A type set at run time has no list in the table, so it is compared with an empty vector:
    // nothing may be stored for it yet.
    EXPECT_EQ(elements, row.valid.value_or(std::vector<std::string>{}));
    // Starts at 1 to compare each element with the one before it, so an empty list passes without
    // a comparison. The strict test also rules out two elements that differ only in case. Ignoring
    // case matters: "OnDelay" stands before "OR" because n precedes r, while by character code the
    // capital R would come first.
    for (size_t i = 1; i < elements.size(); ++i)
        EXPECT_LT(ZebCompareCI(elements[i - 1].c_str(), elements[i].c_str()), 0)
            << elements[i - 1] << " / " << elements[i];
}

TEST_P(OptionType, NewObjectStartsWithItsOwnDefaultWhichIsAnElement) {
    const OptionRow& row = GetParam();
    Option option = row.make(true);
    EXPECT_EQ(option->SystemInitialisations(), 1);
    // Types set at run time take this branch. The qualified call bypasses the override, so equal
    // pointers show that the type hands out the host's own default and not a copy of it.
    if (!row.defaultValue) {
        EXPECT_EQ(option->RK_DefaultVALUE(), option->RK_STRINGPARAMETER::RK_DefaultVALUE());
        EXPECT_EQ(option->VALID().Text().SetSize(), 0);
        return;
    }
    EXPECT_STREQ(option->String(), row.defaultValue);
    EXPECT_EQ(option->RK_DefaultVALUE()->Flags(), 0u);
    EXPECT_EQ(option->RK_DefaultVALID()->Flags(), 0u);
    // Counts matches by exact spelling. For RK_ONOFF, "Off" occurs once in {"Off", "On"}; a
    // default written "off" would give 0 and a doubled element 2.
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
    // Asking the same object twice must give the same pointer, so the list is not rebuilt on each
    // request.
    EXPECT_EQ(first->RK_DefaultVALID(), valid);
    // Destroys the first object before the second exists. The saved pointers are only compared
    // afterwards, not followed.
    first.reset();
    Option second = row.make(true);
    EXPECT_EQ(second->RK_DefaultVALUE(), value);
    EXPECT_EQ(second->RK_DefaultVALID(), valid);
}

TEST_P(OptionType, ConstructedWithoutInitialisationHasOnlyTheHostPart) {
    Option option = GetParam().make(false);
    EXPECT_EQ(option->SystemInitialisations(), 0);
    // Holds for types with a default too: RK_YESNO built this way gives an empty text and not
    // "Yes".
    EXPECT_STREQ(option->String(), "");
    EXPECT_EQ(option->VALID().Text().SetSize(), 0);
}

TEST_P(OptionType, WrappersAnswerTheHostStringParameterAndBuildTheDefault) {
    const OptionRow& row = GetParam();
    EXPECT_EQ(row.externalTypeName(), RK_STRINGPARAMETER::RK_ContainerId());
    EXPECT_EQ(row.virtualBaseType(), RK_STRINGPARAMETER::RK_ContainerId());
    Option option = row.newDefaultVirtual();
    // Stops this test here on a null result, since the lines below follow the pointer.
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->SystemInitialisations(), 1);
    // A type set at run time has no default text in the table, so the object built by the wrapper
    // has to start empty.
    EXPECT_STREQ(option->String(), row.defaultValue ? row.defaultValue : "");
}

// The last argument names each instance after its type, so a failure reads as
// All/OptionType.DefaultAttributesAreSharedByAllObjects/RK_YESNO and one type can be picked with a
// test filter.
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
        // Has to be an assertion that ends the test: the next line indexes the vector, and a
        // shorter list would be read past its end.
        ASSERT_EQ(elements.size(), c.size) << c.type;
        EXPECT_EQ(elements[c.index], c.element) << c.type;
    }
}

// Validation is the host's, against the type's own list: the reaction-configuration phase knows
// only Liquid and Vapor.
TEST(OptionTypes, HostChecksValuesAgainstTheTypesList) {
    // RK_RXNPHASEDEF does list "Liquid1", so the refusal comes from this type's shorter list and
    // not from the spelling. Assign answers with a negative number when it refuses and with 1 when
    // it takes the value.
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
    // Both objects start with "Yes". Giving b the other value first is what makes the copy visible
    // in a.
    ASSERT_EQ(b.Assign(&no), 1);
    EXPECT_EQ(&(a = b), &a);
    EXPECT_STREQ(a.String(), "No");
    EXPECT_EQ(&*a, &a);
}

TEST(OptionTypes, ObjectsComeFromTheHostAllocator) {
    // Opened before any allocation of this test, so the count at the end covers both the failed
    // build and the successful one.
    support::AllocGuard guard;
    // With no allocation allowed, the wrapper has to return null and not throw.
    zeb::FailAllocationsAfter(0);
    EXPECT_EQ(RK_Virtual<RK_YESNO>().NewDefaultVirtual(), nullptr);
    // The failure mode has to be lifted before the next line, which needs a working allocation.
    zeb::ClearAllocationFailure();
    delete new RK_YESNO(true);
    EXPECT_EQ(guard.Leaked(), 0);
}

} // namespace
