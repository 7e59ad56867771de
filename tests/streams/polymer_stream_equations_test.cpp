// The whole polymer stream over a pairwise cover of its configurations: phases, composition and
// flow bases, pass-through, what the stream carries (nothing, polymer, catalyst only), sites,
// the attributes selected, the distribution, the sensor, the derived attributes and the inlet's
// connection. Every configuration declares its 83 groups and passes the generic checks.
#include "polymer_stream_fixture.h"

#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace polymertest;

// The enumerators are used twice: to choose which list the stream is given, and as the index into
// the label words of PolymerMatrixText. Their values 0, 1 and 2 must stay in step with the order
// of those words.
enum PolymerMatrixContent { kNone, kPolymer, kCatalyst };

// The rows below fill these fields by position, and the last six are all bool, so two swapped
// flags would compile without complaint and test another configuration. With 6 phase choices, 8
// composition bases, 4 pass-through modes, 4 flow bases, 3 contents and 6 flags the full product
// is 147456 configurations, which is why the table covers pairs instead.
struct PolymerMatrixCase {
    // The four texts are handed to SetOption unchanged, so they must be spelled as the stream's
    // own option values.
    const char* phases;
    // Phases and composition basis have the most values, 6 and 8. Each row supplies one of their
    // 48 pairs, so no cover can have fewer than 48 rows. Some pairs stand in a single row, such as
    // Vapor-Only with Mole-Frac in the last one, and deleting that row loses the pair.
    const char* compBasis;
    const char* passThrough;
    const char* flowBasis;
    PolymerMatrixContent content;
    bool inlet;        // connected
    bool sites;        // two catalyst sites
    // Read only where content is kPolymer, since it chooses between attribute lists and the other
    // contents are given none.
    bool broad;        // many attributes selected, else the two every polymer needs
    bool distribution; // the distribution sampled
    bool sensor;       // the stream sensor on
    bool derived;      // derived attributes asked for
};

