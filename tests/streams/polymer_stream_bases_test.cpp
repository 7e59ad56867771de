// On the driver: a liquid polymer-stream feed given by its concentrations, or on a standard-volume
// basis, solves to the state the inputs were converted from with the property package's own
// densities and standard volumes.
#include "props/component_set.h"
#include "props/phase_properties.h"
#include "props/pure_component.h"
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Position ties the data together: kLiquidZ, the molar weights, the standard volumes and each
// case's values are indexed in this order. The case table writes out indexes 0 and 1, so a third
// component needs a further term there as well as in kLiquidZ.
const std::vector<std::string> kLiquidComponents = {"BENZENE", "TOLUENE"};
const std::vector<double> kLiquidZ = {0.5, 0.5};
constexpr double kLiquidT = 40, kLiquidP = 1.2, kLiquidF = 100;

// A path that finds nothing, or something other than a variable, records a failure and yields NaN
// instead of dereferencing null. NaN is near no number, so the caller's EXPECT_NEAR fails too.
double LiquidValue(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->fv() : std::nan("");
}

TEST(PolymerStreamBases, ALiquidFeedSolvesToTheStateItsBasisGives) {
    // The views borrow the characters of kLiquidComponents, which outlives them.
    const std::vector<std::string_view> names(kLiquidComponents.begin(), kLiquidComponents.end());
    const auto set = props::ComponentSet::resolve(names);
    ASSERT_TRUE(set.ok()) << set.message();
    // Taken at the feed's own temperature, pressure and composition, so that z[i] * rho is the
    // molar concentration of component i and the concentrations sum to rho, not to 1.
    const double rho = props::liquid_molar_density(*set, kLiquidT, kLiquidP, kLiquidZ).value;
    std::vector<double> mw, vlstd;
    // The cases multiply mw[i] and vlstd[i] by kLiquidZ[i], which holds only while the set keeps
    // the order of the names.
    for (size_t i = 0; i < set->size(); ++i) {
        mw.push_back((*set)[i].mw);
        vlstd.push_back(props::standard_liquid_volume((*set)[i]));
    }
    // One way of stating the same feed: total is the variable that takes the flow under flowBasis,
    // and array the per-component variable that takes the values under compBasis.
    struct Case {
        const char* flowBasis;
        const char* total;
        double totalValue;
        const char* compBasis;
        const char* array;
        std::vector<double> values;
        bool assays = false; // the feed names an assay besides the components
    };
    // The volume of one mole of mixture as the mole-weighted sum of the components' volumes. With
    // volumes of 0.09 and 0.11, say, it is 0.10: the total becomes 100 * 0.10 = 10 and the
    // fractions 0.45 and 0.55, and going back, 10 * 0.45 / 0.09 = 50 moles of the first component.
    const double stdVolume = kLiquidZ[0] * vlstd[0] + kLiquidZ[1] * vlstd[1];
    const Case cases[] = {
        {"Mole", "FR", kLiquidF, "Mole-Conc", "C", {kLiquidZ[0] * rho, kLiquidZ[1] * rho}},
        {"Mole",
         "FR",
         kLiquidF,
         "Mass-Conc",
         "CM",
         {kLiquidZ[0] * rho * mw[0], kLiquidZ[1] * rho * mw[1]}},
        {"StdVol",
         "FVLSTDR",
         kLiquidF * stdVolume,
         "StdVol-Frac",
         "ZVLSTDR",
         {kLiquidZ[0] * vlstd[0] / stdVolume, kLiquidZ[1] * vlstd[1] / stdVolume}},
        // A concentration basis reads the concentrations of the components alone, assays named
        // in the feed or not.
        {"Mole", "FR", kLiquidF, "Mole-Conc", "C", {kLiquidZ[0] * rho, kLiquidZ[1] * rho}, true},
        {"Mole",
         "FR",
         kLiquidF,
         "Mass-Conc",
         "CM",
         {kLiquidZ[0] * rho * mw[0], kLiquidZ[1] * rho * mw[1]},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flowBasis) + " x " + c.compBasis +
                     (c.assays ? " with an assay" : ""));
        // Built afresh for each case, so no option or value carries over. The sheet gets the
        // library's address and is declared after it, hence destroyed before it.
        RK_GlobalRegistry globals;
        sim::Library library{TOLVANE_LIBRARY_PATH};
        sim::Flowsheet sheet{&library};
        ASSERT_TRUE(sheet.Add("POLYMERSTREAM", "FEED")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("FEED", kLiquidComponents));
        ASSERT_TRUE(sheet.SetText("FEED.VALIDPHASES", "Liquid-Only"));
        // CRUDE joins the feed's list but not the stream's component list, and gets no
        // concentration of its own.
        if (c.assays) {
            ASSERT_TRUE(sheet.SetValue("FEED.ASSAYBLEND", 1)) << sheet.Error();
            std::vector<std::string> feed = kLiquidComponents;
            feed.push_back("CRUDE");
            ASSERT_TRUE(sheet.SetSet("FEED.FEEDCOMPS", TXValue::StringSet(feed)));
            ASSERT_TRUE(sheet.SetSet("FEED.ASSAYNAMES", TXValue::StringSet({"CRUDE"})));
        }
        ASSERT_TRUE(sheet.SetText("FEED.FLOWBASIS", c.flowBasis));
        ASSERT_TRUE(sheet.SetText("FEED.COMPBASIS", c.compBasis));
        ASSERT_TRUE(sheet.SetValue("FEED.T", kLiquidT));
        ASSERT_TRUE(sheet.SetValue("FEED.P", kLiquidP));
        ASSERT_TRUE(sheet.SetValue(std::string("FEED.") + c.total, c.totalValue));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        // The component values go in after Build, unlike the options and scalar inputs above.
        for (size_t i = 0; i < kLiquidComponents.size(); ++i)
            ASSERT_TRUE(sheet.SetValue(std::string("FEED.") + c.array + "." + kLiquidComponents[i],
                                       c.values[i]));
        // The assay's own composition, which its mass fractions are worked from.
        for (size_t i = 0; c.assays && i < kLiquidComponents.size(); ++i)
            ASSERT_TRUE(
                sheet.SetValue("FEED.ASSAYS.CRUDE.ZN." + kLiquidComponents[i], kLiquidZ[i]));
        const sim::SolveReport report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        // F is read rather than the total that was set, so the StdVol case tests the conversion
        // back to moles. The tolerance is relative: 1e-6 on a flow of 100.
        EXPECT_NEAR(LiquidValue(sheet, "FEED.F"), kLiquidF, 1e-8 * kLiquidF);
        for (size_t i = 0; i < kLiquidComponents.size(); ++i)
            EXPECT_NEAR(LiquidValue(sheet, "FEED.ZN." + kLiquidComponents[i]), kLiquidZ[i], 1e-8)
                << kLiquidComponents[i];
    }
}

