// The outlet side of a stream with a connected inlet: the rows, names and conditions of each
// branch of its tree, the generic checks in each, the branch the sign of a given total picks,
// and the analytic derivatives against their closed forms.
#include "material_stream_fixture.h"

#include "streams/material/stream_groups.h"
#include "support/recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A model that states the outlet side of a stream as its 144th group, after the numbers and
// groups the stream's earlier groups take (291 statements and 132 conditions in 143 groups), so
// that the group is checked apart from what states the others.
class RK_OUTLETSIDEHARNESS : public RK_GENERICMODEL {
public:
    // Borrowed, not owned. It must be set before the harness is built, because Equations
    // dereferences it without a check.
    RK_MATERIALSTREAM* stream = nullptr;
    TOLVANE_TYPE(RK_OUTLETSIDEHARNESS, RK_GENERICMODEL, "Model OUTLETSIDEHARNESS\t2006.5",
                 Equations);
};

// Reproduces the numbering the stream would have reached by its last group. After the padding, the
// next row is RK_Eqn292, the next condition is the 133rd and the next group is the 144th, which
// are the numbers the expected names below rely on.
void RK_OUTLETSIDEHARNESS::Equations(tolvane::Model& m) {
    RK_MATERIALSTREAM& s = *stream;
    // The padding group uses up numbers without leaving rows: under a false condition neither the
    // statements nor the conditions are submitted, and the first test checks that no other names
    // appear.
    m.group([&] {
        for (int condition = 0; condition < 132; ++condition)
            m.when(false, [&] {
                // Only the first condition holds statements. Without the test on `condition` the
                // loop would take 132 * 291 numbers instead of 291.
                for (int statement = 0; condition == 0 && statement < 291; ++statement)
                    m.eq(s.F, s.F);
            });
    });
    // 142 empty groups, which with the padding group make 143.
    for (int group = 1; group < 143; ++group) m.group([] {});
    // The same function the stream's own statement of this side is compared with, so a change to
    // its rows shows both here and in the whole stream.
    tolvane::stream::OutletSideGroups(s, m);
}

TOLVANE_DEFINE(RK_OUTLETSIDEHARNESS);

