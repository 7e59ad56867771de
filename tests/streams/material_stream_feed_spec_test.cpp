// The feed specification's true-component relations, total flow, mixture density and mixture
// relations: the rows, names and conditional rows of each configuration, the generic checks, the
// analytic derivatives against their closed forms, and a given volume flow under reverse flow.
#include "material_stream_fixture.h"

#include "frame/engine/status.h"
#include "streams/material/stream_groups.h"
#include "support/recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A model that states the feed group of a stream as its 143rd group: before it, only the numbers
// and groups that the stream's earlier groups take (184 statements and 28 conditions in 142
// groups), so that the feed group is checked apart from what states those groups.
class RK_FEEDSPECHARNESS : public RK_GENERICMODEL {
public:
    // Not owned. FeedSpec sets it before the build, because Equations dereferences it without a
    // check.
    RK_MATERIALSTREAM* stream = nullptr;
    TOLVANE_TYPE(RK_FEEDSPECHARNESS, RK_GENERICMODEL, "Model FEEDSPECHARNESS\t2006.5", Equations);
};

// Uses up the numbers of the earlier groups and then hands over to FeedGroups. The expected names
// depend on these counts: with 184 statements stated first, the feed's first row is RK_Eqn185, and
// a changed count would shift the names in the table below.
void RK_FEEDSPECHARNESS::Equations(tolvane::Model& m) {
    RK_MATERIALSTREAM& s = *stream;
    for (int group = 0; group < 142; ++group) {
        // Groups 0 to 27 are conditional and take the 28 condition numbers. The other 114 are
        // empty plain groups, which brings the count to 142 before the feed group.
        if (group >= 28) {
            m.group([] {});
            continue;
        }
        // The false condition keeps these statements out of the built rows while their numbers are
        // still consumed. The first test relies on this when it expects every submitted row to lie
        // in group 143.
        m.when(false, [&] {
            // One group carries all 184 statements, since only the running total matters to the
            // names that follow. Equating F with itself needs nothing from the stream beyond that
            // variable.
            if (group == 0)
                for (int statement = 0; statement < 184; ++statement) m.eq(s.F, s.F);
        });
    }
    tolvane::stream::FeedGroups(s, m);
}

TOLVANE_DEFINE(RK_FEEDSPECHARNESS);

namespace {

using namespace streamtest;

// The options of one configuration of the feed.
struct FeedSpecOptions {
    const char* flowBasis = "Mole";
    const char* compBasis = "Mole-Flow";
    const char* phases = "Vapor-Liquid";
    bool trueComps = false;
    bool reverse = false;
    bool given = true;       // the specified total of the flow basis fixed, else free
    bool totFlowSpec = true; // TOTFLOWSPEC
    bool pdriven = false;    // PDRIVEN without reverse flow
    bool cut = false;        // the inlet connected, the connection cut
    bool connectedInlet = false;
};

// Labels a configuration for SCOPED_TRACE. Flags at their default leave no text, except that given
// or free is written in every label: the default options read "Mole/Mole-Flow/Vapor-Liquid/given".
std::string FeedSpecText(const FeedSpecOptions& o) {
    return std::string(o.flowBasis) + "/" + o.compBasis + "/" + o.phases +
           (o.trueComps ? "/true" : "") + (o.reverse ? "/reverse" : "") +
           (o.given ? "/given" : "/free") + (o.totFlowSpec ? "" : "/absolute") +
           (o.pdriven ? "/pdriven" : "") + (o.cut ? "/cut" : "") +
           (o.connectedInlet ? "/connected" : "");
}

// The order is shared with the totals array in State, which pairs values with these names by
// index.
const char* const kFeedSpecTotals[] = {"FR", "FMR", "FVR", "FVLSTDR"};

// The specified total of a flow basis.
RK_REALVARIABLE& FeedSpecTotal(RK_MATERIALSTREAM& s, const char* basis) {
    if (std::string(basis) == "Mass") return s.FMR;
    if (std::string(basis) == "Volume") return s.FVR;
    if (std::string(basis) == "StdVol") return s.FVLSTDR;
    // Also the answer for a basis that is none of the four, such as the "Weight" case, so that
    // configuration still gets a specification on FR although no flow row is expected for it.
    return s.FR;
}

// Writes straight into the variable's storage. A path that does not resolve fails the test and
// leaves this function before the write, but the caller carries on with its next cell.
void FeedSpecCell(RK_Containable& root, const std::string& path, double value) {
    auto* v = dynamic_cast<RK_VarParam*>(At(root, path));
    ASSERT_NE(v, nullptr) << path;
    *v->RealCell() = value;
}

// A stream of three components set up as the options say, its feed group stated by the harness
// and built, at a state where every quotient and the molecular-weight routine are defined.
struct FeedSpec {
    // The order matters: options and connections first, then the stream's Assign, the
    // specifications, a numeric state, and last the recorded build. The checks here are EXPECT
    // because the ASSERT macros return from the function and cannot be used in a constructor.
    explicit FeedSpec(const FeedSpecOptions& o) : options(o) {
        RK_MATERIALSTREAM& s = t.s();
        SetOption(s.FLOWBASIS, o.flowBasis);
        SetOption(s.COMPBASIS, o.compBasis);
        SetOption(s.VALIDPHASES, o.phases);
        UserLogical(s.TOTFLOWSPEC, o.totFlowSpec);
        // Reverse flow takes three switches: the two global ones here and the stream's own PDRIVEN
        // below. The pdriven option sets the last one alone.
        if (o.reverse) {
            UserLogical(*s.GLOBALPDRIVEN, true);
            UserLogical(*s.GLOBALRFLOW, true);
        }
        UserLogical(s.PDRIVEN, o.reverse || o.pdriven);
        if (o.trueComps) SetOption(s.TRUECOMPS, "Yes");
        if (o.cut || o.connectedInlet) s.IN_F.SetConnected(true);
        if (o.cut) SetOption(s.PASSTHROUGH, "Cut");
        EXPECT_GE(t.Assign(), 0);
        // Frees the four totals first, so that after the next step at most the total of the chosen
        // basis is fixed, whatever specification the stream started with.
        for (const char* total : kFeedSpecTotals) {
            RK_Value spec(RK_FREE, RK_Value::kUserFlag);
            EXPECT_GE(FeedSpecTotal(s, total).SPEC().Assign(&spec), 0);
        }
        RK_Value spec(o.given ? RK_FIXED : RK_FREE, RK_Value::kUserFlag);
        EXPECT_GE(FeedSpecTotal(s, o.flowBasis).SPEC().Assign(&spec), 0);
        // The variables get their values before the build, so that anything evaluated while
        // building meets nonzero divisors.
        State(1.0);
        h.stream = &s;
        // The last group number is static and carries on from whatever was built earlier in the
        // process, so it is read just before the build and subtracted later. Without it the group
        // numbers would depend on which tests ran before.
        base = RK_ModelType::m_stLastGroup;
        // Must exist before Build, since it is what captures the submissions that the loop below
        // reads.
        support::Recording recording;
        structure = support::Build(h);
        // Walks the submissions in call order, which is what lets the tests compare the place of a
        // condition between its two branch rows. The name is argument 0 of AddEquation but
        // argument 1 of AddCondExpress.
        for (const auto& c : recording.Calls(&h, {"AddEquation", "AddCondExpress"})) {
            if (c.op == "AddEquation") {
                names.push_back(c.args[0]);
                groups.push_back(std::stoi(c.args[2]) - base);
            } else {
                names.push_back(c.args[1]);
                // A placeholder that keeps groups and names the same length, so that one index
                // serves both.
                groups.push_back(0);
            }
        }
    }

