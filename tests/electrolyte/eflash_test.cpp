// The electrolyte flash models: their members, the reaction sets they take from the chemistry,
// their starting values (the three starts of a salt phase's slack among them), what they refuse,
// the numbering of their statements, and the engine's generic checks over their options.
#include "eflash_fixture.h"
#include "electrolyte/package_equilibrium.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace etest;

namespace {

bool HasRow(const std::vector<std::string>& rows, const std::string& name) {
    return std::find(rows.begin(), rows.end(), name) != rows.end();
}

TEST(ElectrolyteFlash, RegistersItsMembers) {
    RK_PROPS_EFLASH plain(true);
    RK_PROPS_EFLASH_EXT variant(true);
    const auto names = PropertyNames(plain);
    ASSERT_EQ(names.size(), 79u);
    EXPECT_EQ(names[6], "CHEMISTRYNAME");
    EXPECT_EQ(names[7], "CHEM");
    EXPECT_EQ(names[78], "XIONPROD");
    const auto variantNames = PropertyNames(variant);
    ASSERT_EQ(variantNames.size(), 83u);
    EXPECT_EQ(std::vector<std::string>(variantNames.begin() + 6, variantNames.begin() + 18),
              (std::vector<std::string>{"EFFTYPE", "GEN", "HLS", "HV", "LSF", "MWV", "P", "RHOV",
                                        "T", "VF", "XS", "Y"}));
    for (const char* own : {"ACTC", "TERMP", "TERMR", "KCHELOG"})
        EXPECT_TRUE(std::count(variantNames.begin(), variantNames.end(), own)) << own;
    EXPECT_TRUE(plain.ContainerDerivesFrom("model props_eflash\t2006.5"));
    EXPECT_FALSE(variant.ContainerDerivesFrom("Model PROPS_EFLASH\t2006.5"));
}

// The model's reactions are the chemistry's whose species it has; its salt reactions those of
// them the chemistry lists as salt reactions. Arrays over the chemistry's sets keep their size.
// A reaction of type "Salt" that the salt list lacks would have no salt phase: it is refused.
TEST(ElectrolyteFlash, TakesTheReactionsWhoseSpeciesItHas) {
    struct Case {
        const char* name;
        std::vector<std::string> components;
        std::vector<int> saltReactions; // of the chemistry
        std::vector<int> all, salt;     // of the model
    };
    const std::vector<std::string> every = ComponentsOf(FullChemistry());
    const Case cases[] = {
        {"every component", every, {2}, {1, 2, 3}, {2}},
        {"no dissolved species", {"WATER", "METHANOL", "ETHANOL", "N-HEXANE"}, {2}, {1, 2}, {2}},
        {"no salt", {"WATER", "METHANOL", "ETHANOL", "BENZENE"}, {2}, {1, 3}, {}},
        {"no ions", {"WATER", "N-HEXANE"}, {2}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChemistryData d = FullChemistry();
        d.saltReactions = c.saltReactions;
        d.reactions.push_back({4, "Equil", {}});
        Electrolyte<RK_PROPS_EFLASH> t(d, c.components);
        ASSERT_EQ(Assign(t.model), 0);
        std::vector<int> all = c.all;
        all.push_back(4);
        EXPECT_EQ(t.model.NRXN.Value(), TXValue::IntegerSet(all));
        EXPECT_EQ(t.model.NSRXN.Value(), TXValue::IntegerSet(c.salt));
        EXPECT_EQ(t.model.EXT.ElementCount(), 4);
        EXPECT_EQ(t.model.SF.ElementCount(), static_cast<int>(c.saltReactions.size()));
    }
}

TEST(ElectrolyteFlash, RefusesASaltReactionMissingFromTheSaltList) {
    ChemistryData d = FullChemistry();
    d.saltReactions = {};
    Electrolyte<RK_PROPS_EFLASH> t(d, ComponentsOf(FullChemistry()));
    testing::internal::CaptureStdout();
    EXPECT_EQ(Assign(t.model), tolvane::kAssignmentFailed);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("reaction 2 of the chemistry 'CHEM1' is of type \"Salt\" but not in "
                           "its salt reactions (NSRXN)"),
              std::string::npos)
        << printed;
}

TEST(ElectrolyteFlash, StartsEvenlyWithoutSaltAndDissolvedMolecules) {
    Electrolyte<RK_PROPS_EFLASH> t(FullChemistry());
    ASSERT_EQ(Assign(t.model), 0);
    RK_PROPS_EFLASH& f = t.model;
    for (const char* c : {"WATER", "METHANOL", "ETHANOL"}) {
        EXPECT_DOUBLE_EQ(f.X(c).v(), 0.2) << c;
        EXPECT_NEAR(f.XLOG(c).v(), std::log(0.2), 1e-12);
    }
    for (const char* c : {"N-HEXANE", "BENZENE"}) EXPECT_EQ(f.X(c).v(), 0.0) << c;
    // Only water is volatile.
    for (const char* c : {"METHANOL", "ETHANOL", "N-HEXANE", "BENZENE"}) EXPECT_EQ(f.Y(c).v(), 0.0);
    EXPECT_EQ(f.W(2, "N-HEXANE").v(), 1.0);
    EXPECT_EQ(f.W(2, "WATER").v(), 0.0);
    EXPECT_DOUBLE_EQ(f.XSALT(2).Real(), 0.2);
    EXPECT_DOUBLE_EQ(f.XIONPROD(2).Real(), 0.04);
    EXPECT_EQ(f.EQRESID(1).CurrSpec(), RK_FIXED);
    EXPECT_STREQ(f.METHOD.String(), "NoLog");
    EXPECT_DOUBLE_EQ(f.PT.v(), f.P.v());
}

// The salt phase's slack starts at 0 while its salt is present, at 1 while its ions are absent
// (their product below 1e-10), else at 0.1.
TEST(ElectrolyteFlash, StartsTheSaltSlackByWhatThePhaseHolds) {
    struct Case {
        double salt, ion, slack;
    };
    for (const Case& c : {Case{0.2, 0.2, 0.0}, Case{0.0, 0.0, 1.0}, Case{0.0, 0.2, 0.1}}) {
        SCOPED_TRACE("salt " + std::to_string(c.salt) + " ion " + std::to_string(c.ion));
        Electrolyte<RK_PROPS_EFLASH> t(FullChemistry());
        ASSERT_EQ(Assign(t.model), 0);
        RK_Value salt = RK_Value::User(c.salt), ion = RK_Value::User(c.ion);
        ASSERT_GE(t.model.XS("N-HEXANE").Assign(&salt), 0);
        ASSERT_GE(t.model.X("METHANOL").Assign(&ion), 0);
        ASSERT_EQ(t.model.ExecuteAssignments(7, 3), 0);
        EXPECT_DOUBLE_EQ(t.model.SFACTOR(2).v(), c.slack);
    }
}

// A model whose chemistry cannot classify its components, or that names none, fails its
// assignments and its set-up with a message.
TEST(ElectrolyteFlash, RefusesAChemistryThatDoesNotCoverItsComponents) {
    {
        std::vector<std::string> components = ComponentsOf(FullChemistry());
        components.push_back("TOLUENE");
        Electrolyte<RK_PROPS_EFLASH> t(FullChemistry(), components);
        EXPECT_EQ(Assign(t.model), tolvane::kAssignmentFailed);
        EXPECT_LT(t.model.SetUpEquations(), 0);
    }
    {
        Electrolyte<RK_PROPS_EFLASH> t(FullChemistry());
        EXPECT_EQ(Assign(t.model, "ELSEWHERE"), tolvane::kAssignmentFailed);
        EXPECT_LT(t.model.SetUpEquations(), 0);
    }
}

// A variant created as a root has no enclosing model to take its state from.
TEST(ElectrolyteFlash, VariantWithoutEnclosingModelFails) {
    Electrolyte<RK_PROPS_EFLASH_EXT> t(FullChemistry());
    EXPECT_EQ(Assign(t.model), tolvane::kAssignmentFailed);
    EXPECT_LT(t.model.SetUpEquations(), 0);
}

// Reactions the user adds to the model's own sets that the chemistry does not size its arrays
// over take no part in its equations.
TEST(ElectrolyteFlash, LoopsOnlyOverReactionsItsArraysHold) {
    Electrolyte<RK_PROPS_EFLASH> t(FullChemistry());
    ASSERT_EQ(Assign(t.model), 0);
    UserSet(t.model.NRXN, TXValue::IntegerSet({1, 2, 3, 8}));
    UserSet(t.model.NSRXN, TXValue::IntegerSet({2, 8}));
    ASSERT_EQ(t.model.ExecuteAssignments(7, 3), 0);
    const auto s = support::SetUp(t.model);
    ASSERT_GT(s.setUp, 0);
    const auto rows = t.RowNames();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Salt_Factor") +
                  std::count(rows.begin(), rows.end(), "RK_Eqn36[1]"),
              1);
}