namespace {

using namespace streamtest;

// One configuration of a stream whose inlet is connected.
struct OutletSideOptions {
    bool inlet = true; // the inlet connected
    // Matters most together with `reverse`: a free outlet then adds the rows of the reverse feed,
    // RK_Eqn314 to RK_Eqn322, while a connected one leaves them out.
    bool outlet = false;
    bool reverse = false; // GLOBALRFLOW and PDRIVEN
    bool trueComps = false;
    bool cut = false;
    bool assays = false; // ASSAYBLEND
    const char* compBasis = "Mole-Flow";
    // This flag, `frConnected` and `fmrGiven` together choose the rows of the totals. With both
    // totals given under reverse flow, each gets a row split by direction; with neither given,
    // there is no such split.
    bool frGiven = true;      // FR fixed
    bool frConnected = false; // FR read from a signal
    bool fmrGiven = false;
    bool slipMatched = false;
    // Used as a factor on both totals, so -1 turns 12 into -12 and 380 into -380. It changes the
    // state only, never which rows are stated.
    double direction = 1.0; // the sign of FR and FMR
};

// Names what departs from a plain connected inlet, so the default options read "Mole-Flow/FR". The
// inlet is the one flag that is mentioned when it is off.
std::string OutletSideText(const OutletSideOptions& o) {
    return std::string(o.inlet ? "" : "free inlet/") + (o.outlet ? "outlet/" : "") +
           (o.reverse ? "reverse/" : "") + (o.trueComps ? "true/" : "") + (o.cut ? "cut/" : "") +
           (o.assays ? "assays/" : "") + o.compBasis + (o.frGiven ? "/FR" : "") +
           (o.frConnected ? "/FR signal" : "") + (o.fmrGiven ? "/FMR" : "") +
           (o.slipMatched ? "/matched" : "") + (o.direction < 0 ? "/backward" : "");
}

constexpr auto OutletSideWith = OptionsWith<OutletSideOptions>;

// A stream of three components in the configuration, its outlet side stated by the harness (or
// by the stream itself, `whole`) and built, at a state where every row is defined.
struct OutletSide {
    // Goes from options to assignments, dimensions, state and build, then reads back what the
    // build submitted. The order matters: the assignments choose the feed names, the state needs
    // the dimensioned arrays, and the harness needs a stream that is ready.
    explicit OutletSide(const OutletSideOptions& o, bool whole = false) {
        RK_MATERIALSTREAM& s = t.s();
        // Connections, global switches, assays and the pass-through are set before Assign so that
        // the assignments work from them.
        s.IN_F.SetConnected(o.inlet);
        s.OUT_P.SetConnected(o.outlet);
        UserLogical(*s.GLOBALPDRIVEN, o.reverse);
        UserLogical(*s.GLOBALRFLOW, o.reverse);
        UserLogical(s.ASSAYBLEND, o.assays);
        // All three components serve as feed names, so the sums over feed names in the expected
        // derivatives run over the same three names as the sums over components.
        if (o.assays) UserSet(s.FEEDCOMPS, kThree);
        if (o.cut) SetOption(s.PASSTHROUGH, "Cut");
        EXPECT_GE(t.Assign(), 0);
        // The specified fractions over the feed names the assignments chose.
        s.SetDims();
        // Set after Assign, so that a value it gives these options cannot replace the one the case
        // asks for.
        UserLogical(s.PDRIVEN, o.reverse);
        SetOption(s.TRUECOMPS, o.trueComps ? "Yes" : "No");
        SetOption(s.COMPBASIS, o.compBasis);
        UserFlowSpecs(s, o.frGiven, o.fmrGiven, o.frConnected, o.slipMatched);
        State(o.direction);
        h.stream = &s;
        // The group counter is static and runs on from one model to the next, so its value before
        // the build is kept. With a base of 288, for example, a row recorded in group 432 belongs
        // to group 144 of this model.
        base = RK_ModelType::m_stLastGroup;
        // Must exist before the build, as it records the calls made during it. It ends with the
        // constructor, so names and groups are copied out below.
        support::Recording recording;
        if (whole) DimensionSubModels();
        // Calls are filtered by the model that makes them: the stream when it states itself, the
        // harness otherwise. The cast gives both arms of the conditional the common base type.
        RK_ModelType& built = whole ? static_cast<RK_ModelType&>(s) : h;
        // With `whole` the harness is never built, so Row, Residual and Derivatives, which read
        // the harness, serve only the other mode.
        structure = whole ? support::SetUp(s) : support::Build(h);
        for (const auto& c : recording.Calls(&built, {"AddEquation", "AddCondExpress"})) {
            const bool row = c.op == "AddEquation";
            // A row's name is the first argument of its call, a condition's the second. Cutting at
            // '[' leaves a name without a bracket whole, since find then returns npos.
            const std::string name = row ? c.args[0] : c.args[1];
            // A procedure equation by its call's name.
            names.push_back(name.substr(0, name.find('[')));
            // Conditions add a name but no group, so `groups` is shorter than `names` and the two
            // cannot share an index.
            if (row) groups.push_back(std::stoi(c.args[2]) - base);
        }
    }

    // The property sub-models that exist, as the host dimensions them before the stream's set-up.
    void DimensionSubModels() {
        for (RK_Containable* p : t.s().Properties()) {
            // Entries that are not integer-indexed arrays, or that have no model at index 1, come
            // out null and are skipped. Which ones exist depends on the options.
            auto* array = dynamic_cast<RK_BASE_I*>(p);
            auto* sub = array ? dynamic_cast<RK_ModelType*>(array->Find(1)) : nullptr;
            if (!sub) continue;
            sub->SetDims();
            EXPECT_GE(sub->ExecuteAssignments(10, 3), 0);
        }
    }

