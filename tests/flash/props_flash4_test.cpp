// The four-phase polymer flash's structure: its registration, dimensions and assignments inside
// its enclosing model, the rows of each configuration of its sets in their groups, its calls
// with their identifiers, worked rows of the polymer phase, and what it refuses.
#include "props_flash4_fixture.h"

#include "frame/engine/status.h"
#include "sim/flowsheet.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace flash4test;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace {

const std::vector<std::string> kFlash4Three = kHexaneWaterToluene;

TEST(PropsFlash4, RegistersItsLinksExternalsAndOwnMembersInOrder) {
    RK_PROPS_FLASH4 f;
    const std::vector<std::string> names = PropertyNames(f);
    ASSERT_EQ(names.size(), 79u);
    EXPECT_THAT(std::vector<std::string>(names.begin(), names.begin() + 10),
                ElementsAre("GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALLLSTABILITYCHECK",
                            "GLOBALPROPDAMPING", "GLOBALPROPMODE", "MONSET", "P_MAX", "P_MIN",
                            "T_MAX", "T_MIN"));
    EXPECT_THAT(std::vector<std::string>(names.begin() + 10, names.begin() + 45),
                ElementsAre("CHI", "HL1", "HL2", "HLP", "HV", "KP2", "LF1", "LF2", "LFP", "MWC",
                            "MWL1", "MWL2", "MWP", "P", "PARTITION", "PHIP", "PSAT", "RHOL1",
                            "RHOL2", "RHOLP", "RHOML1", "RHOV", "SFLOWC", "SMOMC", "T", "TAU_KPY",
                            "VF", "X1", "X2", "XMA", "XMM", "XMP", "XP", "Y", "ZMOMC"));
    EXPECT_THAT(std::vector<std::string>(names.begin() + 45, names.begin() + 56),
                ElementsAre("POLYNRTL", "PROPMODE", "FLASHBASIS", "RIGOR", "PROPDAMPING",
                            "FLASHSMOOTHTOL", "LLSTABILITYCHECK", "KEYCOMPS", "RK_KEYCOMPSA_SET1",
                            "KEYCOMPSA", "LIQIDMETHOD"));
    EXPECT_EQ(names[64], "POLYMER");
    EXPECT_EQ(names.back(), "TMOMC");
    int described = 0;
    for (const RK_Containable* p : f.Properties()) described += p->HasDescription();
    EXPECT_EQ(described, 18);
    EXPECT_TRUE(f.ContainerDerivesFrom("model props_flash4\t2006.5"));
    EXPECT_FALSE(f.ContainerDerivesFrom(RK_PROPS_FLASH3::RK_ContainerId()));
    RK_External<RK_PROPS_FLASH4> external;
    EXPECT_STREQ(external.ExternalTypeName(), "Model PROPS_FLASH4\t2006.5");
    RK_Virtual<RK_PROPS_FLASH4> wrapper;
    EXPECT_STREQ(wrapper.VirtualBaseType(), "Model PROPS_FLASH4\t2006.5");
}

// Inside its holder: the ten globals' numbers, the index set's before and after 27 of its own
// (none for the key components' names, with none given); the bounds go to the holder's T and P; the
// own arrays follow the component list whatever the polymer component list names.
TEST(PropsFlash4, AssignsThroughItsHoldersMembers) {
    Flash4Holder holder({"WATER", "METHANOL"}, {"METHANOL"});
    RK_PROPS_FLASH4& f = holder.F();
    f.SetDims();
    support::Recording recording;
    ASSERT_EQ(f.ExecuteAssignments(7, 3), 0);
    std::vector<int> numbers;
    for (const zeb::RecordedCall& call : zeb::Recorded())
        if (call.op == "Assign") numbers.push_back(std::stoi(call.args[2]));
    EXPECT_THAT(numbers,
                ElementsAreArray({1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                  17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 27, 28, 28, 29, 29, 30,
                                  30, 31, 31, 32, 32, 33, 34, 34, 35, 35, 36, 37, 38, 11}));
    EXPECT_EQ(holder.model.T.LOWER().Real(), -214);
    EXPECT_EQ(holder.model.T.UPPER().Real(), 1995);
    EXPECT_EQ(holder.model.P.LOWER().Real(), 1e-5);
    EXPECT_EQ(holder.model.P.UPPER().Real(), 500);
    EXPECT_EQ(f.VFR.LOWER().Real(), -1);
    EXPECT_EQ(f.VFR.UPPER().Real(), 1001);
    EXPECT_STREQ(f.POLYNRTL.String(), "Polymer");
    EXPECT_STREQ(f.RIGOR.String(), "FULL");
    EXPECT_THAT(f.POLYMER.Value().Strings(), ElementsAre("METHANOL"));
    EXPECT_THAT(f.SEGMENTS.Value().Strings(), ElementsAre("SEG-A"));
    EXPECT_EQ(f.TMOMC.v(), 0);
    EXPECT_EQ(f.TMOMC.SPEC().Integer(), RK_FIXED);
    for (const char* c : {"WATER", "METHANOL"}) {
        EXPECT_EQ(f.EFF1(c).v(), 1);
        EXPECT_EQ(f.EFF2(c).SPEC().Integer(), RK_FIXED);
        EXPECT_EQ(f.RESID(c).v(), 0);
        EXPECT_EQ(f.KPC(c).LOWER().Real(), 0);
        EXPECT_EQ(f.KPC(c).UPPER().Real(), 1e300);
    }
    // No key components: the literal "0" the index set starts from holds no element.
    EXPECT_EQ(set_size(&f.RK_KEYCOMPSA_SET1.Value()), 0);
}

