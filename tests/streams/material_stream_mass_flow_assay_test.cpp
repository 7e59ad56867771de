// On the driver: a feed of benzene and toluene given as component mass flows on the "Mass-Flow"
// basis, part of it a crude named as an assay or a blend of known mole fractions. Its mole
// fractions are those the mass flows make, worked by hand from the package's molar weights, and
// sum to one whether the total is the sum of the flows or is given; its state is the two-phase
// routine's for them.
#include "props/two_phase_flash.h"
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::vector<std::string> kCrudeComponents = {"BENZENE", "TOLUENE"};
const std::vector<double> kCrudeMoles = {0.2, 0.8}; // the crude's mole fractions
constexpr double kDirectBenzene = 30, kCrude = 70;  // kg/hr
constexpr double kCrudeP = 1.01325;

double CrudeValue(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->fv() : std::nan("");
}

struct CrudeCase {
    const char* kind; // "ASSAY" or "BLEND"
    bool normalised;  // TOTFLOWSPEC
    double t;         // degC: liquid, and between the bubble and the dew points
};

TEST(MaterialStreamMassFlowAssay, TheMoleFractionsAreThoseOfTheMassFlowsAndSumToOne) {
    const std::vector<std::string_view> names(kCrudeComponents.begin(), kCrudeComponents.end());
    const props::ComponentSet set = props::ComponentSet::resolve(names).value();
    // The mass flows of each component, and the mole fractions they make.
    const double crudeMass = kCrudeMoles[0] * set[0].mw + kCrudeMoles[1] * set[1].mw;
    const std::vector<double> mass = {kDirectBenzene +
                                          kCrude * kCrudeMoles[0] * set[0].mw / crudeMass,
                                      kCrude * kCrudeMoles[1] * set[1].mw / crudeMass};
    const std::vector<double> moles = {mass[0] / set[0].mw, mass[1] / set[1].mw};
    const double totalMoles = moles[0] + moles[1];
    const std::vector<double> z = {moles[0] / totalMoles, moles[1] / totalMoles};

    for (const CrudeCase c : {CrudeCase{"ASSAY", true, 20}, CrudeCase{"ASSAY", false, 98},
                              CrudeCase{"BLEND", true, 98}, CrudeCase{"BLEND", false, 20}}) {
        SCOPED_TRACE(std::string(c.kind) + (c.normalised ? " normalised" : " absolute") + " at " +
                     std::to_string(c.t));
        sim::Library library{TOLVANE_LIBRARY_PATH};
        RK_GlobalRegistry globals;
        sim::Flowsheet sheet{&library};
        ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "S")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("S", kCrudeComponents));
        ASSERT_TRUE(sheet.SetValue("S.ASSAYBLEND", 1)) << sheet.Error();
        ASSERT_TRUE(sheet.SetSet("S.FEEDCOMPS", TXValue::StringSet({"BENZENE", "CRUDE"})));
        ASSERT_TRUE(
            sheet.SetSet(std::string("S.") + c.kind + "NAMES", TXValue::StringSet({"CRUDE"})));
        ASSERT_TRUE(sheet.SetText("S.COMPBASIS", "Mass-Flow"));
        ASSERT_TRUE(sheet.SetValue("S.TOTFLOWSPEC", c.normalised ? 1 : 0)) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("S.T", c.t));
        ASSERT_TRUE(sheet.SetValue("S.P", kCrudeP));
        // Normalised, the given total is in moles and the mass flows give only the proportions.
        ASSERT_TRUE(sheet.SetValue("S.FR", 100));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("S.FMCR.BENZENE", kDirectBenzene));
        ASSERT_TRUE(sheet.SetValue("S.FMCR.CRUDE", kCrude));
        for (size_t i = 0; i < kCrudeComponents.size(); ++i)
            ASSERT_TRUE(sheet.SetValue(
                std::string("S.") + c.kind + "S.CRUDE.ZN." + kCrudeComponents[i], kCrudeMoles[i]))
                << sheet.Error();
        const sim::SolveReport report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;

        double sum = 0;
        for (size_t i = 0; i < kCrudeComponents.size(); ++i) {
            const double zn = CrudeValue(sheet, "S.ZN." + kCrudeComponents[i]);
            sum += zn;
            EXPECT_NEAR(zn, z[i], 1e-10) << kCrudeComponents[i];
        }
        EXPECT_NEAR(sum, 1.0, 1e-12);
        const double f = c.normalised ? 100 : totalMoles;
        EXPECT_NEAR(CrudeValue(sheet, "S.F"), f, 1e-9 * f);
        const auto flash = props::flash_tp(set, c.t, kCrudeP, z);
        ASSERT_TRUE(flash.ok()) << flash.message();
        EXPECT_EQ(flash->vf > 0 && flash->vf<1, c.t> 50) << flash->vf;
        EXPECT_NEAR(CrudeValue(sheet, "S.VF"), flash->vf, 1e-8);
        EXPECT_NEAR(CrudeValue(sheet, "S.H"), flash->enthalpy(),
                    1e-8 * std::fabs(flash->enthalpy()));
    }
}

} // namespace
