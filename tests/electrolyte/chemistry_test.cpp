// The chemistry structure: its members, the species lists it groups by coefficient magnitude and
// type, its reaction-membership table and sets, its tolerances, what it refuses, and the
// reference and wrappers through which models and other libraries reach it.
#include "eflash_fixture.h"

#include "kinetics/structures/attribute_bases.h"
#include "support/alloc_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace etest;

namespace {

// A chemistry of its own components among the globals, filled in and assigned.
struct Filled : ChemistryList {
    explicit Filled(const ChemistryData& d) {
        chemistryList.SetComponents(ComponentsOf(d));
        chem.SetComponentList(&chemistryList);
        FillIn(chem, d);
    }
    long Assign() { return chem.ExecuteAssignments(50, 0); }
    RK_GlobalRegistry registry;
    RK_CHEMISTRY chem{true};
};

std::vector<std::string> Names(const TXValue& set) {
    return set.Strings();
}

TEST(Chemistry, RegistersItsMembersInOrder) {
    RK_CHEMISTRY chem(true);
    const std::vector<std::string> expected = {
        "NRXN",     "NSRXN",    "METHOD", "STATUS", "CTYPE",   "CSALT",    "RXN_STATUS",
        "RXN_TYPE", "RXN_FORM", "STOIC",  "REAC",   "PROD",    "ESCALE",   "XTOL",
        "XTOL2",    "STOL",     "ALOG",   "DLOG",   "R1ARRAY", "R2ARRAY",  "P1ARRAY",
        "P2ARRAY",  "R1",       "R2",     "P1",     "P2",      "GENARRAY", "RXNSET"};
    EXPECT_EQ(PropertyNames(chem), expected);
    EXPECT_STREQ(chem.Properties()[9]->Description(), "Reaction stoichiomerty");
    for (size_t i = 18; i < expected.size(); ++i)
        EXPECT_FALSE(chem.Properties()[i]->HasDescription()) << expected[i];
    EXPECT_STREQ(RK_CHEMISTRY::RK_ContainerId(), "Structure CHEMISTRY\t2006.5");
    EXPECT_TRUE(chem.ContainerDerivesFrom("structure chemistry\t2006.5"));
}

// Where a species lands by the reaction's type, its own type and its coefficient.
struct Classification {
    const char* reactionType;
    const char* speciesType;
    double magnitude;
    int list; // 1 or 2, 0 for neither
};

TEST(Chemistry, GroupsSpeciesByCoefficientMagnitudeAndType) {
    const Classification cases[] = {
        {"Equil", "Ion", 1.0, 1},  {"Equil", "Ion", 2.0, 2},       {"Equil", "Ion", 3.0, 0},
        {"Equil", "Ion", 0.5, 0},  {"Equil", "Ion", 1.0000001, 0}, {"Equil", "Ion", 0.0, 0},
        {"Equil", "Salt", 1.0, 1}, {"Dis", "Dis", 2.0, 2},         {"Salt", "Ion", 2.0, 2},
        {"Salt", "Salt", 1.0, 0},  {"Salt", "Dis", 2.0, 0},        {"salt", "salt", 1.0, 0},
        {"Salt", "VLE", 1.0, 1},
    };
    for (const Classification& c : cases) {
        SCOPED_TRACE(std::string(c.reactionType) + " " + c.speciesType + " " +
                     std::to_string(c.magnitude));
        // S a reactant of reaction 4 and a product of reaction 5, both with the magnitude given.
        Filled f({{{"S", c.speciesType}, {"Q", "Ion"}},
                  {},
                  {{4, c.reactionType, {{"S", -c.magnitude}, {"Q", 1}}},
                   {5, c.reactionType, {{"Q", -1}, {"S", c.magnitude}}}},
                  {}});
        ASSERT_EQ(f.Assign(), 0);
        RK_CHEMISTRY& chem = f.chem;
        auto holds = [](RK_STRINGSET& set) { return (set.Value() >= "S") != 0; };
        EXPECT_EQ(holds(chem.R1(4)), c.list == 1);
        EXPECT_EQ(holds(chem.R2(4)), c.list == 2);
        EXPECT_EQ(holds(chem.P1(5)), c.list == 1);
        EXPECT_EQ(holds(chem.P2(5)), c.list == 2);
        EXPECT_EQ(Names(chem.R1(5).Value()), std::vector<std::string>{"Q"});
        // Membership does not depend on the coefficient.
        EXPECT_EQ(chem.GENARRAY(4, "S").Integer(), 4);
        EXPECT_EQ(chem.RXNSET("S").Value(), TXValue::IntegerSet({4, 5}));
    }
}

TEST(Chemistry, DerivesMembershipFromTheSpeciesLists) {
    Filled f({{{"A", "VLE"}, {"B", "Ion"}, {"C", "Ion"}, {"D", "VLE"}},
              {},
              {{0, "Equil", {{"A", -1}, {"B", 1}}},
               {7, "Equil", {{"A", -1}, {"C", 2}}},
               {9, "Dis", {{"B", -1}, {"C", 1}}}},
              {}});
    // A species both consumed and formed by reaction 9.
    UserSet(f.chem.PROD(9), TXValue::StringSet({"C", "B"}));
    ASSERT_EQ(f.Assign(), 0);
    RK_CHEMISTRY& chem = f.chem;
    EXPECT_EQ(chem.RXNSET("A").Value(), TXValue::IntegerSet({7}));
    EXPECT_EQ(chem.RXNSET("B").Value(), TXValue::IntegerSet({9}));
    EXPECT_EQ(chem.RXNSET("C").Value(), TXValue::IntegerSet({7, 9}));
    EXPECT_EQ(chem.RXNSET("D").Value().SetSize(), 0);
    EXPECT_EQ(chem.GENARRAY(9, "B").Integer(), 9);
    EXPECT_EQ(chem.GENARRAY(7, "B").Integer(), 0);
    EXPECT_EQ(chem.GENARRAY(0, "A").Integer(), 0);
    for (const char* c : {"A", "B", "C", "D"}) EXPECT_EQ(chem.CSALT(c).Integer(), 0);
}

TEST(Chemistry, WithoutReactionsEveryComponentTakesPartInNone) {
    Filled f({{{"A", "VLE"}, {"B", "Salt"}}, {}, {}, {}});
    ASSERT_EQ(f.Assign(), 0);
    for (const char* c : {"A", "B"}) {
        EXPECT_EQ(f.chem.CSALT(c).Integer(), 0);
        EXPECT_EQ(f.chem.RXNSET(c).Value().SetSize(), 0);
    }
    EXPECT_STREQ(f.chem.METHOD.String(), "NoLog");
    EXPECT_EQ(f.chem.METHOD.VALID().Text(), TXValue::StringSet({"Log", "NoLog"}));
}

TEST(Chemistry, TolerancesFollowTheCompositionTolerance) {
    struct Case {
        double xtol; // 0 for the default
        double square, logarithm, inverse;
    };
    for (const Case& c : {Case{0, 1e-60, -69.0776, 1e30}, Case{1e-6, 1e-12, -13.8155, 1e6}}) {
        Filled f({{{"A", "VLE"}}, {}, {}, {}});
        if (c.xtol > 0) {
            RK_Value v = RK_Value::User(c.xtol);
            ASSERT_GE(f.chem.XTOL.Assign(&v), 0);
        }
        ASSERT_EQ(f.Assign(), 0);
        EXPECT_NEAR(f.chem.XTOL2.Real() / c.square, 1.0, 1e-12);
        EXPECT_NEAR(f.chem.ALOG.Real(), c.logarithm, 1e-4);
        EXPECT_NEAR(f.chem.DLOG.Real() / c.inverse, 1.0, 1e-12);
        EXPECT_EQ(f.chem.ESCALE.Real(), 1.0);
        EXPECT_EQ(f.chem.STOL.Real(), 0.001);
    }
}

// A tolerance without a logarithm or an inverse, and a species without a coefficient or type, fail
// the assignments with a message.
TEST(Chemistry, RefusesANonPositiveToleranceAndSpeciesOutsideItsComponents) {
    for (double xtol : {0.0, -1e-6}) {
        Filled f({{{"A", "VLE"}}, {}, {}, {}});
        RK_Value v = RK_Value::User(xtol);
        ASSERT_GE(f.chem.XTOL.Assign(&v), 0);
        EXPECT_EQ(f.Assign(), tolvane::kAssignmentFailed) << xtol;
    }
    Filled f({{{"A", "VLE"}, {"B", "Ion"}}, {}, {{1, "Equil", {{"A", -1}, {"B", 1}}}}, {}});
    UserSet(f.chem.PROD(1), TXValue::StringSet({"B", "UNLISTED"}));
    EXPECT_EQ(f.Assign(), tolvane::kAssignmentFailed);
}

TEST(Chemistry, ReferenceTakesAChemistryAndMakesItsOwnDummies) {
    support::AllocGuard guard;
    {
        RK_GLOBALSTRUCTUREREFNAME<RK_CHEMISTRY> ref;
        RK_CHEMISTRY chem(true);
        RK_UVORXNATTRDEF other(true);
        EXPECT_TRUE(ref.CheckCompatibleStructureType(&chem));
        EXPECT_FALSE(ref.CheckCompatibleStructureType(&other));
        std::unique_ptr<RK_ModelType> a(ref.CreateDummyInstance());
        std::unique_ptr<RK_ModelType> b(ref.CreateDummyInstance());
        ASSERT_NE(a, nullptr);
        EXPECT_NE(a, b);
        EXPECT_EQ(a->Properties().size(), 28u);
    }
    EXPECT_EQ(guard.Leaked(), 0);
}

// The virtual wrapper is a string parameter of its own: it starts with no structure and makes one
// only when asked.
TEST(Chemistry, VirtualWrapperStartsEmptyAndMakesADefaultChemistry) {
    support::AllocGuard guard;
    {
        RK_Virtual<RK_CHEMISTRY> wrapper;
        EXPECT_EQ(wrapper.Link(), nullptr);
        EXPECT_STREQ(wrapper.VirtualBaseType(), "Structure CHEMISTRY\t2006.5");
        std::unique_ptr<RK_Type> made(wrapper.NewDefaultVirtual());
        auto* chem = dynamic_cast<RK_CHEMISTRY*>(made.get());
        ASSERT_NE(chem, nullptr);
        EXPECT_EQ(chem->Properties().size(), 28u);
        RK_External<RK_CHEMISTRY> external;
        EXPECT_STREQ(external.ExternalTypeName(), "Structure CHEMISTRY\t2006.5");
    }
    EXPECT_EQ(guard.Leaked(), 0);
}

} // namespace