    // Every quantity distinct and in range; `direction` the sign of the given totals.
    void State(double direction) {
        // Fills the cells directly with values that tell the operands apart, so a derivative taken
        // from the wrong variable gives a wrong number. The state is not a solution: it only has
        // to let every row be evaluated.
        RK_MATERIALSTREAM& s = t.s();
        const std::vector<std::pair<RK_VarParam*, double>> scalars = {{&s.F, 12.5},
                                                                      {&s.FM, 410.0},
                                                                      {&s.FV, 0.9},
                                                                      {&s.F_T, 11.0},
                                                                      {&s.MW, 31.0},
                                                                      {&s.MW_A, 29.0},
                                                                      {&s.RHO, 13.0},
                                                                      {&s.IN_F.AV, 0.95},
                                                                      {&s.OUT_P.AVREV, 0.85},
                                                                      {&s.IN_F.V, 0.07},
                                                                      {&s.IN_F.SLIP, 0.97},
                                                                      {&s.OUT_P.SLIP, 0.93},
                                                                      {&s.FR, 12.0 * direction},
                                                                      {&s.FMR, 380.0 * direction}};
        for (const auto& [v, value] : scalars) *v->RealCell() = value;
        const double mwc[] = {18.0, 32.0, 46.0};
        // The fractions start at 0.2, 0.35 and 0.5, and each array adds its own offset. They do
        // not sum to one (ZN gives 1.05), so a sum left out of a normalising row changes the
        // result instead of hiding behind a factor of 1.
        for (size_t k = 0; k < kThree.size(); ++k) {
            const char* c = kThree[k].c_str();
            const double x = 0.2 + 0.15 * k;
            *s.MWC(c).RealCell() = mwc[k];
            *s.GEN(c).RealCell() = 0.01 * (k + 1);
            *s.ZN(c).RealCell() = x;
            *s.ZMN(c).RealCell() = x + 0.03;
            *s.ZR_N(c).RealCell() = x + 0.05;
            *s.Z(c).RealCell() = x + 0.07;
            *s.ZM(c).RealCell() = x + 0.09;
            // The feed names exist only while the outlet side takes a reverse feed.
            for (auto [array, value] :
                 {std::pair<RK_BASE_S*, double>{&s.ZR, x + 0.11}, {&s.ZMR, x + 0.13}})
                if (auto* v = dynamic_cast<RK_VarParam*>(array->Find(c))) *v->RealCell() = value;
            *s.OUT_P.ZREV(c).RealCell() = x + 0.17;
            *s.FCN(c).RealCell() = 3.0 + k;
            *s.FMCN(c).RealCell() = 60.0 + 40 * k;
        }
    }

    // The rows in group 144 and their conditions, in submission order.
    std::vector<std::string> Group144() const {
        // Walks the names with a separate counter for rows, because only rows have an entry in
        // `groups`.
        std::vector<std::string> own;
        size_t row = 0;
        for (const std::string& n : names) {
            const bool condition = n.rfind("RK_If", 0) == 0;
            // A condition is placed by its number: "RK_If138" gives 138, and numbers up to 132
            // belong to earlier groups. The conditional operator advances `row` for rows only,
            // which keeps it in step with `groups`.
            if (condition ? std::stoi(n.substr(5)) >= 133 : groups[row++] == 144) own.push_back(n);
        }
        return own;
    }

    // Finds the row of a repeated name by its place, counted from 0, or gives -1. The count drops
    // only on a matching name, thanks to the short-circuit: for RK_Eqn293 and element 1 the first
    // match takes it to 0 and the second is returned.
    int Row(const std::string& name, int element) const {
        const auto& rows = h.Book().rows;
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].name == name && element-- == 0) return static_cast<int>(r);
        return -1;
    }

    // The derivatives the Jacobian writes for a row, with their operands, in pattern order; the
    // entries of a conditional row's branch that does not hold are not written.
    std::vector<std::pair<const RK_VarParam*, double>> Derivatives(int row) {
        // A row of -1 matches no entry and yields an empty list, which the caller's size check
        // then reports.
        const auto& entries = h.Book().entries;
        std::vector<double> values(entries.size(), std::nan(""));
        std::vector<double> residuals(h.Book().rows.size());
        EXPECT_GE(h.Residuals(residuals.data(), 0, 0), 0);
        EXPECT_GE(h.Jacobian(values.data(), 0, 0), 0);
        std::vector<std::pair<const RK_VarParam*, double>> written;
        // Entries of the same operand are kept apart, not added up, so an operand that occurs
        // twice in a row appears twice in the result.
        for (size_t e = 0; e < entries.size(); ++e)
            if (entries[e].row == row && !std::isnan(values[e]))
                written.emplace_back(entries[e].operand, values[e]);
        return written;
    }

    // Evaluates the whole model at the current cell values and picks one row. A missing row gives
    // NaN instead of a read outside the vector.
    double Residual(int row) {
        std::vector<double> residuals(h.Book().rows.size());
        EXPECT_GE(h.Residuals(residuals.data(), 0, 0), 0);
        return row < 0 ? std::nan("") : residuals[row];
    }

    // Declared before the harness, and so destroyed after it, because the harness holds a pointer
    // to this stream.
    Stream t{kThree};
    RK_OUTLETSIDEHARNESS h;
    int base = 0;
    support::Structure structure;
    std::vector<std::string> names; // rows and conditions in submission order
    std::vector<int> groups;        // each row's group from the level's base
};

// Writes each name as often as its count says, so {{"RK_Eqn292", 1}, {"RK_Eqn293", 3}} becomes
// four names. A row stated once per component has the count 3.
std::vector<std::string>
OutletSideRows(std::initializer_list<std::pair<const char*, int>> statements) {
    std::vector<std::string> rows;
    for (const auto& [name, times] : statements) rows.insert(rows.end(), times, name);
    return rows;
}

