// The connection of the inlet to the outlet and the stream's totals: the rows, names, conditional
// rows and procedure calls of each connection, the generic checks, the analytic derivatives
// against their closed forms, and ports whose component lists differ from the stream's.
#include "material_stream_fixture.h"

#include "streams/material/stream_groups.h"
#include "support/recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

// A model that states the pass-through and totals of a stream as its groups 135 to 142: before
// them, only the numbers and groups that the property sub-model bindings take (134 statements and
// 19 conditions in 134 groups), so that these groups are checked apart from what states those.
class RK_PASSTHROUGHHARNESS : public RK_GENERICMODEL {
public:
    RK_MATERIALSTREAM* stream = nullptr;
    TOLVANE_TYPE(RK_PASSTHROUGHHARNESS, RK_GENERICMODEL, "Model PASSTHROUGHHARNESS\t2006.5",
                 Equations);
};

void RK_PASSTHROUGHHARNESS::Equations(tolvane::Model& m) {
    streamtest::StreamGroupsBefore(m, *stream, 134, 134, 19);
    tolvane::stream::PassThroughGroups(*stream, m);
}

TOLVANE_DEFINE(RK_PASSTHROUGHHARNESS);

namespace {

using namespace streamtest;

// Port lists that differ from the stream's and from each other, in order and extent: the ports
// share METHANOL and WATER (in the outlet's order); the stream shares all three components with
// the inlet, and WATER and METHANOL with the outlet and with both ports (in its own order). A
// connected inlet holds every component of the stream, as the assignments of its reverse-flow
// side need.
const std::vector<std::string> kPassThroughInlet = {"TOLUENE", "WATER", "METHANOL", "ETHANOL"};
const std::vector<std::string> kPassThroughOutlet = {"METHANOL", "BENZENE", "WATER"};
const std::vector<std::string> kPassThroughAllShare = {"WATER", "METHANOL"};

// One configuration: the connection, the reverse-flow switches, the ports' connections and the
// component lists of the stream and of each port (three components by default).
struct PassThroughOptions {
    const char* passThrough = "Normal";
    bool reverseFlow = false; // GLOBALRFLOW
    bool pdriven = false;     // PDRIVEN
    bool inlet = false;       // IN_F connected
    bool outlet = false;      // OUT_P connected
    std::vector<std::string> stream = kThree;
    std::vector<std::string> in = kThree;
    std::vector<std::string> out = kThree;
};

void PassThroughCell(RK_Containable& root, const std::string& path, double value) {
    auto* v = dynamic_cast<RK_VarParam*>(At(root, path));
    ASSERT_NE(v, nullptr) << path;
    *v->RealCell() = value;
}

// A stream set up as the options say, its groups stated by the harness and built, at a state
// where every operand has a value of its own.
struct PassThrough {
    explicit PassThrough(const PassThroughOptions& o) : t(o.stream) {
        RK_MATERIALSTREAM& s = t.s();
        inList.SetComponents(o.in);
        outList.SetComponents(o.out);
        s.IN_F.SetComponentList(&inList);
        s.OUT_P.SetComponentList(&outList);
        s.IN_F.SetDims();
        s.OUT_P.SetDims();
        SetOption(s.PASSTHROUGH, o.passThrough);
        UserLogical(*s.GLOBALRFLOW, o.reverseFlow);
        UserLogical(s.PDRIVEN, o.pdriven);
        s.IN_F.SetConnected(o.inlet);
        s.OUT_P.SetConnected(o.outlet);
        EXPECT_GE(t.Assign(), 0);
        State(2.5);
        h.stream = &s;
        support::Recording recording;
        structure = support::Build(h);
        base = h.Level().m_iGroupBase;
        for (const auto& c : recording.Calls(&h, {"AddEquation", "AddCondExpress"})) {
            if (c.op == "AddCondExpress") {
                named.back().second.push_back(c.args[1]);
                continue;
            }
            const int group = std::stoi(c.args[2]) - base;
            // A procedure row's name is its call's name and the output element in brackets.
            const std::string name = c.args[0].substr(0, c.args[0].find('['));
            if (named.empty() || named.back().first != group) named.push_back({group, {}});
            named.back().second.push_back(name);
        }
    }

