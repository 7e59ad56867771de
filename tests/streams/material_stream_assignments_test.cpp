// The material stream's assignments: its defaults, the feed and phase sets, the specifications,
// the electrolyte switches, which conditional sub-models exist after each pass, and the running
// numbers of its statements.
#include "material_stream_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace streamtest;

// One row of the table below: an option setup, run on a fresh stream, and the state expected once
// its assignments have run. An empty list checks nothing for sets, specs, values and texts, but
// for created and filled it demands that there be none.
struct MaterialStreamCase {
    const char* name;
    // Runs before the assignments, so whatever it sets is already in place in the first pass.
    std::function<void(Stream&)> setUp;
    // "<index set> <pass>" each time an index set gains its element, then those filled at the end.
    std::vector<std::string> created;
    // Can be shorter than the list above, since an index set may gain its element in one pass and
    // lose it later. In the default case RK_PEFLASH2_SET1 gains one in pass 0, yet only
    // RK_PFLASH2_SET1 is filled at the end.
    std::vector<std::string> filled;
    std::vector<std::pair<const char*, int>> sets; // string set, size
    // Member path and the specification it must end with, RK_FIXED or RK_FREE.
    std::vector<std::pair<const char*, int>> specs;
    // Member path and value. A path ending in ".LOWER" stands for the lower bound of the variable
    // named before it, not for a member of its own.
    std::vector<std::pair<const char*, double>> values;
    // Member path and string. A null string marks a logical member that must be true, as PDRIVEN
    // in the reverse flow case.
    std::vector<std::pair<const char*, const char*>> texts;
    // The running numbers 1 to 164 that no assignment uses (ranges), or none to leave them out.
    std::vector<std::pair<int, int>> unused;
    // False skips the comparison of running numbers. It is needed because an empty list of unused
    // ranges would otherwise mean that every number from 1 to 164 is expected.
    bool numbered = true;
};

// Sets a string option of the stream by member name. The cast is to a reference, so a name that
// belongs to another type of member throws instead of being passed over.
void MaterialStreamUser(Stream& t, const char* option, const char* value) {
    SetOption(dynamic_cast<RK_STRINGPARAMETER&>(Member(t.s(), option)), value);
}

// Names a chemistry on the component list and the phase option on the stream, so a test calls it
// before assigning. With trueComps "No" the chemistry is still named in CHEMID, but EFLASH stays
// "No" and the ordinary PFLASH2 is chosen, as the last case of the table expects.
void MaterialStreamChemistry(Stream& t, const char* phases, std::vector<std::string> chemistry,
                             const char* trueComps = "Yes") {
    // These two options belong to the component list, not to the stream, which takes them up when
    // it is assigned.
    t.t.list.Options().Set("CHEMISTRY", TXValue::StringSet(std::move(chemistry)));
    t.t.list.Options().Set("TRUE-COMP", TXValue::StringSet({trueComps}));
    MaterialStreamUser(t, "VALIDPHASES", phases);
}

// Builds the expected sequence of running numbers: 1 to 164 in rising order without the unused
// ranges, then 5 to 23 once more. With the default case's first ranges, 42 to 42, 45 to 47 and 49
// to 53, it runs 41, 43, 44, 48, 54.
std::vector<int> MaterialStreamNumbers(const std::vector<std::pair<int, int>>& unused) {
    std::vector<int> numbers;
    for (int k = 1; k <= 164; ++k) {
        bool used = true;
        // Both ends of a range are unused themselves, so {42, 42} drops exactly one number. A
        // number must lie outside all the ranges to stay.
        for (const auto& [first, last] : unused) used = used && (k < first || k > last);
        if (used) numbers.push_back(k);
    }
    // Appended rather than merged, because the comparison is in order: the repeats have to come
    // after the last number of the main run.
    for (int k = 5; k <= 23; ++k) numbers.push_back(k); // the index sets' second pass
    return numbers;
}

