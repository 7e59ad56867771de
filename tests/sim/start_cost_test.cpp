// What the start costs. It solves each row of one unknown alone, and evaluates only that row's
// group of its object's rows where the object offers it: a stream's procedure calls (the
// component weights, the molar mass) are made for the rows of their own groups, not for each of
// the stream's rows. The group of each row follows the structure: a stream whose rows change
// with its options or components starts as one built that way from the first.
#include "../host/sim/src/tree.h"
#include "sim/flowsheet.h"
#include "support/recording.h"
#include "zebexp/container.h"
#include "zebexp/equilibrium.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace start_cost {

constexpr int kStreams = 20;

std::string Name(int k) {
    return "S" + std::to_string(k + 1);
}

// A chain of benzene/toluene streams (the components `names`), the first a feed in its two-phase
// region, each given `phases`.
void Chain(sim::Flowsheet& sheet, const std::vector<std::string>& names, const char* phases) {
    for (int k = 0; k < kStreams; ++k) ASSERT_TRUE(sheet.Add("MATERIALSTREAM", Name(k)));
    for (int k = 0; k + 1 < kStreams; ++k)
        ASSERT_TRUE(sheet.Connect(Name(k) + ".OUT_P", Name(k + 1) + ".IN_F")) << sheet.Error();
    for (int k = 0; k < kStreams; ++k) {
        ASSERT_TRUE(sheet.SetComponents(Name(k), names));
        ASSERT_TRUE(sheet.SetText(Name(k) + ".VALIDPHASES", phases));
    }
    ASSERT_TRUE(sheet.SetValue("S1.T", 104.0));
    ASSERT_TRUE(sheet.SetValue("S1.P", 1.2));
    ASSERT_TRUE(sheet.SetText("S1.COMPBASIS", "Mole-Frac"));
    ASSERT_TRUE(sheet.SetValue("S1.FR", 100.0));
}

void Feed(sim::Flowsheet& sheet, const std::vector<std::string>& names) {
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    for (const std::string& n : names)
        ASSERT_TRUE(sheet.SetValue("S1.ZR." + n, 1.0 / static_cast<double>(names.size())));
}

// The benzene/toluene chain built, on a library of its own.
struct Sheet {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
    Sheet() {
        const std::vector<std::string> names = {"BENZENE", "TOLUENE"};
        Chain(sheet, names, "Vapor-Liquid");
        Feed(sheet, names);
    }
};

double Value(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->fv() : NAN;
}

// The host's procedure look-ups of each stream past the feed during a solve from the library's
// defaults: each evaluation of a group with a call looks its procedure up once. The solve takes
// one Newton step and 18 look-ups a stream; evaluating a stream's every row for each of its 30
// rows of one unknown made 218.
TEST(StartCost, AStreamsProceduresAreCalledForTheirOwnRowsAlone) {
    Sheet s;
    sim::Flowsheet& sheet = s.sheet;
    support::Recording recording;
    const sim::SolveReport report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    for (int k = 1; k < kStreams; ++k)
        EXPECT_LE(recording.Calls(sheet.Find(Name(k)), {"ProcedureEquation"}).size(), 40u)
            << Name(k);
}

// Solved, its components or its phases changed and built again, a chain solves to the state of a
// chain built that way from the first: the start's groups are those of the rows it has now.
TEST(StartCost, AChainBuiltAgainStartsFromTheGroupsOfItsRowsNow) {
    struct Change {
        std::vector<std::string> names;
        const char* phases;
    };
    const std::vector<std::string> two = {"BENZENE", "TOLUENE"};
    for (const Change& change :
         {Change{{"BENZENE", "TOLUENE", "HEPTANE"}, "Vapor-Liquid"}, Change{two, "Liquid-Only"}}) {
        SCOPED_TRACE(std::to_string(change.names.size()) + " components, " + change.phases);
        sim::Library library{TOLVANE_LIBRARY_PATH};
        sim::Flowsheet again{&library}, fresh{&library};
        Chain(again, two, "Vapor-Liquid");
        Feed(again, two);
        ASSERT_TRUE(again.Solve().converged);
        for (int k = 0; k < kStreams; ++k) {
            ASSERT_TRUE(again.SetComponents(Name(k), change.names));
            ASSERT_TRUE(again.SetText(Name(k) + ".VALIDPHASES", change.phases));
        }
        Feed(again, change.names);
        Chain(fresh, change.names, change.phases);
        Feed(fresh, change.names);
        const sim::SolveReport solved = again.Solve(), first = fresh.Solve();
        ASSERT_TRUE(solved.converged) << solved.message;
        ASSERT_TRUE(first.converged) << first.message;
        for (const char* member : {".T", ".F", ".MW", ".FM", ".FV", ".H", ".RHO"}) {
            const std::string path = Name(kStreams - 1) + member;
            const double x = Value(fresh, path);
            EXPECT_NEAR(Value(again, path), x, 1e-9 * std::max(1.0, std::fabs(x))) << path;
        }
    }
}

// The driver's walks cast every object of a flowsheet; a cast remembered per dynamic type answers
// as the cast itself for every object of every type, whichever type it met first, and moves the
// pointer where the type's layout puts the base (a flash model's equilibrium interface).
TEST(StartCost, ACastRememberedPerTypeAnswersAsTheCast) {
    Sheet s;
    std::vector<RK_Containable*> objects;
    const std::function<void(RK_Containable*)> collect = [&](RK_Containable* c) {
        objects.push_back(c);
        for (RK_Containable* p : c->Properties())
            if (!dynamic_cast<RK_ExternalBase*>(p)) collect(p);
    };
    collect(s.sheet.Find("S1"));
    collect(s.sheet.Find(Name(kStreams - 1)));
    bool moved = false;
    for (int pass = 0; pass < 2; ++pass)
        for (RK_Containable* c : objects) {
            EXPECT_EQ(sim::KindOf<RK_ModelType>(c), dynamic_cast<RK_ModelType*>(c));
            EXPECT_EQ(sim::KindOf<RK_REALVARIABLE>(c), dynamic_cast<RK_REALVARIABLE*>(c));
            EXPECT_EQ(sim::KindOf<RK_ExternalBase>(c), dynamic_cast<RK_ExternalBase*>(c));
            EXPECT_EQ(sim::KindOf<const RK_Variable>(static_cast<const RK_Containable*>(c)),
                      dynamic_cast<const RK_Variable*>(c));
            auto* equilibrium = dynamic_cast<RK_EquilibriumModel*>(c);
            EXPECT_EQ(sim::KindOf<RK_EquilibriumModel>(c), equilibrium);
            moved = moved || (equilibrium && static_cast<void*>(equilibrium) != c);
        }
    EXPECT_TRUE(moved) << "no cast that moves the pointer was met";
}

} // namespace start_cost