    // Every operand at a value of its own, the stream's flow at `flow`.
    void State(double flow) {
        RK_MATERIALSTREAM& s = t.s();
        const std::vector<std::pair<const char*, double>> scalars = {
            {"F", flow},         {"P", 3.1},           {"T", 71.0},        {"H", -0.21},
            {"MW", 18.0},        {"RHO", 50.0},        {"RHOM", 905.0},    {"AV_DIFF", 0.02},
            {"F_DIFF", 0.3},     {"T_DIFF", -1.5},     {"P_DIFF", 0.04},   {"H_DIFF", 0.006},
            {"V_DIFF", 0.0007},  {"SLIP_DIFF", 0.05},  {"IN_F.F", 2.4},    {"OUT_P.F", 2.6},
            {"IN_F.T", 70.0},    {"OUT_P.T", 72.0},    {"IN_F.P", 3.0},    {"OUT_P.P", 2.9},
            {"IN_F.H", -0.2},    {"OUT_P.H", -0.22},   {"IN_F.V", 0.031},  {"OUT_P.V", 0.033},
            {"IN_F.AV", 0.9},    {"OUT_P.AV", 0.8},    {"IN_F.SLIP", 1.1}, {"OUT_P.SLIP", 1.2},
            {"IN_F.AVREV", 0.6}, {"OUT_P.AVREV", 0.7}, {"IN_F.TREV", 60},  {"OUT_P.TREV", 65},
            {"IN_F.HREV", -0.3}, {"OUT_P.HREV", -0.25}};
        for (const auto& [path, value] : scalars) PassThroughCell(s, path, value);
        double x = 0.1;
        for (const std::string& c : tolvane::Components(s).Strings()) {
            PassThroughCell(s, "ZN(" + c + ")", x += 0.1);
            PassThroughCell(s, "Z_DIFF(" + c + ")", x / 10);
            PassThroughCell(s, "MWC(" + c + ")", 20 * x);
        }
        for (const std::string port : {"IN_F", "OUT_P"})
            for (const char* z : {".Z(", ".ZREV("})
                for (const std::string& c :
                     (port == "IN_F" ? inList : outList).ComponentSet().Value().Strings())
                    PassThroughCell(s, port + z + c + ")", x += 0.05);
    }

    // The values the Jacobian writes for the entries that `take` selects, in pattern order, into
    // an array that starts at 0 as the driver's does (the entries of a branch not in force stay 0).
    template <class Take> std::vector<double> DerivativesWhere(Take take) {
        const auto& entries = h.Book().entries;
        std::vector<double> residuals(h.Book().rows.size()), values(entries.size(), 0.0);
        EXPECT_GE(h.Residuals(residuals.data(), 0, 0), 0);
        EXPECT_GE(h.Jacobian(values.data(), 0, 0), 0);
        std::vector<double> taken;
        for (size_t e = 0; e < entries.size(); ++e)
            if (take(entries[e])) taken.push_back(values[e]);
        return taken;
    }
    std::vector<double> Derivatives(int k) {
        return DerivativesWhere([&](const zeb::EntryRecord& e) { return e.group == base + k; });
    }

