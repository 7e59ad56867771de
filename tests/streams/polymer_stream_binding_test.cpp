// The polymer stream's property sub-model bindings, the connection of its outlet to its inlet,
// the ties of the stream to its outlet, its molar weights and its mass density: the rows, names,
// groups and component sets of each configuration, the operands of each binding, the procedure
// calls, worked residuals, the analytic derivatives against their closed forms, and the generic
// checks on the whole stream.
#include "polymer_stream_fixture.h"

#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace polymertest;

// The component sets: the stream's three, the polymer TOLUENE among them, of the property
// package's table; each port's and the sub-model element's list of its own order and extent; the
// phase sets each a different part.
const std::vector<std::string> kPolymerBindingComponents = {"BENZENE", "TOLUENE", "ETHANOL"};
const std::vector<std::string> kPolymerBindingSubModel = {"ETHANOL", "WATER", "BENZENE"};
const std::vector<std::string> kPolymerBindingInlet = {"TOLUENE", "BENZENE", "WATER"};
const std::vector<std::string> kPolymerBindingOutlet = {"ETHANOL", "TOLUENE", "BENZENE",
                                                        "N-HEXANE"};
const std::vector<std::string> kPolymerBindingLiquid = {"ETHANOL", "TOLUENE"};
const std::vector<std::string> kPolymerBindingVapour = {"BENZENE"};
const std::vector<std::string> kPolymerBindingLiquid1 = {"ETHANOL"};
const std::vector<std::string> kPolymerBindingLiquid2 = {};

struct PolymerBindingCase {
    std::string phases = "Vapor-Liquid";
    bool inlet = false; // IN_F connected
    std::string passThrough = "Normal";
    bool polymer = false; // the component list names a polymer with attributes
};

PolymerBindingCase PolymerBindingWith(const char* passThrough) {
    PolymerBindingCase c;
    c.passThrough = passThrough;
    return c;
}

std::string PolymerBindingText(const PolymerBindingCase& c) {
    return c.phases + (c.inlet ? " connected inlet " : " free inlet ") + c.passThrough +
           (c.polymer ? " with polymer" : "");
}

// The stream's group of the statement "RK_Eqn<n>".
int PolymerBindingGroupOf(int n) {
    if (n <= 69) return n;
    return n <= 93 ? 70 : n - 23;
}

// A polymer stream with ports and sub-models of the component lists above, configured by the
// case; its equations built.
struct PolymerBindingStream {
    explicit PolymerBindingStream(
        const PolymerBindingCase& c,
        const std::vector<std::string>& components = kPolymerBindingComponents)
        : t(components), inletList("INLET"), outletList("OUTLET"), subList("SUB") {
        inletList.SetComponents(kPolymerBindingInlet);
        outletList.SetComponents(kPolymerBindingOutlet);
        subList.SetComponents(kPolymerBindingSubModel);
        if (c.polymer) {
            // Without segments, which the property package does not define.
            t.Option("Polymer", {"TOLUENE"});
            t.Option("POLY-ATT", {"ZMOM", "FMOM"});
        }
        RK_POLYMERSTREAM& s = t.s();
        s.IN_F.SetComponentList(&inletList);
        s.OUT_P.SetComponentList(&outletList);
        s.IN_F.SetDims();
        s.OUT_P.SetDims();
        s.IN_F.SetConnected(c.inlet);
        SetOption(s.VALIDPHASES, c.phases.c_str());
        SetOption(s.PASSTHROUGH, c.passThrough.c_str());
        UserSet(s.LCOMPS, kPolymerBindingLiquid);
        UserSet(s.VCOMPS, kPolymerBindingVapour);
        UserSet(s.L1COMPS, kPolymerBindingLiquid1);
        UserSet(s.L2COMPS, kPolymerBindingLiquid2);
        base = BuildEquations(t, &subList);
    }
    RK_POLYMERSTREAM& s() { return t.s(); }
    const zeb::EquationBook& Book() { return s().Book(); }

