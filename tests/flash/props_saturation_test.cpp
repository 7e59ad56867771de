// The bubble-point and dew-point models: one template, two types that differ in the closing
// composition, their ids and their call identifiers.
#include "properties/flash/saturation/props_saturation.h"

#include "flash_fixture.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>
#include <string>
#include <typeinfo>

using namespace flashtest;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Checks the two models layer by layer without solving them: the registered properties and ids,
// the numbered assignments, the equation rows with their groups, the residual of the closing row
// and the symbols of the shared library. The row tests share CheckRows, so both models must give
// the same row names, order and grouping. What a model calls while it runs is read back from a
// support::Recording made before the call. Rows exist to be counted or evaluated once
// support::SetUp or support::Build has run on the model.
TEST(PropsSaturation, RegistersAndAssignsAlike) {
    for (const auto& [model, id] :
         {std::pair<RK_GENERICMODEL*, const char*>{new RK_PROPS_BUB2, "Model PROPS_BUB2\t2006.5"},
          {new RK_PROPS_DEW2, "Model PROPS_DEW2\t2006.5"}}) {
        SCOPED_TRACE(id);
        // ElementsAre compares in order, so a property added, dropped or moved fails here; one
        // list serves both models.
        EXPECT_THAT(PropertyNames(*model),
                    ElementsAre("GLOBALPROPMODE", "P_MAX", "P_MIN", "T_MAX", "T_MIN", "PROPMODE",
                                "T", "P", "X", "Y", "HALF", "HL", "HV", "RHOL", "RHOV", "MWL",
                                "MWV", "K", "RHOML", "DSID"));
        EXPECT_STREQ(model->RK_DefaultDESCRIPTION(), id);
        EXPECT_TRUE(model->ContainerDerivesFrom(id));
        // Allocated with new in the loop's list and given up through Release, not delete. The
        // checks above are EXPECTs, which carry on after a failure, so this line is still reached.
        model->Release();
    }
    RK_PROPS_BUB2 bubble;
    // Coming from one template must not let one type pass for the other.
    EXPECT_FALSE(bubble.ContainerDerivesFrom(RK_PROPS_DEW2::RK_ContainerId()));
    EXPECT_STREQ(bubble.PROPMODE.Description(), "Physical property calculation method");

    Attached<RK_PROPS_DEW2> t({"WATER", "METHANOL"});
    t.model.SetDims();
    support::Recording recording;
    ASSERT_EQ(t.model.ExecuteAssignments(7, 3), 0);
    std::vector<int> numbers;
    // The third argument of a recorded Assign is read as the assignment's number; other recorded
    // operations are skipped.
    for (const zeb::RecordedCall& call : zeb::Recorded())
        if (call.op == "Assign") numbers.push_back(std::stoi(call.args[2]));
    // With two components 11 and 12 come twice and the other numbers once, 16 in all.
    EXPECT_THAT(numbers, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 12, 12, 13, 14));
    EXPECT_EQ(t.model.HALF.v(), 0.5);
    EXPECT_EQ(t.model.HALF.CurrSpec(), RK_FIXED);
    // Even composition: 1/2 for each of two components.
    EXPECT_EQ(t.model.X("METHANOL").v(), 0.5);
    EXPECT_EQ(t.model.T.UPPER().Real(), 1995);
}

// Row names in row order for a single component: 2 + 8 = 10 here, 2 + 9 = 11 in the local list
// below.
const std::vector<std::string> kRigorous = {
    "Equilibrium1",        "Equilibrium2",      "Rig_enth_mol_vap[1]",  "Rig_dens_mol_vap[1]",
    "Rig_dens_mol_liq[1]", "Rig_mole_dens_liq", "Rig_enth_mol_liq1[1]", "Rig_kvalues[1_1]",
    "Rig_molweight1[1]",   "Rig_molweight2[1]"};
const std::vector<std::string> kLocal = {"Equilibrium1",
                                         "Equilibrium2",
                                         "Local_flash2_par[1]",
                                         "Local_enth_mol_vap[1]",
                                         "Local_dens_mol_vap[1]",
                                         "Local_enth_mol_liq1[1]",
                                         "Local_dens_mass_liq1[1]",
                                         "Loc_mole_dens_liq",
                                         "Local_molewt_liq1[1]",
                                         "Local_molewt_vap[1]",
                                         "Local_kvalues1[1_1]"};