// The numbers as one text, so that a difference shows in full.
std::string MaterialStreamText(const std::vector<int>& numbers) {
    std::string text;
    for (int n : numbers) text += std::to_string(n) + " ";
    return text;
}

// The even share of a feed among the three components of the default stream.
const double kThird = 1.0 / 3;

const MaterialStreamCase kMaterialStreamCases[] = {
    {"default",
     [](Stream&) {},
     {"RK_PEFLASH2_SET1 0", "RK_SSENSOR_SET1 0", "RK_PFLASH2_SET1 1"},
     {"RK_PFLASH2_SET1"},
     {{"FEEDINDEX", 3}, {"FEEDINDEX1", 0}, {"VCOMPS", 3}, {"LCOMPS", 3}, {"L1COMPS", 0}},
     {{"FR", RK_FIXED},
      {"T", RK_FIXED},
      {"P", RK_FIXED},
      {"FCR(WATER)", RK_FIXED},
      {"IN_F.AV", RK_FIXED}},
     {{"ZR(WATER)", kThird},
      {"ZMR(ETHANOL)", kThird},
      {"ZVLSTDR(WATER)", kThird},
      {"ZN(METHANOL)", kThird},
      {"ZMN(WATER)", kThird},
      {"IN_F.Z(WATER)", kThird},
      {"OUT_P.Z(ETHANOL)", kThird},
      {"IN_F.AV", 1},
      {"GEN(WATER)", 0}},
     {{"VALIDPHASES", "Vapor-Liquid"},
      {"FLOWBASIS", "Mole"},
      {"COMPBASIS", "Mole-Flow"},
      {"SENSORACTIVE", "No"},
      {"EFLASH", "No"},
      {"TRUECOMPS", "No"},
      {"FLASHBASIS", "Equation"},
      {"CHEMID", ""}},
     {{42, 42},
      {45, 47},
      {49, 53},
      {56, 65},
      {73, 73},
      {80, 83},
      {88, 107},
      {118, 118},
      {121, 121},
      {125, 128},
      {130, 132},
      {135, 137},
      {139, 143},
      {146, 164}}},
    {"reverse flow",
     [](Stream& t) {
         // With both flags on, the case expects FR free where the default has it fixed, and
         // RK_PFLASH2_REV_SET1 filled beside RK_PFLASH2_SET1.
         UserLogical(*t.s().GLOBALPDRIVEN, true);
         UserLogical(*t.s().GLOBALRFLOW, true);
     },
     {"RK_PEFLASH2_SET1 0", "RK_SSENSOR_SET1 0", "RK_PFLASH2_SET1 1", "RK_PFLASH2_REV_SET1 1"},
     {"RK_PFLASH2_SET1", "RK_PFLASH2_REV_SET1"},
     {{"FEEDINDEX", 3}, {"FEEDINDEX1", 0}},
     {{"FR", RK_FREE}, {"T", RK_FIXED}, {"FCR(WATER)", RK_FIXED}},
     {{"IN_F.ZREV(WATER)", kThird}, {"OUT_P.ZREV(METHANOL)", kThird}},
     {{"PDRIVEN", nullptr}},
     {{47, 47},
      {49, 53},
      {56, 64},
      {73, 73},
      {80, 83},
      {88, 124},
      {126, 132},
      {135, 137},
      {139, 143},
      {146, 164}}},
    {"cut off a connected inlet",
     [](Stream& t) {
         // Together with the "Cut" option this leaves the stream without a flash: no flash index
         // set gains an element in either pass, VCOMPS is empty, and FR and IN_F.P are free while
         // T and P stay fixed.
         t.s().IN_F.SetConnected(true);
         MaterialStreamUser(t, "PASSTHROUGH", "Cut");
     },
     {"RK_SSENSOR_SET1 0"},
     {},
     {{"FEEDINDEX", 3}, {"FEEDINDEX1", 0}, {"VCOMPS", 0}},
     {{"FR", RK_FREE},
      {"T", RK_FIXED},
      {"P", RK_FIXED},
      {"FCR(METHANOL)", RK_FIXED},
      {"IN_F.AV", RK_FIXED},
      {"IN_F.P", RK_FREE}},
     {{"IN_F.AV", 1}, {"ZR(WATER)", kThird}},
     {},
     {{42, 42},
      {45, 47},
      {49, 61},
      {64, 65},
      {73, 73},
      {80, 83},
      {88, 107},
      {118, 118},
      {121, 121},
      {126, 132},
      {135, 137},
      {139, 143},
      {146, 154},
      {156, 164}}},
    {"options in lower case",
     [](Stream& t) {
         // The lower-case text must select PVAP just as the usual spelling would, and it reaches
         // the sensor's own VALIDPHASES as written, without being changed to the usual case.
         MaterialStreamUser(t, "VALIDPHASES", "vapor-only");
         MaterialStreamUser(t, "FLOWBASIS", "mass");
         MaterialStreamUser(t, "COMPBASIS", "mass-frac");
         // This is the one case in which RK_SSENSOR_SET1 is still filled at the end. In the others
         // it gains its element in pass 0 and does not keep it.
         MaterialStreamUser(t, "SENSORACTIVE", "yes");
     },
     {"RK_PEVAP_SET1 0", "RK_SSENSOR_SET1 0", "RK_PVAP_SET1 1"},
     {"RK_PVAP_SET1", "RK_SSENSOR_SET1"},
     {{"VCOMPS", 3}, {"LCOMPS", 0}},
     {{"FMR", RK_FIXED}, {"ZMR(WATER)", RK_FIXED}},
     {},
     {{"SSENSOR(1).VALIDPHASES", "vapor-only"}},
     {{42, 42},
      {45, 47},
      {49, 49},
      {51, 65},
      {73, 73},
      {80, 83},
      {88, 107},
      {118, 118},
      {121, 121},
      {125, 129},
      {131, 132},
      {135, 135},
      {137, 143},
      {146, 163}}},
    {"a fixed volume flow",
     [](Stream& t) { MaterialStreamUser(t, "FLOWBASIS", "Volume"); },
     {"RK_PEFLASH2_SET1 0", "RK_SSENSOR_SET1 0", "RK_PFLASH2_SET1 1"},
     {"RK_PFLASH2_SET1"},
     {{"FEEDINDEX1", 0}},
     {{"FVR", RK_FIXED}},
     {},
     {},
     {{42, 42},
      {45, 47},
      {49, 53},
      {56, 65},
      {73, 73},
      {80, 83},
      {88, 107},
      {118, 118},
      {121, 121},
      {125, 130},
      {132, 132},
      {135, 137},
      {139, 143},
      {146, 164}}},
    {"a standard-liquid-volume flow",
     [](Stream& t) { MaterialStreamUser(t, "FLOWBASIS", "StdVol"); },
     {"RK_PEFLASH2_SET1 0", "RK_SSENSOR_SET1 0", "RK_PFLASH2_SET1 1"},
     {"RK_PFLASH2_SET1"},
     {{"FEEDINDEX1", 3}},
     {{"FVLSTDR", RK_FIXED}, {"VLSTDC(WATER)", RK_FIXED}},
     {{"ZVLSTDN(WATER)", kThird}, {"FVLSTDC(WATER).LOWER", 0}},
     {},
     {{42, 42},
      {45, 47},
      {50, 53},
      {56, 65},
      {80, 83},
      {88, 107},
      {125, 131},
      {135, 137},
      {139, 142},
      {146, 164}}},
    // The electrolyte kind of each phase option, where it has one.
    {"chemistry, vapour only",
     [](Stream& t) { MaterialStreamChemistry(t, "Vapor-Only", {"GLYCOL"}); },
     {"RK_PEVAP_SET1 0", "RK_SSENSOR_SET1 0"},
     {"RK_PEVAP_SET1"},
     {{"VCOMPS", 3}},
     {},
     {},
     {{"EFLASH", "Yes"},
      {"TRUECOMPS", "No"},
      {"CHEMID", "Chemistry.GLYCOL"},
      {"CHEMISTRYNAME", "Chemistry.GLYCOL"},
      {"PEVAP(1).CHEMISTRYNAME", "Chemistry.GLYCOL"},
      {"PEVAP(1).VALIDPHASES", "Vapor-Only"}},
     {},
     false},
    {"chemistry, liquid only",
     [](Stream& t) { MaterialStreamChemistry(t, "Liquid-Only", {"GLYCOL"}); },
     {"RK_PELIQ_SET1 0", "RK_SSENSOR_SET1 0"},
     {"RK_PELIQ_SET1"},
     {{"LCOMPS", 3}, {"VCOMPS", 0}},
     {},
     {},
     {{"EFLASH", "Yes"},
      {"TRUECOMPS", "Yes"},
      {"PELIQ(1).CHEMISTRYNAME", "Chemistry.GLYCOL"},
      {"PELIQ(1).VALIDPHASES", "Liquid-Only"}},
     {},
     false},
    {"chemistry, liquid and free water",
     [](Stream& t) { MaterialStreamChemistry(t, "Liquid-FreeWater", {"GLYCOL"}); },
     {"RK_PLIQW_SET1 0", "RK_SSENSOR_SET1 0"},
     {"RK_PLIQW_SET1"},
     {{"L1COMPS", 3}, {"L2COMPS", 3}},
     {},
     {},
     {{"EFLASH", "Yes"}, {"TRUECOMPS", "No"}, {"PLIQW(1).FLASHBASIS", "Equation"}},
     {},
     false},
    {"chemistry, vapour and liquid",
     [](Stream& t) { MaterialStreamChemistry(t, "Vapor-Liquid", {"GLYCOL"}); },
     {"RK_PEFLASH2_SET1 0", "RK_SSENSOR_SET1 0"},
     {"RK_PEFLASH2_SET1"},
     {{"VCOMPS", 3}, {"LCOMPS", 3}},
     {},
     {},
     {{"TRUECOMPS", "Yes"},
      {"PEFLASH2(1).CHEMISTRYNAME", "Chemistry.GLYCOL"},
      {"PEFLASH2(1).VALIDPHASES", "Vapor-Liquid"}},
     {},
     false},
    {"chemistry, vapour, liquid and free water",
     [](Stream& t) { MaterialStreamChemistry(t, "Vapor-Liquid-FreeWater", {"GLYCOL"}); },
     {"RK_PFLASH2W_SET1 0", "RK_SSENSOR_SET1 0"},
     {"RK_PFLASH2W_SET1"},
     {{"VCOMPS", 3}, {"L1COMPS", 3}, {"L2COMPS", 3}, {"LCOMPS", 0}},
     {},
     {},
     {{"TRUECOMPS", "No"}, {"PFLASH2W(1).FLASHBASIS", "Equation"}},
     {},
     false},
    {"chemistry, two liquids",
     [](Stream& t) { MaterialStreamChemistry(t, "Vapor-Liquid-Liquid", {"GLYCOL"}); },
     {"RK_PFLASH3_SET1 0", "RK_SSENSOR_SET1 0"},
     {"RK_PFLASH3_SET1"},
     {{"VCOMPS", 3}, {"L1COMPS", 3}, {"L2COMPS", 3}},
     {},
     {},
     {{"TRUECOMPS", "No"}, {"PFLASH3(1).FLASHBASIS", "Equation"}},
     {},
     false},
    {"the chemistry <none>",
     [](Stream& t) { MaterialStreamChemistry(t, "Vapor-Liquid", {"<none>"}); },
     {"RK_PEFLASH2_SET1 0", "RK_SSENSOR_SET1 0", "RK_PFLASH2_SET1 1"},
     {"RK_PFLASH2_SET1"},
     {},
     {},
     {},
     {{"EFLASH", "No"}, {"TRUECOMPS", "No"}, {"CHEMID", "Chemistry.<none>"}},
     {},
     false},
    {"a chemistry on apparent components",
     [](Stream& t) { MaterialStreamChemistry(t, "Vapor-Liquid", {"GLYCOL"}, "No"); },
     {"RK_PEFLASH2_SET1 0", "RK_SSENSOR_SET1 0", "RK_PFLASH2_SET1 1"},
     {"RK_PFLASH2_SET1"},
     {},
     {},
     {},
     {{"EFLASH", "No"}, {"TRUECOMPS", "No"}, {"CHEMID", "Chemistry.GLYCOL"}},
     {},
     false},
};

