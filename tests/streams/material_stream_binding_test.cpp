// The stream's property sub-model bindings: which rows each selection of the options, the ports'
// connections and reverse flow gives, their names, groups and component sets, worked counts and
// residuals, the derivatives +1 and -1 of every binding, and the generic checks.
#include "material_stream_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace streamtest;

// A sub-model block: its array, its first group and one letter per group, the set that a
// component binding runs over besides the sub-model's own components: '.' none (one row), 'Z'
// the port's (the inlet's forward, the outlet's reverse), 'L', 'V', '1', '2' the phase sets
// LCOMPS, VCOMPS, L1COMPS, L2COMPS, 'G' the stream's own.
struct BindingBlock {
    const char* array;
    int first;
    const char* groups;
};

const BindingBlock kBindingForward[] = {
    {"PVAP", 1, "..Z.."},
    {"PEVAP", 6, "..Z.."},
    {"PLIQ", 11, "..Z.."},
    {"PELIQ", 16, "..Z...G"},
    {"PLIQW", 23, "..Z12......."},
    {"PFLASH2", 35, "..ZLV........"},
    {"PEFLASH2", 48, "..ZLV.........G"},
    {"PFLASH2W", 63, "..Z12V..........."},
    {"PFLASH3", 80, "..Z12V..........."},
};
const BindingBlock kBindingReverse[] = {
    {"PVAP_REV", 97, "..Z."},       {"PEVAP_REV", 101, "..Z."},    {"PLIQ_REV", 105, "..Z."},
    {"PELIQ_REV", 109, "..Z.G"},    {"PLIQW_REV", 114, "..Z."},    {"PFLASH2_REV", 118, "..Z."},
    {"PEFLASH2_REV", 122, "..Z.G"}, {"PFLASH2W_REV", 127, "..Z."}, {"PFLASH3_REV", 131, "..Z."},
};

// Each phase option with its plain and its electrolyte sub-model (the same where the option has
// no electrolyte kind) and the switch that tells them apart.
struct BindingPhase {
    const char* phases;
    int plain;
    int electrolyte;
    const char* which;
};
const BindingPhase kBindingPhases[] = {
    {"Vapor-Only", 0, 1, "EFLASH"},
    {"Liquid-Only", 2, 3, "TRUECOMPS"},
    {"Liquid-FreeWater", 4, 4, nullptr},
    {"Vapor-Liquid", 5, 6, "TRUECOMPS"},
    {"Vapor-Liquid-FreeWater", 7, 7, nullptr},
    {"Vapor-Liquid-Liquid", 8, 8, nullptr},
};

// The ports' connections and reverse flow.
struct BindingSides {
    const char* name;
    bool inlet;  // connected
    bool outlet; // connected
    bool rflow;
    bool pdriven;
    bool forward; // the forward block has rows
    bool reverse; // the reverse block has rows
};
const BindingSides kBindingSides[] = {
    {"feed", false, true, false, false, true, false},
    {"feed, reverse flow", false, false, true, true, true, true},
    {"feed, reverse flow not pressure driven", false, false, true, false, true, false},
    {"feed, pressure driven without reverse flow", false, false, false, true, true, false},
    {"connected inlet, reverse flow", true, false, true, true, false, true},
    {"both connected, reverse flow", true, true, true, true, false, false},
};

// The component sets: the stream's three; the ports' each all of them in an order of their own,
// the inlet with a fourth; the phase sets each a different part; each sub-model element its own
// list in an order of its own, with the inlet's fourth and without methanol.
const std::vector<std::string> kBindingSubModel = {"N-PENTANE", "ETHANOL", "WATER"};
const std::vector<std::string> kBindingInlet = {"WATER", "N-PENTANE", "ETHANOL", "METHANOL"};
const std::vector<std::string> kBindingOutlet = {"METHANOL", "WATER", "ETHANOL"};
const std::vector<std::string> kBindingLiquid = {"WATER", "METHANOL"};
const std::vector<std::string> kBindingVapour = {"WATER"};
const std::vector<std::string> kBindingLiquid1 = {"ETHANOL"};
const std::vector<std::string> kBindingLiquid2 = {};