// Three groups; 2n + 8 rows by the rigorous method, 2n + 9 by the local one.
template <class M> void CheckRows() {
    // The method's name is matched without regard to case, and a name that is neither method gets
    // the local rows.
    for (const char* propmode : {"Rigorous", "rigorous", "Local", "Other"}) {
        for (const auto& components : kComponentCases) {
            const int n = static_cast<int>(components.size());
            SCOPED_TRACE(std::string(propmode) + " n=" + std::to_string(n));
            Attached<M> t(components);
            t.model.SetDims();
            t.model.ExecuteAssignments(7, 3);
            SetOption(t.model.PROPMODE, propmode);
            // The last group number is static, shared by the models, so it is read before SetUp
            // and the groups expected below are counted from it.
            const int base = RK_ModelType::m_stLastGroup;
            support::SetUp(t.model);
            const bool rigorous =
                std::string(propmode) != "Local" && std::string(propmode) != "Other";
            const auto& rows = t.model.Book().rows;
            ASSERT_EQ(static_cast<int>(rows.size()), 2 * n + (rigorous ? 8 : 9));
            // The first n rows form the first group, row n alone the second, and the property rows
            // the third. For n = 2 that is rows 0 and 1, row 2, then rows 3 to 11 (rigorous) or 3
            // to 12 (local).
            for (int i = 0; i < n; ++i) EXPECT_EQ(rows[i].group, base + 1);
            EXPECT_EQ(rows[n].group, base + 2);
            for (size_t i = n + 1; i < rows.size(); ++i) EXPECT_EQ(rows[i].group, base + 3);
            if (n == 1) {
                EXPECT_THAT(t.RowNames(), ElementsAreArray(rigorous ? kRigorous : kLocal));
            }
        }
    }
}

TEST(PropsSaturation, BubblePointRows) {
    CheckRows<RK_PROPS_BUB2>();
}

TEST(PropsSaturation, DewPointRows) {
    CheckRows<RK_PROPS_DEW2>();
}

// The closure sums Y at the bubble point and X at the dew point; over no components it is -1.
TEST(PropsSaturation, ClosesTheVapourAtTheBubbleAndTheLiquidAtTheDewPoint) {
    // Evaluates only the second group and returns the residual of row n, which follows the n
    // equilibrium rows, with the AddTerm calls made for that row.
    auto closure = [](auto& m, int n) {
        support::Recording recording;
        support::SetUp(m);
        // Filled with NaN so that a row the call leaves unwritten cannot pass for a computed
        // residual.
        std::vector<double> r(m.Book().rows.size(), std::nan(""));
        m.Residuals(r.data(), m.Level().m_iGroupBase + 2, 0);
        std::vector<std::string> terms;
        // A call's text ends in its row index; comparing one character is enough while n is a
        // single digit.
        for (const std::string& text : recording.Texts(&m, {"AddTerm"}))
            if (text.back() == static_cast<char>('0' + n)) terms.push_back(text);
        return std::pair{r[n], terms};
    };
    Attached<RK_PROPS_BUB2> bubble({"WATER", "METHANOL"});
    Attached<RK_PROPS_DEW2> dew({"WATER", "METHANOL"});
    support::Build(bubble.model);
    support::Build(dew.model);
    *bubble.model.Y("WATER").RealCell() = 0.7;
    *dew.model.X("WATER").RealCell() = 0.2;
    const auto b = closure(bubble.model, 2);
    const auto d = closure(dew.model, 2);
    // The component left alone keeps its even 0.5: 0.7 + 0.5 - 1 = 0.2 for the vapour, 0.2 + 0.5 -
    // 1 = -0.3 for the liquid.
    EXPECT_NEAR(b.first, 0.2, 1e-15);
    EXPECT_NEAR(d.first, -0.3, 1e-15);
    EXPECT_THAT(b.second, ElementsAre("AddTerm -1 2", "AddTerm Y.WATER 2", "AddTerm Y.METHANOL 2"));
    EXPECT_THAT(d.second, ElementsAre("AddTerm -1 2", "AddTerm X.WATER 2", "AddTerm X.METHANOL 2"));

    Attached<RK_PROPS_BUB2> empty({});
    support::Build(empty.model);
    std::vector<double> r(empty.model.Book().rows.size(), std::nan(""));
    empty.model.Residuals(r.data(), empty.model.Level().m_iGroupBase + 2, 0);
    // Without components no equilibrium rows come first, so the closure is row 0.
    EXPECT_EQ(r[0], -1);
}

// Both models are exported with their classes, as every model type is.
TEST(PropsSaturation, AreExportedWithTheirClasses) {
    // RTLD_NOW resolves the library's undefined functions at load, so a missing one fails here and
    // not at a later call.
    void* handle = dlopen(TOLVANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    for (const char* c : {typeid(RK_PROPS_BUB2).name(), typeid(RK_PROPS_DEW2).name()})
        EXPECT_NE(dlsym(handle, (std::string("_ZTV") + c).c_str()), nullptr) << c;
    // Each class under its own name.
    for (const char* table : {"_ZTV13RK_PROPS_BUB2", "_ZTV13RK_PROPS_DEW2"})
        EXPECT_NE(dlsym(handle, table), nullptr) << table;
    // Looked up unmangled, so the factories need C linkage.
    for (const char* name : {"PROPS_BUB2Factory", "PROPS_DEW2Factory"})
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
    dlclose(handle);
}

} // namespace