// The rows of each group for the sets given, with two and three components: the polymer and
// MONSET names outside the component list count for nothing, the damping changes no row.
TEST(PropsFlash4, DeclaresEachGroupsRowsForItsSets) {
    const struct {
        std::vector<std::string> components;
        Flash4Sets sets;
    } kCases[] = {
        {{"N-HEXANE", "WATER"}, {}},
        {kFlash4Three, {{}, {}, "On"}},
        {kFlash4Three, {{"TOLUENE"}, {}}},
        {kFlash4Three, {{}, {"WATER"}}},
        {kFlash4Three, {{"TOLUENE"}, {"N-HEXANE"}, "on"}},
        {kFlash4Three, {{"N-HEXANE", "WATER", "TOLUENE"}, {}}},
        {kFlash4Three, {{"STYRENE", "TOLUENE"}, {"ETHYLENE", "WATER"}}},
    };
    for (const auto& k : kCases) {
        const int n = static_cast<int>(k.components.size());
        SCOPED_TRACE(std::to_string(n) + " polymers " + std::to_string(k.sets.polymers.size()) +
                     " monomers " + std::to_string(k.sets.monomers.size()) + " " + k.sets.damping);
        Flash4Holder holder(k.components, k.sets.polymers);
        const int base = SetUpFlash4(holder.F(), k.sets);
        std::vector<int> perGroup(29, 0);
        for (const auto& row : holder.F().Book().rows) {
            ASSERT_GT(row.group, base);
            ASSERT_LE(row.group, base + 29);
            ++perGroup[row.group - base - 1];
        }
        EXPECT_EQ(perGroup, Flash4GroupRows(k.components, k.sets));
    }
}

bool Flash4ProcedureRow(const zeb::EquationBook& book, int row) {
    for (const auto& c : book.calls)
        if (row >= c.firstRow && row < c.firstRow + c.rows) return true;
    return false;
}

// Of its options only the damping selects: every flash basis, property method and stability
// check gives the same rows under the same names.
TEST(PropsFlash4, DeclaresTheSameRowsWhateverItsOtherOptions) {
    auto names = [](const char* basis, const char* propmode, const char* stability) {
        Flash4Holder holder(kFlash4Three, {"TOLUENE"});
        RK_PROPS_FLASH4& f = holder.F();
        f.SetDims();
        EXPECT_EQ(f.ExecuteAssignments(7, 3), 0);
        SetOption(f.FLASHBASIS, basis);
        SetOption(f.PROPMODE, propmode);
        SetOption(f.LLSTABILITYCHECK, stability);
        support::SetUp(f);
        std::vector<std::string> rows;
        for (const auto& row : f.Book().rows) rows.push_back(row.name);
        return rows;
    };
    const std::vector<std::string> reference = names("Equation", "Local", "Off");
    EXPECT_EQ(static_cast<int>(reference.size()), 23 + 2 * 2 + 3 + 2 * 3 + 2);
    EXPECT_EQ(names("ProcedurePH", "Rigorous", "On"), reference);
    EXPECT_EQ(names("SmoothEquation", "Rigorous", "Off"), reference);
}

// With n components and no polymer or MONSET: 23 + 5n rows, 6 + n of them explicit with
// 11 + 11n entries.
TEST(PropsFlash4, CountsItsRowsAndEntriesWithoutPolymers) {
    for (const auto& components : {std::vector<std::string>{"WATER"}, kFlash4Three}) {
        const int n = static_cast<int>(components.size());
        SCOPED_TRACE(n);
        Flash4Holder holder(components, {});
        SetUpFlash4(holder.F(), {});
        const auto& book = holder.F().Book();
        EXPECT_EQ(static_cast<int>(book.rows.size()), 23 + 5 * n);
        EXPECT_EQ(static_cast<int>(book.rows.size()) - ProcedureRows(holder.F()), 6 + n);
        int explicitEntries = 0;
        for (const auto& e : book.entries) explicitEntries += !Flash4ProcedureRow(book, e.row);
        EXPECT_EQ(explicitEntries, 11 + 11 * n);
    }
}