struct BindingCase {
    std::string phases = "Vapor-Liquid";
    std::string eflash = "No";
    std::string trueComps = "No";
    BindingSides sides = kBindingSides[0];
};

std::string BindingText(const BindingCase& c) {
    return c.phases + " EFLASH=" + c.eflash + " TRUECOMPS=" + c.trueComps + " " + c.sides.name;
}

struct BindingStream;
using BindingAdjust = std::function<void(BindingStream&)>;

// A stream of water, methanol and ethanol with ports and sub-models of the component lists above
// (or, with `same`, all of the stream's list), in the configuration of the case, then `adjust`
// made; its equations built.
struct BindingStream {
    explicit BindingStream(const BindingCase& c, bool same = false,
                           const BindingAdjust& adjust = {})
        : inletList("INLET"), outletList("OUTLET"), subList("SUB") {
        inletList.SetComponents(same ? kThree : kBindingInlet);
        outletList.SetComponents(same ? kThree : kBindingOutlet);
        subList.SetComponents(same ? kThree : kBindingSubModel);
        RK_MATERIALSTREAM& s = t.s();
        s.IN_F.SetComponentList(&inletList);
        s.OUT_P.SetComponentList(&outletList);
        s.IN_F.SetDims();
        s.OUT_P.SetDims();
        s.IN_F.SetConnected(c.sides.inlet);
        s.OUT_P.SetConnected(c.sides.outlet);
        UserLogical(*s.GLOBALRFLOW, c.sides.rflow);
        UserLogical(*s.GLOBALPDRIVEN, c.sides.pdriven);
        SetOption(s.VALIDPHASES, c.phases.c_str());
        SetOption(s.EFLASH, c.eflash.c_str());
        SetOption(s.TRUECOMPS, c.trueComps.c_str());
        if (!same) {
            UserSet(s.LCOMPS, kBindingLiquid);
            UserSet(s.VCOMPS, kBindingVapour);
            UserSet(s.L1COMPS, kBindingLiquid1);
            UserSet(s.L2COMPS, kBindingLiquid2);
        }
        if (adjust) adjust(*this);
        base = BuildEquations(t, &subList);
    }
    RK_MATERIALSTREAM& s() { return t.s(); }
    // Rows per binding group 1 to 134, by group number.
    std::map<int, int> Rows() {
        return RowsPerStatement(s(), base, 1, 134, [](int n) { return n; });
    }
    RK_COMPONENTLISTNAME inletList;
    RK_COMPONENTLISTNAME outletList;
    RK_COMPONENTLISTNAME subList;
    Stream t;
    int base = 0;
};

// The rows of a block's groups, the stream's and ports' sets being those above: 'Z' the inlet's
// forward, the outlet's reverse.
void BindingExpect(std::map<int, int>& rows, const BindingBlock& block, bool reverse) {
    rows.merge(BindingRows(block.first, block.groups, kBindingSubModel,
                           {{'Z', reverse ? &kBindingOutlet : &kBindingInlet},
                            {'L', &kBindingLiquid},
                            {'V', &kBindingVapour},
                            {'1', &kBindingLiquid1},
                            {'2', &kBindingLiquid2},
                            {'G', &kThree}}));
}

// Every phase option with each value of the switches, in every kind of connection: the rows of
// exactly the selected blocks, each in its group, one per component the sets share.
TEST(MaterialStreamBinding, GiveTheRowsOfTheSelectedSubModelsOnly) {
    for (const BindingPhase& phase : kBindingPhases)
        for (const char* eflash : {"No", "Yes"})
            for (const char* trueComps : {"No", "Yes"})
                for (const BindingSides& sides : kBindingSides) {
                    const BindingCase c{phase.phases, eflash, trueComps, sides};
                    SCOPED_TRACE(BindingText(c));
                    const std::string switchValue = !phase.which ? "No"
                                                    : std::string(phase.which) == "EFLASH"
                                                        ? eflash
                                                        : trueComps;
                    const int kind = switchValue == "Yes" ? phase.electrolyte : phase.plain;
                    std::map<int, int> expected;
                    if (sides.forward) BindingExpect(expected, kBindingForward[kind], false);
                    if (sides.reverse) BindingExpect(expected, kBindingReverse[kind], true);
                    BindingStream t(c);
                    EXPECT_EQ(t.Rows(), expected);
                }
}