// Gives each case a stream of its own, so that no option or element carries over. The checks after
// the assignment are EXPECTs and report together, whereas a failed assignment ends the test and
// the remaining cases do not run.
TEST(MaterialStreamAssignments, FollowTheOptionsOfEachCase) {
    for (const MaterialStreamCase& c : kMaterialStreamCases) {
        SCOPED_TRACE(c.name);
        Stream t;
        c.setUp(t);
        ASSERT_EQ(t.Assign(), 0);
        // Compares the order as well as the content, so an index set that gains its element in
        // another pass fails here even if the final state is right.
        EXPECT_EQ(t.created, c.created);
        EXPECT_EQ(FilledIndexSets(t.s()), c.filled);
        for (const auto& [set, size] : c.sets)
            EXPECT_EQ(dynamic_cast<RK_SetBase&>(Member(t.s(), set)).Size(), size) << set;
        for (const auto& [path, spec] : c.specs)
            EXPECT_EQ(dynamic_cast<RK_Variable&>(Member(t.s(), path)).CurrSpec(), spec) << path;
        for (const auto& [path, value] : c.values) {
            const std::string p = path;
            // For "FVLSTDC(WATER).LOWER" the variable looked up is "FVLSTDC(WATER)", and its bound
            // is read instead of its value. Paths without the suffix are read directly.
            const size_t lower = p.find(".LOWER");
            const double v = lower == std::string::npos
                                 ? Member(t.s(), p).Real()
                                 : dynamic_cast<RK_REALVARIABLE&>(Member(t.s(), p.substr(0, lower)))
                                       .LOWER()
                                       .Real();
            EXPECT_DOUBLE_EQ(v, value) << path;
        }
        for (const auto& [path, text] : c.texts) {
            // The null has to be caught before the string comparison below, which is meant for
            // string members.
            if (!text) {
                EXPECT_TRUE(Member(t.s(), path).Logical()) << path;
                continue;
            }
            EXPECT_STREQ(Member(t.s(), path).String(), text) << path;
        }
        if (c.numbered) {
            // Equal texts mean the same numbers in the same order and equally often, so a
            // statement that runs once too often fails as well as one that is missing.
            EXPECT_EQ(MaterialStreamText(t.numbers),
                      MaterialStreamText(MaterialStreamNumbers(c.unused)));
        }
    }
}