// The material stream holds the model in an array over a set of zero or one element.
TEST(ElectrolyteFlash, ArrayMakesItsElements) {
    RK_ARRAY_I<RK_PROPS_EFLASH, RK_PROPS_EFLASH> array;
    RK_INTEGERSET set;
    array.SetDim(set);
    UserSet(set, TXValue::IntegerSet({1}));
    ASSERT_EQ(array.ElementCount(), 1);
    EXPECT_EQ(array(1).Properties().size(), 79u);
}

// The unlabelled statements carry their numbers: the variant lacks the vapour-entropy call that
// precedes them.
TEST(ElectrolyteFlash, NumbersItsStatements) {
    struct Case {
        const char* reactions;
        std::vector<std::string> plain, variant;
    };
    const Case cases[] = {
        {"YES", {"RK_Eqn35", "RK_Eqn36[1]"}, {"RK_Eqn34", "RK_Eqn35[1]"}},
        {"No", {"RK_Eqn63"}, {"RK_Eqn62"}},
    };
    for (const Case& c : cases) {
        Electrolyte<RK_PROPS_EFLASH> plain(FullChemistry());
        Electrolyte<RK_EFLASHHOLDER> holder(FullChemistry());
        ASSERT_EQ(Assign(plain.model), 0);
        support::Build(holder.model);
        ASSERT_EQ(Assign(holder.model.F), 0);
        SetOption(plain.model.TCRXNS, c.reactions);
        SetOption(holder.model.F.TCRXNS, c.reactions);
        support::SetUp(plain.model);
        support::SetUp(holder.model.F);
        std::vector<std::string> variantRows;
        for (const auto& r : holder.model.F.Book().rows) variantRows.push_back(r.name);
        for (const std::string& name : c.plain) EXPECT_TRUE(HasRow(plain.RowNames(), name)) << name;
        for (const std::string& name : c.variant) EXPECT_TRUE(HasRow(variantRows, name)) << name;
    }
}

