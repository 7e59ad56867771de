// The liquid model with external state: the liquid model's statements over the enclosing model's
// T, P and X, and a clean failure when it is created with nothing to stand for.
#include "properties/single_phase/props_liquid.h"
#include "properties/single_phase/props_liquid_ext.h"

#include "frame/assignments.h"
#include "frame/engine/status.h"
#include "frame/vocabulary/components.h"
#include "property_model_fixture.h"
#include "support/engine_checks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace proptest;
using testing::ElementsAre;
using testing::HasSubstr;

// An enclosing model that holds the variant as its member L, with the T, P and X it stands for.
class RK_LIQUIDHOLDER : public RK_GENERICMODEL {
public:
    RK_TEMPERATURE T;
    RK_PRESSURE P;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X;
    RK_PROPS_LIQUID_EXT L;

    TOLVANE_TYPE(RK_LIQUIDHOLDER, RK_GENERICMODEL, "Model LIQUIDHOLDER\t2006.5", Members, Dims);
};

void RK_LIQUIDHOLDER::Members(tolvane::Members& m) {
    TOLVANE_ADD(T);
    TOLVANE_ADD(P);
    TOLVANE_ADD(X);
    TOLVANE_ADD(L);
}

void RK_LIQUIDHOLDER::Dims() {
    tolvane::BindToComponents(X, *this);
}