// Every pair of values of any two options occurs in some row.
const PolymerMatrixCase kPolymerMatrixCases[] = {
    {"Liquid-FreeWater", "Mole-Frac", "Normal", "Mole", kNone, false, false, false, false, false,
     true},
    {"Vapor-Only", "Mole-Conc", "Tear_ForwardP", "Mass", kPolymer, true, true, true, true, false,
     false},
    {"Liquid-Only", "Mass-Flow", "Tear_ReverseP", "StdVol", kCatalyst, true, false, false, false,
     true, false},
    {"Vapor-Liquid", "Mass-Frac", "Cut", "Volume", kCatalyst, false, true, true, true, true, true},
    {"Vapor-Liquid-FreeWater", "Mass-Conc", "Tear_ForwardP", "Mass", kPolymer, false, false, false,
     false, true, true},
    {"Vapor-Liquid-Liquid", "StdVol-Frac", "Normal", "Mole", kNone, true, true, true, true, true,
     false},
    {"Vapor-Liquid-Liquid", "Mole-Flow", "Cut", "Volume", kPolymer, false, false, false, false,
     false, false},
    {"Vapor-Liquid-FreeWater", "StdVol-Flow", "Tear_ReverseP", "StdVol", kNone, true, true, true,
     true, false, true},
    {"Liquid-FreeWater", "Mass-Conc", "Cut", "Mole", kCatalyst, true, true, false, true, false,
     false},
    {"Vapor-Liquid", "Mass-Frac", "Tear_ReverseP", "Mole", kPolymer, true, false, false, false,
     false, false},
    {"Liquid-Only", "Mass-Flow", "Tear_ForwardP", "Volume", kNone, false, false, true, true, false,
     true},
    {"Vapor-Only", "Mole-Conc", "Normal", "StdVol", kCatalyst, false, false, false, false, true,
     true},
    {"Liquid-FreeWater", "Mole-Flow", "Tear_ForwardP", "Mass", kCatalyst, true, true, true, false,
     true, true},
    {"Liquid-Only", "Mole-Frac", "Normal", "Volume", kPolymer, true, true, true, true, true, false},
    {"Vapor-Liquid-Liquid", "StdVol-Frac", "Tear_ReverseP", "Mass", kCatalyst, false, false, false,
     false, false, true},
    {"Vapor-Liquid", "StdVol-Flow", "Normal", "Mass", kNone, false, false, false, false, true,
     false},
    {"Vapor-Only", "Mass-Conc", "Tear_ReverseP", "Volume", kNone, false, false, true, false, false,
     false},
    {"Vapor-Liquid-FreeWater", "Mole-Frac", "Cut", "StdVol", kCatalyst, false, false, false, false,
     false, false},
    {"Liquid-FreeWater", "StdVol-Frac", "Tear_ForwardP", "StdVol", kPolymer, false, false, false,
     false, false, false},
    {"Vapor-Only", "Mass-Flow", "Cut", "Mole", kNone, false, true, false, false, false, false},
    {"Vapor-Liquid-FreeWater", "Mole-Flow", "Normal", "Mole", kNone, false, false, false, true,
     false, false},
    {"Vapor-Liquid-Liquid", "Mass-Frac", "Tear_ForwardP", "StdVol", kNone, false, false, false,
     false, false, false},
    {"Liquid-Only", "StdVol-Flow", "Tear_ForwardP", "Mole", kPolymer, false, false, false, false,
     false, false},
    {"Liquid-FreeWater", "Mole-Conc", "Tear_ReverseP", "Volume", kNone, false, false, false, false,
     false, false},
    {"Liquid-Only", "Mole-Conc", "Cut", "Mass", kNone, false, false, false, false, false, false},
    {"Vapor-Liquid-FreeWater", "StdVol-Frac", "Cut", "Volume", kNone, false, false, false, false,
     false, false},
    {"Vapor-Only", "StdVol-Flow", "Cut", "Volume", kCatalyst, false, false, false, false, false,
     false},
    {"Vapor-Liquid", "Mole-Frac", "Tear_ForwardP", "Mass", kNone, false, false, false, false, false,
     false},
    {"Vapor-Liquid-Liquid", "Mass-Flow", "Normal", "Mass", kPolymer, false, false, false, false,
     false, false},
    {"Vapor-Liquid", "Mole-Flow", "Tear_ReverseP", "StdVol", kNone, false, false, false, false,
     false, false},
    {"Vapor-Liquid-FreeWater", "Mass-Frac", "Normal", "Mass", kNone, false, false, false, false,
     false, false},
    {"Liquid-Only", "Mass-Conc", "Normal", "StdVol", kNone, false, false, false, false, false,
     false},
    {"Vapor-Liquid", "Mole-Conc", "Normal", "Mole", kNone, false, false, false, false, false,
     false},
    {"Vapor-Liquid-Liquid", "Mole-Frac", "Tear_ReverseP", "Mole", kNone, false, false, false, false,
     false, false},
    {"Liquid-Only", "Mass-Frac", "Normal", "Mole", kNone, false, false, false, false, false, false},
    {"Vapor-Liquid-Liquid", "Mole-Conc", "Normal", "Mole", kNone, false, false, false, false, false,
     false},
    {"Vapor-Only", "Mass-Frac", "Normal", "Mole", kNone, false, false, false, false, false, false},
    {"Vapor-Liquid", "Mass-Conc", "Normal", "Mole", kNone, false, false, false, false, false,
     false},
    {"Vapor-Liquid", "Mass-Flow", "Normal", "Mole", kNone, false, false, false, false, false,
     false},
    {"Liquid-Only", "Mole-Flow", "Normal", "Mole", kNone, false, false, false, false, false, false},
    {"Vapor-Liquid-FreeWater", "Mass-Flow", "Normal", "Mole", kNone, false, false, false, false,
     false, false},
    {"Liquid-FreeWater", "Mass-Frac", "Normal", "Mole", kNone, false, false, false, false, false,
     false},
    {"Vapor-Liquid-FreeWater", "Mole-Conc", "Normal", "Mole", kNone, false, false, false, false,
     false, false},
    {"Vapor-Liquid-Liquid", "Mass-Conc", "Normal", "Mole", kNone, false, false, false, false, false,
     false},
    {"Vapor-Only", "StdVol-Frac", "Normal", "Mole", kNone, false, false, false, false, false,
     false},
    {"Liquid-FreeWater", "Mass-Flow", "Normal", "Mole", kNone, false, false, false, false, false,
     false},
    {"Vapor-Liquid-Liquid", "StdVol-Flow", "Normal", "Mole", kNone, false, false, false, false,
     false, false},
    {"Vapor-Only", "Mole-Flow", "Normal", "Mole", kNone, false, false, false, false, false, false},
    {"Liquid-Only", "StdVol-Frac", "Normal", "Mole", kNone, false, false, false, false, false,
     false},
    {"Vapor-Liquid", "StdVol-Frac", "Normal", "Mole", kNone, false, false, false, false, false,
     false},
    {"Liquid-FreeWater", "StdVol-Flow", "Normal", "Mole", kNone, false, false, false, false, false,
     false},
    {"Vapor-Only", "Mole-Frac", "Normal", "Mole", kNone, false, false, false, false, false, false},
};

// The composite names, for a polymer without sites. None of them appears in the site lists, whose
// entries are names of their own.
const std::vector<std::string> kPolymerMatrixComposite = {"ZMOM", "SFLOW"};
const std::vector<std::string> kPolymerMatrixCompositeBroad = {
    "ZMOM", "SFLOW", "SMOM", "TMOM", "LCB", "SCB", "LSFLOW", "LEFLOW", "LSMOM"};