// The calls in order under their labels and identifiers; the damping switches the parameter
// update's identifier alone.
TEST(PropsFlash4, MakesItsCallsUnderTheirIdentifiers) {
    for (const auto& [damping, update] :
         {std::pair{"Off", 179145352}, {"OFF", 179145352}, {"On", 179147920}, {"Yes", 179147920}}) {
        SCOPED_TRACE(damping);
        Flash4Holder holder({"WATER", "METHANOL"}, {});
        SetUpFlash4(holder.F(), {{}, {}, damping});
        EXPECT_THAT(Calls(holder.F()), ElementsAreArray(std::vector<std::pair<std::string, int>>{
                                           {"Equilibrium5[1]", 179141416},
                                           {"Equilibrium6[1]", 179142000},
                                           {"Equilibrium7[1]", 179142552},
                                           {"Loc_flash3_par[1]", update},
                                           {"Loc_Equilibrium1a[1]", 179149064},
                                           {"Loc_Equilibrium2a[1]", 179150112},
                                           {"Loc_Equilibrium1a[1]", 179149064},
                                           {"Loc_Equilibrium2a[1]", 179150112},
                                           {"Loc_enth_mol_vap[1]", 179151376},
                                           {"Loc_dens_mol_vap[1]", 179152048},
                                           {"Loc_enth_mol_liq1[1]", 179152720},
                                           {"Loc_dens_mass_liq1[1]", 179153312},
                                           {"Loc_MW_liq1[1]", 179153888},
                                           {"Loc_enth_mol_liq2[1]", 179154560},
                                           {"Loc_dens_mass_liq2[1]", 179155160},
                                           {"Loc_MW_liq2[1]", 179155736},
                                           {"Loc_MW_vap[1]", 179156808},
                                           {"Loc_kvalues1[1_1]", 179157456},
                                           {"Loc_kvalues2[1_1]", 179158120},
                                           {"hlp_pr[1]", 179159048},
                                           {"Mwp_pr[1]", 179159536},
                                       }));
    }
}

// The polymer rows under their statement numbers, at a worked state: the polymer held out of
// the phases, the closure of the polymer phase, the partition and the Flory-Huggins relation
// with their derivatives.
TEST(PropsFlash4, WritesThePolymerPhasesRows) {
    Flash4Holder holder(kFlash4Three, {"TOLUENE"});
    RK_PROPS_FLASH4& f = holder.F();
    SetUpFlash4(f, {{"TOLUENE"}, {"N-HEXANE"}});
    SetFlash4State(holder.model, kFlash4Three, kFeed);
    std::vector<std::string> names;
    for (const auto& row : f.Book().rows) names.push_back(row.name);
    for (const char* name : {"RK_Eqn12", "RK_Eqn13", "RK_Eqn14", "RK_Eqn29", "RK_Eqn30", "RK_Eqn31",
                             "Equilibrium8", "Loc_mole_dens_liq2"})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    RK_FLASH4HOLDER& h = holder.model;
    const RowValues held = RowOf(f, "RK_Eqn13");
    EXPECT_EQ(held.residual, h.X1("TOLUENE").v());
    EXPECT_THAT(held.values, ElementsAre(1.0));

    const RowValues closure = RowOf(f, "RK_Eqn29");
    EXPECT_NEAR(closure.residual,
                h.XP("N-HEXANE").v() + h.XP("WATER").v() + h.XP("TOLUENE").v() - 1, 1e-15);
    EXPECT_THAT(closure.values, ElementsAre(1.0, 1.0, 1.0));

    // Water, neither polymer nor in MONSET: XP = (1 + LOCK2) KP2 MWP / MWL2 X2.
    const double lock = f.LOCK2.v(), kp = h.KP2("WATER").v(), mwp = h.MWP.v(), mwl = h.MWL2.v(),
                 x2 = h.X2("WATER").v();
    const RowValues partition = RowOf(f, "RK_Eqn30");
    EXPECT_NEAR(partition.residual, h.XP("WATER").v() - (1 + lock) * kp * mwp / mwl * x2, 1e-15);
    const double r = -x2 / mwl, q = mwp * r;
    EXPECT_THAT(partition.values,
                ElementsAre(1.0, testing::DoubleNear(kp * q, 1e-15),
                            testing::DoubleNear((1 + lock) * q, 1e-15),
                            testing::DoubleNear(kp * (1 + lock) * r, 1e-15),
                            testing::DoubleNear(mwp * kp * (1 + lock) / (mwl * mwl) * x2, 1e-15),
                            testing::DoubleNear(-mwp * kp * (1 + lock) / mwl, 1e-15)));

    // Hexane, in MONSET: ln(Y P / PSAT / (1 - PHIP)) = PHIP + CHI PHIP^2.
    const double y = h.Y("N-HEXANE").v(), p = h.P.v(), psat = h.PSAT("N-HEXANE").v(),
                 phi = h.PHIP.v(), chi = h.CHI("N-HEXANE").v();
    const RowValues equilibrium = RowOf(f, "RK_Eqn31");
    EXPECT_NEAR(equilibrium.residual, std::log(y * p / psat / (1 - phi)) - (phi + chi * phi * phi),
                1e-14);
    EXPECT_THAT(equilibrium.values,
                ElementsAre(testing::DoubleNear(1 / y, 1e-12), testing::DoubleNear(1 / p, 1e-12),
                            testing::DoubleNear(-1 / psat, 1e-12),
                            testing::DoubleNear(1 / (1 - phi), 1e-12), -1.0,
                            testing::DoubleNear(-phi * phi, 1e-15),
                            testing::DoubleNear(-2 * phi * chi, 1e-15)));
}