    // Rows per statement from `first` to `last`, each checked to stand in its group.
    std::map<int, int> Rows(int first, int last) {
        return RowsPerStatement(s(), base, first, last, PolymerBindingGroupOf);
    }

    // Residuals and Jacobian values of the whole stream at its present values.
    void Evaluate() {
        residuals.assign(Book().rows.size(), 0.0);
        values.assign(Book().entries.size(), 0.0);
        EXPECT_EQ(s().Residuals(residuals.data(), 0, 0), static_cast<int>(residuals.size()));
        EXPECT_EQ(s().Jacobian(values.data(), 0, 0), static_cast<int>(values.size()));
    }
    // The Jacobian values of group k's entries, in pattern order.
    std::vector<double> Derivatives(int k) {
        Evaluate();
        std::vector<double> taken;
        for (size_t e = 0; e < values.size(); ++e)
            if (Book().entries[e].group == base + k) taken.push_back(values[e]);
        return taken;
    }
    // The residuals of the rows named `name` (a procedure row by its call's name), in order.
    std::vector<double> Residuals(const std::string& name) {
        Evaluate();
        std::vector<double> taken;
        for (size_t r = 0; r < residuals.size(); ++r)
            if (Book().rows[r].name.substr(0, Book().rows[r].name.find('[')) == name)
                taken.push_back(residuals[r]);
        return taken;
    }
    // Each operand at `path` at its value.
    void Set(const std::vector<std::pair<std::string, double>>& cells) {
        for (const auto& [path, value] : cells) {
            auto* v = dynamic_cast<RK_VarParam*>(&Member(s(), path));
            ASSERT_NE(v, nullptr) << path;
            *v->RealCell() = value;
        }
    }

    PolymerStream t;
    RK_COMPONENTLISTNAME inletList;
    RK_COMPONENTLISTNAME outletList;
    RK_COMPONENTLISTNAME subList;
    int base = 0;
    std::vector<double> residuals;
    std::vector<double> values;
};

// A sub-model block: its phase option, its first statement and one letter per statement, the
// set that a composition binding runs over besides the sub-model's own components: '.' none (one
// row), 'S' the stream's, 'Z' the inlet's, 'L', 'V', '1', '2' the phase sets.
struct PolymerBindingBlock {
    const char* phases;
    int first;
    const char* statements;
};
const PolymerBindingBlock kPolymerBindingBlocks[] = {
    {"Vapor-Only", 1, "..S.."},
    {"Liquid-Only", 6, "..S.."},
    {"Liquid-FreeWater", 11, "..Z12......."},
    {"Vapor-Liquid", 23, "..SLV........"},
    {"Vapor-Liquid-FreeWater", 36, "..Z12V..........."},
    {"Vapor-Liquid-Liquid", 53, "..S12V..........."},
};

std::map<int, int> PolymerBindingExpected(const PolymerBindingBlock& block) {
    return BindingRows(block.first, block.statements, kPolymerBindingSubModel,
                       {{'S', &kPolymerBindingComponents},
                        {'Z', &kPolymerBindingInlet},
                        {'L', &kPolymerBindingLiquid},
                        {'V', &kPolymerBindingVapour},
                        {'1', &kPolymerBindingLiquid1},
                        {'2', &kPolymerBindingLiquid2}});
}

std::string PolymerBindingUpper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Every phase option, as written and in capitals, with the inlet free: the rows of exactly its
// block, each in its group, one per component that the sub-model shares with the bound set; with
// the inlet connected, no binding row at all.
TEST(PolymerBinding, GiveTheRowsOfTheSelectedSubModelOnly) {
    for (const PolymerBindingBlock& block : kPolymerBindingBlocks) {
        for (const std::string& phases :
             {std::string(block.phases), PolymerBindingUpper(block.phases)}) {
            PolymerBindingCase c;
            c.phases = phases;
            SCOPED_TRACE(PolymerBindingText(c));
            PolymerBindingStream t(c);
            EXPECT_EQ(t.Rows(1, 69), PolymerBindingExpected(block));
        }
        PolymerBindingCase c;
        c.phases = block.phases;
        c.inlet = true;
        SCOPED_TRACE(PolymerBindingText(c));
        PolymerBindingStream t(c);
        EXPECT_EQ(t.Rows(1, 69), (std::map<int, int>{}));
    }
}