// A state inside the routines' range: every phase present, water and the ions in the liquid.
template <class M> void SetState(M& f) {
    using tolvane::Own;
    const std::vector<std::string> c = ComponentsOf(FullChemistry());
    const double x[] = {0.5, 0.15, 0.15, 0.1, 0.1}, y[] = {0.6, 0.2, 0.1, 0.05, 0.05};
    *Own(f.T).RealCell() = 60;
    *Own(f.P).RealCell() = 1.2;
    for (size_t i = 0; i < c.size(); ++i) {
        *f.X(c[i].c_str()).RealCell() = x[i];
        *Own(f.Y)(c[i].c_str()).RealCell() = y[i];
        *Own(f.XS)(c[i].c_str()).RealCell() = 0.5 * (x[i] + y[i]);
        *f.W(2, c[i].c_str()).RealCell() = c[i] == "N-HEXANE" ? 0.9 : 0.025;
    }
    for (auto* v : {&f.LF, &f.VF1, &f.LF1}) *v->RealCell() = 0.4;
    *Own(f.VF).RealCell() = 0.5;
    *f.SF(2).RealCell() = 0.1;
    *f.SFACTOR(2).RealCell() = 0.05;
    *f.VFACTOR.RealCell() = 0.02;
    *f.LFACTOR.RealCell() = 0.03;
    *f.FLASHSMOOTHTOL.RealCell() = 1e-4;
}

