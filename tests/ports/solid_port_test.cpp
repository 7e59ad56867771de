/*
 * Checks the solid port, whose arrays are sized by index sets filled from the options of a
 * component list. The Solid helper joins a list and a port; a test sets options, calls Assign and
 * reads the sets and arrays that result. Two chains are followed: attribute options name the
 * components an array covers, and the substream name leads to a size distribution with its
 * interval count and sizes. Options must be in place before Assign, because that is when they are
 * read.
 */
#include "ports/solid_port.h"
#include "support/property_names.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using support::PropertyNames;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Each array here has one generated index set, while each analysis below has two. Together that
// makes 11 + 4 x 2 = 19 generated sets.
const char* const kAttributeArrays[] = {"CAUSR1", "CAUSR2", "CAUSR3", "CAUSR4", "CAUSR5",  "CAUSRA",
                                        "CAUSRB", "CAUSRC", "CAUSRD", "CAUSRE", "CACLASS0"};
const char* const kAnalyses[] = {"PROXANAL", "ULTANAL", "SULFANAL", "GENANAL"};

// A solid port on a component list of its own, with the list's options.
struct Solid {
    explicit Solid(std::vector<std::string> components) {
        list.SetComponents(components);
        port.SetComponentList(&list);
    }
    void Option(const char* name, TXValue value) { list.Options().Set(name, std::move(value)); }
    // Dimensions are set before the assignments run, and the assignments then give the index sets
    // their values. The 50 is the context and the 0 the flags.
    long Assign() {
        port.SetDims();
        return port.ExecuteAssignments(50, 0);
    }
    std::vector<int> Integers(const RK_INTEGERSET& set) const { return set.Value().Integers(); }
    // Declared before the port, so it is constructed first and destroyed last; the port is given
    // its address.
    RK_COMPONENTLISTNAME list{"SOLIDS"};
    RK_SOLIDPORT port;
};

TEST(SolidPort, RegistersArraysAfterTheirIndexSets) {
    RK_SOLIDPORT port;
    std::vector<std::string> expected{"F",
                                      "Z",
                                      "T",
                                      "P",
                                      "H",
                                      "V",
                                      "SUBSTREAMTYPE",
                                      "SUBSTREAMNAME",
                                      "FM",
                                      "ZM",
                                      "VM",
                                      "HM",
                                      "PSDNAME",
                                      "NINTERVALS",
                                      "INTERVALS",
                                      "INTERVALS1",
                                      "SIZES",
                                      "PSDZW",
                                      "CAUSRELEMENTS"};
    // A set is registered directly before the array it sizes, so the expected list is built in the
    // same pairs. The total is 19 fixed names + 11 x 2 + 4 x 3 = 53.
    for (std::string a : kAttributeArrays) {
        expected.push_back("RK_" + a + "_SET1");
        expected.push_back(a);
    }
    for (std::string a : kAnalyses) {
        expected.push_back("RK_" + a + "_SET1");
        expected.push_back("RK_" + a + "_SET2");
        expected.push_back(a);
    }
    EXPECT_THAT(PropertyNames(port), ElementsAreArray(expected));
    for (std::string a : kAnalyses) {
        EXPECT_STREQ(port.FindProperty(a.c_str())->Description(), a.c_str());
        // The arrays are described by their own name, whereas their second index set carries no
        // description.
        EXPECT_FALSE(port.FindProperty(("RK_" + a + "_SET2").c_str())->HasDescription());
    }
    EXPECT_STREQ(port.SUBSTREAMNAME.Description(), "Substream Name");
    EXPECT_STREQ(port.CAUSRELEMENTS.Description(), "Names of Comp. Attr. Elements");
    EXPECT_FALSE(port.INTERVALS.HasDescription());
    EXPECT_STREQ(port.RK_DefaultDESCRIPTION(), "Port SOLIDPORT\t2006.5");
    EXPECT_TRUE(port.ContainerDerivesFrom("port molefractionport\t2006.5"));
}