    // The object-local index of the row named `name`, or -1.
    int Row(const std::string& name) const {
        const auto& rows = h.Book().rows;
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].name == name) return static_cast<int>(r);
        return -1;
    }

    // The residuals of the rows that `take` selects, in order.
    template <class Take> std::vector<double> ResidualsWhere(Take take) {
        const auto& rows = h.Book().rows;
        std::vector<double> residuals(rows.size());
        EXPECT_GE(h.Residuals(residuals.data(), 0, 0), 0);
        std::vector<double> taken;
        for (size_t r = 0; r < rows.size(); ++r)
            if (take(rows[r])) taken.push_back(residuals[r]);
        return taken;
    }
    // Those of the rows named `name` (a procedure row by its call's name).
    std::vector<double> Residuals(const std::string& name) {
        return ResidualsWhere(
            [&](const zeb::RowRecord& r) { return r.name.substr(0, r.name.find('[')) == name; });
    }

    Stream t;
    RK_COMPONENTLISTNAME inList{"INLET"};
    RK_COMPONENTLISTNAME outList{"OUTLET"};
    RK_PASSTHROUGHHARNESS h;
    int base = 0;
    support::Structure structure;
    // Per group from the level's base, in submission order: the names of its rows, each condition
    // after the first branch it decides.
    std::vector<std::pair<int, std::vector<std::string>>> named;
};

// A name and how many rows in a row carry it.
struct PassThroughRun {
    std::string name;
    int times = 1;
    bool operator==(const PassThroughRun&) const = default;
};

std::vector<PassThroughRun> PassThroughRuns(const std::vector<std::string>& names) {
    std::vector<PassThroughRun> runs;
    for (const std::string& n : names) {
        if (!runs.empty() && runs.back().name == n)
            ++runs.back().times;
        else
            runs.push_back({n});
    }
    return runs;
}

std::string PassThroughText(const std::vector<PassThroughRun>& runs) {
    std::string text;
    for (const auto& r : runs)
        text += r.name + (r.times > 1 ? "*" + std::to_string(r.times) : "") + " ";
    return text;
}

// The names of the unconditional groups' rows with the stream's three components.
const std::vector<std::pair<int, std::vector<PassThroughRun>>> kPassThroughTotals = {
    {136, {{"RK_Eqn170"}}},
    {137, {{"RK_Eqn171"}}},
    {140, {{"RK_Eqn182", 3}}},
    {141, {{"RK_Eqn183"}}},
    {142, {{"RK_Eqn184"}}}};

const std::vector<int> kPassThroughTearCalls = {180833944, 180834440, 180834928,
                                                180835368, 180835904, 180836408};

struct PassThroughCase {
    const char* name;
    PassThroughOptions options;
    std::vector<PassThroughRun> connection;  // group 135
    std::vector<PassThroughRun> temperature; // group 138
    std::vector<PassThroughRun> composition; // group 139
    std::vector<int> calls;                  // the identifiers of group 135's calls
};

std::vector<PassThroughRun> PassThroughNormal(int n) {
    return {{"RK_Eqn135"},    {"RK_Eqn136"}, {"RK_Eqn137"}, {"RK_Eqn138"},
            {"RK_Eqn139", n}, {"RK_Eqn140"}, {"RK_Eqn141"}};
}
std::vector<PassThroughRun> PassThroughTorn(int n, const char* pressure) {
    return {{"RK_Eqn142"}, {"RK_Eqn143"}, {"RK_Eqn144"}, {"RK_Eqn145", n},
            {"RK_Eqn146"}, {"RK_Eqn147"}, {pressure}};
}
std::vector<PassThroughRun> PassThroughCut(int n) {
    return {{"RK_Eqn150"},    {"RK_Eqn151"}, {"RK_Eqn152"}, {"RK_Eqn153"}, {"RK_Eqn154"},
            {"RK_Eqn155", n}, {"RK_Eqn156"}, {"RK_Eqn157"}, {"RK_Eqn158"}};
}
std::vector<PassThroughRun> PassThroughBothWays(int n) {
    return {{"RK_Eqn159"}, {"RK_Eqn160"},    {"RK_Eqn161"}, {"RK_Eqn162", n},
            {"RK_Eqn163"}, {"RK_Eqn164"},    {"RK_Eqn165"}, {"RK_Eqn166"},
            {"RK_Eqn167"}, {"RK_Eqn168", n}, {"RK_Eqn169"}};
}
std::vector<PassThroughRun> PassThroughForward(int n) {
    return {{"RK_Eqn180"}, {"RK_Eqn181", n}};
}
std::vector<PassThroughRun> PassThroughEitherWay(int n) {
    return {{"RK_Eqn176"}, {"RK_Eqn177", n}, {"RK_If28"}, {"RK_Eqn178"}, {"RK_Eqn179", n}};
}
std::vector<int> PassThroughTear(int pressure) {
    std::vector<int> ids = kPassThroughTearCalls;
    ids.push_back(pressure);
    return ids;
}

