// The whole material stream over a pairwise cover of its configurations: phases, composition
// basis, pass-through, flow basis, inlet connection, reverse flow, electrolyte chemistry and
// assays. Every configuration declares its 144 groups and passes the generic checks.
#include "material_stream_fixture.h"

#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace streamtest;

// One row of the table, initialised by position, so the order of the fields is part of the table's
// meaning. Exchanging two strings or two flags in a row still compiles but describes another
// configuration. The four strings are handed to SetOption as option texts, so they must be spelled
// as the stream's options spell them.
struct MatrixCase {
    const char* phases;
    const char* compBasis;
    const char* passThrough;
    const char* flowBasis;
    bool inlet;     // connected
    // A single flag drives two global switches in the test, so no row has reverse flow without
    // pressure-driven flow or the other way round.
    bool reverse;   // reverse flow, pressure driven
    bool chemistry; // electrolyte flash and true components
    bool assays;    // an assay and a blend in the feed
};

// Every pair of values of any two options occurs in some row.
const MatrixCase kMatrixCases[] = {
    {"Vapor-Only", "Mole-Frac", "Normal", "Mole", false, false, false, false},
    {"Liquid-Only", "Mass-Frac", "Tear_ForwardP", "Mass", true, true, false, true},
    {"Liquid-FreeWater", "StdVol-Frac", "Tear_ReverseP", "Volume", false, false, true, true},
    {"Vapor-Liquid", "Mole-Flow", "Cut", "StdVol", true, true, true, false},
    {"Vapor-Liquid-FreeWater", "Mass-Flow", "Normal", "Mole", true, true, true, true},
    {"Vapor-Liquid-Liquid", "StdVol-Flow", "Tear_ReverseP", "Volume", true, true, false, false},
    {"Vapor-Liquid-Liquid", "Mole-Conc", "Tear_ForwardP", "StdVol", false, false, true, true},
    {"Vapor-Liquid-FreeWater", "Mass-Conc", "Cut", "Mass", false, false, false, false},
    {"Vapor-Only", "Mole-Frac", "Tear_ReverseP", "Mass", true, true, true, true},
    {"Vapor-Liquid", "Mass-Flow", "Tear_ForwardP", "Volume", false, false, false, false},
    {"Liquid-FreeWater", "StdVol-Frac", "Normal", "StdVol", true, true, false, false},
    {"Liquid-Only", "StdVol-Flow", "Cut", "Mole", false, false, true, true},
    {"Vapor-Liquid", "Mass-Conc", "Tear_ReverseP", "Mole", true, false, true, true},
    {"Liquid-Only", "Mole-Conc", "Normal", "Volume", false, true, false, false},
    {"Liquid-FreeWater", "Mole-Flow", "Tear_ForwardP", "Mole", false, false, false, true},
    {"Vapor-Liquid-FreeWater", "Mass-Frac", "Tear_ReverseP", "StdVol", false, false, true, false},
    {"Vapor-Only", "Mass-Frac", "Cut", "Volume", false, false, false, false},
    {"Vapor-Liquid", "StdVol-Flow", "Normal", "Mass", false, false, false, false},
    {"Liquid-FreeWater", "Mole-Conc", "Cut", "Mass", true, false, false, false},
    {"Vapor-Only", "Mass-Conc", "Tear_ForwardP", "StdVol", false, true, false, false},
    {"Liquid-Only", "Mass-Flow", "Tear_ReverseP", "StdVol", false, false, false, false},
    {"Vapor-Liquid-Liquid", "Mole-Flow", "Normal", "Mass", false, false, false, false},
    {"Vapor-Liquid-FreeWater", "Mole-Frac", "Tear_ForwardP", "Volume", false, false, false, false},
    {"Vapor-Liquid-Liquid", "StdVol-Frac", "Cut", "Mole", false, false, false, false},
    {"Vapor-Only", "Mole-Flow", "Tear_ReverseP", "Volume", false, false, false, false},
    {"Vapor-Only", "StdVol-Frac", "Tear_ForwardP", "Mass", false, false, false, false},
    {"Vapor-Only", "StdVol-Flow", "Tear_ForwardP", "StdVol", false, false, false, false},
    {"Liquid-Only", "Mass-Conc", "Normal", "Volume", false, false, false, false},
    {"Liquid-FreeWater", "Mass-Frac", "Normal", "Mole", false, false, false, false},
    {"Vapor-Only", "Mole-Conc", "Tear_ReverseP", "Mole", false, false, false, false},
    {"Vapor-Only", "Mass-Flow", "Cut", "Mass", false, false, false, false},
    {"Liquid-Only", "Mole-Frac", "Cut", "StdVol", false, false, false, false},
    {"Vapor-Liquid", "Mole-Frac", "Normal", "Mole", false, false, false, false},
    {"Liquid-FreeWater", "Mole-Frac", "Normal", "Mole", false, false, false, false},
    {"Liquid-Only", "StdVol-Frac", "Normal", "Mole", false, false, false, false},
    {"Vapor-Liquid", "Mass-Frac", "Normal", "Mole", false, false, false, false},
    {"Vapor-Liquid", "StdVol-Frac", "Normal", "Mole", false, false, false, false},
    {"Liquid-FreeWater", "Mass-Flow", "Normal", "Mole", false, false, false, false},
    {"Liquid-FreeWater", "StdVol-Flow", "Normal", "Mole", false, false, false, false},
    {"Liquid-FreeWater", "Mass-Conc", "Normal", "Mole", false, false, false, false},
    {"Liquid-Only", "Mole-Flow", "Normal", "Mole", false, false, false, false},
    {"Vapor-Liquid-Liquid", "Mole-Frac", "Normal", "Mole", false, false, false, false},
    {"Vapor-Liquid", "Mole-Conc", "Normal", "Mole", false, false, false, false},
    {"Vapor-Liquid-FreeWater", "StdVol-Frac", "Normal", "Mole", false, false, false, false},
    {"Vapor-Liquid-Liquid", "Mass-Frac", "Normal", "Mole", false, false, false, false},
    {"Vapor-Liquid-Liquid", "Mass-Flow", "Normal", "Mole", false, false, false, false},
    {"Vapor-Liquid-FreeWater", "Mole-Flow", "Normal", "Mole", false, false, false, false},
    {"Vapor-Liquid-Liquid", "Mass-Conc", "Normal", "Mole", false, false, false, false},
    {"Vapor-Liquid-FreeWater", "StdVol-Flow", "Normal", "Mole", false, false, false, false},
    {"Vapor-Liquid-FreeWater", "Mole-Conc", "Normal", "Mole", false, false, false, false},
};