// The operands of each binding row, in order: the sub-model's member, then the stream's or the
// inlet's, per component in the order of the sub-model's components. The free-water sub-models
// take the inlet's composition and enthalpy, the others the stream's.
TEST(PolymerBinding, BindEachSubModelMemberToItsCounterpart) {
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
        {"Vapor-Only",
         {"1 PVAP(1).T T", "2 PVAP(1).P P", "3 PVAP(1).Y(ETHANOL) ZN(ETHANOL)",
          "3 PVAP(1).Y(BENZENE) ZN(BENZENE)", "4 PVAP(1).H H", "5 PVAP(1).RHO RHO"}},
        {"Liquid-FreeWater",
         {"11 PLIQW(1).T T", "12 PLIQW(1).P P", "13 PLIQW(1).Z(WATER) IN_F.Z(WATER)",
          "13 PLIQW(1).Z(BENZENE) IN_F.Z(BENZENE)", "14 PLIQW(1).X1(ETHANOL) X1(ETHANOL)",
          "16 PLIQW(1).LF1 LF1", "17 PLIQW(1).LF2 LF2", "18 PLIQW(1).H IN_F.H",
          "19 PLIQW(1).RHOL1 RHOL1", "20 PLIQW(1).RHOL2 RHOL2", "21 PLIQW(1).MWL1 MWL1",
          "22 PLIQW(1).MWL2 MWL2"}},
        {"Vapor-Liquid",
         {"23 PFLASH2(1).T T", "24 PFLASH2(1).P P", "25 PFLASH2(1).Z(ETHANOL) ZN(ETHANOL)",
          "25 PFLASH2(1).Z(BENZENE) ZN(BENZENE)", "26 PFLASH2(1).X(ETHANOL) X(ETHANOL)",
          "27 PFLASH2(1).Y(BENZENE) Y(BENZENE)", "28 PFLASH2(1).VF VF", "29 PFLASH2(1).VFR VFR",
          "30 PFLASH2(1).LF LF", "31 PFLASH2(1).H H", "32 PFLASH2(1).RHOV RHOV",
          "33 PFLASH2(1).RHOL RHOL", "34 PFLASH2(1).MWV MWV", "35 PFLASH2(1).MWL MWL"}},
        {"Vapor-Liquid-FreeWater",
         {"36 PFLASH2W(1).T T", "37 PFLASH2W(1).P P", "38 PFLASH2W(1).Z(WATER) IN_F.Z(WATER)",
          "38 PFLASH2W(1).Z(BENZENE) IN_F.Z(BENZENE)", "39 PFLASH2W(1).X1(ETHANOL) X1(ETHANOL)",
          "41 PFLASH2W(1).Y(BENZENE) Y(BENZENE)", "42 PFLASH2W(1).VF VF", "43 PFLASH2W(1).VFR VFR",
          "44 PFLASH2W(1).LF1 LF1", "45 PFLASH2W(1).LF2 LF2", "46 PFLASH2W(1).H IN_F.H",
          "47 PFLASH2W(1).RHOV RHOV", "48 PFLASH2W(1).RHOL1 RHOL1", "49 PFLASH2W(1).RHOL2 RHOL2",
          "50 PFLASH2W(1).MWV MWV", "51 PFLASH2W(1).MWL1 MWL1", "52 PFLASH2W(1).MWL2 MWL2"}},
        {"Vapor-Liquid-Liquid",
         {"53 PFLASH3(1).T T", "54 PFLASH3(1).P P", "55 PFLASH3(1).Z(ETHANOL) ZN(ETHANOL)",
          "55 PFLASH3(1).Z(BENZENE) ZN(BENZENE)", "56 PFLASH3(1).X1(ETHANOL) X1(ETHANOL)",
          "58 PFLASH3(1).Y(BENZENE) Y(BENZENE)", "59 PFLASH3(1).VF VF", "60 PFLASH3(1).VFR VFR",
          "61 PFLASH3(1).LF1 LF1", "62 PFLASH3(1).LF2 LF2", "63 PFLASH3(1).H H",
          "64 PFLASH3(1).RHOV RHOV", "65 PFLASH3(1).RHOL1 RHOL1", "66 PFLASH3(1).RHOL2 RHOL2",
          "67 PFLASH3(1).MWV MWV", "68 PFLASH3(1).MWL1 MWL1", "69 PFLASH3(1).MWL2 MWL2"}},
    };
    for (const auto& [phases, expected] : cases) {
        PolymerBindingCase c;
        c.phases = phases;
        SCOPED_TRACE(PolymerBindingText(c));
        PolymerBindingStream t(c);
        ExpectBindingOperands(t.s(), 1, 69, expected);
    }
}