const std::vector<PassThroughRun> kPassThroughFreeInlet = {{"RK_Eqn172"}};
const std::vector<PassThroughRun> kPassThroughConnected = {{"RK_Eqn175"}};
const std::vector<PassThroughRun> kPassThroughEitherTemperature = {
    {"RK_Eqn173"}, {"RK_If26"}, {"RK_Eqn174"}};

PassThroughOptions PassThroughWith(const char* passThrough, bool reverse, bool inlet, bool differ) {
    PassThroughOptions o;
    o.passThrough = passThrough;
    o.reverseFlow = o.pdriven = reverse;
    o.inlet = inlet;
    if (differ) {
        o.in = kPassThroughInlet;
        o.out = kPassThroughOutlet;
    }
    return o;
}

std::vector<PassThroughCase> PassThroughCases() {
    PassThroughOptions lowerCase = PassThroughWith("normal", false, false, true);
    lowerCase.outlet = true;
    PassThroughOptions globalOnly = PassThroughWith("Tear_ForwardP", false, false, false);
    globalOnly.reverseFlow = true;
    return {
        {"defaults", {}, PassThroughNormal(3), kPassThroughFreeInlet, PassThroughForward(3), {}},
        {"normal in lower case, connected outlet, ports differ",
         lowerCase,
         PassThroughNormal(2),
         kPassThroughFreeInlet,
         PassThroughForward(3),
         {}},
        {"torn forward, ports differ", PassThroughWith("Tear_ForwardP", false, false, true),
         PassThroughTorn(2, "RK_Eqn148"), kPassThroughFreeInlet, PassThroughForward(3),
         PassThroughTear(180837048)},
        {"torn backward in lower case, connected inlet",
         PassThroughWith("tear_reversep", false, true, false), PassThroughTorn(3, "RK_Eqn149"),
         kPassThroughConnected, PassThroughForward(3), PassThroughTear(180837664)},
        {"cut, connected inlet, ports differ",
         PassThroughWith("Cut", false, true, true),
         PassThroughCut(2),
         kPassThroughConnected,
         PassThroughForward(3),
         {}},
        {"any other text cuts",
         PassThroughWith("Sideways", false, false, false),
         PassThroughCut(3),
         kPassThroughFreeInlet,
         PassThroughForward(3),
         {}},
        {"reverse flow over a cut, connected inlet, ports differ",
         PassThroughWith("Cut", true, true, true),
         PassThroughBothWays(2),
         kPassThroughEitherTemperature,
         PassThroughEitherWay(2),
         {}},
        {"reverse flow over a tear, free inlet",
         PassThroughWith("Tear_ForwardP", true, false, false),
         PassThroughBothWays(3),
         kPassThroughFreeInlet,
         PassThroughEitherWay(3),
         {}},
        {"reverse flow in the simulation, the stream not pressure driven", globalOnly,
         PassThroughTorn(3, "RK_Eqn148"), kPassThroughFreeInlet, PassThroughForward(3),
         PassThroughTear(180837048)},
    };
}