// A fresh stream's options change between the two passes: the sub-model the second pass creates
// gets its settings at the next call, and no setting reaches for it before it exists.
TEST(MaterialStreamAssignments, SetASubModelOnlyOnceItExists) {
    Stream t;
    ASSERT_EQ(t.Assign(), 0);
    // 93 numbers a setting of PFLASH2 and lies in the default case's unused range 88 to 107.
    // PFLASH2 gains its element only in pass 1, so the first call cannot make this setting.
    EXPECT_THAT(t.numbers, testing::Not(testing::Contains(93)));
    ASSERT_EQ(t.s().PFLASH2.ElementCount(), 1);
    ASSERT_EQ(t.Assign(), 0);
    EXPECT_THAT(t.numbers, testing::Contains(93));
    EXPECT_EQ(t.s().PFLASH2(1).FLASHBASIS.AssignedContext(), 30);
    // The first call on such a default stream records three gains, so the empty list speaks for
    // the second call alone: nothing is created again, not even for a single pass.
    EXPECT_TRUE(t.created.empty());
}

// Without components there is nothing to divide the feed among: the feed names of the assays
// get no start value rather than an infinite one.
TEST(MaterialStreamAssignments, GiveNoEvenShareWithoutComponents) {
    Stream t(std::vector<std::string>{});
    // With this flag and the name below, the feed is indexed by CRUDE although there is no
    // component, so ZR has an element to which an even share of 1/0 could be given.
    UserLogical(t.s().ASSAYBLEND, true);
    UserSet(t.s().FEEDCOMPS, {"CRUDE"});
    ASSERT_EQ(t.Assign(), 0);
    // Asserted first, because the checks below read the element CRUDE.
    ASSERT_EQ(t.s().ZR.ElementCount(), 1);
    // Checks that no assignment reached the element at all; the next line checks its value
    // separately, which also rules out a NaN.
    EXPECT_EQ(t.s().ZR("CRUDE").AssignmentCount(), 0);
    EXPECT_TRUE(std::isfinite(t.s().ZR("CRUDE").v()));
    EXPECT_EQ(set_size(&t.s().FEEDINDEX.Value()), 1);
}

