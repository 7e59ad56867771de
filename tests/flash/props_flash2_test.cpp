// The two-phase flash model: its members and assignments, the rows of each flash basis and
// property method, a few worked rows, and what it refuses at set-up.
#include "properties/flash/two_phase/props_flash2.h"

#include "flash_fixture.h"
#include "frame/assignments.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace flashtest;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace {

using Flash2 = Attached<RK_PROPS_FLASH2>;

// The residual and the pattern values of the first row named `name`, all rows evaluated (a
// routine that refuses the state stops the evaluation after the rows before it).
std::pair<double, std::vector<double>> Row(RK_ModelType& model, const std::string& name) {
    const auto& book = model.Book();
    std::vector<double> r(book.rows.size(), std::nan("")), j(book.entries.size(), std::nan(""));
    model.Residuals(r.data(), 0, 0);
    model.Jacobian(j.data(), 0, 0);
    for (size_t i = 0; i < book.rows.size(); ++i) {
        if (book.rows[i].name != name) continue;
        std::vector<double> values;
        for (size_t e = 0; e < book.entries.size(); ++e)
            if (book.entries[e].row == static_cast<int>(i)) values.push_back(j[e]);
        return {r[i], values};
    }
    ADD_FAILURE() << "no row " << name;
    return {};
}

TEST(PropsFlash2, RegistersItsLinksThenItsMembers) {
    RK_PROPS_FLASH2 f;
    EXPECT_THAT(PropertyNames(f),
                ElementsAre("GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALPROPDAMPING",
                            "GLOBALPROPMODE", "P_MAX", "P_MIN", "T_MAX", "T_MIN", "PROPMODE",
                            "EFFTYPE", "FLASHBASIS", "PROPDAMPING", "FLASHSMOOTHTOL", "T", "P", "X",
                            "Y", "Z", "LF", "VF", "VFR", "H", "HL", "HV", "RHOL", "RHOV", "MWL",
                            "MWV", "EFF", "YIN", "RESID", "K", "RHOML", "VFACTOR", "LFACTOR",
                            "ZFACTOR", "DSID", "POLYMERPROP", "SEGMENTS", "ZMOMC", "SFLOWC",
                            "SMOMC", "VALIDPHASES"));
    EXPECT_STREQ(f.EFFTYPE.Description(), "Efficiency type");
    EXPECT_STREQ(f.FLASHSMOOTHTOL.Description(), "Tolerance for SmoothEquation Flash");
    EXPECT_STREQ(f.EFF.Description(), "Component VLE efficiency");
    EXPECT_FALSE(f.VALIDPHASES.HasDescription());
    EXPECT_TRUE(f.ContainerDerivesFrom("model props_flash2\t2006.5"));
    EXPECT_FALSE(f.ContainerDerivesFrom("Model PROPS_FLASH2"));
}

TEST(PropsFlash2, AssignsItsOptionsBoundsAndStartsInTheirOrder) {
    Flash2 t({"WATER", "METHANOL", "ETHANOL"});
    RK_PROPS_FLASH2& f = t.model;
    f.SetDims();
    support::Recording recording;
    ASSERT_EQ(f.ExecuteAssignments(7, 3), 0);
    std::vector<int> numbers;
    for (const zeb::RecordedCall& call : zeb::Recorded())
        if (call.op == "Assign") numbers.push_back(std::stoi(call.args[2]));
    // Eight globals, then one number per statement (a statement over the components one for
    // all three); the last, PROPMODE for polymer systems, is not made.
    EXPECT_THAT(numbers, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                     18, 18, 19, 19, 19, 20, 20, 20, 21, 22, 23, 23, 23, 24, 24, 24,
                                     25, 25, 25, 26, 26, 26, 27, 27, 27, 28, 29, 30));
    for (const char* c : {"WATER", "METHANOL", "ETHANOL"}) {
        for (auto* a : {&f.X, &f.Y, &f.Z, &f.YIN}) EXPECT_EQ((*a)(c).v(), 1.0 / 3) << c;
        EXPECT_EQ(f.EFF(c).v(), 1);
        EXPECT_EQ(f.EFF(c).CurrSpec(), RK_FIXED);
        EXPECT_EQ(f.RESID(c).v(), 0);
        EXPECT_EQ(f.RESID(c).CurrSpec(), RK_FIXED);
        EXPECT_NE(f.YIN(c).CurrSpec(), RK_FIXED);
    }
    EXPECT_EQ(f.VFR.LOWER().Real(), -1);
    EXPECT_EQ(f.VFR.UPPER().Real(), 2);
    EXPECT_EQ(f.T.LOWER().Real(), -214);
    EXPECT_EQ(f.T.UPPER().Real(), 1995);
    EXPECT_EQ(f.P.LOWER().Real(), 1e-5);
    EXPECT_EQ(f.P.UPPER().Real(), 500);
    EXPECT_STREQ(f.FLASHBASIS.String(), "Equation");
    EXPECT_STREQ(f.EFFTYPE.String(), "Vaporization");
    EXPECT_STREQ(f.PROPDAMPING.String(), "Off");
    EXPECT_STREQ(f.PROPMODE.String(), "Rigorous");
    EXPECT_EQ(f.FLASHSMOOTHTOL.v(), 1e-6);
    EXPECT_STREQ(f.POLYMERPROP.String(), "No");
    EXPECT_STREQ(f.VALIDPHASES.String(), "Vapor-Liquid");
}