// Option values in any letter case select as the valid values do.
TEST(MaterialStreamBinding, ComparesTheOptionsWithoutRegardToCase) {
    const BindingCase cases[] = {
        {"vapor-liquid-liquid", "no", "no", kBindingSides[1]},
        {"VAPOR-ONLY", "yes", "NO", kBindingSides[1]},
        {"Liquid-only", "No", "yEs", kBindingSides[1]},
    };
    const int kinds[] = {8, 1, 3};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(BindingText(cases[k]));
        std::map<int, int> expected;
        BindingExpect(expected, kBindingForward[kinds[k]], false);
        BindingExpect(expected, kBindingReverse[kinds[k]], true);
        BindingStream t(cases[k]);
        EXPECT_EQ(t.Rows(), expected);
    }
}

// The operands of each row, in order: the sub-model's member, then the stream's or the port's,
// per component in the order of the sub-model's components.
TEST(MaterialStreamBinding, BindsEachSubModelMemberToItsCounterpart) {
    BindingStream t({"Vapor-Liquid", "Yes", "Yes", kBindingSides[1]});
    std::vector<std::string> expected = {
        "48 PEFLASH2(1).T T",
        "49 PEFLASH2(1).P P",
        "50 PEFLASH2(1).ZT(N-PENTANE) IN_F.Z(N-PENTANE)",
        "50 PEFLASH2(1).ZT(ETHANOL) IN_F.Z(ETHANOL)",
        "50 PEFLASH2(1).ZT(WATER) IN_F.Z(WATER)",
        "51 PEFLASH2(1).XS(WATER) X(WATER)",
        "52 PEFLASH2(1).Y(WATER) Y(WATER)",
        "53 PEFLASH2(1).VF VF",
        "54 PEFLASH2(1).VFR VFR",
        "55 PEFLASH2(1).LSF LF",
        "56 PEFLASH2(1).HT IN_F.H",
        "57 PEFLASH2(1).RHOV RHOV",
        "58 PEFLASH2(1).RHOLS RHOL",
        "59 PEFLASH2(1).RHOL RHO_A",
        "60 PEFLASH2(1).MWV MWV",
        "61 PEFLASH2(1).MWLS MWL",
        "62 PEFLASH2(1).GEN(ETHANOL) GEN(ETHANOL)",
        "62 PEFLASH2(1).GEN(WATER) GEN(WATER)",
        "122 PEFLASH2_REV(1).T OUT_P.TREV",
        "123 PEFLASH2_REV(1).P P",
        "124 PEFLASH2_REV(1).ZT(ETHANOL) OUT_P.ZREV(ETHANOL)",
        "124 PEFLASH2_REV(1).ZT(WATER) OUT_P.ZREV(WATER)",
        "125 PEFLASH2_REV(1).HT OUT_P.HREV",
        "126 PEFLASH2_REV(1).GEN(ETHANOL) GEN(ETHANOL)",
        "126 PEFLASH2_REV(1).GEN(WATER) GEN(WATER)",
    };
    ExpectBindingOperands(t.s(), 1, 134, expected);
}

int BindingNonZeros(BindingStream& t, int first, int last) {
    int count = 0;
    for (const zeb::EntryRecord& e : t.s().Book().entries) {
        const int n = EquationNumber(t.s().Book().rows[e.row].name);
        count += n >= first && n <= last;
    }
    return count;
}

int BindingRowCount(BindingStream& t) {
    int count = 0;
    for (const auto& [group, rows] : t.Rows()) count += rows;
    return count;
}