TEST(SolidPort, AttributesCoverTheComponentsTheOptionsName) {
    Solid s({"C1", "C2"});
    // C9 is not in the component list and is dropped, which leaves C1 as the only member of the
    // set.
    s.Option("CAUSR1", TXValue::StringSet({"C1", "C9"}));
    // A single text works like a set with one member.
    s.Option("ULTANAL", TXValue("C2"));
    s.Option("CAUSRA", TXValue::IntegerSet({1}));
    EXPECT_EQ(s.Assign(), 0);
    EXPECT_THAT(s.port.RK_CAUSR1_SET1.Value().Strings(), ElementsAre("C1"));
    // One component x ten elements = 10.
    EXPECT_EQ(s.port.CAUSR1.ElementCount(), 10);
    EXPECT_NE(s.port.CAUSR1.Lookup("C1", "ELEM10"), nullptr);
    EXPECT_EQ(s.port.CAUSRA.ElementCount(), 0) << "integers name no component";
    EXPECT_EQ(s.port.CAUSR2.ElementCount(), 0) << "an option the list lacks is empty";
    EXPECT_THAT(s.port.RK_ULTANAL_SET1.Value().Strings(), ElementsAre("C2"));
    // One component, C2, x seven elements = 7.
    EXPECT_EQ(s.port.ULTANAL.ElementCount(), 7);
    EXPECT_EQ(s.port.RK_PROXANAL_SET2.Size(), 4);
    EXPECT_EQ(s.port.RK_SULFANAL_SET2.Size(), 3);
    EXPECT_EQ(s.port.RK_GENANAL_SET2.Size(), 20);
    // Members are ordered as text, not by number: ELEM1, ELEM10, ELEM11 and only later ELEM2.
    // Index 2 is therefore ELEM11.
    EXPECT_EQ(s.port.RK_GENANAL_SET2.Value().Strings()[2], "ELEM11");
    EXPECT_THAT(s.port.CAUSRELEMENTS.Value().Strings(),
                ElementsAre("ELEM1", "ELEM10", "ELEM2", "ELEM3", "ELEM4", "ELEM5", "ELEM6", "ELEM7",
                            "ELEM8", "ELEM9"));
    EXPECT_DOUBLE_EQ(s.port.ZM("C2").v(), 0.5);
}

// The index sets go to the host in both passes, numbered 1 to 19; the other assignments run
// once, between the passes, from 20 on.
TEST(SolidPort, HandsTheIndexSetsOverInBothPasses) {
    Solid s({"C1"});
    support::Recording recording;
    s.Assign();
    std::vector<std::string> order;
    for (const auto& call : zeb::Recorded()) {
        // The second argument of this call is the pass and the third its number within that pass.
        // Putting both into one text lets the order be checked by position.
        if (call.op == "InitialiseInternalIndexSet")
            order.push_back("set pass " + call.args[1] + " #" + call.args[2]);
        else if (call.op == "Assign" && call.target == &s.port.CAUSRELEMENTS)
            order.push_back("elements #" + call.args[2]);
    }
    // 19 sets + 1 element list + 19 sets = 39, so the second pass starts at position 20.
    ASSERT_EQ(order.size(), 39u);
    EXPECT_EQ(order[0], "set pass 0 #1");
    EXPECT_EQ(order[18], "set pass 0 #19");
    EXPECT_EQ(order[19], "elements #30");
    EXPECT_EQ(order[20], "set pass 1 #1");
    EXPECT_EQ(order[38], "set pass 1 #19");
}

// One way of writing the interval count option, with the number of intervals the port should make
// of it.
struct IntervalCase {
    const char* what;
    TXValue count;
    int intervals;
};

class SolidPortIntervals : public testing::TestWithParam<IntervalCase> {};

// The distribution named by the substream's option, its interval count and sizes come from the
// component list; a count that is no usable number gives no intervals.
TEST_P(SolidPortIntervals, FollowTheCountOption) {
    const IntervalCase& c = GetParam();
    // Each option name is built from the value found before it: CISOLID leads to CISOLID_PSDNAME,
    // its value PSD1 leads to PSD1_INTERVALS and PSD1_SIZEOFINTERVAL_1 onwards.
    Solid s({"COAL"});
    s.Option("SUBSTREAM-NAMES", TXValue::StringSet({"CISOLID", "NC"}));
    s.Option("CISOLID_PSDNAME", TXValue("PSD1"));
    s.Option("PSD1_INTERVALS", c.count);
    // Thirteen sizes, because the largest case has 12 intervals and so 13 boundaries. They are
    // stored as texts, "0.500000" and up, and are expected back as numbers.
    for (int i = 1; i <= 13; ++i)
        s.Option(("PSD1_SIZEOFINTERVAL_" + std::to_string(i)).c_str(),
                 TXValue(std::to_string(0.5 * i).c_str()));
    RK_Value name = RK_Value::User("CISOLID");
    // The substream name has to be set before Assign, since the option names are derived from it
    // there.
    ASSERT_EQ(s.port.SUBSTREAMNAME.Assign(&name), 1);
    s.Assign();
    EXPECT_STREQ(s.port.PSDNAME.String(), "PSD1");
    EXPECT_EQ(s.port.NINTERVALS.Integer(), c.intervals);
    EXPECT_EQ(s.port.INTERVALS.Size(), c.intervals);
    EXPECT_EQ(s.port.PSDZW.ElementCount(), c.intervals);
    // n intervals have n + 1 boundaries: a count of 3 gives sizes 0.5, 1.0, 1.5 and 2.0. A
    // rejected count still leaves one boundary. This is an ASSERT because the loop below indexes
    // SIZES up to that number.
    ASSERT_EQ(s.port.INTERVALS1.Size(), c.intervals + 1);
    for (int i = 1; i <= c.intervals + 1; ++i) {
        EXPECT_DOUBLE_EQ(s.port.SIZES(i).v(), 0.5 * i);
        EXPECT_DOUBLE_EQ(s.port.SIZES(i).LOWER().Real(), 0);
        EXPECT_DOUBLE_EQ(s.port.SIZES(i).UPPER().Real(), 10);
    }
    // The permitted substream names come from the list's SUBSTREAM-NAMES option.
    EXPECT_THAT(s.port.SUBSTREAMNAME.VALID().Text().Strings(), ElementsAre("CISOLID", "NC"));
}