// The global's value reaches the options; a polymer system takes the rigorous method whatever
// the global says.
TEST(PropsFlash2, FollowsTheGlobalsAndForcesRigorousForPolymers) {
    for (const char* polymer : {"No", "yES"}) {
        Flash2 t({"WATER"});
        t.model.SetDims();
        t.model.ExecuteAssignments(7, 3);
        User(*t.model.GLOBALPROPMODE, "Local");
        User(*t.model.GLOBALFLASHBASIS, "ProcedurePH");
        SetOption(t.model.POLYMERPROP, polymer);
        ASSERT_EQ(t.model.ExecuteAssignments(7, 3), 0);
        EXPECT_STREQ(t.model.PROPMODE.String(),
                     std::string(polymer) == "No" ? "Local" : "Rigorous");
        EXPECT_STREQ(t.model.FLASHBASIS.String(), "ProcedurePH");
    }
    Flash2 empty({});
    empty.model.SetDims();
    EXPECT_EQ(empty.model.ExecuteAssignments(7, 3), 0);
}

struct Flash2NamedCase {
    Options options;
    std::vector<std::string> names;
};
const Flash2NamedCase kFlash2Named[] = {
    {{"Equation", "Rigorous", "No", "Vaporization"},
     {"Phase_fractions", "Required_VF", "Enth_constraint", "Comp_constraint", "Equilibrium2",
      "Equilibrium3[1]", "Equilibrium4[1]", "Equilibrium5", "Rig_enth_mol_vap[1]",
      "Rig_dens_mol_vap[1]", "Rig_mole_dens_liq", "Rig_MW_liq[1]", "Rig_MW_vap[1]",
      "Rig_enth_mol_liq[1]", "Rig_dens_mol_liq[1]", "Rig_Equilibrium1a[1_1]"}},
    {{"smoothequation", "Local", "No", "Murphree"},
     {"Phase_fractions", "Required_VF", "Enth_constraint", "Comp_constraint", "Equilibrium2",
      "Equilibrium3", "Equilibrium4", "Loc_flash2_par[1]", "Loc_Equilibrium1b[1]",
      "Loc_enth_mol_vap[1]", "Loc_dens_mol_vap[1]", "Loc_enth_mol_liq[1]", "Loc_dens_mass_liq[1]",
      "Loc_MW_liq1[1]", "Loc_mole_dens_liq", "Loc_MW_vap[1]", "Loc_kvalues1[1_1]"}},
    {{"Equation", "RIGOROUS", "Yes", "Murphree"},
     {"Phase_fractions", "Required_VF", "Enth_constraint", "Comp_constraint", "Equilibrium2",
      "Equilibrium3[1]", "Equilibrium4[1]", "Equilibrium5", "Rig_enth_mol_vap[1]",
      "Rig_dens_mol_vap[1]", "Rig_mole_dens_liq", "Rig_MW_liq[1]", "Rig_MW_vap[1]", "RK_Eqn20[1]",
      "RK_Eqn21[1]", "RK_Eqn22[1_1]", "Rig_Equilibrium1b"}},
    {{"ProcedurePH", "Local", "No", "Vaporization"},
     {"Phase_fractions", "Required_VF", "Equilibrium3", "Equilibrium4", "Equilibrium5",
      "Proc_flashPH[1]", "Proc_flashPH[2]", "Proc_flashPH[3_1]", "Proc_flashPH[4_1]",
      "Proc_flashPH[5]", "Proc_flashPH[6]", "Proc_dens_mol_liq[1]", "Proc_kvalues[1_1]",
      "Proc_dens_mol_vap[1]", "Proc_mole_dens_liq", "Proc_MW_liq[1]", "Proc_MW_vap[1]"}},
    {{"procedure", "Rigorous", "Yes", "Vaporization"},
     {"Phase_fractions", "Required_VF", "Equilibrium3", "Equilibrium4", "Equilibrium5",
      "Enth_constraint", "Proc_flashPol[1_1]", "Proc_flashPol[2_1]", "Proc_flashPol[3]",
      "Proc_flashPol[4]", "Proc_flashPol[5]", "Proc_dens_mol_liqPol[1]", "Proc_kvaluesPol[1_1]",
      "Proc_dens_mol_vap[1]", "Proc_mole_dens_liq", "Proc_MW_liq[1]", "Proc_MW_vap[1]"}},
    {{"ProcedurePV", "Rigorous", "Yes", "Vaporization"},
     {"Phase_fractions", "Required_VF", "Equilibrium3[1]", "Equilibrium4[1]", "Equilibrium5",
      "Enth_constraint", "Proc_flashPVOL[1]", "Proc_flashPVOL[2_1]", "Proc_flashPVOL[3_1]",
      "Proc_flashPVOL[4]", "Proc_flashPVOL[5]", "Proc_dens_mol_liqPol[1]", "Proc_kvaluesPol[1_1]",
      "Proc_dens_mol_vap[1]", "Proc_mole_dens_liq", "Proc_MW_liq[1]", "Proc_MW_vap[1]"}},
};