// The worked counts: a two-phase feed of three components with two of them in the vapour, and an
// electrolyte reverse-flow twin whose outlet holds two of the three.
TEST(MaterialStreamBinding, GiveTheWorkedCounts) {
    {
        // The liquid holds every component, as the assignments leave it; the vapour two.
        BindingStream t({"Vapor-Liquid", "No", "No", kBindingSides[0]}, true, [](BindingStream& b) {
            UserSet(b.s().VCOMPS, {"WATER", "METHANOL"});
        });
        EXPECT_EQ(BindingRowCount(t), 18);
        EXPECT_EQ(BindingNonZeros(t, 1, 134), 36);
        EXPECT_EQ(t.Rows(), (std::map<int, int>{{35, 1},
                                                {36, 1},
                                                {37, 3},
                                                {38, 3},
                                                {39, 2},
                                                {40, 1},
                                                {41, 1},
                                                {42, 1},
                                                {43, 1},
                                                {44, 1},
                                                {45, 1},
                                                {46, 1},
                                                {47, 1}}));
    }
    {
        BindingStream t({"Vapor-Liquid", "Yes", "Yes", kBindingSides[4]}, true,
                        [](BindingStream& b) {
                            b.outletList.SetComponents({"WATER", "METHANOL"});
                            b.s().OUT_P.SetDims();
                        });
        EXPECT_EQ(BindingRowCount(t), 8);
        EXPECT_EQ(BindingNonZeros(t, 1, 134), 16);
        EXPECT_EQ(t.Rows(), (std::map<int, int>{{122, 1}, {123, 1}, {124, 2}, {125, 1}, {126, 3}}));
    }
}

// Each row is the sub-model's value minus the stream's; its derivatives are +1 and -1.
TEST(MaterialStreamBinding, WriteSubModelMinusStreamAndItsUnitDerivatives) {
    BindingStream t({"Vapor-Liquid-Liquid", "No", "No", kBindingSides[1]});
    RK_MATERIALSTREAM& s = t.s();
    SpreadOperands(s);
    *s.PFLASH3_REV(1).P.RealCell() = 2;
    *s.P.RealCell() = 1.5;
    const auto& book = s.Book();
    std::vector<double> residuals(book.rows.size());
    ASSERT_EQ(s.Residuals(residuals.data(), 0, 0), static_cast<int>(book.rows.size()));
    std::vector<double> values(book.entries.size());
    ASSERT_EQ(s.Jacobian(values.data(), 0, 0), static_cast<int>(book.entries.size()));
    std::map<int, std::vector<size_t>> entries;
    for (size_t k = 0; k < book.entries.size(); ++k) entries[book.entries[k].row].push_back(k);
    int bound = 0;
    for (size_t r = 0; r < book.rows.size(); ++r) {
        const int n = EquationNumber(book.rows[r].name);
        if (n < 1 || n > 134) continue;
        ++bound;
        const std::vector<size_t>& at = entries[r];
        ASSERT_EQ(at.size(), 2u);
        const RK_VarParam& left = *book.entries[at[0]].operand;
        const RK_VarParam& right = *book.entries[at[1]].operand;
        EXPECT_DOUBLE_EQ(residuals[r], left.fv() - right.fv()) << book.rows[r].name;
        EXPECT_NEAR(values[at[0]], 1.0, 1e-13) << book.rows[r].name;
        EXPECT_NEAR(values[at[1]], -1.0, 1e-13) << book.rows[r].name;
        if (n == 132) {
            EXPECT_DOUBLE_EQ(residuals[r], 0.5);
        }
    }
    EXPECT_EQ(bound, BindingRowCount(t));
}

// Every sub-model, forward and reverse at once, with its sets shared and apart.
TEST(MaterialStreamBinding, PassTheGenericChecksForEverySubModel) {
    for (const BindingPhase& phase : kBindingPhases)
        for (const char* value : {"No", "Yes"}) {
            if (!phase.which && std::string(value) == "Yes") continue;
            for (bool same : {true, false}) {
                const BindingCase c{phase.phases, value, value, kBindingSides[1]};
                SCOPED_TRACE(BindingText(c) + (same ? " same sets" : " sets apart"));
                BindingStream t(c, same);
                SpreadOperands(t.s());
                support::CheckEquations(t.s());
            }
        }
}

} // namespace