// Labels a row for the failure trace. A flag adds its words only when set, so the first row reads
// "Vapor-Only Mole-Frac Normal Mole". The leading std::string makes every + a string
// concatenation, since two character pointers cannot be added.
std::string MatrixText(const MatrixCase& c) {
    return std::string(c.phases) + " " + c.compBasis + " " + c.passThrough + " " + c.flowBasis +
           (c.inlet ? " inlet connected" : "") + (c.reverse ? " reverse flow" : "") +
           (c.chemistry ? " chemistry" : "") + (c.assays ? " assays" : "");
}

// Sets one stream up per table row and checks it on its own. The options go in first and the
// checks come last, because the branches a stream states depend on its options.
TEST(MaterialStreamMatrix, EveryConfigurationDeclaresItsGroupsAndPassesTheGenericChecks) {
    // Many pairs rest on a single row: "Vapor-Only" meets "Mole-Conc" just once, and so does
    // "Vapor-Liquid-FreeWater". Removing or editing a row can therefore lose a pair while the test
    // still passes.
    for (const MatrixCase& c : kMatrixCases) {
        SCOPED_TRACE(MatrixText(c));
        // A new stream for every row keeps options from leaking between configurations. This
        // matters for those set only under a condition, such as the electrolyte flash.
        Stream t;
        RK_MATERIALSTREAM& s = t.s();
        s.IN_F.SetConnected(c.inlet);
        UserLogical(*s.GLOBALRFLOW, c.reverse);
        UserLogical(*s.GLOBALPDRIVEN, c.reverse);
        SetOption(s.VALIDPHASES, c.phases);
        SetOption(s.COMPBASIS, c.compBasis);
        SetOption(s.PASSTHROUGH, c.passThrough);
        SetOption(s.FLOWBASIS, c.flowBasis);
        // True components are asked for only together with the electrolyte flash, so the two are
        // never tried apart. In the other rows both options keep the values a new stream has.
        if (c.chemistry) {
            SetOption(s.EFLASH, "Yes");
            SetOption(s.TRUECOMPS, "Yes");
        }
        UseAssaysAndBlends(s, c.assays);
        // The expected count does not depend on the row. A group whose branch does not apply is
        // still declared, just without rows, so group numbers mean the same in every
        // configuration. A group added to the stream changes this number for the whole table.
        ExpectGroupsAndGenericChecks(t, 144);
    }
}

} // namespace