// Each binding row is the sub-model's value minus the stream's, with the derivatives +1 and -1.
TEST(PolymerBinding, WriteSubModelMinusStreamAndItsUnitDerivatives) {
    for (const PolymerBindingBlock& block : kPolymerBindingBlocks) {
        PolymerBindingCase c;
        c.phases = block.phases;
        SCOPED_TRACE(PolymerBindingText(c));
        PolymerBindingStream t(c);
        SpreadOperands(t.s());
        t.Evaluate();
        std::map<int, std::vector<size_t>> entries;
        for (size_t k = 0; k < t.Book().entries.size(); ++k)
            entries[t.Book().entries[k].row].push_back(k);
        int bound = 0;
        for (size_t r = 0; r < t.Book().rows.size(); ++r) {
            const int n = EquationNumber(t.Book().rows[r].name);
            if (n < 1 || n > 69) continue;
            ++bound;
            const std::vector<size_t>& at = entries[r];
            ASSERT_EQ(at.size(), 2u);
            const double left = t.Book().entries[at[0]].operand->fv();
            const double right = t.Book().entries[at[1]].operand->fv();
            EXPECT_DOUBLE_EQ(t.residuals[r], left - right) << t.Book().rows[r].name;
            EXPECT_NEAR(t.values[at[0]], 1.0, 1e-13) << t.Book().rows[r].name;
            EXPECT_NEAR(t.values[at[1]], -1.0, 1e-13) << t.Book().rows[r].name;
        }
        int expected = 0;
        for (const auto& [n, rows] : PolymerBindingExpected(block)) expected += rows;
        EXPECT_EQ(bound, expected);
    }
}

// ---- The connection, the ties to the outlet, the molar weights and the mass density ----

// A name and how many rows in a row carry it (a procedure row by its call's name).
using PolymerBindingRuns = std::vector<std::pair<std::string, int>>;

PolymerBindingRuns PolymerBindingRunsOf(PolymerBindingStream& t, int first, int last) {
    PolymerBindingRuns runs;
    for (const zeb::RowRecord& row : t.Book().rows) {
        const int n = EquationNumber(row.name);
        if (n < first || n > last) continue;
        EXPECT_EQ(row.group - t.base, PolymerBindingGroupOf(n)) << row.name;
        const std::string name = row.name.substr(0, row.name.find('['));
        if (!runs.empty() && runs.back().first == name)
            ++runs.back().second;
        else
            runs.push_back({name, 1});
    }
    return runs;
}

PolymerBindingRuns PolymerBindingNames(int first, int last, int repeated, int times) {
    PolymerBindingRuns runs;
    for (int n = first; n <= last; ++n)
        runs.push_back({"RK_Eqn" + std::to_string(n), n == repeated ? times : 1});
    return runs;
}