TEST(PropsFlash2, NamesItsRowsInTheOrderOfItsBasisAndMethod) {
    for (const Flash2NamedCase& c : kFlash2Named) {
        SCOPED_TRACE(Text(c.options));
        Flash2 t({"WATER"}, {"SEG-A"});
        SetUpWith(t, c.options);
        EXPECT_THAT(t.RowNames(), ElementsAreArray(c.names));
    }
}

// Rows per group and in all, by the counts of each basis and method, for 0, 1 and 3 components.
TEST(PropsFlash2, DeclaresTheRowsOfEachConfigurationInItsThreeGroups) {
    for (const Options& o : AllOptions()) {
        for (const auto& components : kComponentCases) {
            const int n = static_cast<int>(components.size());
            SCOPED_TRACE(Text(o) + " n=" + std::to_string(n));
            Flash2 t(components, {"SEG-A"});
            const int base = SetUpWith(t, o);
            const auto& rows = t.model.Book().rows;
            ASSERT_EQ(static_cast<int>(rows.size()), FlashRows(o, n, false));
            EXPECT_EQ(rows[0].group, base + 1);
            EXPECT_EQ(rows[1].group, base + 2);
            for (size_t i = 2; i < rows.size(); ++i) EXPECT_EQ(rows[i].group, base + 3);
        }
    }
}

// The worked rows: the closure over no components, the density link, the smooth rows at their
// solution, at equal arguments, and with the tolerance 0.
TEST(PropsFlash2, WorkedRows) {
    Flash2 empty({});
    SetUpWith(empty, {"SmoothEquation", "Rigorous", "No", "Vaporization"});
    *empty.model.VFACTOR.RealCell() = 0.25;
    *empty.model.LFACTOR.RealCell() = 0.5;
    const auto closure = Row(empty.model, "Equilibrium2");
    EXPECT_EQ(closure.first, -0.25);
    EXPECT_THAT(closure.second, ElementsAre(1, -1));

    Flash2 t({"BENZENE"});
    SetUpWith(t, {"SmoothEquation", "Rigorous", "No", "Vaporization"});
    RK_PROPS_FLASH2& f = t.model;
    SetState(f, {"BENZENE"});
    *f.RHOML.RealCell() = 800;
    *f.MWL.RealCell() = 40;
    *f.RHOL.RealCell() = 20;
    const auto link = Row(f, "Rig_mole_dens_liq");
    EXPECT_NEAR(link.first, 0, 1e-15);
    EXPECT_THAT(link.second, ElementsAre(DoubleNear(0.00125, 1e-18), DoubleNear(-0.025, 1e-17),
                                         DoubleNear(-0.05, 1e-17)));

    *f.LF.RealCell() = 0.5;
    *f.LFACTOR.RealCell() = 5e-7;
    EXPECT_NEAR(Row(f, "Equilibrium3").first, 0, 1e-15);
    *f.LFACTOR.RealCell() = 0.5;
    const auto equal = Row(f, "Equilibrium3").second;
    ASSERT_EQ(equal.size(), 6u);
    EXPECT_DOUBLE_EQ(equal[5], -250);
    // With the tolerance 0 the row is min(LFACTOR, LF): where both are equal its derivatives
    // are the mean of the two sides', finite.
    *f.FLASHSMOOTHTOL.RealCell() = 0;
    EXPECT_THAT(Row(f, "Equilibrium3").second, ElementsAre(1, -0.5, 0.5, 0, 0, 0));
    *f.LFACTOR.RealCell() = 0.25;
    const auto apart = Row(f, "Equilibrium3");
    EXPECT_EQ(apart.first, 0.25);
    EXPECT_DOUBLE_EQ(apart.second[0] + apart.second[1] + apart.second[3], 1);
}