    // Every quantity the rows read, distinct and in range; `direction` the sign of the
    // specified totals.
    void State(double direction) {
        RK_MATERIALSTREAM& s = t.s();
        // The values are chosen so that mistakes show: the inlet factor 0.95 and the reverse
        // factor 0.85 differ, so a wrong branch gives a wrong number, and 1 - VF - LF1 = 1 - 0.3 -
        // 0.25 = 0.45 keeps the second liquid present in the density row.
        const std::vector<std::pair<const char*, double>> scalars = {
            {"F", 12.5},           {"FM", 410.0},    {"FV", 0.9},    {"FVLSTD", 0.45},
            {"F_T", 11.0},         {"MW", 31.0},     {"MW_A", 29.0}, {"RHO", 13.0},
            {"RHOM", 400.0},       {"RHOV", 0.08},   {"RHOL", 35.0}, {"RHOL1", 40.0},
            {"RHOL2", 52.0},       {"VF", 0.3},      {"LF1", 0.25},  {"IN_F.AV", 0.95},
            {"OUT_P.AVREV", 0.85}, {"IN_F.V", 0.07}, {"VFR", 0.3},   {"VFMR", 0.2}};
        for (const auto& [path, value] : scalars) FeedSpecCell(s, path, value);
        const double totals[] = {12.0, 380.0, 0.95, 0.4};
        // The specified totals alone take the sign. The stream's own flows, and F_T, stay positive
        // in both directions.
        for (int k = 0; k < 4; ++k) FeedSpecCell(s, kFeedSpecTotals[k], direction * totals[k]);
        const double mwc[] = {18.0, 32.0, 46.0};
        for (size_t k = 0; k < kThree.size(); ++k) {
            const std::string c = "(" + kThree[k] + ")";
            // The bases are 0.2, 0.35 and 0.5, and the length of the array's name is added below,
            // so ZN becomes 0.22, 0.37 and 0.52. These sum to 1.11 and not to 1 on purpose of the
            // checks: a row that left out the sum of the fractions would give a different
            // derivative. Names of equal length, such as ZN and ZR, share their values.
            const double x = 0.2 + 0.15 * k;
            // The arrays over the feed names have no elements while the inlet is connected.
            for (const char* z : {"ZN", "ZMN", "ZR_N", "IN_F.Z", "ZR", "ZMR", "Z", "ZM"})
                if (At(s, z + c)) FeedSpecCell(s, z + c, x + 0.01 * std::strlen(z));
            FeedSpecCell(s, "MWC" + c, mwc[k]);
            FeedSpecCell(s, "VLSTDC" + c, 0.018 + 0.02 * k);
            // The three values sum to 0.06, so the factor 1 - sum in RK_Eqn185 is 0.94 and
            // distinguishable from 1.
            FeedSpecCell(s, "GEN" + c, 0.01 * (k + 1));
            for (const char* flow : {"FCN", "FMCN", "FCR", "FMCR", "FC", "FMC", "C", "CM"})
                if (At(s, flow + c)) FeedSpecCell(s, flow + c, 3.0 + k + 0.1 * std::strlen(flow));
            // The standard-volume arrays do not exist in every configuration. One check covers
            // both, so FVLSTDCN is expected wherever ZVLSTDN is.
            if (At(s, "ZVLSTDN" + c)) {
                FeedSpecCell(s, "ZVLSTDN" + c, 0.3 + 0.1 * k);
                FeedSpecCell(s, "FVLSTDCN" + c, 0.1 + 0.05 * k);
            }
            for (const char* stdvol : {"ZVLSTDR", "FVLSTDCR", "ZVLSTD", "FVLSTDC"})
                if (At(s, stdvol + c)) FeedSpecCell(s, stdvol + c, 0.2 + 0.1 * k);
        }
    }