// The derived flows of three components.
const std::initializer_list<std::pair<const char*, int>> kOutletSideDerived = {
    {"RK_Eqn295", 3}, {"RK_Eqn296", 3}, {"RK_Eqn297", 3},
    {"RK_Eqn298", 1}, {"RK_Eqn299", 1}, {"RK_Eqn300", 1}};

std::vector<std::string> OutletSideJoin(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

struct OutletSideCase {
    OutletSideOptions options;
    std::vector<std::string> rows; // rows and conditions of group 144, in order
};

// The expected lists are compared element by element, so their order is the order in which the
// stream states its rows. Reordering statements in the stream changes these lists even when the
// equations stay the same.
std::vector<OutletSideCase> OutletSideCases() {
    const auto derived = OutletSideRows(kOutletSideDerived);
    // Expected only when true components and reverse flow come together; true components alone do
    // not bring these rows.
    const auto trueLink = OutletSideRows({{"RK_Eqn292", 1}, {"RK_Eqn293", 3}, {"RK_Eqn294", 1}});
    // The first name is the row whose factor depends on direction, and the condition follows it.
    // With true components the names are RK_Eqn301 and RK_Eqn303 instead, under the same
    // condition.
    const std::vector<std::string> moleFlow = {"RK_Eqn302", "RK_If138", "RK_Eqn304"};
    const std::vector<std::string> massFlow = {"RK_Eqn308", "RK_If144", "RK_Eqn309"};
    return {
        {OutletSideWith([](auto& o) { o.inlet = false; }), {}},
        {OutletSideWith([](auto& o) { o.outlet = true; }),
         OutletSideJoin({derived, {"RK_Eqn305", "RK_Eqn313", "RK_Eqn324"}})},
        // A total read from a signal counts as given.
        {OutletSideWith([](auto& o) {
             o.frGiven = false;
             o.frConnected = true;
         }),
         OutletSideJoin({derived, {"RK_Eqn305", "RK_Eqn313", "RK_Eqn324"}})},
        {OutletSideWith([](auto& o) {
             // Matched slips replace RK_Eqn324, which fixes the outlet's slip alone, with
             // RK_Eqn323, which ties it to the inlet's.
             o.frGiven = false;
             o.fmrGiven = true;
             o.slipMatched = true;
             o.trueComps = true;
         }),
         OutletSideJoin({derived, {"RK_Eqn307", "RK_Eqn311", "RK_Eqn323"}})},
        // Reverse flow with the outlet connected: the totals by direction, no reverse feed.
        {OutletSideWith([](auto& o) {
             o.reverse = true;
             o.outlet = true;
             o.fmrGiven = true;
         }),
         OutletSideJoin({derived, moleFlow, massFlow, {"RK_Eqn324"}})},
        {OutletSideWith([](auto& o) {
             o.reverse = true;
             o.fmrGiven = true;
         }),
         OutletSideJoin({derived, moleFlow, massFlow,
                         OutletSideRows({{"RK_Eqn321", 3}, {"RK_Eqn322", 1}, {"RK_Eqn324", 1}})})},
        {OutletSideWith([](auto& o) {
             // With both totals given, true components add RK_Eqn310, which links the two totals
             // through MW_A. Without true components no such row is stated.
             o.reverse = true;
             o.trueComps = true;
             o.fmrGiven = true;
             o.compBasis = "Mass-Frac";
         }),
         OutletSideJoin(
             {trueLink,
              derived,
              {"RK_Eqn301", "RK_If138", "RK_Eqn303"},
              massFlow,
              OutletSideRows(
                  {{"RK_Eqn310", 1}, {"RK_Eqn316", 3}, {"RK_Eqn322", 1}, {"RK_Eqn324", 1}})})},
        {OutletSideWith([](auto& o) {
             // Neither total is given, so nothing is split by direction. A standard-volume basis
             // takes RK_Eqn320, the row the mole fractions use as well.
             o.reverse = true;
             o.trueComps = true;
             o.frGiven = false;
             o.compBasis = "StdVol-Frac";
         }),
         OutletSideJoin({trueLink, derived,
                         OutletSideRows({{"RK_Eqn306", 1},
                                         {"RK_Eqn312", 1},
                                         {"RK_Eqn320", 3},
                                         {"RK_Eqn322", 1},
                                         {"RK_Eqn324", 1}})})},
        {OutletSideWith([](auto& o) {
             // A mass concentration is normalised by RK_Eqn317, the same row as a mass fraction.
             o.reverse = true;
             o.compBasis = "Mass-Conc";
         }),
         OutletSideJoin(
             {derived, moleFlow,
              OutletSideRows(
                  {{"RK_Eqn313", 1}, {"RK_Eqn317", 3}, {"RK_Eqn322", 1}, {"RK_Eqn324", 1}})})},
        {OutletSideWith([](auto& o) {
             // Assays bring two rows per component: one for the blended composition and one that
             // normalises the reverse feed to it.
             o.reverse = true;
             o.assays = true;
             o.compBasis = "Mass-Flow";
         }),
         OutletSideJoin({derived, moleFlow,
                         OutletSideRows({{"RK_Eqn313", 1},
                                         {"RK_Eqn314", 3},
                                         {"RK_Eqn315", 3},
                                         {"RK_Eqn322", 1},
                                         {"RK_Eqn324", 1}})})},
        {OutletSideWith([](auto& o) {
             o.reverse = true;
             o.assays = true;
         }),
         OutletSideJoin({derived, moleFlow,
                         OutletSideRows({{"RK_Eqn313", 1},
                                         {"RK_Eqn318", 3},
                                         {"RK_Eqn319", 3},
                                         {"RK_Eqn322", 1},
                                         {"RK_Eqn324", 1}})})},
        // A cut connection leaves the stream to the feed specification, true components and
        // reverse flow included: nothing here.
        {OutletSideWith([](auto& o) { o.cut = true; }), {}},
        {OutletSideWith([](auto& o) {
             o.cut = true;
             o.reverse = true;
             o.trueComps = true;
         }),
         {}},
    };
}

TEST(MaterialStreamOutletSide, StateTheRowsOfEachBranchInGroup144) {
    for (const OutletSideCase& c : OutletSideCases()) {
        SCOPED_TRACE(OutletSideText(c.options));
        OutletSide f(c.options);
        // The count returned by the set-up has to agree with the rows that were built.
        EXPECT_EQ(f.structure.setUp, f.structure.rows);
        EXPECT_EQ(f.Group144(), c.rows);
        // Nothing but group 144 is stated.
        EXPECT_EQ(f.Group144().size(), f.names.size());
        for (int g : f.groups) EXPECT_EQ(g, 144);
    }
}

// In the stream itself the outlet side is the 144th group. (A true-component stream's electrolyte
// sub-models need a chemistry structure, which these cases do not have.)
TEST(MaterialStreamOutletSide, AreTheStreamsLastGroup) {
    for (const OutletSideCase& c : OutletSideCases()) {
        if (c.options.trueComps) continue;
        SCOPED_TRACE(OutletSideText(c.options));
        OutletSide f(c.options, true);
        ASSERT_GE(f.structure.setUp, 0);
        EXPECT_EQ(f.Group144(), c.rows);
        // Holds for the cases without rows too: a free inlet or a cut connection leaves the group
        // empty but still counted.
        EXPECT_EQ(RK_ModelType::m_stLastGroup - f.base, 144);
    }
}

TEST(MaterialStreamOutletSide, PassTheGenericChecksInEachBranch) {
    for (const OutletSideCase& c : OutletSideCases()) {
        // A model without rows gives the equation checks nothing to work on.
        if (c.rows.empty()) continue;
        // Both signs are run so that, in the rows split by direction, each branch is the active
        // one once.
        for (double direction : {1.0, -1.0}) {
            OutletSideOptions o = c.options;
            o.direction = direction;
            SCOPED_TRACE(OutletSideText(o));
            OutletSide f(o);
            support::CheckEquations(f.h);
        }
    }
}

// The sign of a given total picks the inlet's factor (zero and negative zero included) or the
// outlet's reverse factor. A total that is not a number leaves other rows without a value, which
// the engine reports as a failed evaluation.
TEST(MaterialStreamOutletSide, FollowTheSignOfTheGivenTotals) {
    // Gives both totals and true components, so that both split rows exist: RK_Eqn301 for the
    // moles and RK_Eqn308 for the mass.
    OutletSideOptions o;
    o.reverse = true;
    o.trueComps = true;
    o.fmrGiven = true;
    o.compBasis = "Mole-Frac";
    OutletSide f(o);
    RK_MATERIALSTREAM& s = f.t.s();
    const int mole = f.Row("RK_Eqn301", 0);
    const int mass = f.Row("RK_Eqn308", 0);
    ASSERT_GE(mole, 0);
    ASSERT_GE(mass, 0);
    // Read once before the loop, which changes only FR and FMR.
    const double F = s.F.fv(), FT = s.F_T.fv(), FM = s.FM.fv();
    const double in = s.IN_F.AV.fv(), back = s.OUT_P.AVREV.fv();
    for (double total : {1.0, 0.0, -0.0, -1.0}) {
        SCOPED_TRACE(total);
        *s.FR.RealCell() = total;
        *s.FMR.RealCell() = total;
        // Negative zero compares equal to zero, so it counts as forward.
        const bool forward = total >= 0;
        // The sign comes from FR but the factor multiplies F_T, so the size of the total does not
        // matter here. A total of 0 gives 12.5 - 11 * 0.95 = 2.05, and -1 gives 12.5 - 11 * 0.85 =
        // 3.15. The mass row multiplies the total itself.
        EXPECT_DOUBLE_EQ(f.Residual(mole), F - FT * (forward ? in : back));
        EXPECT_DOUBLE_EQ(f.Residual(mass), FM - total * (forward ? in : back));
    }
}

using OutletSideEntries = std::vector<std::pair<const RK_VarParam*, double>>;

// The expected entries are a function, not a list, because they hold addresses inside a stream and
// values of its state, and both exist only once the fixture is built.
struct OutletSideEntryCase {
    OutletSideOptions options;
    const char* row;
    int element; // the row of this component of the loop
    std::function<OutletSideEntries(RK_MATERIALSTREAM&, const char*)> expected;
};

double OutletSideSum(const std::function<double(const char*)>& term) {
    double sum = 0;
    for (const std::string& c : kThree) sum += term(c.c_str());
    return sum;
}

// Compares operand by operand in the order of the Jacobian's pattern. Each expected list therefore
// follows its equation from left to right, and an operand that occurs twice is listed twice.
TEST(MaterialStreamOutletSide, WriteTheClosedFormDerivatives) {
    using S = RK_MATERIALSTREAM;
    // Both totals are given here, which the cases for RK_Eqn308 and RK_Eqn310 need.
    const auto reverse = [](const char* basis, bool trueComps, double direction = 1.0) {
        return OutletSideWith([&](auto& o) {
            o.reverse = true;
            o.trueComps = trueComps;
            o.fmrGiven = true;
            o.compBasis = basis;
            o.direction = direction;
        });
    };
    const auto assays = [](const char* basis) {
        return OutletSideWith([&](auto& o) {
            o.reverse = true;
            o.assays = true;
            o.compBasis = basis;
        });
    };
    const auto forward = OutletSideWith([](auto& o) { o.outlet = true; });
    const auto v = [](const RK_VarParam& x) { return x.fv(); };
    // d/d ZREV(k), d/d ZM(k) or ZMR(k), ... of the mass rows: `own` at the component's place.
    const auto massRow = [&](S& s, const char* j, RK_VarParam& own, auto& spec,
                             const std::vector<std::string>& specSet) {
        // The row is sum(ZREV) * own * MWC(j) * sum(spec) - spec(j) * sum(MWC * ZREV). Three
        // components give 3 + 1 + 1 + 3 + 1 + 6 = 15 entries. When `own` is ZREV(j) itself, it
        // appears three times: in the first sum, as `own` and in the last sum.
        auto& back = s.OUT_P.ZREV;
        const double sz = OutletSideSum([&](const char* k) { return v(back(k)); });
        double sSpec = 0;
        for (const std::string& k : specSet) sSpec += v(spec(k.c_str()));
        const double shared =
            OutletSideSum([&](const char* k) { return v(s.MWC(k)) * v(back(k)); });
        OutletSideEntries e;
        for (const std::string& k : kThree)
            e.emplace_back(&back(k.c_str()), v(own) * v(s.MWC(j)) * sSpec);
        e.emplace_back(&own, sz * v(s.MWC(j)) * sSpec);
        e.emplace_back(&s.MWC(j), sz * v(own) * sSpec);
        for (const std::string& k : specSet)
            e.emplace_back(&spec(k.c_str()), sz * v(own) * v(s.MWC(j)));
        e.emplace_back(&spec(j), -shared);
        // The last sum is a sum of products, so the entries alternate between the weight and the
        // fraction of each component instead of listing one array after the other.
        for (const std::string& k : kThree) {
            e.emplace_back(&s.MWC(k.c_str()), -v(spec(j)) * v(back(k.c_str())));
            e.emplace_back(&back(k.c_str()), -v(spec(j)) * v(s.MWC(k.c_str())));
        }
        return e;
    };
    // own(j) * sum of spec - spec(j).
    const auto moleRow = [&](RK_VarParam& own, auto& spec, const char* j) {
        // Five entries for three components. The component's own `spec` occurs twice, once inside
        // the sum with the value of `own` and once alone with -1.
        OutletSideEntries e{{&own, OutletSideSum([&](const char* k) { return v(spec(k)); })}};
        for (const std::string& k : kThree) e.emplace_back(&spec(k.c_str()), v(own));
        e.emplace_back(&spec(j), -1.0);
        return e;
    };
    const std::vector<OutletSideEntryCase> cases = {
        {reverse("Mole-Frac", true), "RK_Eqn292", 0,
         [&](S& s, const char*) {
             // The row is FR - F_T * (1 - sum(GEN)). GEN sums to 0.06, so the derivative for F_T
             // is -0.94, and the two minus signs make those for GEN positive.
             const double gen = OutletSideSum([&](const char* k) { return v(s.GEN(k)); });
             OutletSideEntries e{{&s.FR, 1.0}, {&s.F_T, -(1 - gen)}};
             for (const std::string& k : kThree) e.emplace_back(&s.GEN(k.c_str()), v(s.F_T));
             return e;
         }},
        {reverse("Mole-Frac", true), "RK_Eqn293", 1,
         [&](S& s, const char* j) {
             return OutletSideEntries{{&s.FR, v(s.ZR_N(j))},
                                      {&s.ZR_N(j), v(s.FR)},
                                      {&s.F_T, -(v(s.OUT_P.ZREV(j)) - v(s.GEN(j)))},
                                      {&s.OUT_P.ZREV(j), -v(s.F_T)},
                                      {&s.GEN(j), v(s.F_T)}};
         }},
        {forward, "RK_Eqn295", 2,
         [&](S& s, const char* j) {
             return OutletSideEntries{{&s.FCN(j), 1.0}, {&s.F, -v(s.ZN(j))}, {&s.ZN(j), -v(s.F)}};
         }},
        {forward, "RK_Eqn296", 1,
         [&](S& s, const char* j) {
             // The row is ZMN(j) * sum(ZN * MWC) - ZN(j) * MWC(j). The sum is 3.6 + 11.2 + 23 =
             // 37.8 at this state, and the component's ZN and MWC each occur twice.
             OutletSideEntries e{{&s.ZMN(j), OutletSideSum([&](const char* k) {
                                      return v(s.ZN(k)) * v(s.MWC(k));
                                  })}};
             for (const std::string& k : kThree) {
                 e.emplace_back(&s.ZN(k.c_str()), v(s.ZMN(j)) * v(s.MWC(k.c_str())));
                 e.emplace_back(&s.MWC(k.c_str()), v(s.ZMN(j)) * v(s.ZN(k.c_str())));
             }
             e.emplace_back(&s.ZN(j), -v(s.MWC(j)));
             e.emplace_back(&s.MWC(j), -v(s.ZN(j)));
             return e;
         }},
        {forward, "RK_Eqn297", 0,
         [&](S& s, const char* j) {
             return OutletSideEntries{
                 {&s.FMCN(j), 1.0}, {&s.FCN(j), -v(s.MWC(j))}, {&s.MWC(j), -v(s.FCN(j))}};
         }},
        {forward, "RK_Eqn298", 0,
         [&](S& s, const char*) {
             OutletSideEntries e{{&s.FM, 1.0}};
             for (const std::string& k : kThree) e.emplace_back(&s.FMCN(k.c_str()), -1.0);
             return e;
         }},
        {forward, "RK_Eqn299", 0,
         [&](S& s, const char*) {
             return OutletSideEntries{{&s.F, 1.0}, {&s.FV, -v(s.RHO)}, {&s.RHO, -v(s.FV)}};
         }},
        {forward, "RK_Eqn300", 0,
         [&](S& s, const char*) {
             // Only the product depends on variables; the other side of the row is constant and
             // has no entry.
             return OutletSideEntries{{&s.IN_F.V, -v(s.RHO)}, {&s.RHO, -v(s.IN_F.V)}};
         }},
        {forward, "RK_Eqn305", 0,
         [&](S& s, const char*) {
             return OutletSideEntries{{&s.F, 1.0}, {&s.FR, -v(s.IN_F.AV)}, {&s.IN_F.AV, -v(s.FR)}};
         }},
        {reverse("Mole-Frac", false, -1.0), "RK_Eqn302", 0,
         [&](S& s, const char*) {
             // With a negative total only the outlet's factor is written. The inlet's AV belongs
             // to the branch that does not hold.
             return OutletSideEntries{
                 {&s.F, 1.0}, {&s.FR, -v(s.OUT_P.AVREV)}, {&s.OUT_P.AVREV, -v(s.FR)}};
         }},
        {reverse("Mole-Frac", true), "RK_Eqn301", 0,
         [&](S& s, const char*) {
             // FR picks the branch but has no entry, because the row's value does not depend on it
             // within a branch.
             return OutletSideEntries{
                 {&s.F, 1.0}, {&s.F_T, -v(s.IN_F.AV)}, {&s.IN_F.AV, -v(s.F_T)}};
         }},
        {reverse("Mole-Frac", true, -1.0), "RK_Eqn308", 0,
         [&](S& s, const char*) {
             return OutletSideEntries{
                 {&s.FM, 1.0}, {&s.FMR, -v(s.OUT_P.AVREV)}, {&s.OUT_P.AVREV, -v(s.FMR)}};
         }},
        {reverse("Mole-Frac", true), "RK_Eqn310", 0,
         [&](S& s, const char*) {
             return OutletSideEntries{{&s.FMR, 1.0}, {&s.FR, -v(s.MW_A)}, {&s.MW_A, -v(s.FR)}};
         }},
        {OutletSideWith([](auto& o) {
             // With neither total given, FMR follows from F_T * MW, the row checked here.
             o.reverse = true;
             o.trueComps = true;
             o.frGiven = false;
         }),
         "RK_Eqn312", 0,
         [&](S& s, const char*) {
             return OutletSideEntries{{&s.F_T, v(s.MW)}, {&s.MW, v(s.F_T)}, {&s.FMR, -1.0}};
         }},
        {assays("Mass-Frac"), "RK_Eqn315", 1,
         [&](S& s, const char* j) { return massRow(s, j, s.OUT_P.ZREV(j), s.ZM, kThree); }},
        {reverse("Mass-Frac", true), "RK_Eqn316", 2,
         [&](S& s, const char* j) { return massRow(s, j, s.ZR_N(j), s.ZMR, kThree); }},
        {reverse("Mass-Frac", false), "RK_Eqn317", 0,
         [&](S& s, const char* j) { return massRow(s, j, s.OUT_P.ZREV(j), s.ZMR, kThree); }},
        {assays("Mole-Frac"), "RK_Eqn318", 0,
         [&](S& s, const char* j) {
             return OutletSideEntries{{&s.Z(j), 1.0}, {&s.ZR(j), -1.0}};
         }},
        {assays("Mole-Frac"), "RK_Eqn319", 2,
         [&](S& s, const char* j) { return moleRow(s.OUT_P.ZREV(j), s.Z, j); }},
        {reverse("Mole-Frac", true), "RK_Eqn320", 1,
         [&](S& s, const char* j) { return moleRow(s.ZR_N(j), s.ZR, j); }},
        {reverse("Mole-Frac", false), "RK_Eqn321", 0,
         [&](S& s, const char* j) { return moleRow(s.OUT_P.ZREV(j), s.ZR, j); }},
        {reverse("Mole-Frac", false), "RK_Eqn322", 0,
         [&](S& s, const char*) {
             return OutletSideEntries{{&s.OUT_P.AVREV, 1.0}};
         }},
        {OutletSideWith([](auto& o) { o.slipMatched = true; }), "RK_Eqn323", 0,
         [&](S& s, const char*) {
             return OutletSideEntries{{&s.OUT_P.SLIP, 1.0}, {&s.IN_F.SLIP, -1.0}};
         }},
        {forward, "RK_Eqn324", 0,
         [&](S& s, const char*) {
             return OutletSideEntries{{&s.OUT_P.SLIP, 1.0}};
         }},
    };
    for (const OutletSideEntryCase& c : cases) {
        SCOPED_TRACE(OutletSideText(c.options) + " " + c.row + " " + std::to_string(c.element));
        OutletSide f(c.options);
        // Worked out from the cell values the fixture has just set, before the engine evaluates
        // the model.
        const OutletSideEntries expected = c.expected(f.t.s(), kThree[c.element].c_str());
        const OutletSideEntries actual = f.Derivatives(f.Row(c.row, c.element));
        // Stops the test on a difference in length, as the loop below indexes both lists.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t e = 0; e < expected.size(); ++e) {
            EXPECT_EQ(actual[e].first, expected[e].first) << "entry " << e;
            // The tolerance is relative above a magnitude of 1 and absolute below it: 1.2e-12 for
            // an expected -12, but 1e-13 for 0.01.
            EXPECT_NEAR(actual[e].second, expected[e].second,
                        1e-13 * std::max(1.0, std::fabs(expected[e].second)))
                << "entry " << e;
        }
    }
}

} // namespace
