/*
 * Checks the two interface models that carry a stream between a port in SI units and a library
 * port in base units, one model for each direction. The same expectations are taken at several
 * depths: registered members, the recorded submission of equations, the numbers from residuals and
 * derivatives, and a solved flowsheet that joins both models. The tests on single models share one
 * order: attach component lists, size and assign the ports, build the equations, then write stream
 * values. Feed and Product differ only in which port is the source, so one parameterised check
 * serves both.
 */
#include "ports/corvex_feed.h"
#include "ports/corvex_product.h"
#include "sim/flowsheet.h"
#include "support/engine_checks.h"
#include "support/property_names.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>

using support::G;
using support::PropertyNames;
using testing::ElementsAre;

// The factories have C linkage, so a name that differs from the definition shows up only when the
// test is linked.
extern "C" RK_CORVEXFEED* CORVEXFEEDFactory();
extern "C" RK_CORVEXPRODUCT* CORVEXPRODUCTFactory();

namespace {

// An interface model whose two ports carry component lists of their own, dimensioned and
// assigned as the host does before it sets the equations up.
template <class M> struct Interface {
    // The ports receive the addresses of the two list members, so a fixture object must stay where
    // it was constructed; a copy would have ports that refer to the lists of the first object.
    Interface(RK_GENERICPORT& source, RK_GENERICPORT& target, std::vector<std::string> from,
              std::vector<std::string> to)
        : ports{&source, &target} {
        sourceList.SetComponents(from);
        targetList.SetComponents(to);
        source.SetComponentList(&sourceList);
        target.SetComponentList(&targetList);
    }
    // Sizing comes first because the component rows depend on the elements of Z. The assignments
    // run again on each call, so stream values a test wants to keep are written after Build, not
    // before it.
    support::Structure Build() {
        for (RK_GENERICPORT* p : ports) {
            p->SetDims();
            p->ExecuteAssignments(50, 0);
        }
        return support::Build(model);
    }
    // The lists are declared before the model and are therefore destroyed after it, so its ports
    // do not outlive the lists they were given.
    RK_COMPONENTLISTNAME sourceList{"SOURCE"};
    RK_COMPONENTLISTNAME targetList{"TARGET"};
    M model;
    RK_GENERICPORT* ports[2];
};

// A stream state in both unit systems, slightly apart, so that every residual is small but not
// zero: the finite differences of the generic checks stay well scaled.
void SetState(RK_MOLEFRACTIONPORT_SI& si, RK_MOLEFRACTIONPORT& base) {
    *si.F.RealCell() = 0.01;
    *si.T.RealCell() = 300;
    *si.P.RealCell() = 101325;
    *si.H.RealCell() = -2.5e8;
    *si.V.RealCell() = 24.5;
    *base.F.RealCell() = 30;
    *base.T.RealCell() = 20;
    *base.P.RealCell() = 1;
    *base.H.RealCell() = -0.2;
    *base.V.RealCell() = 24;
    // Looping over the elements present lets this work for any list, an empty one included. With
    // 0.75 on the SI side and 0.5 on the base side, each row that equates a component differs by
    // 0.25.
    for (int k = 0; k < si.Z.ElementCount(); ++k)
        *dynamic_cast<RK_VarParam*>(si.Z.ElementAt(k))->RealCell() = 0.75;
    for (int k = 0; k < base.Z.ElementCount(); ++k)
        *dynamic_cast<RK_VarParam*>(base.Z.ElementAt(k))->RealCell() = 0.5;
}

// The source is the SI port EXPORT and the target is the base port FEED.
struct Feed : Interface<RK_CORVEXFEED> {
    Feed(std::vector<std::string> exported, std::vector<std::string> fed)
        : Interface(model.EXPORT, model.FEED, exported, fed) {}
    // With the feed's factors the SI side comes to 36, 26.85, 1.01325, -0.25 and 24.5, against 30,
    // 20, 1, -0.2 and 24 on the base side.
    void Values() { SetState(model.EXPORT, model.FEED); }
};

// The roles are turned round here: the base port PROD is the source and the SI port EXPORT is the
// target.
struct Product : Interface<RK_CORVEXPRODUCT> {
    Product(std::vector<std::string> produced, std::vector<std::string> exported)
        : Interface(model.PROD, model.EXPORT, produced, exported) {}
    // SetState takes the SI port first whatever its role, so the target is passed before the
    // source.
    void Values() { SetState(model.EXPORT, model.PROD); }
};

TEST(CorvexInterfaces, RegisterTheirPortsAndOptions) {
    RK_CORVEXFEED feed;
    RK_CORVEXPRODUCT product;
    EXPECT_THAT(PropertyNames(feed), ElementsAre("EXPORT", "FEED"));
    EXPECT_THAT(PropertyNames(product), ElementsAre("FLASHTYPE", "VALIDPHASES", "PROD", "EXPORT"));
    // The source port of each model answers 4 and the target port 8, so EXPORT has a different
    // direction in the two models.
    EXPECT_EQ(feed.EXPORT.Direction(), 4);
    EXPECT_EQ(feed.FEED.Direction(), 8);
    EXPECT_EQ(product.PROD.Direction(), 4);
    EXPECT_EQ(product.EXPORT.Direction(), 8);
    for (RK_Type* port :
         std::vector<RK_Type*>{&feed.EXPORT, &feed.FEED, &product.PROD, &product.EXPORT}) {
        EXPECT_EQ(port->HostPortTypeValue(), 0);
        EXPECT_FALSE(port->HasDescription());
    }
    EXPECT_STREQ(product.FLASHTYPE.Description(),
                 "Flash type for the Corvex stream to be attached to this port");
    EXPECT_STREQ(product.VALIDPHASES.Description(), "Valid phases");
    EXPECT_STREQ(feed.RK_DefaultDESCRIPTION(), "Model CORVEXFEED\t2006.5");
    // The id is matched without regard to letter case, and the id of the generic model is answered
    // as well as the model's own.
    EXPECT_TRUE(product.ContainerDerivesFrom("model corvexproduct\t2006.5"));
    EXPECT_TRUE(product.ContainerDerivesFrom("Model GENERICMODEL\t2006.5"));
}

// The simulator supplies its whole port, the fractions of components the library port lacks
// included; the product model assigns nothing.
TEST(CorvexInterfaces, FeedFixesEverySuppliedValue) {
    Feed f({"A", "B", "X"}, {"B", "A"});
    // Only EXPORT is sized, since the feed's assignments go to that port; its Z must have its
    // elements before they can be assigned one by one.
    f.model.EXPORT.SetDims();
    support::Recording recording;
    EXPECT_EQ(f.model.ExecuteAssignments(80, 2), 0);
    std::vector<std::string> fixed;
    // Each text is put together as value, "#" and assignment number, then context; the context 80
    // is the one passed to ExecuteAssignments above.
    for (const auto& call : zeb::Recorded())
        if (call.op == "Assign")
            fixed.push_back(call.args[0] + " #" + call.args[2] + " " + call.args[1]);
    // The five scalar values are assigned once each under the numbers 1 to 5. Number 6 then runs
    // once for each of the three components, which makes eight assignments.
    EXPECT_THAT(fixed, ElementsAre("4.000000 #1 80", "4.000000 #2 80", "4.000000 #3 80",
                                   "4.000000 #4 80", "4.000000 #5 80", "4.000000 #6 80",
                                   "4.000000 #6 80", "4.000000 #6 80"));
    // X is in EXPORT's list but not in FEED's, so this shows that the assignment runs over the
    // port's own components and not over the common ones.
    EXPECT_EQ(f.model.EXPORT.Z("X").CurrSpec(), RK_FIXED);

    RK_CORVEXPRODUCT product;
    recording.Clear();
    EXPECT_EQ(product.ExecuteAssignments(80, 2), 0);
    EXPECT_TRUE(recording.Calls(&product, {"Assign"}).empty());
}

TEST(CorvexInterfaces, FeedSubmitsItsRowsWithTheUnitFactors) {
    Feed f({"A"}, {"A"});
    // The group counter is shared by all models and moves on as equations are set up. It is read
    // before the build so that the expected groups, b + 1 to b + 6, hold whatever tests ran
    // earlier.
    const int b = RK_ModelType::m_stLastGroup;
    support::Recording recording;
    const support::Structure s = f.Build();
    EXPECT_EQ(s.setUp, 6);
    // Operators come before their operands. The residual test below shows 20 to subtract, 21 to
    // multiply and 19 to add, so the first row reads 3600 * EXPORT.F - FEED.F. Constants appear
    // with 17 significant digits, which is why 273.15 reads 273.14999999999998.
    EXPECT_THAT(recording.Texts(&f.model, {"AddEquation", "AddOp", "AddTerm"}),
                ElementsAre("AddEquation RK_Eqn1 0 " + G(b + 1), "AddOp 20 0", "AddOp 21 0",
                            "AddTerm 3600 0", "AddTerm EXPORT.F 0", "AddTerm FEED.F 0",
                            "AddEquation RK_Eqn2 1 " + G(b + 2), "AddOp 20 1", "AddOp 19 1",
                            "AddTerm -273.14999999999998 1", "AddTerm EXPORT.T 1",
                            "AddTerm FEED.T 1", "AddEquation RK_Eqn3 2 " + G(b + 3), "AddOp 20 2",
                            "AddOp 21 2", "AddTerm 1.0000000000000001e-05 2", "AddTerm EXPORT.P 2",
                            "AddTerm FEED.P 2", "AddEquation RK_Eqn4 3 " + G(b + 4), "AddOp 20 3",
                            "AddOp 21 3", "AddTerm 1.0000000000000001e-09 3", "AddTerm EXPORT.H 3",
                            "AddTerm FEED.H 3", "AddEquation RK_Eqn5 4 " + G(b + 5), "AddOp 20 4",
                            "AddTerm EXPORT.V 4", "AddTerm FEED.V 4",
                            "AddEquation RK_Eqn6 5 " + G(b + 6), "AddOp 20 5",
                            "AddTerm EXPORT.Z.A 5", "AddTerm FEED.Z.A 5"));
    EXPECT_EQ(f.model.Level().m_nLocalEqns, 6);
    // Each of the six rows holds one source and one target variable, giving 6 * 2 = 12 entries;
    // the constants take none.
    EXPECT_EQ(f.model.Level().m_nLocalNZs, 12);
}

TEST(CorvexInterfaces, ProductSubmitsItsRowsWithTheUnitFactors) {
    Product p({"A"}, {"A"});
    const int b = RK_ModelType::m_stLastGroup;
    support::Recording recording;
    p.Build();
    // The constants undo those of the feed: 1 / 3600 for the flow, +273.15 for the temperature,
    // 1e5 for the pressure and 1e9 for the enthalpy. The factor still belongs to the source, which
    // is now PROD.
    EXPECT_THAT(recording.Texts(&p.model, {"AddEquation", "AddOp", "AddTerm"}),
                ElementsAre("AddEquation RK_Eqn1 0 " + G(b + 1), "AddOp 20 0", "AddOp 21 0",
                            "AddTerm 0.00027777777777777778 0", "AddTerm PROD.F 0",
                            "AddTerm EXPORT.F 0", "AddEquation RK_Eqn2 1 " + G(b + 2), "AddOp 20 1",
                            "AddOp 19 1", "AddTerm 273.14999999999998 1", "AddTerm PROD.T 1",
                            "AddTerm EXPORT.T 1", "AddEquation RK_Eqn3 2 " + G(b + 3), "AddOp 20 2",
                            "AddOp 21 2", "AddTerm 100000 2", "AddTerm PROD.P 2",
                            "AddTerm EXPORT.P 2", "AddEquation RK_Eqn4 3 " + G(b + 4), "AddOp 20 3",
                            "AddOp 21 3", "AddTerm 1000000000 3", "AddTerm PROD.H 3",
                            "AddTerm EXPORT.H 3", "AddEquation RK_Eqn5 4 " + G(b + 5), "AddOp 20 4",
                            "AddTerm PROD.V 4", "AddTerm EXPORT.V 4",
                            "AddEquation RK_Eqn6 5 " + G(b + 6), "AddOp 20 5", "AddTerm PROD.Z.A 5",
                            "AddTerm EXPORT.Z.A 5"));
}

TEST(CorvexInterfaces, FeedResidualsAndDerivativesCarryTheFactors) {
    Feed f({"A"}, {"A"});
    f.Build();
    // The values go in after Build, whose assignments would otherwise replace the fractions of the
    // base port.
    f.Values();
    std::vector<double> residuals(6), values(12);
    // Group 0 asks for all rows, written from position 0; the result is the position after the
    // last row.
    EXPECT_EQ(f.model.Residuals(residuals.data(), 0, 0), 6);
    EXPECT_DOUBLE_EQ(residuals[0], 3600 * 0.01 - 30);
    EXPECT_DOUBLE_EQ(residuals[1], -273.15 + 300 - 20);
    EXPECT_DOUBLE_EQ(residuals[2], 1e-5 * 101325 - 1);
    // In base units the enthalpy is -0.25 against -0.2, so the residual is -0.05.
    EXPECT_DOUBLE_EQ(residuals[3], 1e-9 * -2.5e8 + 0.2);
    EXPECT_DOUBLE_EQ(residuals[4], 0.5);
    EXPECT_DOUBLE_EQ(residuals[5], 0.25);
    EXPECT_EQ(f.model.Jacobian(values.data(), 0, 0), 12);
    // Entries run row by row, source before target. Each source entry is the unit factor and each
    // target entry is -1; the temperature offset drops out of the derivative and leaves 1.
    EXPECT_THAT(values, ElementsAre(3600, -1, 1, -1, 1e-5, -1, 1e-9, -1, 1, -1, 1, -1));
}

TEST(CorvexInterfaces, ProductDerivativesCarryTheFactors) {
    Product p({"A"}, {"A"});
    // No stream values are written, because the rows are linear and their derivatives do not
    // depend on the state.
    p.Build();
    std::vector<double> values(12);
    EXPECT_EQ(p.model.Jacobian(values.data(), 0, 0), 12);
    EXPECT_THAT(values, ElementsAre(1.0 / 3600, -1, 1, -1, 100000, -1, 1e9, -1, 1, -1, 1, -1));
}

// The rows after the five unit rows, as "name operand..." texts, from a recorded submission.
std::vector<std::string> ComponentRowTexts(const support::Recording& recording,
                                           const RK_ModelType& model) {
    // An equation opens a new entry and the terms after it are appended to that entry, so a term
    // must never come before the first equation: back() on an empty vector is undefined.
    std::vector<std::string> rows;
    for (const std::string& text : recording.Texts(&model, {"AddEquation", "AddTerm"})) {
        // Only the second word is kept, so row indices and group numbers drop out and the expected
        // texts need not know them.
        std::istringstream words(text);
        std::string op, what;
        words >> op >> what;
        if (op == "AddEquation")
            rows.push_back(what);
        else
            rows.back() += " " + what;
    }
    // The limit keeps the erase inside the vector when fewer than five rows were recorded. The
    // result is then empty, which a case that expects component rows reports as a mismatch.
    rows.erase(rows.begin(), rows.begin() + std::min<size_t>(5, rows.size()));
    return rows;
}

struct ComponentCase {
    std::vector<std::string> source;
    std::vector<std::string> target;
    // "=C": the fractions of C are equated; "0C": the target's fraction of C is zero.
    std::vector<std::string> rows;
};

// Runs one pair of component lists through both models. The expected rows are derived from the
// case's short notation, so a new case needs no equation texts of its own.
class ComponentRows : public testing::TestWithParam<ComponentCase> {
protected:
    // Build and value setting arrive as callbacks because Check has to start recording before the
    // build and to write the values after it.
    void Check(RK_ModelType& model, const std::function<support::Structure()>& build,
               const std::function<void()>& values, const std::string& source,
               const std::string& target) {
        const ComponentCase& c = GetParam();
        std::vector<std::string> expected;
        // The five unit rows bring two entries each. For the rows "=A" and "0Y" the count goes
        // from 10 to 12 to 13, with 5 + 2 = 7 rows in all.
        int entries = 10;
        for (const std::string& row : c.rows) {
            const std::string component = row.substr(1);
            if (row[0] == '=') {
                expected.push_back("RK_Eqn6 " + source + ".Z." + component + " " + target + ".Z." +
                                   component);
                entries += 2;
            } else {
                // The target's fraction stands alone in this row, so it adds one entry where an
                // equated component adds two.
                expected.push_back("RK_Eqn7 " + target + ".Z." + component);
                entries += 1;
            }
        }
        // The recording must exist before build() runs, or the submitted rows would be missed.
        support::Recording recording;
        const support::Structure s = build();
        EXPECT_EQ(s.setUp, 5 + static_cast<int>(c.rows.size()));
        EXPECT_EQ(static_cast<int>(s.patternRows.size()), entries);
        EXPECT_EQ(ComponentRowTexts(recording, model), expected) << source << " to " << target;
        // The generic checks need the small residuals that these values give, and the build has
        // just run the ports' assignments.
        values();
        support::CheckEquations(model);
    }
};

// Common components are equated in the order of the source's set; a component that only the
// target carries has its fraction set to zero, so that no target fraction is left free; one
// that only the source carries gets no row.
TEST_P(ComponentRows, FollowBothListsAndPassTheGenericChecks) {
    const ComponentCase& c = GetParam();
    Feed f(c.source, c.target);
    Check(
        f.model, [&] { return f.Build(); }, [&] { f.Values(); }, "EXPORT", "FEED");
    // The same lists are used with the roles changed, so the SI port now carries the target list
    // and may be the one with an unmatched component.
    Product p(c.source, c.target);
    Check(
        p.model, [&] { return p.Build(); }, [&] { p.Values(); }, "PROD", "EXPORT");
}

// The cases cover a target in reverse order, one unmatched component on each side, lists with
// nothing in common, an empty target and two empty lists. The last two leave just the five unit
// rows.
INSTANTIATE_TEST_SUITE_P(
    Lists, ComponentRows,
    testing::Values(ComponentCase{{"A", "B", "C"}, {"C", "B", "A"}, {"=A", "=B", "=C"}},
                    ComponentCase{{"A", "X"}, {"Y", "A"}, {"=A", "0Y"}},
                    ComponentCase{{"A"}, {"B"}, {"0B"}}, ComponentCase{{"A"}, {}, {}},
                    ComponentCase{{}, {}, {}}));

TEST(CorvexInterfaces, OneGroupOfComponentRowsIsWrittenWhole) {
    Feed f({"A", "B", "C"}, {"A", "B", "C"});
    f.Build();
    // The base is read after the build, when the model has its groups; the component rows form
    // group b + 6.
    const int b = f.model.Level().m_iGroupBase;
    // The value -7 marks slots that were not written. Three components give 5 + 3 = 8 rows.
    std::vector<double> residuals(8, -7);
    // A single group is asked for, yet the result is still 8: it counts the rows passed over as
    // well as the three written.
    EXPECT_EQ(f.model.Residuals(residuals.data(), b + 6, 0), 8);
    // Five marks remain, so the three component rows were written together although only one group
    // was named.
    EXPECT_EQ(std::count(residuals.begin(), residuals.end(), -7.0), 5);
    EXPECT_NE(residuals[7], -7.0);
}

// The rows are fixed when the structure is built. A list that changes afterwards makes the
// model refuse to evaluate until the host builds again, or (when no element came or went) leaves
// the rows as they were: never a row more than declared.
TEST(CorvexInterfaces, ListsChangedAfterTheBuildNeverAddRows) {
    Feed f({"A", "B"}, {"A", "B"});
    f.Build();
    f.Values();
    constexpr double kUntouched = -7;
    // Two components give 7 rows and 14 entries. The four spare slots at the end of each buffer
    // show any write beyond the declared size.
    std::vector<double> residuals(7 + 4, kUntouched), values(14 + 4, kUntouched);

    RK_COMPONENTLISTNAME wider("WIDER");
    wider.SetComponents({"A", "B", "C"});
    // The port gets another list but is not sized again, so its elements stay those of the build
    // and the evaluations below still succeed.
    f.model.FEED.SetComponentList(&wider);
    EXPECT_EQ(f.model.Residuals(residuals.data(), 0, 0), 7);
    EXPECT_EQ(f.model.Jacobian(values.data(), 0, 0), 14);
    EXPECT_EQ(std::count(residuals.begin(), residuals.end(), kUntouched), 4);
    EXPECT_EQ(std::count(values.begin(), values.end(), kUntouched), 4);

    // Changing the list that EXPORT already uses does alter its elements, so evaluation must now
    // answer with a negative result.
    f.sourceList.SetComponents({"A", "B", "C"});
    // The marks are renewed so that the count of 11 below proves the refused call wrote nothing at
    // all.
    std::fill(residuals.begin(), residuals.end(), kUntouched);
    EXPECT_LT(f.model.Residuals(residuals.data(), 0, 0), 0);
    EXPECT_EQ(std::count(residuals.begin(), residuals.end(), kUntouched), 11);

    // FEED leaves the local list, which is destroyed before the fixture, and returns to the
    // fixture's own list before that one is widened.
    f.model.FEED.SetComponentList(&f.targetList);
    f.targetList.SetComponents({"A", "B", "C"});
    // Build sizes the ports again, so the third component now has its row: 5 + 3 = 8.
    EXPECT_EQ(f.Build().setUp, 8) << "a new build takes the new lists";
}

TEST(CorvexExports, FactoriesReturnInitialisedModelsWithOneReference) {
    RK_CORVEXFEED* feed = CORVEXFEEDFactory();
    RK_CORVEXPRODUCT* product = CORVEXPRODUCTFactory();
    ASSERT_NE(feed, nullptr);
    ASSERT_NE(product, nullptr);
    // The caller owns this one reference and gives it back with Release; the pointers must not be
    // used after that.
    EXPECT_EQ(feed->RefCount(), 1u);
    EXPECT_EQ(product->Properties().size(), 4u);
    feed->Release();
    product->Release();
}

// A feed and a product around one library stream: the simulator's values enter in SI units, go
// through the library port in the host's base units and leave again in SI units.
class CorvexFlowsheet : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on an
        // open library and a connected sheet.
        ASSERT_TRUE(library.IsOpen()) << library.Error();
        ASSERT_TRUE(sheet.Add("CORVEXFEED", "F")) << sheet.Error();
        ASSERT_TRUE(sheet.Add("CORVEXPRODUCT", "P")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("F", {"WATER", "ETHANOL"}));
        ASSERT_TRUE(sheet.SetComponents("P", {"WATER", "ETHANOL"}));
        // The feed's target is joined to the product's source, which makes the two one library
        // stream.
        ASSERT_TRUE(sheet.Connect("F.FEED", "P.PROD")) << sheet.Error();
    }
    // The failed check is not fatal, since a fatal assertion needs a function that returns void.
    // The 0.0 lets the test go on after reporting the unknown path.
    double value(const std::string& path) {
        auto* v = dynamic_cast<RK_VarParam*>(sheet.Find(path));
        EXPECT_NE(v, nullptr) << path;
        return v ? v->fv() : 0.0;
    }
    // The sheet holds the library's address, so the library is declared first and destroyed last.
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
};