const std::vector<std::string> kPolymerMatrixSites = {"SZMOM", "SSFLOW"};
// Contains the two names of the short site list, and names each second moment together with its
// segment flow, as LSSMOM with LSSFLOW.
const std::vector<std::string> kPolymerMatrixSitesBroad = {
    "SZMOM",   "SSFLOW",  "SSMOM",   "STMOM",  "SLCB",    "SSCB",    "LSSFLOW",
    "LSEFLOW", "LSSMOM",  "SATFLOW", "LSTMOM", "ASSFLOW", "ASEFLOW", "ASSMOM",
    "ASTMOM",  "DSSFLOW", "DSEFLOW", "DSSMOM", "DSTMOM"};

// Builds the label that identifies a row when a check fails. Flags show only when true, so the
// second row reads "Vapor-Only Mole-Conc Tear_ForwardP Mass polymer inlet connected sites broad
// distribution".
std::string PolymerMatrixText(const PolymerMatrixCase& c) {
    // Indexed by PolymerMatrixContent, so a new enumerator needs its word here at the same
    // position, or the lookup below runs past the end.
    const char* content[] = {"no polymer", "polymer", "catalyst only"};
    // The first operand is made a std::string because two char pointers cannot be added. The
    // parentheses around each conditional are needed since + binds tighter than ?:.
    return std::string(c.phases) + " " + c.compBasis + " " + c.passThrough + " " + c.flowBasis +
           " " + content[c.content] + (c.inlet ? " inlet connected" : "") +
           (c.sites ? " sites" : "") + (c.broad ? " broad" : "") +
           (c.distribution ? " distribution" : "") + (c.sensor ? " sensor" : "") +
           (c.derived ? " derived" : "");
}

TEST(PolymerStreamMatrix, EveryConfigurationDeclaresItsGroupsAndPassesTheGenericChecks) {
    for (const PolymerMatrixCase& c : kPolymerMatrixCases) {
        // All rows share one test, so without the trace a failure would not tell which
        // configuration it came from.
        SCOPED_TRACE(PolymerMatrixText(c));
        // A new stream for each row: sites, polymer and catalyst are set only when asked for and
        // never cleared, so a reused stream would carry them into later rows.
        PolymerStream t;
        RK_POLYMERSTREAM& s = t.s();
        // Independent of the content, so sites are also tried on streams without a polymer, as in
        // the Vapor-Only Mass-Flow row.
        if (c.sites) t.Option("SITES", {"2"});
        if (c.content == kPolymer) {
            // The list has to match the SITES choice made above: site names with sites, composite
            // names without.
            if (c.sites)
                t.Polymer(c.broad ? kPolymerMatrixSitesBroad : kPolymerMatrixSites);
            else
                t.Polymer(c.broad ? kPolymerMatrixCompositeBroad : kPolymerMatrixComposite);
        }
        // With kNone neither this nor the polymer branch runs, which leaves the stream carrying
        // nothing.
        if (c.content == kCatalyst) t.Option("Catalyst", {"TICL4"});
        // Only the port's connected state is set; no upstream stream is created here.
        s.IN_F.SetConnected(c.inlet);
        SetOption(s.VALIDPHASES, c.phases);
        SetOption(s.COMPBASIS, c.compBasis);
        SetOption(s.PASSTHROUGH, c.passThrough);
        SetOption(s.FLOWBASIS, c.flowBasis);
        // Both answers are written out, here and for the two options below, so a row does not
        // depend on the stream's defaults.
        SetOption(s.SENSORACTIVE, c.sensor ? "Yes" : "No");
        SetOption(s.DERIVEDATTRIBUTES, c.derived ? "Yes" : "No");
        UserGlobal(*s.DISTRIBUTION, c.distribution ? "On" : "Off");
        // Comes last, once every option of the row is in place. The count is the same for all
        // rows, so a group added to the stream or removed from it changes the 83 here and in the
        // test below.
        ExpectGroupsAndGenericChecks(t, 83);
    }
}

// A second moment selected without its segment flows still derives its average: the selection
// brings the flows it divides by.
TEST(PolymerStreamMatrix, ASecondMomentAloneBringsItsSegmentFlows) {
    PolymerStream t;
    RK_POLYMERSTREAM& s = t.s();
    t.Option("SITES", {"2"});
    // LSSMOM, ASSMOM and DSSMOM are given without LSSFLOW, ASSFLOW and DSSFLOW. The broad site
    // list names both of each pair, so the matrix does not reach this case.
    t.Polymer({"SZMOM", "SSFLOW", "LSSMOM", "ASSMOM", "DSSMOM"});
    s.IN_F.SetConnected(true);
    // The averages that divide by those flows are derived attributes, so they have to be asked
    // for.
    SetOption(s.DERIVEDATTRIBUTES, "Yes");
    ExpectGroupsAndGenericChecks(t, 83);
}

} // namespace