// An assay named in the feed but given no composition leaves its mass fractions to no row (each
// reads them times its mole fractions, all 0): the solve is refused, naming one and its row.
TEST(PolymerStreamBases, AnAssayWithoutItsCompositionLeavesItsMassFractionsUndetermined) {
    RK_GlobalRegistry globals;
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
    std::vector<std::string> feed = kLiquidComponents;
    feed.push_back("CRUDE");
    ASSERT_TRUE(sheet.Add("POLYMERSTREAM", "FEED")) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("FEED", kLiquidComponents));
    ASSERT_TRUE(sheet.SetText("FEED.VALIDPHASES", "Liquid-Only"));
    ASSERT_TRUE(sheet.SetValue("FEED.ASSAYBLEND", 1)) << sheet.Error();
    ASSERT_TRUE(sheet.SetSet("FEED.FEEDCOMPS", TXValue::StringSet(feed)));
    ASSERT_TRUE(sheet.SetSet("FEED.ASSAYNAMES", TXValue::StringSet({"CRUDE"})));
    ASSERT_TRUE(sheet.SetText("FEED.COMPBASIS", "Mole-Frac"));
    ASSERT_TRUE(sheet.SetValue("FEED.T", kLiquidT));
    ASSERT_TRUE(sheet.SetValue("FEED.P", kLiquidP));
    ASSERT_TRUE(sheet.SetValue("FEED.FR", kLiquidF));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    // Only the two components get a fraction; CRUDE gets neither a share of the feed nor a
    // composition.
    for (size_t i = 0; i < kLiquidComponents.size(); ++i)
        ASSERT_TRUE(sheet.SetValue("FEED.ZR." + kLiquidComponents[i], kLiquidZ[i]));
    const sim::SolveReport report = sheet.Solve();
    EXPECT_FALSE(report.converged);
    // The path stops at the dot because the message may name either component's mass fraction.
    EXPECT_NE(report.message.find("FEED.ASSAYS.CRUDE.ZMN."), std::string::npos) << report.message;
    EXPECT_NE(report.message.find("undetermined"), std::string::npos) << report.message;
    EXPECT_NE(report.message.find("FEED.ASSAYS.CRUDE equation"), std::string::npos)
        << report.message;
}

} // namespace
