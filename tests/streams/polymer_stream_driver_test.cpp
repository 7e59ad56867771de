// On the driver: a polymer feed given by its chain-length averages solves, the stream after it
// passes the polymer's attributes through, and its derived averages follow from its moments.
// Disabled until the property package answers the molecular weights of a polymer and its
// segments and the polymer stream's equation families have all landed.
#include "sim/flowsheet.h"
#include "zebexp/components.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kPolymerDriverComponents = {"STYRENE", "PS"};
constexpr double kPolymerDriverDpn = 150, kPolymerDriverDpw = 420;

double PolymerDriverValue(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->fv() : std::nan("");
}

// FEED -> S2, both of styrene and polystyrene of one segment with its three moments tracked; the
// feed given by temperature, pressure, mole flow, mole fractions and the polymer's averages.
void PolymerDriverChain(sim::Flowsheet& sheet) {
    for (const std::string s : {"FEED", "S2"}) {
        ASSERT_TRUE(sheet.Add("POLYMERSTREAM", s)) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents(s, kPolymerDriverComponents));
        RK_ComponentListOptionArray& options = sheet.Find(s)->ComponentList()->Options();
        options.Set("Polymer", TXValue::StringSet({"PS"}));
        options.Set("Segments", TXValue::StringSet({"STY"}));
        options.Set("POLY-ATT", TXValue::StringSet({"ZMOM", "FMOM", "SMOM", "SFLOW"}));
        ASSERT_TRUE(sheet.SetText(s + ".VALIDPHASES", "Liquid-Only"));
    }
    // The globals are the simulation's: set through one stream's links, all streams share them.
    ASSERT_TRUE(sheet.SetText("FEED.POLYMERSTREAMATTS", "Yes")) << sheet.Error();
    ASSERT_TRUE(sheet.Connect("FEED.OUT_P", "S2.IN_F")) << sheet.Error();
    ASSERT_TRUE(sheet.SetText("FEED.COMPBASIS", "Mole-Frac"));
    ASSERT_TRUE(sheet.SetValue("FEED.T", 120));
    ASSERT_TRUE(sheet.SetValue("FEED.P", 2));
    ASSERT_TRUE(sheet.SetValue("FEED.FR", 10));
    ASSERT_TRUE(sheet.SetValue("FEED.DPN", kPolymerDriverDpn));
    ASSERT_TRUE(sheet.SetValue("FEED.DPW", kPolymerDriverDpw));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("FEED.ZR.STYRENE", 0.9));
    ASSERT_TRUE(sheet.SetValue("FEED.ZR.PS", 0.1));
}

TEST(PolymerDriver, DISABLED_AFeedsPolymerPassesOnAndGivesItsAveragesFromItsMoments) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    sim::Flowsheet sheet{&library};
    PolymerDriverChain(sheet);
    const sim::SolveReport report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;

    // The connected stream carries the feed's attributes on to its outlet.
    for (const std::string a :
         {"POLSCALAR.ZMOM", "POLSCALAR.FMOM", "POLSCALAR.SMOM", "POLSEG.STY.SFLOW"}) {
        const double fed = PolymerDriverValue(sheet, "FEED.OUT_P." + a);
        EXPECT_NEAR(PolymerDriverValue(sheet, "S2.IN_F." + a), fed, 1e-12 * std::fabs(fed)) << a;
        EXPECT_NEAR(PolymerDriverValue(sheet, "S2.OUT_P." + a), fed, 1e-12 * std::fabs(fed)) << a;
    }

    // The averages of the connected stream are those of its moments, and the feed's.
    const auto v = [&](const char* member) {
        return PolymerDriverValue(sheet, std::string("S2.") + member);
    };
    EXPECT_NEAR(v("DPN"), v("FMOM") / v("ZMOM"), 1e-9 * v("DPN"));
    EXPECT_NEAR(v("DPW"), v("SMOM") / v("FMOM"), 1e-9 * v("DPW"));
    EXPECT_NEAR(v("PDI"), v("DPW") / v("DPN"), 1e-9 * v("PDI"));
    EXPECT_NEAR(v("DPN"), kPolymerDriverDpn, 1e-9 * kPolymerDriverDpn);
    EXPECT_NEAR(v("DPW"), kPolymerDriverDpw, 1e-9 * kPolymerDriverDpw);
}

} // namespace
