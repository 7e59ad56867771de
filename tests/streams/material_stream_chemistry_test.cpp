// On the driver: a stream whose component list names a chemistry builds its electrolyte flash on
// that chemistry, found among the globals by the name the stream gives it ("Chemistry.<name>"),
// and solves from the library's defaults to the package's own reaction and phase equilibrium.
#include "electrolyte/package_equilibrium.h"
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/structure_refs.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kChemistryComponents = {"BENZENE", "TOLUENE"};

// A reference that reaches no chemistry stands at its dummy, which the build refuses naming the
// value: a build that succeeds has found the chemistry.
TEST(MaterialStreamChemistry, AStreamNamingAChemistryBuildsOnIt) {
    for (const char* named : {"CHEM1", "CHEMX"}) {
        SCOPED_TRACE(named);
        const bool exists = std::string(named) == "CHEM1";
        RK_GlobalRegistry globals;
        sim::Library library{TOLVANE_LIBRARY_PATH};
        ASSERT_TRUE(library.IsOpen()) << library.Error();
        sim::Flowsheet sheet{&library};
        ASSERT_TRUE(sheet.AddGlobal("CHEMISTRY", "CHEM1")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("CHEM1", kChemistryComponents)) << sheet.Error();
        ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "FEED")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("FEED", kChemistryComponents)) << sheet.Error();
        ASSERT_TRUE(sheet.SetListOption("FEED", "CHEMISTRY", TXValue::StringSet({named})));
        ASSERT_TRUE(sheet.SetListOption("FEED", "TRUE-COMP", TXValue::StringSet({"Yes"})));
        ASSERT_TRUE(sheet.SetText("FEED.VALIDPHASES", "Vapor-Liquid"));
        ASSERT_TRUE(sheet.SetValue("FEED.T", 95));
        ASSERT_TRUE(sheet.SetValue("FEED.P", 1.01325));
        ASSERT_TRUE(sheet.SetValue("FEED.FR", 100));
        EXPECT_EQ(sheet.Build(), exists) << sheet.Error();
        auto* chemistry =
            dynamic_cast<RK_GlobalStructureRefBase*>(sheet.Find("FEED.CHEMISTRYNAME"));
        ASSERT_NE(chemistry, nullptr);
        EXPECT_EQ(chemistry->String(), "Chemistry." + std::string(named));
        if (!exists) {
            EXPECT_NE(sheet.Error().find("CHEMX"), std::string::npos) << sheet.Error();
        }
    }
}

} // namespace

namespace {

// Hexane disproportionates into pentane and heptane (2 C6 = C5 + C7), a reaction among
// molecules, at equilibrium in the liquid of a stream fed with hexane alone: liquid, boiling and
// vapour. The stream hands its electrolyte flash the global flash basis.
const std::vector<std::string> kAlkanes = {"N-PENTANE", "N-HEXANE", "N-HEPTANE"};
const std::vector<double> kDisproportionation = {1, -2, 1};

TEST(MaterialStreamChemistry, AMolecularReactionSolvesFromTheDefaultsToThePackagesEquilibrium) {
    constexpr double kP = 1.01325, kFeed = 100;
    for (const double t : {20.0, 70.0, 120.0}) {
        SCOPED_TRACE(t);
        RK_GlobalRegistry globals;
        sim::Library library{TOLVANE_LIBRARY_PATH};
        sim::Flowsheet sheet{&library};
        ASSERT_TRUE(sheet.AddGlobal("CHEMISTRY", "CHEM1")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("CHEM1", kAlkanes));
        ASSERT_TRUE(sheet.SetSet("CHEM1.NRXN", TXValue::IntegerSet({1})));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        ASSERT_TRUE(sheet.SetText("CHEM1.RXN_TYPE.1", "Equil"));
        ASSERT_TRUE(sheet.SetSet("CHEM1.REAC.1", TXValue::StringSet({"N-HEXANE"})));
        ASSERT_TRUE(sheet.SetSet("CHEM1.PROD.1", TXValue::StringSet({"N-PENTANE", "N-HEPTANE"})));
        for (size_t i = 0; i < kAlkanes.size(); ++i)
            ASSERT_TRUE(sheet.SetValue("CHEM1.STOIC.1," + kAlkanes[i], kDisproportionation[i]));
        ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "FEED"));
        ASSERT_TRUE(sheet.SetComponents("FEED", kAlkanes));
        ASSERT_TRUE(sheet.SetListOption("FEED", "CHEMISTRY", TXValue::StringSet({"CHEM1"})));
        ASSERT_TRUE(sheet.SetListOption("FEED", "TRUE-COMP", TXValue::StringSet({"Yes"})));
        ASSERT_TRUE(sheet.SetText("FEED.COMPBASIS", "Mole-Frac"));
        ASSERT_TRUE(sheet.SetValue("FEED.T", t));
        ASSERT_TRUE(sheet.SetValue("FEED.P", kP));
        ASSERT_TRUE(sheet.SetValue("FEED.FR", kFeed));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        for (const std::string& c : kAlkanes)
            ASSERT_TRUE(sheet.SetValue("FEED.ZR." + c, c == "N-HEXANE" ? 1.0 : 0.0));
        const sim::SolveReport report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_LE(report.iterations, 10);
        for (const sim::Message& m : report.messages) EXPECT_GE(m.severity, 0) << m.Describe();

        const auto value = [&](const std::string& path) {
            const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
            EXPECT_NE(v, nullptr) << path;
            return v ? v->fv() : std::nan("");
        };
        std::vector<double> x, y, z;
        for (const std::string& c : kAlkanes) {
            x.push_back(value("FEED.X." + c));
            y.push_back(value("FEED.Y." + c));
            z.push_back(value("FEED.PEFLASH2.1.ZT." + c));
        }
        // The reaction went some way, and made as much pentane as heptane from the hexane's
        // carbon.
        const double flow = value("FEED.F");
        EXPECT_GT(z[0], 0.05);
        EXPECT_NEAR(z[0], z[2], 1e-10);
        EXPECT_NEAR(flow * (5 * z[0] + 6 * z[1] + 7 * z[2]), 6 * kFeed, 1e-8 * kFeed);
        // The phases are those the package's flash gives the true mixture; where there is a
        // liquid, it holds the equilibrium that the package's Gibbs energies give.
        const props::TwoPhaseState flash = package::Flash(kAlkanes, t, kP, z);
        EXPECT_NEAR(value("FEED.VF"), flash.vf, 1e-7);
        for (size_t i = 0; i < kAlkanes.size(); ++i) {
            if (flash.vf < 1) {
                EXPECT_NEAR(x[i], flash.x[i], 1e-7) << kAlkanes[i];
            }
            if (flash.vf > 0) {
                EXPECT_NEAR(y[i], flash.y[i], 1e-7) << kAlkanes[i];
            }
        }
        if (flash.vf < 1) {
            EXPECT_NEAR(package::LnActivityProduct(kAlkanes, kDisproportionation, t, x),
                        package::LnK(kAlkanes, kDisproportionation, t), 1e-7);
        }
    }
}

} // namespace