// A component list that drops its chemistry leaves no name of it behind.
TEST(MaterialStreamAssignments, ForgetAChemistryThatIsGone) {
    // The same stream is assigned twice, since what matters is the state that the first call
    // leaves behind for the second.
    Stream t;
    MaterialStreamChemistry(t, "Vapor-Liquid", {"GLYCOL"});
    ASSERT_EQ(t.Assign(), 0);
    // Shows that the name really was set; without this the empty strings expected below would
    // prove nothing.
    EXPECT_STREQ(t.s().CHEMISTRYNAME.String(), "Chemistry.GLYCOL");
    // Only the chemistry goes. TRUE-COMP stays "Yes" and the phase option is untouched, so the
    // switch back to "No" and to PFLASH2 comes from the missing chemistry alone.
    t.t.list.Options().Set("CHEMISTRY", TXValue::StringSet({}));
    ASSERT_EQ(t.Assign(), 0);
    EXPECT_STREQ(t.s().CHEMID.String(), "");
    EXPECT_STREQ(t.s().CHEMISTRYNAME.String(), "");
    EXPECT_STREQ(t.s().EFLASH.String(), "No");
    // PEFLASH2's index set, filled by the first call, must have been emptied again, not merely
    // joined by that of PFLASH2.
    EXPECT_EQ(FilledIndexSets(t.s()), std::vector<std::string>{"RK_PFLASH2_SET1"});
}

