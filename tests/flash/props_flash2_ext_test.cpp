// The two-phase flash with external state: the plain flash's rows over the enclosing model's
// members, and a clean failure when an external stands for nothing or for a member of another
// type.
#include "properties/flash/two_phase/props_flash2.h"
#include "properties/flash/two_phase/props_flash2_ext.h"

#include "flash_fixture.h"
#include "frame/assignments.h"
#include "sim/flowsheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace flashtest;
using testing::ElementsAre;
using testing::HasSubstr;

// An enclosing model whose EFFTYPE is a plain string parameter, not the efficiency option.
class RK_WRONGFLASHHOLDER : public RK_GENERICMODEL {
public:
    RK_STRINGPARAMETER EFFTYPE;
    RK_PROPS_FLASH2_EXT F;

    TOLVANE_TYPE(RK_WRONGFLASHHOLDER, RK_GENERICMODEL, "Model WRONGFLASHHOLDER\t2006.5", Members);
};

void RK_WRONGFLASHHOLDER::Members(tolvane::Members& m) {
    TOLVANE_ADD(EFFTYPE);
    TOLVANE_ADD(F);
}

namespace {

TEST(PropsFlash2Ext, RegistersItsExternalsBeforeWhatItOwns) {
    RK_PROPS_FLASH2_EXT f;
    const std::vector<std::string> names = PropertyNames(f);
    ASSERT_EQ(names.size(), 43u);
    EXPECT_THAT(std::vector<std::string>(names.begin() + 8, names.begin() + 19),
                ElementsAre("EFFTYPE", "HL", "HV", "LF", "MWV", "P", "RHOV", "T", "VF", "X", "Y"));
    EXPECT_EQ(names[23], "VALIDPHASES");
    EXPECT_FALSE(f.EFFTYPE.HasDescription());
    EXPECT_STREQ(f.T.ExternalTypeName(), RK_REALVARIABLE::RK_ContainerId());
    EXPECT_TRUE(f.ContainerDerivesFrom("model props_flash2_ext\t2006.5"));
    EXPECT_FALSE(f.ContainerDerivesFrom(RK_PROPS_FLASH2::RK_ContainerId()));
}

// As a root nothing stands behind the externals; inside a model whose EFFTYPE is of another
// type the external is refused too. Either way the assignments and the set-up fail with a
// message naming it, and nothing reads through the external.
TEST(PropsFlash2Ext, RefusesExternalsThatStandForNothingOrForAnotherType) {
    Attached<RK_PROPS_FLASH2_EXT> root({"WATER"});
    Attached<RK_WRONGFLASHHOLDER> wrong({"WATER"});
    support::Build(wrong.model);
    for (auto [f, problem] :
         {std::pair{&root.model, "stands for no member of an enclosing model"},
          {&wrong.model.F, "stands for a member of another type than its own"}}) {
        SCOPED_TRACE(problem);
        f->SetDims();
        testing::internal::CaptureStdout();
        EXPECT_EQ(f->ExecuteAssignments(7, 3), tolvane::kAssignmentFailed);
        EXPECT_LT(f->SetUpEquations(), 0);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_THAT(printed, HasSubstr("PROPS_FLASH2_EXT"));
        EXPECT_THAT(printed, HasSubstr(std::string("the external 'EFFTYPE' ") + problem));
        std::vector<double> out(8);
        EXPECT_LT(f->Residuals(out.data(), 0, 0), 0);
    }

    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
    ASSERT_TRUE(sheet.Add("PROPS_FLASH2_EXT", "F")) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("F", {"WATER"}));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(sheet.Build());
    testing::internal::GetCapturedStdout();
}