    // The names submitted for the rows of this file's steps, conditions included, in order.
    std::vector<std::string> Steps() const {
        // Keeps a name by the number in it. Reading stops at the first character that is not a
        // digit, so "RK_Eqn187[1]" counts as 187. Every recorded name therefore has to contain a
        // digit.
        std::vector<std::string> own;
        for (const std::string& n : names) {
            const int number = std::stoi(n.substr(n.find_first_of("0123456789")));
            // Conditions and rows are numbered separately, hence two limits. The prefix test
            // chooses the limit, and later statements of the same feed group are dropped here
            // while their group numbers are still checked by the first test.
            if (n.rfind("RK_If", 0) == 0 ? number <= 77 : number <= 232) own.push_back(n);
        }
        return own;
    }

    FeedSpecOptions options;
    // Declared before the harness, so it is destroyed after it and the harness's stream pointer
    // stays valid for the harness's whole life.
    Stream t{kThree};
    RK_FEEDSPECHARNESS h;
    // The group counter as it stood before this build; groups holds numbers relative to it.
    int base = 0;
    support::Structure structure;
    std::vector<std::string> names; // rows and conditions in submission order
    std::vector<int> groups;        // each row's group from the level's base, 0 for a condition
};

// `name` n times.
std::vector<std::string> FeedSpecTimes(const char* name, int n) {
    return std::vector<std::string>(n, name);
}

// Concatenates in the order given, which is the order of submission the first test compares
// against. An empty part adds nothing.
std::vector<std::string> FeedSpecJoin(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// One line of the table: a configuration and what it must submit. An empty list means that the
// configuration states none of these rows.
struct FeedSpecCase {
    FeedSpecOptions options;
    std::vector<std::string> steps; // the rows and conditions of steps 1 to 7, in order
};

// Starts from the default options, so each case names only what differs from a given mole flow
// with a vapor and a liquid phase.
FeedSpecOptions FeedSpecWith(std::function<void(FeedSpecOptions&)> change) {
    FeedSpecOptions o;
    change(o);
    return o;
}

// Has to equal the number of components in kThree, since the per-component rows below are repeated
// this many times.
const int kFeedSpecN = 3;

// Each list follows one pattern: the true-component rows if in use, the flow rows of the basis,
// the mixture rows, then the standard-volume fractions. A conditional flow row appears as first
// branch, condition, second branch, although it takes a single place in the row book.
std::vector<FeedSpecCase> FeedSpecCases() {
    // The density row, the three totals, the standard-volume total rows, the mass fractions.
    const auto mixture = [](const char* density, const char* massFractions,
                            std::vector<std::string> stdVolTotal = {}) {
        std::vector<std::string> rows;
        // A single-phase feed passes null, as in the Liquid-Only and Vapor-Only cases, because no
        // density row is expected there.
        if (density) rows.push_back(density);
        for (const char* r : {"RK_Eqn224", "RK_Eqn225", "RK_Eqn226"}) rows.push_back(r);
        rows.insert(rows.end(), stdVolTotal.begin(), stdVolTotal.end());
        // One row per component: RK_Eqn230 in the cases with true components, RK_Eqn231 in the
        // others.
        const auto fractions = FeedSpecTimes(massFractions, kFeedSpecN);
        rows.insert(rows.end(), fractions.begin(), fractions.end());
        return rows;
    };
    // Five rows in all: the total, one for each of the three components, and a closing one. They
    // come ahead of the flow rows in every true-component case.
    const auto trueFeed =
        FeedSpecJoin({{"RK_Eqn185"}, FeedSpecTimes("RK_Eqn186", kFeedSpecN), {"RK_Eqn187[1]"}});
    // Expected in the cases that use standard volumes without true components. With true
    // components the standard-volume total rows stand without them.
    const auto stdVolFractions = FeedSpecTimes("RK_Eqn232", kFeedSpecN);
    return {
        // The default feed: the worked example's first rows.
        {{},
         FeedSpecJoin(
             {{"RK_Eqn193", "RK_Eqn197", "RK_Eqn198"}, mixture("RK_Eqn222", "RK_Eqn231")})},
        {FeedSpecWith([](auto& o) { o.given = false; }),
         FeedSpecJoin(
             {{"RK_Eqn195", "RK_Eqn197", "RK_Eqn198"}, mixture("RK_Eqn222", "RK_Eqn231")})},
        {FeedSpecWith([](auto& o) { o.reverse = true; }),
         FeedSpecJoin({{"RK_Eqn190", "RK_If47", "RK_Eqn191", "RK_Eqn197", "RK_Eqn198"},
                       mixture("RK_Eqn222", "RK_Eqn231")})},
        {FeedSpecWith([](auto& o) {
             // Reverse flow with true components has its own pair of branches, RK_Eqn188 and
             // RK_Eqn189 around RK_If46, in place of the pair 190 and 191 used without them.
             o.reverse = true;
             o.trueComps = true;
             o.phases = "Liquid-Only";
         }),
         FeedSpecJoin({trueFeed,
                       {"RK_Eqn188", "RK_If46", "RK_Eqn189", "RK_Eqn197", "RK_Eqn198"},
                       mixture(nullptr, "RK_Eqn230")})},
        {FeedSpecWith([](auto& o) {
             // Absolute mass component flows swap RK_Eqn197 for RK_Eqn196, which relates the mass
             // total to FR through MW_A and not MW.
             o.trueComps = true;
             o.compBasis = "Mass-Flow";
             o.totFlowSpec = false;
         }),
         FeedSpecJoin({trueFeed,
                       {"RK_Eqn192", "RK_Eqn196", "RK_Eqn198"},
                       mixture("RK_Eqn222", "RK_Eqn230")})},
        {FeedSpecWith([](auto& o) {
             o.trueComps = true;
             o.given = false;
             o.phases = "Vapor-Only";
         }),
         FeedSpecJoin(
             {trueFeed, {"RK_Eqn194", "RK_Eqn197", "RK_Eqn198"}, mixture(nullptr, "RK_Eqn230")})},
        {FeedSpecWith([](auto& o) {
             // Liquid with free water has two liquid densities and no vapor, so the density row is
             // RK_Eqn221.
             o.flowBasis = "Mass";
             o.reverse = true;
             o.phases = "Liquid-FreeWater";
         }),
         FeedSpecJoin({{"RK_Eqn199", "RK_If54", "RK_Eqn200", "RK_Eqn205", "RK_Eqn206"},
                       mixture("RK_Eqn221", "RK_Eqn231")})},
        {FeedSpecWith([](auto& o) {
             // Three phases bring in RK_Eqn223, the density row with a vapor and two liquid terms.
             o.flowBasis = "Mass";
             o.phases = "Vapor-Liquid-Liquid";
         }),
         FeedSpecJoin(
             {{"RK_Eqn201", "RK_Eqn205", "RK_Eqn206"}, mixture("RK_Eqn223", "RK_Eqn231")})},
        {FeedSpecWith([](auto& o) {
             // Free water beside vapor and liquid uses the same three-term density row as two
             // liquids. On this basis true components also turn RK_Eqn205 into RK_Eqn204, the form
             // with MW_A.
             o.flowBasis = "Mass";
             o.given = false;
             o.trueComps = true;
             o.phases = "Vapor-Liquid-FreeWater";
         }),
         FeedSpecJoin({trueFeed,
                       {"RK_Eqn202", "RK_Eqn204", "RK_Eqn206"},
                       mixture("RK_Eqn223", "RK_Eqn230")})},
        {FeedSpecWith([](auto& o) {
             o.flowBasis = "Mass";
             o.given = false;
         }),
         FeedSpecJoin(
             {{"RK_Eqn203", "RK_Eqn205", "RK_Eqn206"}, mixture("RK_Eqn222", "RK_Eqn231")})},
        {FeedSpecWith([](auto& o) { o.flowBasis = "Volume"; }),
         FeedSpecJoin(
             {{"RK_Eqn208", "RK_Eqn211", "RK_Eqn212"}, mixture("RK_Eqn222", "RK_Eqn231")})},
        {FeedSpecWith([](auto& o) {
             // True components change the given volume row from RK_Eqn208 to RK_Eqn207, while the
             // two relations after it stay as they are.
             o.flowBasis = "Volume";
             o.trueComps = true;
         }),
         FeedSpecJoin({trueFeed,
                       {"RK_Eqn207", "RK_Eqn211", "RK_Eqn212"},
                       mixture("RK_Eqn222", "RK_Eqn230")})},
        {FeedSpecWith([](auto& o) {
             o.flowBasis = "Volume";
             o.given = false;
         }),
         FeedSpecJoin(
             {{"RK_Eqn210", "RK_Eqn211", "RK_Eqn212"}, mixture("RK_Eqn222", "RK_Eqn231")})},
        {FeedSpecWith([](auto& o) {
             o.flowBasis = "Volume";
             o.given = false;
             o.trueComps = true;
         }),
         FeedSpecJoin({trueFeed,
                       {"RK_Eqn209", "RK_Eqn211", "RK_Eqn212"},
                       mixture("RK_Eqn222", "RK_Eqn230")})},
        // A given volume flow under reverse flow: carried in the direction of its sign.
        {FeedSpecWith([](auto& o) {
             // The numbers 207 and 208 serve twice: without reverse flow they are the
             // true-component row and the plain row, and here they are the two branches of one
             // conditional row. Sharing them is what lets RK_Eqn211 and the later names stay put.
             o.flowBasis = "Volume";
             o.reverse = true;
         }),
         FeedSpecJoin({{"RK_Eqn207", "RK_If60", "RK_Eqn208", "RK_Eqn211", "RK_Eqn212"},
                       mixture("RK_Eqn222", "RK_Eqn231")})},
        {FeedSpecWith([](auto& o) {
             o.flowBasis = "StdVol";
             o.reverse = true;
         }),
         FeedSpecJoin({{"RK_Eqn215", "RK_If67", "RK_Eqn216"},
                       mixture("RK_Eqn222", "RK_Eqn231", {"RK_Eqn229"}),
                       stdVolFractions})},
        {FeedSpecWith([](auto& o) {
             // With true components the standard-volume total is RK_Eqn227, taken over the true
             // composition, where the previous case has RK_Eqn229.
             o.flowBasis = "StdVol";
             o.reverse = true;
             o.trueComps = true;
         }),
         FeedSpecJoin({trueFeed,
                       {"RK_Eqn213", "RK_If66", "RK_Eqn214"},
                       mixture("RK_Eqn222", "RK_Eqn230", {"RK_Eqn227"})})},
        {FeedSpecWith([](auto& o) { o.flowBasis = "StdVol"; }),
         FeedSpecJoin(
             {{"RK_Eqn218"}, mixture("RK_Eqn222", "RK_Eqn231", {"RK_Eqn229"}), stdVolFractions})},
        {FeedSpecWith([](auto& o) {
             o.flowBasis = "StdVol";
             o.trueComps = true;
         }),
         FeedSpecJoin({trueFeed, {"RK_Eqn217"}, mixture("RK_Eqn222", "RK_Eqn230", {"RK_Eqn227"})})},
        {FeedSpecWith([](auto& o) {
             o.flowBasis = "StdVol";
             o.given = false;
         }),
         FeedSpecJoin(
             {{"RK_Eqn220"}, mixture("RK_Eqn222", "RK_Eqn231", {"RK_Eqn229"}), stdVolFractions})},
        // The true flow is the stream's when absolute standard-volume flows fix it.
        {FeedSpecWith([](auto& o) {
             o.flowBasis = "StdVol";
             o.given = false;
             o.trueComps = true;
             o.compBasis = "StdVol-Flow";
             o.totFlowSpec = false;
         }),
         FeedSpecJoin({trueFeed,
                       {"RK_Eqn219"},
                       mixture("RK_Eqn222", "RK_Eqn230", {"RK_Eqn227", "RK_Eqn228"})})},
        {FeedSpecWith([](auto& o) {
             // The same options as the case before with PDRIVEN on, which takes RK_Eqn228 away and
             // leaves the rest unchanged.
             o.flowBasis = "StdVol";
             o.given = false;
             o.trueComps = true;
             o.compBasis = "StdVol-Flow";
             o.totFlowSpec = false;
             o.pdriven = true;
         }),
         FeedSpecJoin({trueFeed, {"RK_Eqn219"}, mixture("RK_Eqn222", "RK_Eqn230", {"RK_Eqn227"})})},
        // A standard-volume composition puts the standard-volume rows in use on a mole basis.
        {FeedSpecWith([](auto& o) { o.compBasis = "StdVol-Frac"; }),
         FeedSpecJoin({{"RK_Eqn193", "RK_Eqn197", "RK_Eqn198"},
                       mixture("RK_Eqn222", "RK_Eqn231", {"RK_Eqn229"}),
                       stdVolFractions})},
        // A basis outside the four states no flow.
        {FeedSpecWith([](auto& o) { o.flowBasis = "Weight"; }), mixture("RK_Eqn222", "RK_Eqn231")},
        // The connection cut: the feed group stands with the inlet connected.
        {FeedSpecWith([](auto& o) {
             // The rows equal those of the free mole flow with an open inlet, so the cut alone
             // brings the feed group back.
             o.cut = true;
             o.given = false;
         }),
         FeedSpecJoin(
             {{"RK_Eqn195", "RK_Eqn197", "RK_Eqn198"}, mixture("RK_Eqn222", "RK_Eqn231")})},
        // A connected inlet passes its state through: no feed group.
        {FeedSpecWith([](auto& o) { o.connectedInlet = true; }), {}},
    };
}

// Each configuration's rows, names and conditions, in its one group, the 143rd.
TEST(MaterialStreamFeedSpec, NameAndCountTheRowsOfEachConfiguration) {
    for (const FeedSpecCase& c : FeedSpecCases()) {
        SCOPED_TRACE(FeedSpecText(c.options));
        // A fresh stream and harness for each configuration, so no option or specification carries
        // over to the next.
        FeedSpec f(c.options);
        ASSERT_GE(f.structure.setUp, 0);
        EXPECT_EQ(f.Steps(), c.steps);
        // Conditions carry the placeholder group 0 and are left out. The rows compared include
        // those beyond this file's steps, because names is not filtered here.
        std::vector<int> rowGroups;
        for (size_t r = 0; r < f.names.size(); ++r)
            if (f.names[r].rfind("RK_If", 0) != 0) rowGroups.push_back(f.groups[r]);
        EXPECT_EQ(rowGroups, std::vector<int>(rowGroups.size(), 143));
        // Holds for the connected inlet too: its feed group still counts as a group even though it
        // states no rows.
        EXPECT_EQ(RK_ModelType::m_stLastGroup - f.base, 143);
        // The build's return value has to be the number of rows as well as a sign of success.
        EXPECT_EQ(f.structure.rows, f.structure.setUp);
    }
}

// The generic checks in every configuration, both directions of the specified totals.
TEST(MaterialStreamFeedSpec, PassTheGenericChecks) {
    for (const FeedSpecCase& c : FeedSpecCases()) {
        if (c.steps.empty()) continue;
        SCOPED_TRACE(FeedSpecText(c.options));
        FeedSpec f(c.options);
        // The second state makes the specified totals negative, so the generic checks see both
        // branches of the reverse-flow rows.
        support::CheckEquations(f.h, {[&] { f.State(1.0); }, [&] { f.State(-1.0); }});
    }
}

// The value of the member at `path` below the stream.
double FeedSpecValue(FeedSpec& f, const std::string& path) {
    // A missing member fails the test and yields NaN, since ASSERT cannot be used in a function
    // that returns a value.
    auto* v = dynamic_cast<RK_VarParam*>(At(f.t.s(), path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->fv() : std::nan("");
}

// The object-local index of the `element`-th row named `name`, or -1.
int FeedSpecRow(FeedSpec& f, const std::string& name, int element) {
    const auto& rows = f.h.Book().rows;
    // The element counter drops only when the name matches, because && stops at a mismatch. For
    // element 1 the first match compares 1 with 0 and moves on, and the second returns. The second
    // branch of a conditional row is not found by its own name, as the book lists the row under
    // the first.
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].name == name && element-- == 0) return static_cast<int>(r);
    return -1;
}

// The values the Jacobian writes for a row in pattern order; the entries of the branch of a
// conditional row that does not hold are not written and are left out.
std::vector<double> FeedSpecDerivatives(FeedSpec& f, const std::string& name, int element) {
    const int row = FeedSpecRow(f, name, element);
    EXPECT_GE(row, 0) << name;
    const auto& entries = f.h.Book().entries;
    // NaN marks the slots that the Jacobian leaves untouched, such as the entries of the branch
    // not taken. With zeros instead, an untouched slot could not be told from a derivative that is
    // truly zero.
    std::vector<double> values(entries.size(), std::nan(""));
    std::vector<double> residuals(f.h.Book().rows.size());
    EXPECT_GE(f.h.Residuals(residuals.data(), 0, 0), 0);
    EXPECT_GE(f.h.Jacobian(values.data(), 0, 0), 0);
    std::vector<double> written;
    // If the row was not found, the failure is already recorded and the result has no values for
    // it.
    for (size_t e = 0; e < entries.size(); ++e)
        if (entries[e].row == row && !std::isnan(values[e])) written.push_back(values[e]);
    return written;
}

double FeedSpecResidual(FeedSpec& f, const std::string& name) {
    const int row = FeedSpecRow(f, name, 0);
    EXPECT_GE(row, 0) << name;
    std::vector<double> residuals(f.h.Book().rows.size());
    EXPECT_GE(f.h.Residuals(residuals.data(), 0, 0), 0);
    return row < 0 ? std::nan("") : residuals[row];
}

struct FeedSpecEntryCase {
    FeedSpecOptions options;
    double direction; // the sign of the specified totals
    const char* row;  // the name of the row (of its first branch for a conditional row)
    int element;      // which row of that name
    // Receives a lookup of current values and returns the derivatives in the order of the row's
    // entries. A variable that occurs twice in a row has an entry for each occurrence, and they
    // are not summed.
    std::function<std::vector<double>(const std::function<double(const std::string&)>&)> expected;
};

// Sums over the three components of a term in the component's index.
double FeedSpecSum(const std::function<double(const std::string&)>& term) {
    double sum = 0;
    // Hands over the index with its parentheses, as in "(WATER)", so a term appends it directly to
    // an array's name.
    for (const std::string& c : kThree) sum += term("(" + c + ")");
    return sum;
}

// The analytic derivatives of each of this file's steps against their closed forms.
TEST(MaterialStreamFeedSpec, WriteTheClosedFormDerivatives) {
    using V = std::function<double(const std::string&)>;
    const auto tc = [](auto change) {
        return FeedSpecWith([&](FeedSpecOptions& o) {
            o.trueComps = true;
            change(o);
        });
    };
    const auto plain = [](auto change) { return FeedSpecWith(change); };
    const auto none = [](FeedSpecOptions&) {};
    const auto reverse = [](FeedSpecOptions& o) { o.reverse = true; };
    // For a row of the form a * b - flow, whose derivatives are b, a and -1. With FR = 12 and
    // IN_F.AV = 0.95 this gives 0.95, 12, -1. The reverse-flow cases pass a different factor for
    // each direction, which shows which branch was taken.
    const auto product = [](const char* a, const char* b) {
        return [=](const V& v) { return std::vector<double>{v(b), v(a), -1}; };
    };
    // For a row of the form result - total * left. With FR = 12 and MW = 31 the derivatives are 1,
    // -31 and -12.
    const auto ratioRow = [](const char* total, const char* left) {
        return [=](const V& v) { return std::vector<double>{1, -v(left), -v(total)}; };
    };
    // A standard-volume total against `flow` times the sum of `fractions` times VLSTDC.
    const auto stdVolTotal = [](const char* flow, const char* fractions) {
        // Captured by value, since the returned function is called after this one has ended. With
        // F = 12.5 and the fractions ZN, the sum is 0.22 * 0.018 + 0.37 * 0.038 + 0.52 * 0.058 =
        // 0.04818, so the list starts 1, -0.04818, -0.225, -2.75.
        return [=](const V& v) {
            std::vector<double> d{1, -FeedSpecSum([&](const std::string& c) {
                                      return v(fractions + c) * v("VLSTDC" + c);
                                  })};
            for (const std::string& c : kThree) {
                // For each component the derivative by the fraction comes first and the one by
                // VLSTDC second, following the order of the factors in the row.
                d.push_back(-v(flow) * v("VLSTDC(" + c + ")"));
                d.push_back(-v(flow) * v(fractions + ("(" + c + ")")));
            }
            return d;
        };
    };
    // WATER is element 0 and METHANOL element 1 of the per-component rows, so a case that uses one
    // of these must give the matching element.
    const std::string w = "(WATER)", m = "(METHANOL)";
    const FeedSpecEntryCase cases[] = {
        {tc(none), 1, "RK_Eqn185", 0,
         [](const V& v) {
             const double gen = FeedSpecSum([&](const std::string& c) { return v("GEN" + c); });
             const double ft = v("F_T");
             // The row is a total less F_T * (1 - sum of GEN): the second entry is -0.94, and each
             // GEN then contributes F_T = 11 with a positive sign.
             return std::vector<double>{1, -(1 - gen), ft, ft, ft};
         }},
        {tc(none), 1, "RK_Eqn186", 1,
         [&](const V& v) {
             // The row is ZR_N * FR - F_T * (IN_F.Z - GEN). The last two entries differ in sign
             // only, because the inlet fraction and GEN enter the bracket with opposite signs.
             return std::vector<double>{v("ZR_N" + m), v("FR"), -(v("IN_F.Z" + m) - v("GEN" + m)),
                                        -v("F_T"), v("F_T")};
         }},
        {tc(reverse), 1, "RK_Eqn188", 0, product("F_T", "IN_F.AV")},
        {tc(reverse), -1, "RK_Eqn188", 0, product("F_T", "OUT_P.AVREV")},
        {plain(reverse), 1, "RK_Eqn190", 0, product("FR", "IN_F.AV")},
        {plain(reverse), -1, "RK_Eqn190", 0, product("FR", "OUT_P.AVREV")},
        {tc(none), 1, "RK_Eqn192", 0, product("F_T", "IN_F.AV")},
        {plain(none), 1, "RK_Eqn193", 0, product("FR", "IN_F.AV")},
        {plain([](auto& o) { o.given = false; }), 1, "RK_Eqn195", 0,
         [](const V&) {
             // With the total free the row equates two flows and has no inlet factor, so its
             // derivatives are constants.
             return std::vector<double>{1, -1};
         }},
        {tc([](auto& o) {
             o.compBasis = "Mass-Flow";
             o.totFlowSpec = false;
         }),
         1, "RK_Eqn196", 0, ratioRow("FR", "MW_A")},
        {plain(none), 1, "RK_Eqn197", 0, ratioRow("FR", "MW")},
        {plain(none), 1, "RK_Eqn198", 0, ratioRow("FVR", "RHO")},
        {plain([](auto& o) {
             o.flowBasis = "Mass";
             o.reverse = true;
         }),
         -1, "RK_Eqn199", 0, product("FMR", "OUT_P.AVREV")},
        {plain([](auto& o) { o.flowBasis = "Mass"; }), 1, "RK_Eqn201", 0,
         product("FMR", "IN_F.AV")},
        {tc([](auto& o) { o.flowBasis = "Mass"; }), 1, "RK_Eqn204", 0, ratioRow("FR", "MW_A")},
        {tc([](auto& o) { o.flowBasis = "Volume"; }), 1, "RK_Eqn207", 0,
         [](const V& v) {
             // The row balances F_T * IN_F.AV against FV * RHO, so there are four entries and none
             // is a constant: 0.95, 11, -13 and -0.9.
             return std::vector<double>{v("IN_F.AV"), v("F_T"), -v("RHO"), -v("FV")};
         }},
        {plain([](auto& o) { o.flowBasis = "Volume"; }), 1, "RK_Eqn208", 0,
         product("FVR", "IN_F.AV")},
        {plain([](auto& o) { o.flowBasis = "Volume"; }), 1, "RK_Eqn211", 0, ratioRow("FR", "MW")},
        {plain([](auto& o) {
             o.flowBasis = "StdVol";
             o.reverse = true;
         }),
         -1, "RK_Eqn215", 0, product("FVLSTDR", "OUT_P.AVREV")},
        {tc([](auto& o) {
             o.flowBasis = "StdVol";
             o.reverse = true;
         }),
         1, "RK_Eqn213", 0, product("F_T", "IN_F.AV")},
        {plain([](auto& o) { o.flowBasis = "StdVol"; }), 1, "RK_Eqn218", 0,
         product("FVLSTDR", "IN_F.AV")},
        {plain([](auto& o) { o.phases = "Liquid-FreeWater"; }), 1, "RK_Eqn221", 0,
         [](const V& v) {
             // LF1 occurs in both liquid terms and so has two entries of opposite sign: -13 / 40 =
             // -0.325 from the first liquid and 13 / 52 = 0.25 from the remainder 1 - LF1.
             const double rho = v("RHO"), lf1 = v("LF1"), r1 = v("RHOL1"), r2 = v("RHOL2");
             return std::vector<double>{-(lf1 / r1 + (1 - lf1) / r2), -rho / r1,
                                        rho * lf1 / (r1 * r1), rho / r2,
                                        rho * (1 - lf1) / (r2 * r2)};
         }},
        {plain(none), 1, "RK_Eqn222", 0,
         [](const V& v) {
             const double rho = v("RHO"), vf = v("VF"), rv = v("RHOV"), rl = v("RHOL");
             return std::vector<double>{-(vf / rv + (1 - vf) / rl), -rho / rv, rho * vf / (rv * rv),
                                        rho / rl, rho * (1 - vf) / (rl * rl)};
         }},
        {plain([](auto& o) { o.phases = "Vapor-Liquid-Liquid"; }), 1, "RK_Eqn223", 0,
         [](const V& v) {
             const double rho = v("RHO"), vf = v("VF"), lf1 = v("LF1"), rv = v("RHOV"),
                          r1 = v("RHOL1"), r2 = v("RHOL2");
             // The second liquid's share is 1 - VF - LF1, so VF and LF1 each contribute a rho / r2
             // entry. The repeated value is two entries, one for each variable.
             return std::vector<double>{-(vf / rv + lf1 / r1 + (1 - vf - lf1) / r2),
                                        -rho / rv,
                                        rho * vf / (rv * rv),
                                        -rho / r1,
                                        rho * lf1 / (r1 * r1),
                                        rho / r2,
                                        rho / r2,
                                        rho * (1 - vf - lf1) / (r2 * r2)};
         }},
        {plain(none), 1, "RK_Eqn224", 0,
         [](const V& v) {
             // The product RHO * IN_F.V is set against a constant, which has no derivative, so two
             // entries are enough.
             return std::vector<double>{-v("RHO"), -v("IN_F.V")};
         }},
        {plain(none), 1, "RK_Eqn225", 0, ratioRow("FV", "RHO")},
        {plain(none), 1, "RK_Eqn226", 0, ratioRow("F", "MW")},
        {tc([](auto& o) { o.compBasis = "StdVol-Frac"; }), 1, "RK_Eqn227", 0,
         stdVolTotal("FR", "ZR_N")},
        {tc([](auto& o) {
             o.flowBasis = "StdVol";
             o.given = false;
             o.compBasis = "StdVol-Flow";
             o.totFlowSpec = false;
         }),
         1, "RK_Eqn228", 0,
         [](const V&) {
             return std::vector<double>{1, -1};
         }},
        {plain([](auto& o) { o.compBasis = "StdVol-Frac"; }), 1, "RK_Eqn229", 0,
         stdVolTotal("F", "ZN")},
        {tc(none), 1, "RK_Eqn230", 1,
         [&](const V& v) {
             // The row is ZMN * sum(MWC * ZN) - sum(ZN) * ZN * MWC for one component, cleared of
             // division. It has 1 + 6 + 3 + 2 = 12 entries, with ZN of the component itself
             // appearing in three of them.
             const double zmn = v("ZMN" + m), zn = v("ZN" + m), mwc = v("MWC" + m);
             const double sumZ = FeedSpecSum([&](const std::string& c) { return v("ZN" + c); });
             std::vector<double> d{
                 FeedSpecSum([&](const std::string& c) { return v("MWC" + c) * v("ZN" + c); })};
             for (const std::string& c : kThree) {
                 d.push_back(zmn * v("ZN(" + c + ")"));
                 d.push_back(zmn * v("MWC(" + c + ")"));
             }
             // The derivatives by each ZN inside the plain sum are equal: -0.37 * 32 = -11.84 for
             // METHANOL, three times over. The factors outside the sum follow, the first being
             // -1.11 * 32 = -35.52.
             for (size_t k = 0; k < kThree.size(); ++k) d.push_back(-zn * mwc);
             d.push_back(-sumZ * mwc);
             d.push_back(-sumZ * zn);
             return d;
         }},
        {plain(none), 1, "RK_Eqn231", 0,
         [&](const V& v) {
             return std::vector<double>{v("MW"), v("ZMN" + w), -v("MWC" + w), -v("ZN" + w)};
         }},
        {plain([](auto& o) { o.compBasis = "StdVol-Frac"; }), 1, "RK_Eqn232", 1,
         [&](const V& v) {
             const double zn = v("ZN" + m), vl = v("VLSTDC" + m), zv = v("ZVLSTDN" + m);
             const double sumZ = FeedSpecSum([&](const std::string& c) { return v("ZN" + c); });
             std::vector<double> d{
                 FeedSpecSum([&](const std::string& c) { return v("ZN" + c) * v("VLSTDC" + c); })};
             // The fraction is the first factor of this sum, so its derivative, zv * VLSTDC, comes
             // before the one by VLSTDC. In RK_Eqn230 the molecular weight comes first and the
             // pair is the other way round.
             for (const std::string& c : kThree) {
                 d.push_back(zv * v("VLSTDC(" + c + ")"));
                 d.push_back(zv * v("ZN(" + c + ")"));
             }
             for (size_t k = 0; k < kThree.size(); ++k) d.push_back(-zn * vl);
             d.push_back(-sumZ * vl);
             d.push_back(-sumZ * zn);
             return d;
         }},
    };
    for (const FeedSpecEntryCase& c : cases) {
        SCOPED_TRACE(FeedSpecText(c.options) + " " + c.row + " " + std::to_string(c.element) +
                     (c.direction < 0 ? " negative" : ""));
        FeedSpec f(c.options);
        // The constructor left the positive state, so the direction is applied here. It must come
        // before the expected values are computed, as they are read from the same cells as the
        // Jacobian.
        f.State(c.direction);
        const V value = [&](const std::string& path) { return FeedSpecValue(f, path); };
        const std::vector<double> expected = c.expected(value);
        ExpectNearEach(FeedSpecDerivatives(f, c.row, c.element), expected);
    }
}

// The standard-volume fraction row holds its fraction by the mixture's standard volume, also
// where the fraction is zero: the row determines it instead of scaling with it.
TEST(MaterialStreamFeedSpec, HoldAZeroStdVolFractionByTheMixturesStandardVolume) {
    FeedSpecOptions o;
    o.compBasis = "StdVol-Frac";
    FeedSpec f(o);
    // Set after the build, so the structure is the one built at a nonzero fraction and only the
    // evaluation sees the zero.
    FeedSpecCell(f.t.s(), "ZVLSTDN(WATER)", 0.0);
    const double standardVolume = FeedSpecSum([&](const std::string& c) {
        return FeedSpecValue(f, "ZN" + c) * FeedSpecValue(f, "VLSTDC" + c);
    });
    // Guards the comparison below: if the standard volume were itself zero, a row that scaled with
    // its fraction would pass as well. At this state it is 0.04818.
    ASSERT_GT(standardVolume, 0.0);
    // The first entry is the derivative by the fraction itself. It does not contain the fraction,
    // so it stays at the mixture's standard volume when the fraction is zero.
    EXPECT_DOUBLE_EQ(FeedSpecDerivatives(f, "RK_Eqn232", 0).front(), standardVolume);
}

// A given volume flow under reverse flow drives the stream's volume flow in the direction of its
// sign, as the other bases' totals do; without reverse flow the inlet's factor alone.
TEST(MaterialStreamFeedSpec, CarryAGivenVolumeFlowInTheDirectionOfItsSign) {
    struct Case {
        bool reverse;
        bool trueComps;
        double direction;
        std::function<double(FeedSpec&)> residual;
    };
    const auto v = [](FeedSpec& f, const char* path) { return FeedSpecValue(f, path); };
    // Residuals at the set state: 0.95 * 0.95 - 0.9 = 0.0025 forward, and -0.95 * 0.85 - 0.9 =
    // -1.7075 reversed. With true components the totals' sign still picks the factor, but the
    // amount carried is F_T, which stays positive: 11 * 0.85 - 0.9 * 13 = -2.35. The last case
    // keeps the inlet factor although the total is negative.
    const Case cases[] = {
        {true, false, 1, [&](FeedSpec& f) { return v(f, "FVR") * v(f, "IN_F.AV") - v(f, "FV"); }},
        {true, false, -1,
         [&](FeedSpec& f) { return v(f, "FVR") * v(f, "OUT_P.AVREV") - v(f, "FV"); }},
        {true, true, -1,
         [&](FeedSpec& f) { return v(f, "F_T") * v(f, "OUT_P.AVREV") - v(f, "FV") * v(f, "RHO"); }},
        {false, false, -1, [&](FeedSpec& f) { return v(f, "FVR") * v(f, "IN_F.AV") - v(f, "FV"); }},
    };
    for (const Case& c : cases) {
        FeedSpecOptions o;
        o.flowBasis = "Volume";
        o.reverse = c.reverse;
        o.trueComps = c.trueComps;
        SCOPED_TRACE(FeedSpecText(o) + (c.direction < 0 ? " negative" : ""));
        FeedSpec f(o);
        f.State(c.direction);
        // The conditional row carries its first branch's name.
        const char* row = c.reverse || c.trueComps ? "RK_Eqn207" : "RK_Eqn208";
        // The expected value is worked out from the same cells, so it also fixes the sign
        // convention of the row: the carried flow less the stream's flow.
        EXPECT_DOUBLE_EQ(FeedSpecResidual(f, row), c.residual(f));
        // The statements after it keep their names.
        EXPECT_EQ(FeedSpecRow(f, "RK_Eqn211", 0), FeedSpecRow(f, row, 0) + 1);
    }
}
} // namespace