// A connected outlet whose list lacks one of the stream's components, under reverse flow: its
// reverse-flow composition is fixed over its own components, and the assignments succeed.
TEST(MaterialStreamAssignments, FixAConnectedOutletsReverseCompositionOverItsOwnComponents) {
    Stream t;
    // Lacks METHANOL, which the stream itself has, so going through the stream's components would
    // ask the outlet for one that it does not hold.
    RK_COMPONENTLISTNAME outlet("OUTLET");
    outlet.SetComponents({"WATER", "ETHANOL"});
    t.s().OUT_P.SetComponentList(&outlet);
    // Follows the change of list so that the outlet's arrays are dimensioned over WATER and
    // ETHANOL before anything is assigned.
    t.s().OUT_P.SetDims();
    t.s().OUT_P.SetConnected(true);
    // Both flags are needed for reverse flow, as in the reverse flow case of the table.
    UserLogical(*t.s().GLOBALPDRIVEN, true);
    UserLogical(*t.s().GLOBALRFLOW, true);
    ASSERT_EQ(t.Assign(), 0);
    for (const char* c : {"WATER", "ETHANOL"}) {
        // A cast to a pointer gives null for a member of another type, so the next line can report
        // the component by name where a cast to a reference would throw.
        auto* z = dynamic_cast<RK_Variable*>(&Member(t.s(), std::string("OUT_P.ZREV(") + c + ")"));
        ASSERT_NE(z, nullptr) << c;
        EXPECT_EQ(z->CurrSpec(), RK_FIXED) << c;
    }
}

} // namespace