// Each configuration's groups: their rows and names, the conditions, and group 135's calls.
TEST(MaterialStreamPassThrough, StatesTheRowsOfEachConnection) {
    for (const PassThroughCase& c : PassThroughCases()) {
        SCOPED_TRACE(c.name);
        PassThrough p(c.options);
        ASSERT_GE(p.structure.setUp, 0);
        EXPECT_EQ(p.structure.rows, p.structure.setUp);
        EXPECT_TRUE(p.h.PatternMatchesDeclaration());
        std::vector<std::pair<int, std::vector<PassThroughRun>>> expected = {
            {135, c.connection}, {138, c.temperature}, {139, c.composition}};
        expected.insert(expected.end(), kPassThroughTotals.begin(), kPassThroughTotals.end());
        std::sort(expected.begin(), expected.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        ASSERT_EQ(p.named.size(), expected.size());
        for (size_t g = 0; g < expected.size(); ++g) {
            EXPECT_EQ(p.named[g].first, expected[g].first);
            const auto runs = PassThroughRuns(p.named[g].second);
            EXPECT_EQ(runs, expected[g].second)
                << "group " << expected[g].first << ": " << PassThroughText(runs);
        }
        std::vector<int> calls;
        for (const auto& call : p.h.Book().calls)
            if (call.group == p.base + 135) calls.push_back(call.id);
        EXPECT_EQ(calls, c.calls);
    }
}

// Every configuration passes the generic checks with the flow forward and backward.
TEST(MaterialStreamPassThrough, PassesTheGenericChecks) {
    for (const PassThroughCase& c : PassThroughCases()) {
        SCOPED_TRACE(c.name);
        PassThrough p(c.options);
        support::CheckEquations(p.h, {[&] { p.State(2.5); }, [&] { p.State(-2.5); }});
    }
}

// `values` n times over.
std::vector<double> PassThroughRepeat(const std::vector<double>& values, int n) {
    std::vector<double> all;
    for (int k = 0; k < n; ++k) all.insert(all.end(), values.begin(), values.end());
    return all;
}
// n pairs (1, -1): rows of the form outlet - inlet or stream - port.
std::vector<double> PassThroughPairs(int n) {
    return PassThroughRepeat({1.0, -1.0}, n);
}
std::vector<double> PassThroughJoined(std::initializer_list<std::vector<double>> parts) {
    std::vector<double> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct PassThroughEntryCase {
    const char* name;
    PassThroughOptions options;
    double flow;
    int group;
    std::vector<double> expected; // in pattern order; 0 for the branch not in force
};

// The closed forms of the analytic derivatives, group by group.
TEST(MaterialStreamPassThrough, WritesTheClosedFormDerivatives) {
    const std::vector<double> gap = {1.0, 1.0, -1.0};
    const PassThroughOptions reverseDiffer = PassThroughWith("Cut", true, true, true);
    const PassThroughOptions reverseSame = PassThroughWith("Normal", true, true, false);
    const std::vector<PassThroughEntryCase> cases = {
        {"normal: 12 values and 2 per shared component", {}, 2.5, 135, PassThroughPairs(9)},
        {"cut: 22 values and 3 per component that the stream and both ports hold",
         PassThroughWith("Cut", false, false, true), 2.5, 135,
         PassThroughJoined({gap,
                            {1.0},
                            PassThroughRepeat(gap, 3),
                            PassThroughRepeat(gap, 2),
                            PassThroughRepeat(gap, 3)})},
        {"reverse flow: 18 values and 4 per shared component", reverseDiffer, 2.5, 135,
         PassThroughPairs(13)},
        {"flow", {}, 2.5, 136, PassThroughPairs(1)},
        {"pressure", {}, 2.5, 137, PassThroughPairs(1)},
        {"temperature of a free inlet under reverse flow",
         PassThroughWith("Cut", true, false, true), -2.5, 138, PassThroughPairs(1)},
        {"temperature at no flow: the inlet's", reverseSame, 0.0, 138,
         PassThroughJoined({PassThroughPairs(1), {0.0, 0.0}})},
        {"temperature of a backward flow: the outlet's", reverseSame, -2.5, 138,
         PassThroughJoined({{0.0, 0.0}, PassThroughPairs(1)})},
        {"enthalpy and composition forward", reverseSame, 2.5, 139,
         PassThroughJoined({PassThroughPairs(4), std::vector<double>(8, 0.0)})},
        {"enthalpy and composition backward", reverseDiffer, -2.5, 139,
         PassThroughJoined({std::vector<double>(6, 0.0), PassThroughPairs(3)})},
        {"enthalpy and composition without reverse flow", {}, -2.5, 139, PassThroughPairs(4)},
        {"mass density: 1, -MW, -RHO", {}, 2.5, 142, {1.0, -18.0, -50.0}},
    };
    for (const PassThroughEntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        PassThrough p(c.options);
        p.State(c.flow);
        ExpectNearEach(p.Derivatives(c.group), c.expected);
    }
}

// A cut leaves the gaps to the difference variables and fixes the outlet's AV at 1; the mass
// density is the molar density times the molar weight.
TEST(MaterialStreamPassThrough, WorkedResiduals) {
    PassThrough p(PassThroughWith("Cut", false, true, false));
    RK_MATERIALSTREAM& s = p.t.s();
    PassThroughCell(s, "IN_F.AV", 1.0);
    PassThroughCell(s, "OUT_P.AV", 0.8);
    PassThroughCell(s, "AV_DIFF", 0.2);
    PassThroughCell(s, "RHO", 55.0);
    PassThroughCell(s, "RHOM", 1000.0);
    EXPECT_NEAR(p.Residuals("RK_Eqn150").at(0), 0.0, 1e-15);
    EXPECT_NEAR(p.Residuals("RK_Eqn151").at(0), -0.2, 1e-15);
    EXPECT_NEAR(p.Residuals("RK_Eqn184").at(0), 1000.0 - 18 * 55, 1e-12);
}

// The torn pressure runs from the inlet to the outlet, or back: the call's output takes the
// derivative 1, its input -1.
TEST(MaterialStreamPassThrough, TearsThePressureInItsDirection) {
    for (const bool forward : {true, false}) {
        PassThrough p(
            PassThroughWith(forward ? "Tear_ForwardP" : "Tear_ReverseP", false, false, false));
        SCOPED_TRACE(p.t.s().PASSTHROUGH.String());
        RK_MATERIALSTREAM& s = p.t.s();
        const RK_VarParam& output = forward ? static_cast<RK_VarParam&>(s.OUT_P.P) : s.IN_F.P;
        const RK_VarParam& input = forward ? static_cast<RK_VarParam&>(s.IN_F.P) : s.OUT_P.P;
        const int row = p.Row(forward ? "RK_Eqn148[1]" : "RK_Eqn149[1]");
        ASSERT_GE(row, 0);
        EXPECT_EQ(p.Row(forward ? "RK_Eqn149[1]" : "RK_Eqn148[1]"), -1);
        std::vector<const RK_VarParam*> operands;
        for (const auto& e : p.h.Book().entries)
            if (e.row == row) operands.push_back(e.operand);
        const std::vector<double> values =
            p.DerivativesWhere([&](const zeb::EntryRecord& e) { return e.row == row; });
        ASSERT_EQ(operands.size(), 2u);
        // The copy's derivatives are its procedure's differences.
        for (size_t k = 0; k < 2; ++k) {
            EXPECT_TRUE(operands[k] == &output || operands[k] == &input);
            EXPECT_NEAR(values[k], operands[k] == &output ? 1.0 : -1.0, 1e-9);
        }
    }
}

// Under reverse flow both directions of the enthalpy and composition block run over the
// components that the stream and both ports hold, so that either writes the rows declared, each
// with a component of its own on both sides.
TEST(MaterialStreamPassThrough, BothDirectionsShareOneComponentSet) {
    PassThrough p(PassThroughWith("Normal", true, false, true));
    RK_MATERIALSTREAM& s = p.t.s();
    ASSERT_TRUE(p.h.PatternMatchesDeclaration());
    // Built again: the condition opens on the block's first row and is written on its first
    // branch's last.
    {
        support::Recording recording;
        support::SetUp(p.h);
        p.base = p.h.Level().m_iGroupBase;
        const auto& rows = p.h.Book().rows;
        const auto first = std::find_if(rows.begin(), rows.end(), [&](const zeb::RowRecord& r) {
            return r.group == p.base + 139;
        });
        const auto at = std::to_string(first - rows.begin());
        const auto last = std::to_string(first - rows.begin() + 2);
        const auto texts = recording.Texts(&p.h, {"AddCondExpress", "EndCondExpress"});
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[texts.size() - 2], "AddCondExpress " + at + " RK_If28 1");
        EXPECT_EQ(texts.back(), "EndCondExpress " + last);
    }
    for (double flow : {2.5, -2.5}) {
        p.State(flow);
        const bool forward = flow > 0;
        const std::vector<double> rows =
            p.ResidualsWhere([&](const zeb::RowRecord& r) { return r.group == p.base + 139; });
        ASSERT_EQ(rows.size(), 1 + kPassThroughAllShare.size());
        EXPECT_DOUBLE_EQ(rows[0], s.H.fv() - (forward ? s.IN_F.H : s.OUT_P.HREV).fv());
        for (size_t k = 0; k < kPassThroughAllShare.size(); ++k) {
            const char* c = kPassThroughAllShare[k].c_str();
            const double side = (forward ? s.IN_F.Z(c) : s.OUT_P.ZREV(c)).fv();
            EXPECT_DOUBLE_EQ(rows[k + 1], s.ZN(c).fv() - side) << c;
        }
    }
}

// A torn composition copies each outlet fraction from the inlet's fraction of the same component,
// whatever order and extent the ports' lists have.
TEST(MaterialStreamPassThrough, TornCompositionPairsLikeComponents) {
    PassThrough p(PassThroughWith("Tear_ForwardP", false, false, true));
    RK_MATERIALSTREAM& s = p.t.s();
    PassThroughCell(s, "IN_F.Z(WATER)", 0.3);
    PassThroughCell(s, "IN_F.Z(METHANOL)", 0.7);
    PassThroughCell(s, "OUT_P.Z(METHANOL)", 0.7);
    PassThroughCell(s, "OUT_P.Z(WATER)", 0.3);
    PassThroughCell(s, "OUT_P.Z(BENZENE)", 0.9);
    const std::vector<double> copies = p.Residuals("RK_Eqn145");
    ASSERT_EQ(copies.size(), 2u);
    for (double r : copies) EXPECT_NEAR(r, 0.0, 1e-15);
    PassThroughCell(s, "OUT_P.Z(WATER)", 0.4);
    EXPECT_NEAR(p.Residuals("RK_Eqn145").at(0), 0.0, 1e-15) << "METHANOL stays";
    EXPECT_NEAR(std::fabs(p.Residuals("RK_Eqn145").at(1)), 0.1, 1e-15);
}

// Without components the molar weights have no row and their call none either; the mixture's
// molar weight keeps its row, which reads MW alone.
TEST(MaterialStreamPassThrough, AStreamWithoutComponents) {
    PassThroughOptions o;
    o.stream = o.in = o.out = {};
    PassThrough p(o);
    ASSERT_GE(p.structure.setUp, 0);
    EXPECT_TRUE(p.h.PatternMatchesDeclaration());
    const auto& book = p.h.Book();
    const auto rowsOf = [&](int k) {
        return std::count_if(book.rows.begin(), book.rows.end(),
                             [&](const zeb::RowRecord& r) { return r.group == p.base + k; });
    };
    EXPECT_EQ(rowsOf(140), 0);
    ASSERT_EQ(rowsOf(141), 1);
    std::vector<const RK_VarParam*> operands;
    for (const auto& e : book.entries)
        if (e.group == p.base + 141) operands.push_back(e.operand);
    EXPECT_EQ(operands, std::vector<const RK_VarParam*>{&p.t.s().MW});
    std::vector<RK_ProcedureType*> calls;
    for (const auto& call : book.calls)
        if (call.group == p.base + 140) calls.push_back(call.procedure);
    EXPECT_EQ(calls, std::vector<RK_ProcedureType*>{nullptr});
}

} // namespace