// The outlet's components that the inlet holds (TOLUENE, BENZENE) and those that the stream and
// both ports hold (BENZENE, TOLUENE).
constexpr int kPolymerBindingPortsShared = 2;
constexpr int kPolymerBindingAllShared = 2;

const std::vector<int> kPolymerBindingCopies = {181216320, 181216808, 181217296,
                                                181217736, 181218272, 181218776};

struct PolymerBindingConnection {
    const char* passThrough;
    bool inlet;
    PolymerBindingRuns rows; // group 70
    std::vector<int> calls;  // group 70's generator ids
};

std::vector<int> PolymerBindingTear(int pressure) {
    std::vector<int> ids = kPolymerBindingCopies;
    ids.push_back(pressure);
    return ids;
}

PolymerBindingRuns PolymerBindingTorn(const char* pressure) {
    PolymerBindingRuns runs = PolymerBindingNames(77, 82, 80, kPolymerBindingPortsShared);
    runs.push_back({pressure, 1});
    return runs;
}

std::vector<PolymerBindingConnection> PolymerBindingConnections() {
    const PolymerBindingRuns normal = PolymerBindingNames(70, 76, 74, kPolymerBindingPortsShared);
    const PolymerBindingRuns cut = PolymerBindingNames(85, 93, 90, kPolymerBindingAllShared);
    return {
        {"Normal", false, normal, {}},
        {"normal", true, normal, {}},
        {"Tear_ForwardP", false, PolymerBindingTorn("RK_Eqn83"), PolymerBindingTear(181219416)},
        {"TEAR_FORWARDP", true, PolymerBindingTorn("RK_Eqn83"), PolymerBindingTear(181219416)},
        {"Tear_ReverseP", false, PolymerBindingTorn("RK_Eqn84"), PolymerBindingTear(181220032)},
        {"tear_reversep", true, PolymerBindingTorn("RK_Eqn84"), PolymerBindingTear(181220032)},
        {"Cut", false, cut, {}},
        {"Cut", true, cut, {}},
        {"Sideways", false, cut, {}},
    };
}

// Each value of PASSTHROUGH, with the inlet free and connected: group 70's rows, names and calls;
// after any of them the ties to the outlet follow as RK_Eqn94 in group 71, the molar weights'
// calls in groups 76 and 77 and the mass density in group 78.
TEST(PolymerBinding, StateTheRowsOfEachConnection) {
    PolymerBindingRuns after = PolymerBindingNames(94, 98, 97, 3);
    after.push_back({"RK_Eqn99", 3});
    after.push_back({"RK_Eqn100", 1});
    after.push_back({"RK_Eqn101", 1});
    for (const PolymerBindingConnection& c : PolymerBindingConnections()) {
        PolymerBindingCase options = PolymerBindingWith(c.passThrough);
        options.inlet = c.inlet;
        SCOPED_TRACE(PolymerBindingText(options));
        PolymerBindingStream t(options);
        EXPECT_EQ(PolymerBindingRunsOf(t, 70, 93), c.rows);
        EXPECT_EQ(PolymerBindingRunsOf(t, 94, 101), after);
        std::map<int, std::vector<int>> calls;
        for (const auto& call : t.Book().calls)
            if (call.group - t.base >= 70 && call.group - t.base <= 78)
                calls[call.group - t.base].push_back(call.id);
        std::map<int, std::vector<int>> expected = {{76, {181226480}}, {77, {181226992}}};
        if (!c.calls.empty()) expected[70] = c.calls;
        EXPECT_EQ(calls, expected);
    }
}