// A usable count may be an integer or a text, and of a set the first member counts, so {"5", "9"}
// gives 5. Leading blanks, a plus sign and trailing letters are tolerated: " +12abc" gives 12.
// Everything else falls back to 0 and is not clamped, so 1001 gives no intervals at all.
INSTANTIATE_TEST_SUITE_P(
    Counts, SolidPortIntervals,
    testing::Values(IntervalCase{"an integer", TXValue::IntegerSet({3}), 3},
                    IntervalCase{"a text", TXValue("12"), 12},
                    IntervalCase{"a set of texts", TXValue::StringSet({"5", "9"}), 5},
                    IntervalCase{"digits then letters", TXValue(" +12abc"), 12},
                    IntervalCase{"no number", TXValue("abc"), 0},
                    IntervalCase{"a negative count", TXValue("-4"), 0},
                    IntervalCase{"beyond the int range", TXValue("99999999999"), 0},
                    IntervalCase{"beyond the cap", TXValue("1001"), 0},
                    IntervalCase{"an empty set", TXValue::StringSet({}), 0}),
    [](const testing::TestParamInfo<IntervalCase>& info) {
        // GoogleTest accepts no spaces in parameter names, so "a set of texts" becomes
        // "asetoftexts". The texts must stay distinct once the spaces are gone.
        std::string name = info.param.what;
        std::erase(name, ' ');
        return name;
    });

TEST(SolidPort, WithoutADistributionHasOneSizeAndNoIntervals) {
    Solid s({"COAL"});
    // This is the name that results from joining an empty distribution name and the suffix. The
    // expected count of 0 shows that the option is not consulted when there is no distribution.
    s.Option("_INTERVALS", TXValue("4"));
    s.Assign();
    EXPECT_STREQ(s.port.PSDNAME.String(), "");
    EXPECT_EQ(s.port.NINTERVALS.Integer(), 0);
    EXPECT_THAT(s.Integers(s.port.INTERVALS1), ElementsAre(1));
    EXPECT_EQ(s.port.INTERVALS.Size(), 0);
    // Without a distribution the size keeps the default of its parameter type, which is read from
    // a fresh parameter and not written here as a number.
    EXPECT_DOUBLE_EQ(s.port.SIZES(1).v(), RK_LENGTHPARAMETER().v());
    EXPECT_DOUBLE_EQ(s.port.SIZES(1).UPPER().Real(), 10);
}

// With no substream name the distribution's option is "_PSDNAME": the name is read as empty
// text, never as null.
TEST(SolidPort, AnEmptySubstreamNameReadsTheBareOption) {
    Solid s({"COAL"});
    // The option may hold a set; its first member serves as the distribution name.
    s.Option("_PSDNAME", TXValue::StringSet({"PSDX"}));
    s.Option("PSDX_INTERVALS", TXValue::IntegerSet({2}));
    s.Assign();
    EXPECT_STREQ(s.port.PSDNAME.String(), "PSDX");
    EXPECT_THAT(s.Integers(s.port.INTERVALS), ElementsAre(1, 2));
    // Two intervals need a third boundary, and no size option was given. Unlike the case without a
    // distribution, the size becomes 0 and does not keep its default.
    EXPECT_DOUBLE_EQ(s.port.SIZES(3).v(), 0.0) << "a size option the list lacks reads as 0";
}

TEST(SolidPort, WithoutAComponentListEverythingIsEmpty) {
    // SetComponentList is never called here, so each read of an option has to cope with the
    // absence of a list.
    RK_SOLIDPORT port;
    port.SetDims();
    EXPECT_EQ(port.ExecuteAssignments(50, 0), 0);
    EXPECT_EQ(port.RK_CAUSR1_SET1.Size(), 0);
    EXPECT_EQ(port.ZM.ElementCount(), 0);
    EXPECT_EQ(port.NINTERVALS.Integer(), 0);
    EXPECT_EQ(port.GENANAL.ElementCount(), 0);
}

} // namespace