TEST(ElectrolyteFlashGenericChecks, Plain) {
    for (const Options& o : OptionTable()) {
        SCOPED_TRACE(Text(o));
        Electrolyte<RK_PROPS_EFLASH> t(FullChemistry());
        ASSERT_EQ(Assign(t.model), 0);
        SetOptions(t.model, o);
        support::SetUp(t.model);
        SetState(t.model);
        support::CheckEquations(t.model);
    }
}

TEST(ElectrolyteFlashGenericChecks, WithExternalState) {
    for (const Options& o : OptionTable()) {
        SCOPED_TRACE(Text(o));
        Electrolyte<RK_EFLASHHOLDER> holder(FullChemistry());
        support::Build(holder.model);
        RK_PROPS_EFLASH_EXT& f = holder.model.F;
        ASSERT_EQ(Assign(f), 0);
        SetOptions(f, o);
        support::SetUp(f);
        SetState(f);
        support::CheckEquations(f);
    }
}

// The variant with external state starts the enclosing model's members it stands for (the vapour
// fraction and composition) and its own at the package's flash of its feed, and its check tells
// a state off that split with both answers.
TEST(ElectrolyteFlash, VariantStartsTheEnclosingModelAtThePackagesFlash) {
    const std::vector<std::string> c = {"BENZENE", "TOLUENE"};
    constexpr double kT = 95, kP = 1.01325;
    Electrolyte<RK_EFLASHHOLDER> holder(
        ChemistryData{{{"BENZENE", "VLE"}, {"TOLUENE", "VLE"}}, {}, {}, {}});
    support::Build(holder.model);
    RK_PROPS_EFLASH_EXT& f = holder.model.F;
    ASSERT_EQ(Assign(f), 0);
    SetOption(f.MATERIALBALANCE, "Yes");
    *holder.model.T.RealCell() = kT;
    *holder.model.P.RealCell() = kP;
    for (const std::string& i : c) *f.ZF(i.c_str()).RealCell() = 0.5;
    ASSERT_EQ(f.StartFromRoutine(), 0);
    const props::TwoPhaseState flash = package::Flash(c, kT, kP, {0.5, 0.5});
    ASSERT_GT(flash.vf, 0.05);
    ASSERT_LT(flash.vf, 0.95);
    EXPECT_NEAR(holder.model.VF.fv(), flash.vf, 1e-9);
    EXPECT_NEAR(f.LF.fv(), 1 - flash.vf, 1e-9);
    for (size_t i = 0; i < c.size(); ++i) {
        EXPECT_NEAR(holder.model.Y(c[i].c_str()).fv(), flash.y[i], 1e-9) << c[i];
        EXPECT_NEAR(f.X(c[i].c_str()).fv(), flash.x[i], 1e-9) << c[i];
        EXPECT_NEAR(holder.model.XS(c[i].c_str()).fv(), flash.x[i], 1e-9) << c[i];
        EXPECT_NEAR(f.ZT(c[i].c_str()).fv(), 0.5, 1e-12) << c[i];
    }
    EXPECT_EQ(f.DisagreementWithRoutine(), "");
    *holder.model.VF.RealCell() = 0.99;
    *f.LF.RealCell() = 0.01;
    *f.VF1.RealCell() = 0.99;
    const std::string why = f.DisagreementWithRoutine();
    EXPECT_NE(why.find("0.99"), std::string::npos) << why;
    char routine[64];
    std::snprintf(routine, sizeof routine, "where the flash routine gives %.6g", flash.vf);
    EXPECT_NE(why.find(routine), std::string::npos) << why;
}

} // namespace