std::vector<double> PolymerBindingRepeat(const std::vector<double>& values, int n) {
    std::vector<double> all;
    for (int k = 0; k < n; ++k) all.insert(all.end(), values.begin(), values.end());
    return all;
}
std::vector<double> PolymerBindingJoined(std::initializer_list<std::vector<double>> parts) {
    std::vector<double> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct PolymerBindingEntry {
    const char* name;
    const char* passThrough;
    int group;
    std::vector<double> expected; // in pattern order
};

// The closed forms of the analytic derivatives, group by group, at MW 104 and RHO 9.5.
TEST(PolymerBinding, WriteTheClosedFormDerivatives) {
    const std::vector<double> pair = {1.0, -1.0};
    const std::vector<double> gap = {1.0, 1.0, -1.0};
    const std::vector<PolymerBindingEntry> cases = {
        {"normal: 1 and -1 per tie", "Normal", 70,
         PolymerBindingRepeat(pair, 6 + kPolymerBindingPortsShared)},
        {"cut: 1, 1, -1 per gap and 1 for the outlet's AV", "Cut", 70,
         PolymerBindingJoined(
             {gap, {1.0}, PolymerBindingRepeat(gap, 3 + kPolymerBindingAllShared + 3)})},
        {"flow", "Normal", 71, pair},
        {"temperature", "Cut", 72, pair},
        {"pressure", "Tear_ForwardP", 73, pair},
        {"composition over the stream's and the outlet's components", "Normal", 74,
         PolymerBindingRepeat(pair, 3)},
        {"enthalpy", "Normal", 75, pair},
        {"mass density: 1, -MW, -RHO", "Normal", 78, {1.0, -104.0, -9.5}},
    };
    for (const PolymerBindingEntry& c : cases) {
        SCOPED_TRACE(c.name);
        PolymerBindingStream t(PolymerBindingWith(c.passThrough));
        SpreadOperands(t.s());
        t.Set({{"MW", 104.0}, {"RHO", 9.5}});
        ExpectNearEach(t.Derivatives(c.group), c.expected);
    }
}

// A cut leaves each gap to its difference variable and fixes the outlet's AV at 1; the stream
// follows its outlet; the mass density is the molar density times the molar weight.
TEST(PolymerBinding, WorkedResiduals) {
    PolymerBindingStream t(PolymerBindingWith("Cut"));
    SpreadOperands(t.s());
    t.Set({{"IN_F.AV", 1.0},
           {"OUT_P.AV", 0.8},
           {"AV_DIFF", 0.25},
           {"IN_F.Z(BENZENE)", 0.5},
           {"OUT_P.Z(BENZENE)", 0.3},
           {"Z_DIFF(BENZENE)", 0.1},
           {"ZN(BENZENE)", 0.35},
           {"RHO", 8.0},
           {"MW", 104.0},
           {"RHOM", 830.0}});
    EXPECT_NEAR(t.Residuals("RK_Eqn85").at(0), 0.05, 1e-15);
    EXPECT_NEAR(t.Residuals("RK_Eqn86").at(0), -0.2, 1e-15);
    // BENZENE comes first in the stream's order.
    EXPECT_NEAR(t.Residuals("RK_Eqn90").at(0), -0.1, 1e-15);
    EXPECT_NEAR(t.Residuals("RK_Eqn97").at(0), 0.05, 1e-15);
    EXPECT_NEAR(t.Residuals("RK_Eqn101").at(0), 830.0 - 8.0 * 104.0, 1e-12);
}

// The torn pressure runs from the inlet to the outlet, or back: the call's output takes the
// derivative 1, its input -1.
TEST(PolymerBinding, TearThePressureInItsDirection) {
    for (const bool forward : {true, false}) {
        const PolymerBindingCase options =
            PolymerBindingWith(forward ? "Tear_ForwardP" : "Tear_ReverseP");
        SCOPED_TRACE(options.passThrough);
        PolymerBindingStream t(options);
        RK_POLYMERSTREAM& s = t.s();
        SpreadOperands(s);
        const RK_VarParam& output = forward ? static_cast<RK_VarParam&>(s.OUT_P.P) : s.IN_F.P;
        const RK_VarParam& input = forward ? static_cast<RK_VarParam&>(s.IN_F.P) : s.OUT_P.P;
        const auto& rows = t.Book().rows;
        const auto at = std::find_if(rows.begin(), rows.end(), [&](const zeb::RowRecord& r) {
            return r.name == (forward ? "RK_Eqn83[1]" : "RK_Eqn84[1]");
        });
        ASSERT_NE(at, rows.end());
        const int row = static_cast<int>(at - rows.begin());
        EXPECT_EQ(t.Residuals(forward ? "RK_Eqn84" : "RK_Eqn83").size(), 0u);
        t.Evaluate();
        std::vector<std::pair<const RK_VarParam*, double>> entries;
        for (size_t e = 0; e < t.values.size(); ++e)
            if (t.Book().entries[e].row == row)
                entries.push_back({t.Book().entries[e].operand, t.values[e]});
        ASSERT_EQ(entries.size(), 2u);
        for (const auto& [operand, value] : entries) {
            EXPECT_TRUE(operand == &output || operand == &input);
            EXPECT_NEAR(value, operand == &output ? 1.0 : -1.0, 1e-9);
        }
        EXPECT_NEAR(t.residuals[row], output.fv() - input.fv(), 1e-12);
    }
}

// A torn composition copies each outlet fraction from the inlet's fraction of the same component,
// whatever order and extent the ports' lists have.
TEST(PolymerBinding, TornCompositionPairsLikeComponents) {
    PolymerBindingStream t(PolymerBindingWith("Tear_ForwardP"));
    SpreadOperands(t.s());
    t.Set({{"IN_F.Z(TOLUENE)", 0.3},
           {"IN_F.Z(BENZENE)", 0.7},
           {"OUT_P.Z(BENZENE)", 0.7},
           {"OUT_P.Z(TOLUENE)", 0.3},
           {"OUT_P.Z(ETHANOL)", 0.9}});
    const std::vector<double> copies = t.Residuals("RK_Eqn80");
    ASSERT_EQ(copies.size(), 2u);
    for (double r : copies) EXPECT_NEAR(r, 0.0, 1e-15);
    t.Set({{"OUT_P.Z(TOLUENE)", 0.4}});
    const std::vector<double> moved = t.Residuals("RK_Eqn80");
    EXPECT_NEAR(std::fabs(moved.at(0)), 0.1, 1e-15) << "TOLUENE, first in the outlet's order";
    EXPECT_NEAR(moved.at(1), 0.0, 1e-15) << "BENZENE stays";
}

// Without components the ties to the outlet's composition and the component molar weights have
// no row, the latter's call none either; the mixture's molar weight keeps its row, which reads MW
// alone.
TEST(PolymerBinding, AStreamWithoutComponents) {
    PolymerBindingStream t(PolymerBindingWith("Normal"), {});
    EXPECT_EQ(t.Rows(97, 101), (std::map<int, int>{{98, 1}, {100, 1}, {101, 1}}));
    std::vector<const RK_VarParam*> operands;
    for (const auto& e : t.Book().entries)
        if (e.group == t.base + 77) operands.push_back(e.operand);
    EXPECT_EQ(operands, std::vector<const RK_VarParam*>{&t.s().MW});
    std::vector<RK_ProcedureType*> calls;
    for (const auto& call : t.Book().calls)
        if (call.group == t.base + 76) calls.push_back(call.procedure);
    EXPECT_EQ(calls, std::vector<RK_ProcedureType*>{nullptr});
}

// The whole stream passes the generic checks over a sample of the configurations that reach the
// bindings and the connection: every phase option with the inlet free and connected, each
// connection, with and without polymer.
TEST(PolymerBinding, PassTheGenericChecks) {
    const char* const connections[] = {"Normal", "Tear_ForwardP", "Cut", "Tear_ReverseP",
                                       "Sideways"};
    int k = 0;
    for (const PolymerBindingBlock& block : kPolymerBindingBlocks)
        for (const bool inlet : {false, true}) {
            PolymerBindingCase c{block.phases, inlet, connections[k % 5], k % 2 == 0};
            ++k;
            SCOPED_TRACE(PolymerBindingText(c));
            PolymerBindingStream t(c);
            SpreadOperands(t.s());
            support::CheckEquations(t.s());
        }
}

} // namespace