// A logarithm of zero is a failed evaluation, never a value: PHIP at 1, or a component of MONSET
// without vapour, makes Residuals answer the engine's non-finite status naming the row.
TEST(PropsFlash4, ReportsTheVapourPolymerLogarithmOfZeroAsAFailure) {
    const struct {
        const char* name;
        const char* member;
        double value;
    } kCases[] = {{"no free volume", "PHIP", 1.0}, {"no vapour of it", "Y.N-HEXANE", 0.0}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.name);
        Flash4Holder holder(kFlash4Three, {});
        RK_PROPS_FLASH4& f = holder.F();
        SetUpFlash4(f, {{}, {"N-HEXANE"}});
        SetFlash4State(holder.model, kFlash4Three, kFeed);
        RK_FLASH4HOLDER& h = holder.model;
        *(std::string(k.member) == "PHIP" ? h.PHIP : h.Y("N-HEXANE")).RealCell() = k.value;
        std::vector<double> r(f.Book().rows.size());
        testing::internal::CaptureStdout();
        EXPECT_EQ(f.Residuals(r.data(), 0, 0), tolvane::kEngineNonFinite);
        EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("RK_Eqn31"));
    }
}

// Set-up refuses what would fail at every evaluation, naming it: a component in both POLYMER and
// MONSET (held out of the vapour, its logarithm is of 0), a key component outside the list, and,
// as a root, externals that stand for nothing.
TEST(PropsFlash4, RefusesWhatFailsAtEveryEvaluation) {
    {
        Flash4Holder holder(kFlash4Three, {"TOLUENE", "STYRENE"});
        RK_PROPS_FLASH4& f = holder.F();
        f.SetDims();
        ASSERT_EQ(f.ExecuteAssignments(7, 3), 0);
        SetMonomers(f, {"STYRENE", "TOLUENE"});
        testing::internal::CaptureStdout();
        EXPECT_LT(f.SetUpEquations(), 0);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_THAT(printed, HasSubstr("PROPS_FLASH4"));
        EXPECT_THAT(printed, HasSubstr("component \"TOLUENE\" is in both POLYMER and MONSET"));
    }
    {
        Flash4Holder holder(kFlash4Three, {});
        RK_PROPS_FLASH4& f = holder.F();
        f.SetDims();
        ASSERT_EQ(f.ExecuteAssignments(7, 3), 0);
        RK_Value keys(RK_StrSetValue(TXValue::StringSet({"BENZENE"})), RK_Value::kUserFlag);
        ASSERT_GE(f.KEYCOMPS.Assign(&keys), 0);
        testing::internal::CaptureStdout();
        EXPECT_LT(f.SetUpEquations(), 0);
        EXPECT_THAT(testing::internal::GetCapturedStdout(),
                    HasSubstr("KEYCOMPS: key component \"BENZENE\" is not in the component list"));
    }
    Attached<RK_PROPS_FLASH4> root({"WATER"});
    root.model.SetDims();
    testing::internal::CaptureStdout();
    EXPECT_EQ(root.model.ExecuteAssignments(7, 3), tolvane::kAssignmentFailed);
    EXPECT_LT(root.model.SetUpEquations(), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_THAT(printed, HasSubstr("the external 'CHI' stands for no member"));
    std::vector<double> out(8);
    EXPECT_LT(root.model.Residuals(out.data(), 0, 0), 0);

    // Created by name as a root on the driver, it is refused the same way.
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
    ASSERT_TRUE(sheet.Add("PROPS_FLASH4", "F")) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("F", {"WATER"}));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(sheet.Build());
    testing::internal::GetCapturedStdout();
}

} // namespace