TEST_F(CorvexFlowsheet, ValuesRoundTripThroughTheLibraryPort) {
    const struct {
        const char* name;
        double si;
        double base; // by hand: kmol/s * 3600, K - 273.15, Pa / 1e5, J/kmol / 1e9
    } cases[] = {{"F", 0.01, 36.0},
                 {"T", 300.0, 26.85},
                 {"P", 101325.0, 1.01325},
                 {"H", -2.5e8, -0.25},
                 {"V", 22.4, 22.4}};
    for (const auto& c : cases)
        ASSERT_TRUE(sheet.SetValue(std::string("F.EXPORT.") + c.name, c.si));
    // Starting values of the simulator's order of magnitude for the unknown SI side: the
    // solver limits the length of a Newton step relative to the starting point.
    ASSERT_TRUE(sheet.SetValue("P.EXPORT.P", 1e5));
    ASSERT_TRUE(sheet.SetValue("P.EXPORT.H", -1e8));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("F.EXPORT.Z.WATER", 0.3));
    ASSERT_TRUE(sheet.SetValue("F.EXPORT.Z.ETHANOL", 0.7));
    // Each model brings 5 + 2 = 7 rows and the connection adds none. Rows and unknowns must agree
    // for the Newton solver to have a square system.
    EXPECT_EQ(sheet.Rows(), 14);
    EXPECT_EQ(sheet.Unknowns(), 14);
    // Enthalpies in J/kmol are of order 1e8: their rows cannot come closer to zero than the
    // rounding of such numbers.
    const auto report = sheet.Solve({.tolerance = 1e-6});
    ASSERT_TRUE(report.converged) << report.message;
    for (const auto& c : cases) {
        // The tolerance is relative, so no expected value in the table may be zero. For the
        // enthalpy of -2.5e8 on the SI side it allows a difference of 2.5e-4.
        EXPECT_NEAR(value(std::string("P.PROD.") + c.name), c.base, 1e-12 * std::abs(c.base))
            << c.name;
        EXPECT_NEAR(value(std::string("P.EXPORT.") + c.name), c.si, 1e-12 * std::abs(c.si))
            << c.name;
    }
    EXPECT_DOUBLE_EQ(value("F.FEED.Z.ETHANOL"), 0.7);
    EXPECT_DOUBLE_EQ(value("P.EXPORT.Z.WATER"), 0.3);
}

TEST_F(CorvexFlowsheet, AComponentTheSimulatorLacksEntersWithZeroFraction) {
    // Only the exported port loses ETHANOL; FEED keeps both components, so the feed model sets the
    // unmatched fraction to zero.
    ASSERT_TRUE(sheet.SetComponents("F.EXPORT", {"WATER"}));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("F.EXPORT.Z.WATER", 1.0));
    // The exported state in SI units: 25 C, so that the feed's temperature lies within its bounds.
    ASSERT_TRUE(sheet.SetValue("F.EXPORT.T", 298.15));
    const auto report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    // The zero comes from the feed's row and then passes through the product, which equates both
    // components.
    EXPECT_DOUBLE_EQ(value("P.PROD.Z.ETHANOL"), 0.0);
    EXPECT_DOUBLE_EQ(value("P.EXPORT.Z.ETHANOL"), 0.0);
    EXPECT_DOUBLE_EQ(value("P.EXPORT.Z.WATER"), 1.0);
}

} // namespace