// Inside its holder the bounds go to the holder's T and P, and every configuration has the
// plain flash's rows and entries, over the holder's members, with the holder's efficiency form.
TEST(PropsFlash2Ext, InsideItsHolderHasThePlainFlashsRows) {
    for (const Options& o : AllOptions()) {
        SCOPED_TRACE(Text(o));
        Attached<RK_FLASHHOLDER> holder({"WATER", "METHANOL"}, {"SEG-A"});
        support::Build(holder.model);
        RK_PROPS_FLASH2_EXT& f = holder.model.F;
        f.SetDims();
        ASSERT_EQ(f.ExecuteAssignments(7, 3), 0);
        EXPECT_EQ(holder.model.T.LOWER().Real(), -214);
        EXPECT_EQ(holder.model.P.UPPER().Real(), 500);
        EXPECT_EQ(f.Z("WATER").v(), 0.5);
        SetOptions(f, o);
        support::SetUp(f);

        Attached<RK_PROPS_FLASH2> plain({"WATER", "METHANOL"}, {"SEG-A"});
        SetUpWith(plain, o);
        std::vector<std::string> names;
        for (const auto& r : f.Book().rows) names.push_back(r.name);
        EXPECT_EQ(names, plain.RowNames());
        EXPECT_EQ(f.Level().m_nLocalNZs, plain.model.Level().m_nLocalNZs);
        for (const auto& e : f.Book().entries) {
            if (e.operand && std::string(e.operand->Name()) == "VF") {
                EXPECT_EQ(e.operand, &holder.model.VF);
            }
        }
    }
}

// On the driver the flash inside its holder lands where the plain flash does.
TEST(PropsFlash2Ext, OnTheDriverGivesThePlainFlashsState) {
    const std::vector<std::string> components = {"BENZENE", "TOLUENE"};
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
    auto* holder = new RK_FLASHHOLDER;
    holder->AddRef();
    ASSERT_TRUE(sheet.Adopt(holder, "E")) << sheet.Error();
    ASSERT_TRUE(sheet.Add("PROPS_FLASH2", "M")) << sheet.Error();
    for (const char* root : {"E", "M"}) ASSERT_TRUE(sheet.SetComponents(root, components));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    for (const std::string flash : {"E.F.", "M."}) {
        const std::string state = flash == "M." ? "M." : "E.";
        for (const auto& [member, value] : {std::pair{"T", 95.0}, {"P", 1.01325}}) {
            ASSERT_TRUE(sheet.SetValue(state + member, value));
            ASSERT_TRUE(sheet.SetSpec(state + member, RK_FIXED));
        }
        for (const std::string& c : components) {
            ASSERT_TRUE(sheet.SetValue(flash + "Z." + c, 0.5));
            ASSERT_TRUE(sheet.SetSpec(flash + "Z." + c, RK_FIXED));
            ASSERT_TRUE(sheet.SetSpec(flash + "YIN." + c, RK_FIXED));
            ASSERT_TRUE(sheet.SetSpec(flash + "K." + c, RK_FIXED));
            ASSERT_TRUE(sheet.SetValue(state + "X." + c, c == "BENZENE" ? 0.4 : 0.6));
            ASSERT_TRUE(sheet.SetValue(state + "Y." + c, c == "BENZENE" ? 0.6 : 0.4));
        }
        for (const char* unused : {"DSID", "ZMOMC", "SMOMC"})
            ASSERT_TRUE(sheet.SetSpec(flash + unused, RK_FIXED));
    }
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    const auto report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    auto value = [&](const std::string& path) {
        return dynamic_cast<RK_REALVARIABLE*>(sheet.Find(path))->v();
    };
    EXPECT_GT(value("M.VF"), 0.1);
    EXPECT_LT(value("M.VF"), 0.9);
    for (const char* m : {"VF", "LF", "HL", "HV", "RHOV", "MWV", "X.BENZENE", "Y.TOLUENE"})
        EXPECT_NEAR(value(std::string("E.") + m), value(std::string("M.") + m), 1e-9) << m;
    for (const char* m : {"H", "RHOL", "MWL", "RHOML", "VFR"})
        EXPECT_NEAR(value(std::string("E.F.") + m), value(std::string("M.") + m), 1e-9) << m;
}

} // namespace
