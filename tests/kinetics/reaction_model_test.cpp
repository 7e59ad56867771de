// The reaction-rate entry models and the reaction model beneath them: the generic engine checks
// over the options that shape their rows, their row counts and names, the zero rate of a
// reaction without a live law, the checks of the configuration index, the reacting phase and the
// point count, and the container's configuration models.
#include "reaction_model_fixture.h"
#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <string>
#include <vector>

using namespace kintest;

namespace {

// Every combination of phase, catalyst, heats of reaction and component coverage.
std::vector<EntryCase> ReactionModelCases(int points) {
    std::vector<EntryCase> cases;
    for (const char* phase : {"Vapor", "Liquid"})
        for (const char* catalyst : {"No", "Yes"})
            for (const char* heat : {"Yes", "No"})
                for (bool all : {true, false})
                    cases.push_back({phase, catalyst, heat, all, points});
    return cases;
}

bool ReactionModelIsYes(const char* option) {
    return std::string(option) == "Yes";
}

// The rows of an entry model: per point the density call, T, P, the composition, the density
// and the one holdup, then the rates and the heat correction; once the molecular weights, their
// binding, the catalyst data (where it exists) and the reference heat of R1.
int ReactionModelEntryRows(const EntryCase& c, int points, bool catalystGroup) {
    const int m = c.allComponents ? 3 : 2;
    int rows = m + m + points * (4 + m + 1) + points * m + points;
    if (catalystGroup && ReactionModelIsYes(c.catalyst)) rows += 2;
    if (ReactionModelIsYes(c.heat)) rows += 1;
    return rows;
}

// The generic checks on the entry model and on every reaction model, wiring model and
// rate-law union beneath it, with the row counts of the entry model and the reaction model.
template <class E> void ReactionModelCheckTree(const EntryCase& c, int points, bool catalystGroup) {
    SCOPED_TRACE(Describe(c));
    EntrySetup<E> k(c);
    ASSERT_EQ(k.Assign(), 0);
    for (RK_ModelType* m : ModelsOf(k.model)) {
        const bool entry = m == &k.model;
        auto* reaction = dynamic_cast<RK_UVORXNMODEL*>(m);
        auto* law = dynamic_cast<RK_UVORXNDISTUNION*>(m);
        if (!entry && !reaction && !law && !dynamic_cast<RK_CALCCONC*>(m)) continue;
        SCOPED_TRACE(m->RK_DefaultDESCRIPTION());
        const auto s = support::SetUp(*m);
        ASSERT_GE(s.setUp, 0);
        const int m3 = c.allComponents ? 3 : 2;
        if (entry) {
            EXPECT_EQ(s.rows, ReactionModelEntryRows(c, points, catalystGroup));
        }
        if (reaction) {
            EXPECT_EQ(s.rows, 1 + m3 + 1 + 1);
        }
        // Without METHANOL's partners the reaction is off: its union states the zero rate.
        if (law) {
            EXPECT_EQ(s.rows, c.allComponents ? 0 : 1);
        }
        if (s.rows > 0) support::CheckEquations(*m, {[&] { Spread(k.model, 0.3); }});
    }
}

TEST(ReactionModels, SinglePointModelsPassTheGenericChecks) {
    for (const EntryCase& c : ReactionModelCases(1)) {
        ReactionModelCheckTree<RK_UVORXNRATE>(c, 1, true);
        ReactionModelCheckTree<RK_UVORXNRATECUSTOM>(c, 1, true);
    }
}

TEST(ReactionModels, PlugFlowModelsPassTheGenericChecks) {
    for (int points : {1, 3})
        for (const EntryCase& c : ReactionModelCases(points)) {
            ReactionModelCheckTree<RK_UVOPLUGRXNRATE>(c, points, true);
            ReactionModelCheckTree<RK_UVOPLUGRXNRATECUSTOM>(c, points, false);
        }
}

// The names of the rows fixed to their statements, whatever the options select.
TEST(ReactionModels, NameTheirRowsByStatement) {
    const auto names = [](auto* type, const EntryCase& c) {
        EntrySetup<std::remove_pointer_t<decltype(type)>> k(c);
        EXPECT_EQ(k.Assign(), 0);
        support::SetUp(k.model);
        // A procedure row carries its place within the call after the call's name.
        std::vector<std::string> names = RowNames(k.model);
        for (std::string& n : names) n = n.substr(0, n.find('['));
        return names;
    };
    using V = std::vector<std::string>;
    const V weights(3, "RK_Eqn1");
    const auto join = [](std::initializer_list<V> parts) {
        V all;
        for (const V& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const auto times = [](const char* n, int k) { return V(k, n); };
    EXPECT_EQ(names(static_cast<RK_UVORXNRATE*>(nullptr), {}),
              join({weights,
                    times("RK_Eqn2", 3),
                    {"RK_Eqn5", "RK_Eqn6", "RK_Eqn7", "RK_Eqn9"},
                    times("RK_Eqn10", 3),
                    {"RK_Eqn11"},
                    times("RK_Eqn12", 3),
                    {"RK_Eqn13", "RK_Eqn14"}}));
    EXPECT_EQ(names(static_cast<RK_UVORXNRATECUSTOM*>(nullptr), {.phase = "Liquid"}),
              join({weights,
                    times("RK_Eqn2", 3),
                    {"RK_Eqn5", "RK_Eqn6", "RK_Eqn7", "RK_Eqn8"},
                    times("RK_Eqn10", 3),
                    {"RK_Eqn11"},
                    times("RK_Eqn12", 3),
                    {"RK_Eqn13", "RK_Eqn14"}}));
    EXPECT_EQ(names(static_cast<RK_UVORXNRATE*>(nullptr), {.catalyst = "Yes", .heat = "No"}),
              join({weights,
                    times("RK_Eqn2", 3),
                    {"RK_Eqn3", "RK_Eqn4", "RK_Eqn5", "RK_Eqn6", "RK_Eqn7", "RK_Eqn9"},
                    times("RK_Eqn10", 3),
                    {"RK_Eqn11"},
                    times("RK_Eqn12", 3),
                    {"RK_Eqn14"}}));
    const V point =
        join({{"RK_Eqn6", "RK_Eqn7", "RK_Eqn8"}, times("RK_Eqn9", 3), {"RK_Eqn10", "RK_Eqn11"}});
    EXPECT_EQ(names(static_cast<RK_UVOPLUGRXNRATE*>(nullptr), {.points = 2}),
              join({weights,
                    times("RK_Eqn2", 3),
                    point,
                    point,
                    times("RK_Eqn12", 6),
                    {"RK_Eqn13", "RK_Eqn14", "RK_Eqn14"}}));
    const V customPoint =
        join({{"RK_Eqn3", "RK_Eqn5", "RK_Eqn6"}, times("RK_Eqn7", 3), {"RK_Eqn8", "RK_Eqn9"}});
    EXPECT_EQ(names(static_cast<RK_UVOPLUGRXNRATECUSTOM*>(nullptr),
                    {.phase = "Liquid", .catalyst = "Yes", .points = 2}),
              join({weights,
                    times("RK_Eqn2", 3),
                    customPoint,
                    customPoint,
                    times("RK_Eqn10", 6),
                    {"RK_Eqn11", "RK_Eqn12", "RK_Eqn12"}}));
}

// What no configuration supports fails at set-up with a message, never as rows without
// meaning: a reacting phase the configuration does not react in, a configuration index that
// names no configuration model, a concentration type of an inactive phase, and a profile of no
// points.
TEST(ReactionModels, RefuseWhatTheirConfigurationDoesNotDefine) {
    {
        EntrySetup<RK_UVORXNRATE> k(EntryCase{});
        UserText(k.model.PHASE, "Liquid");
        ASSERT_EQ(k.Assign(), 0);
        EXPECT_LT(k.model.SetUpEquations(), 0);
    }
    {
        EntrySetup<RK_UVORXNRATE> k(EntryCase{});
        ASSERT_EQ(k.Assign(), 0);
        EXPECT_EQ(k.model.IRXNMODEL.ICFG.Integer(), 1) << "the one configuration model";
        EXPECT_GE(k.model.IRXNMODEL.SetUpEquations(), 0);
        UserInt(k.model.IRXNMODEL.ICFG, 2);
        EXPECT_LT(k.model.IRXNMODEL.SetUpEquations(), 0);
    }
    {
        EntrySetup<RK_UVORXNRATE> k(EntryCase{});
        UserText(k.cfg->ACTIVECONCTYPE(1, 1), "Liquid");
        ASSERT_EQ(Settle(*k.cfg), 0);
        ASSERT_EQ(k.Assign(), 0);
        EXPECT_LT(k.model.IRXNMODEL.IDRVFORCE.SetUpEquations(), 0);
    }
    {
        EntrySetup<RK_UVOPLUGRXNRATE> k(EntryCase{.points = 0});
        ASSERT_EQ(k.Assign(), 0);
        EXPECT_EQ(k.model.NPOINTS.Integer(), 0) << "the user's count stands";
        EXPECT_EQ(k.model.RK_T_SET1.Value().SetSize(), 0);
        EXPECT_LT(k.model.SetUpEquations(), 0);
    }
}

// The user's point count sizes every per-point array and the reaction models; without one the
// model's own default is a single point.
TEST(ReactionModels, SizeTheProfileByTheUsersPointCount) {
    EntrySetup<RK_UVOPLUGRXNRATECUSTOM> k(EntryCase{.points = 4});
    ASSERT_EQ(k.Assign(), 0);
    RK_UVOPLUGRXNRATECUSTOM& e = k.model;
    EXPECT_EQ(e.NPOINTS.Integer(), 4);
    for (RK_INTEGERSET* set : {&e.RK_T_SET1, &e.RK_P_SET1, &e.RK_Z_SET2, &e.RK_RHO_SET1,
                               &e.RK_RATE_SET2, &e.RK_QRXNCORR_SET1, &e.RK_IRXNMODEL_SET1})
        EXPECT_EQ(set->Value().SetSize(), 4) << set->Name();
    EXPECT_NE((*e.IRXNMODEL).Lookup(4), nullptr);
    EXPECT_EQ((*e.IRXNMODEL).Lookup(5), nullptr);
    EXPECT_NE(e.QRXNCORR.Lookup(4), nullptr);
    RK_UVOPLUGRXNRATE plain;
    plain.ExecuteAssignments(100, 0);
    EXPECT_EQ(plain.NPOINTS.Integer(), 1);
}

// The container holds IMAXCFGS configuration models and a base reaction model, and no rows.
TEST(ReactionModels, TheContainerHoldsItsConfigurationModels) {
    auto* container = new RK_UVORXNCONTAINER(true);
    container->AddRef();
    UserInt(container->IMAXCFGS, 3);
    Settle(*container);
    EXPECT_EQ(container->RK_IRXNCFGMODEL_SET1.Value().SetSize(), 3);
    for (int i = 1; i <= 3; ++i) EXPECT_NE((*container->IRXNCFGMODEL).Lookup(i), nullptr) << i;
    EXPECT_STREQ((*container->IRXNMODEL).RK_DefaultDESCRIPTION(), "Model UVORXNBASEMODEL\t2006.5");
    EXPECT_EQ(support::SetUp(*container).rows, 0);
    std::unique_ptr<RK_Type> element(
        RK_ARRAY_I<RK_UVORXNBASEMODEL, RK_UVORXNBASEMODEL>().NewElement());
    EXPECT_STREQ(static_cast<RK_ModelType*>(element.get())->RK_DefaultDESCRIPTION(),
                 "Model UVORXNBASEMODEL\t2006.5");
    container->Release();
}

// The nine types are root types the host creates by name.
TEST(ReactionModels, AreExported) {
    void* handle = dlopen(TOLVANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    for (const char* name :
         {"UVORXNBASEMODEL", "UVORXNMODEL", "UVORXNDISTUNION", "CALCCONC", "UVORXNRATE",
          "UVORXNRATECUSTOM", "UVORXNCONTAINER", "UVOPLUGRXNRATE", "UVOPLUGRXNRATECUSTOM"}) {
        for (const char* prefix : {"", "_Compatibility", "_JacData"}) {
            const std::string symbol = std::string(prefix) + name + (*prefix ? "" : "Factory");
            EXPECT_NE(dlsym(handle, symbol.c_str()), nullptr) << symbol;
        }
        EXPECT_NE(dlsym(handle, (std::string(name) + "PropertyInfo").c_str()), nullptr) << name;
    }
    dlclose(handle);
}

} // namespace