// On "Procedure" each phase factor is its phase's shortfall where the phase is absent (one less
// the sum of its composition in equilibrium with the phase present), 0 where both are present,
// and its row keeps a derivative on the phase fractions where the other phase is the absent one.
TEST(PropsFlash2, ProcedureFactorsAreTheAbsentPhasesShortfalls) {
    const std::vector<std::string> components = {"BENZENE", "TOLUENE"};
    Flash2 t(components);
    SetUpWith(t, {"Procedure", "Rigorous", "No", "Vaporization"});
    RK_PROPS_FLASH2& f = t.model;
    SetState(f, components);
    const auto set = [&](double vf, std::vector<double> x, std::vector<double> y,
                         std::vector<double> k) {
        *f.VF.RealCell() = vf;
        *f.LF.RealCell() = 1 - vf;
        for (size_t i = 0; i < components.size(); ++i) {
            *f.X(components[i].c_str()).RealCell() = x[i];
            *f.Y(components[i].c_str()).RealCell() = y[i];
            *f.K(components[i].c_str()).RealCell() = k[i];
        }
    };
    // No vapour: sum K x = 0.6, the vapour's shortfall 0.4; the liquid's is none.
    set(0, {0.5, 0.5}, {2.0 / 3, 1.0 / 3}, {0.8, 0.4});
    *f.VFACTOR.RealCell() = 0.4;
    *f.LFACTOR.RealCell() = 0;
    EXPECT_NEAR(Row(f, "Equilibrium4").first, 0, 1e-15);
    EXPECT_NEAR(Row(f, "Equilibrium3").first, 0, 1e-15);
    *f.VFACTOR.RealCell() = 0.5;
    EXPECT_NEAR(std::fabs(Row(f, "Equilibrium4").first), 0.1, 1e-15);
    // The liquid's row holds it at 0 through the product of the fractions, on which it keeps a
    // derivative: beside its factor's, the vapour fraction's (the liquid fraction, 1).
    const std::vector<double> held = Row(f, "Equilibrium3").second;
    EXPECT_EQ(std::count_if(held.begin(), held.end(), [](double v) { return std::fabs(v) == 1; }),
              2);
    // No liquid: sum y / K = 0.525, the liquid's shortfall 0.475; the vapour's is none.
    set(1, {0.125 / 0.525, 0.4 / 0.525}, {0.5, 0.5}, {4, 1.25});
    *f.VFACTOR.RealCell() = 0;
    *f.LFACTOR.RealCell() = 0.475;
    EXPECT_NEAR(Row(f, "Equilibrium3").first, 0, 1e-15);
    EXPECT_NEAR(Row(f, "Equilibrium4").first, 0, 1e-15);
    // Both present at the routine's equilibrium (y = K x): neither falls short.
    set(0.5, {0.4, 0.6}, {0.8, 0.2}, {2, 1.0 / 3});
    *f.LFACTOR.RealCell() = 0;
    EXPECT_NEAR(Row(f, "Equilibrium3").first, 0, 1e-15);
    EXPECT_NEAR(Row(f, "Equilibrium4").first, 0, 1e-15);
}

// A basis that names none fails the set-up, naming it, where the model would otherwise be left
// without its flash.
TEST(PropsFlash2, RefusesAnUnknownFlashBasisAtSetUp) {
    Flash2 t({"WATER"});
    t.model.SetDims();
    ASSERT_EQ(t.model.ExecuteAssignments(7, 3), 0);
    SetOption(t.model.FLASHBASIS, "Isothermal");
    testing::internal::CaptureStdout();
    EXPECT_LT(t.model.SetUpEquations(), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_THAT(printed, HasSubstr("PROPS_FLASH2"));
    EXPECT_THAT(printed, HasSubstr("FLASHBASIS \"Isothermal\" names no flash basis"));
    std::vector<double> out(8);
    EXPECT_LT(t.model.Residuals(out.data(), 0, 0), 0);
}

TEST(PropsFlash2, ItsArrayHoldsItAsAConditionalSubModel) {
    RK_PFLASH2_ARRAY array;
    RK_Type* element = array.NewElement();
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(dynamic_cast<RK_PROPS_FLASH2*>(element)->ContainerDerivesFrom(
        RK_PROPS_FLASH2::RK_ContainerId()));
    delete element;
    RK_Virtual<RK_PFLASH2_ARRAY> wrapper;
    EXPECT_STREQ(wrapper.VirtualBaseType(), RK_Matrix::RK_ContainerId());
    RK_External<RK_PROPS_FLASH2> external;
    EXPECT_STREQ(external.ExternalTypeName(), "Model PROPS_FLASH2\t2006.5");
}

} // namespace