namespace {

TEST(PropsLiquidExt, RegistersItsExternalsAfterItsLinks) {
    RK_PROPS_LIQUID_EXT l;
    EXPECT_THAT(PropertyNames(l),
                ElementsAre("GLOBALPROPMODE", "P_MAX", "P_MIN", "T_MAX", "T_MIN", "P", "T", "X",
                            "PROPMODE", "H", "RHO", "MW", "RHOM", "DSID", "POLYMERPROP", "SEGMENTS",
                            "ZMOMC", "SFLOWC", "SMOMC"));
    EXPECT_STREQ(l.PROPMODE.Description(), "Property calculation method");
    EXPECT_TRUE(l.ContainerDerivesFrom("model props_liquid_ext\t2006.5"));
    EXPECT_FALSE(l.ContainerDerivesFrom(RK_PROPS_LIQUID::RK_ContainerId()));
}

// As a root there is no enclosing model: assignments and set-up fail with a message naming the
// external, evaluation answers a negative status, and nothing is read through the externals.
TEST(PropsLiquidExt, AsARootWithoutItsExternalsFailsCleanly) {
    Attached<RK_PROPS_LIQUID_EXT> t({"WATER", "METHANOL"});
    t.model.SetDims();
    testing::internal::CaptureStdout();
    EXPECT_EQ(t.model.ExecuteAssignments(7, 3), tolvane::kAssignmentFailed);
    EXPECT_LT(t.model.SetUpEquations(), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_THAT(printed, HasSubstr("PROPS_LIQUID_EXT"));
    EXPECT_THAT(printed, HasSubstr("the external 'P' stands for no member of an enclosing model"));
    std::vector<double> out(8);
    EXPECT_LT(t.model.Residuals(out.data(), 0, 0), 0);
    EXPECT_LT(t.model.Jacobian(out.data(), 0, 0), 0);

    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
    ASSERT_TRUE(sheet.Add("PROPS_LIQUID_EXT", "L")) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("L", {"WATER"}));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(sheet.Build());
    testing::internal::GetCapturedStdout();
    EXPECT_THAT(sheet.Error(), HasSubstr("L"));
}

// Built inside its holder: the holder's T and P take the bounds and its X the start values, and
// every branch has the plain model's rows, in its order, over the holder's variables.
TEST(PropsLiquidExt, InsideItsHolderHasThePlainModelsRowsOverTheHoldersState) {
    const char* branches[][2] = {{"Rigorous", "No"}, {"RIGOROUS", "yes"}, {"Local", "No"}};
    for (const auto& components : kComponentCases) {
        for (const auto& b : branches) {
            SCOPED_TRACE(std::string(b[0]) + "/" + b[1] +
                         " n=" + std::to_string(components.size()));
            Attached<RK_LIQUIDHOLDER> holder(components, {"SEG-A"});
            support::Build(holder.model);
            RK_PROPS_LIQUID_EXT& l = holder.model.L;
            l.SetDims();
            ASSERT_EQ(l.ExecuteAssignments(7, 3), 0);
            EXPECT_DOUBLE_EQ(holder.model.T.LOWER().Real(), -214);
            EXPECT_DOUBLE_EQ(holder.model.P.UPPER().Real(), 500);
            for (const std::string& c : components)
                EXPECT_DOUBLE_EQ(holder.model.X(c.c_str()).v(), 1.0 / components.size());
            SetOption(l.PROPMODE, b[0]);
            SetOption(l.POLYMERPROP, b[1]);
            support::SetUp(l);

            Attached<RK_PROPS_LIQUID> plain(components, {"SEG-A"});
            SetUpIn(plain, b[0], b[1]);
            std::vector<std::string> names, plainNames;
            for (const auto& r : l.Book().rows) names.push_back(r.name);
            for (const auto& r : plain.model.Book().rows) plainNames.push_back(r.name);
            EXPECT_EQ(names, plainNames);
            EXPECT_EQ(l.Level().m_nLocalNZs, plain.model.Level().m_nLocalNZs);
            for (const auto& e : l.Book().entries) {
                if (e.operand && std::string(e.operand->Name()) == "T") {
                    EXPECT_EQ(e.operand, &holder.model.T);
                }
            }
        }
    }
}

TEST(PropsLiquidExt, PassesTheGenericChecks) {
    for (const char* polymer : {"No", "Yes"}) {
        for (const auto& components : kComponentCases) {
            if (components.empty()) continue;
            SCOPED_TRACE(std::string(polymer) + " n=" + std::to_string(components.size()));
            Attached<RK_LIQUIDHOLDER> holder(components, {"SEG-A"});
            support::Build(holder.model);
            User(holder.model.L.POLYMERPROP, polymer);
            support::Build(holder.model.L);
            *holder.model.T.RealCell() = 40;
            *holder.model.P.RealCell() = 2;
            support::CheckEquations(holder.model.L);
        }
    }
}

// On the driver, the variant inside its holder gives what the plain liquid model gives at the
// same state, by either method.
TEST(PropsLiquidExt, OnTheDriverGivesThePlainModelsValues) {
    const std::vector<std::string> components = {"WATER", "METHANOL", "ETHANOL"};
    const std::vector<double> x = {0.5, 0.3, 0.2};
    const double t = 40, p = 3;
    for (const char* method : {"Rigorous", "Local"}) {
        SCOPED_TRACE(method);
        const std::vector<std::string> unused =
            std::string(method) == "Local" ? std::vector<std::string>{"ZMOMC", "SMOMC"}
                                           : std::vector<std::string>{"ZMOMC", "SMOMC", "DSID"};
        OnDriver plain("PROPS_LIQUID", method, "X", components, x, t, p, unused);

        sim::Library library{TOLVANE_LIBRARY_PATH};
        sim::Flowsheet sheet{&library};
        auto* holder = new RK_LIQUIDHOLDER;
        holder->AddRef();
        ASSERT_TRUE(sheet.Adopt(holder, "E")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("E", components));
        ASSERT_TRUE(sheet.SetText("E.L.PROPMODE", method)) << sheet.Error();
        for (const auto& [path, value] : {std::pair{"E.T", t}, std::pair{"E.P", p}}) {
            ASSERT_TRUE(sheet.SetValue(path, value));
            ASSERT_TRUE(sheet.SetSpec(path, RK_FIXED));
        }
        for (const std::string& u : unused) ASSERT_TRUE(sheet.SetSpec("E.L." + u, RK_FIXED)) << u;
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        for (size_t i = 0; i < components.size(); ++i) {
            ASSERT_TRUE(sheet.SetValue("E.X." + components[i], x[i]));
            ASSERT_TRUE(sheet.SetSpec("E.X." + components[i], RK_FIXED));
        }
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        const auto report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        for (const char* v : {"H", "RHO", "MW", "RHOM"}) {
            auto* variable = dynamic_cast<RK_REALVARIABLE*>(sheet.Find(std::string("E.L.") + v));
            ASSERT_NE(variable, nullptr) << v;
            EXPECT_NEAR(variable->v(), plain[v], 1e-9 * std::abs(plain[v])) << v;
        }
    }
}

} // namespace
