// The sensor's equations: the generic checks in every configuration of its options, the rows and
// names each configuration has, worked residuals, and the cumulative rows on both sides of their
// solution-mode test.
#include "sensor_fixture.h"

#include "frame/engine/status.h"
#include "support/recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace sensortest;

// Water, pentane and heptane: every property routine has what it needs (water for the pH).
const std::vector<std::string> kEquationComponents = {"WATER", "N-PENTANE", "N-HEPTANE"};

void SetCell(RK_VarParam& v, double value) {
    *v.RealCell() = value;
}

// A state every routine and every quotient takes: the stream at 60 C and 2 bar, the distillation
// curves at half distilled under 0.1 bar.
void EquationState(Sensor& t) {
    RK_SENSORHOLDER& h = t.t.model;
    SetCell(h.T, 60);
    SetCell(h.P, 2);
    SetCell(h.F, 10);
    SetCell(h.FV, 3);
    RK_STRMSENSOR& s = t.sensor();
    SetCell(s.T, 60);
    SetCell(s.PROPPRESSURE, 0.1);
    SetCell(s.PROPLVOLPCDIST, 50);
    for (const std::string& c : kEquationComponents) SetCell(h.MWC(c.c_str()), 50);
}

// The residual of the first row named `name`.
double EquationResidual(Sensor& t, const std::string& name) {
    RK_STRMSENSOR& s = t.sensor();
    const auto names = t.RowNames();
    std::vector<double> r(names.size());
    EXPECT_EQ(s.Residuals(r.data(), 0, 0), static_cast<int>(names.size()));
    const auto at = std::find(names.begin(), names.end(), name);
    EXPECT_NE(at, names.end()) << name;
    return at == names.end() ? std::nan("") : r[at - names.begin()];
}

TEST(SensorEquations, PassTheGenericChecksInEveryConfiguration) {
    const std::vector<std::vector<std::string>> lists = {{}, kProperties};
    for (const std::string& phases : kPhases)
        for (const char* calc : {"No", "Yes"})
            for (const auto& properties : lists) {
                Options o;
                o.phases = phases;
                o.calc = calc;
                o.properties = properties;
                SCOPED_TRACE(Text(o));
                Sensor t(o, kEquationComponents);
                EquationState(t);
                support::CheckEquations(t.sensor());
            }
}

// Each result alone, and the cumulative rows on both sides of their test.
TEST(SensorEquations, PassTheGenericChecksForEachResultAndSolutionMode) {
    for (const std::string& property : kProperties) {
        Options o;
        o.properties = {property};
        SCOPED_TRACE(property);
        Sensor t(o, kEquationComponents);
        EquationState(t);
        RK_STRMSENSOR& s = t.sensor();
        support::CheckEquations(
            s, {[&] { SetCell(s.SOLMODE, 1.000001); }, [&] { SetCell(s.SOLMODE, 1.0001); }});
    }
}

// Every phase composition `PROPPHASE` names, with each phase option.
TEST(SensorEquations, PassTheGenericChecksForEveryPropertyPhase) {
    for (const std::string& phases : kPhases)
        for (const char* propphase : {"Vapor", "Liquid", "1st liquid", "2nd liquid"}) {
            Options o;
            o.phases = phases;
            o.calc = "Yes";
            o.propphase = propphase;
            o.properties = {"pH"};
            SCOPED_TRACE(Text(o));
            Sensor t(o, kEquationComponents);
            EquationState(t);
            RK_STRMSENSOR& s = t.sensor();
            for (const std::string& c : kEquationComponents) {
                SetCell(s.X1(c.c_str()), 0.2);
                SetCell(s.X2(c.c_str()), 0.3);
            }
            SetCell(s.LF1, 0.25);
            SetCell(s.LF2, 0.5);
            support::CheckEquations(s);
        }
}

// The rows of each configuration with three components, the first of them named.
TEST(SensorEquations, CountTheirRowsAndNameThem) {
    struct Case {
        Options options;
        int rows;
        std::vector<std::string> first; // the names of the first rows, in order
        std::vector<std::string> components = kEquationComponents;
    };
    const auto with = [](const char* phases, const char* calc, const char* propphase,
                         std::vector<std::string> properties = {}) {
        Options o;
        o.phases = phases;
        o.calc = calc;
        o.propphase = propphase;
        o.properties = std::move(properties);
        return o;
    };
    const int n = 3;
    const Case cases[] = {
        {with("Vapor-Liquid", "No", "Total"), n + 1, {"RK_Eqn2", "RK_Eqn3", "RK_Eqn3"}},
        {with("Vapor-Only", "Yes", "Vapor"),
         1 + n + (5 + n) + 1,
         {"RK_Eqn1", "RK_Eqn3", "RK_Eqn3", "RK_Eqn3", "RK_Eqn9", "RK_Eqn10", "RK_Eqn11"}},
        {with("Liquid-Only", "Yes", "Total"),
         1 + n + (5 + n) + 1,
         {"RK_Eqn1", "RK_Eqn3", "RK_Eqn3", "RK_Eqn3", "RK_Eqn15"}},
        {with("Liquid-FreeWater", "Yes", "1st liquid"),
         1 + n + (11 + 3 * n) + 5,
         {"RK_Eqn1", "RK_Eqn5", "RK_Eqn5", "RK_Eqn5", "RK_Eqn21"}},
        {with("Vapor-Liquid", "Yes", "Liquid"),
         1 + n + (11 + 3 * n) + 5,
         {"RK_Eqn1", "RK_Eqn7", "RK_Eqn7", "RK_Eqn7", "RK_Eqn35"}},
        {with("Vapor-Liquid-FreeWater", "Yes", "Vapor"),
         1 + n + (15 + 4 * n) + 6,
         {"RK_Eqn1", "RK_Eqn4", "RK_Eqn4", "RK_Eqn4", "RK_Eqn49"}},
        {with("Vapor-Liquid-Liquid", "Yes", "Liquid"),
         1 + n + (15 + 4 * n) + 6,
         {"RK_Eqn1", "RK_Eqn8", "RK_Eqn8", "RK_Eqn8", "RK_Eqn68"}},
        {with("Vapor-Liquid-Liquid", "Yes", "2nd liquid"),
         1 + n + (15 + 4 * n) + 6,
         {"RK_Eqn1", "RK_Eqn6"}},
        {with("Vapor-Liquid", "No", "Total", {"True Composition"}),
         n + 1 + 7 * n + 7,
         {"RK_Eqn2", "RK_Eqn3", "RK_Eqn3", "RK_Eqn3"}},
        {with("Vapor-Liquid", "No", "Total", {"pH"}), n + 1 + 1, {"RK_Eqn2"}},
        {with("Vapor-Liquid", "No", "Total", {"Cumulative flows"}), n + 1 + 2 * n + 4, {"RK_Eqn2"}},
        {with("Vapor-Liquid", "No", "Total", {"Specific Gravity (60/60F)"}), n + 1, {"RK_Eqn2"}},
        // Without components: the true composition's three scalar results and its four flows,
        // the solution mode, the volume and the two totals.
        {with("Vapor-Liquid", "No", "Total", {"True Composition", "Cumulative flows"}),
         1 + 7 + 4,
         {"RK_Eqn2"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.options));
        Sensor t(c.options, c.components);
        const int base = RK_ModelType::m_stLastGroup;
        const auto s = support::SetUp(t.sensor());
        EXPECT_EQ(s.setUp, c.rows);
        EXPECT_EQ(s.rows, c.rows);
        EXPECT_EQ(RK_ModelType::m_stLastGroup - base, 91);
        const auto names = t.RowNames();
        ASSERT_GE(names.size(), c.first.size());
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + c.first.size()), c.first);
    }
}

// The named rows of the results: the procedure rows of the true composition first, then its
// flows; the cumulative group's solution-mode row, its 2n + 1 conditional rows and the totals.
TEST(SensorEquations, OrderTheRowsOfTheResults) {
    Options o;
    o.properties = {"True Composition", "Cumulative flows"};
    Sensor t(o, {"WATER", "N-PENTANE"});
    support::SetUp(t.sensor());
    const auto names = t.RowNames();
    const auto count = [&](const std::string& name) {
        return std::count(names.begin(), names.end(), name);
    };
    EXPECT_EQ(count("RK_Eqn102"), 1);
    EXPECT_EQ(count("RK_Eqn106"), 2);
    EXPECT_EQ(count("RK_Eqn109"), 2);
    EXPECT_EQ(count("RK_Eqn124"), 1);
    EXPECT_EQ(count("RK_Eqn125"), 1);
    const auto at = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    EXPECT_EQ(at("RK_Eqn102") - at("RK_Eqn2"), 1 + 2 + 3 * 2 + 3);
    EXPECT_EQ(at("RK_Eqn107") - at("RK_Eqn106"), 1);
    EXPECT_EQ(at("RK_Eqn124") - at("RK_Eqn109"), 2 + 1 + 2 * 2 + 1);
}

// Each result is its own procedure call, under its own identifier; the solution mode chooses the
// cumulative rows as the condition "RK_If21", which takes no pattern entry: the mode's only
// entry is the output of its call.
TEST(SensorEquations, CallTheirProceduresAndNameTheCondition) {
    Options o;
    o.properties = kProperties;
    Sensor t(o, kEquationComponents);
    RK_STRMSENSOR& s = t.sensor();
    support::Recording recording;
    support::SetUp(s);
    std::vector<int> ids;
    for (const auto& call : s.Book().calls) ids.push_back(call.id);
    EXPECT_EQ(ids, (std::vector<int>{180622464, 180627040, 180627728, 180628432, 180630144,
                                     180630952, 180631832, 180632672, 180633280}));
    const auto conditions = recording.Texts(&s, {"AddCondExpress"});
    ASSERT_EQ(conditions.size(), 1u);
    EXPECT_NE(conditions[0].find(" RK_If21 1"), std::string::npos) << conditions[0];
    EXPECT_EQ(std::count_if(s.Book().entries.begin(), s.Book().entries.end(),
                            [&](const auto& e) { return e.operand == &s.SOLMODE; }),
              1);
}

// Worked residuals: the mixture density of two phases, the liquid mixture of two liquids, and
// the molar weight, which is the sensor's helper member.
TEST(SensorEquations, WorkedResiduals) {
    {
        Options o;
        o.calc = "Yes";
        Sensor t(o, kEquationComponents);
        EquationState(t);
        RK_STRMSENSOR& s = t.sensor();
        support::SetUp(s);
        SetCell(s.VF, 0.5);
        SetCell(s.RHOV, 1);
        SetCell(s.RHOL, 4);
        SetCell(s.RHO, 1.6);
        EXPECT_NEAR(EquationResidual(t, "RK_Eqn92"), 0, 1e-15);
        SetCell(t.t.model.ZN("WATER"), 0.2);
        SetCell(t.t.model.MWC("WATER"), 18);
        SetCell(s.MW, 40);
        EXPECT_DOUBLE_EQ(EquationResidual(t, "RK_Eqn91"), 40 - s.Sigma180615088());
        EXPECT_DOUBLE_EQ(s.Sigma180615088(), 0.2 * 18 + 2 * 50.0 / 3);
        EXPECT_EQ(s.Sigma180612328(), s.Sigma180615088());
        EXPECT_EQ(s.Sigma180617848(), s.Sigma180615088());
    }
    {
        Options o;
        o.phases = "Vapor-Liquid-Liquid";
        o.calc = "Yes";
        o.propphase = "Liquid";
        Sensor t(o, kEquationComponents);
        RK_STRMSENSOR& s = t.sensor();
        support::SetUp(s);
        SetCell(s.LF1, 0.25);
        SetCell(s.LF2, 0.75);
        SetCell(s.X1("WATER"), 0.2);
        SetCell(s.X2("WATER"), 0.6);
        SetCell(s.ZPROPS("WATER"), 0.5);
        EXPECT_NEAR(EquationResidual(t, "RK_Eqn8"), 0, 1e-15);
    }
}

// The mixture density divides by the phase densities: a zero one fails the evaluation with the
// engine's report naming the row, instead of handing the solver an infinite residual.
TEST(SensorEquations, AZeroPhaseDensityFailsTheEvaluation) {
    Options o;
    o.calc = "Yes";
    Sensor t(o, kEquationComponents);
    EquationState(t);
    RK_STRMSENSOR& s = t.sensor();
    support::SetUp(s);
    SetCell(s.RHOL, 0);
    std::vector<double> r(t.RowNames().size());
    testing::internal::CaptureStdout();
    EXPECT_EQ(s.Residuals(r.data(), 0, 0), tolvane::kEngineNonFinite);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("RK_Eqn92"), std::string::npos);
}

// The cumulative rows follow the solution mode at every evaluation: tied to minus their own
// derivatives in mode 1 (within 1e-5), integrated from the stream's flows per model time unit
// otherwise.
TEST(SensorEquations, CumulativeRowsFollowTheSolutionMode) {
    Options o;
    o.properties = {"Cumulative flows"};
    Sensor t(o, {"WATER", "N-PENTANE"});
    RK_STRMSENSOR& s = t.sensor();
    support::SetUp(s);
    SetCell(t.t.model.F, 10);
    SetCell(t.t.model.ZN("WATER"), 0.5);
    SetCell(s.FCCUM("WATER"), 0.2);
    SetCell(s.FCCUM("WATER").DERIVATIVE(), 0.3);
    struct Case {
        double solmode;
        double timescaler;
        double expected;
    };
    for (const Case& c : {Case{1.000001, 3600, 0.3 + 0.2}, Case{1.0001, 3600, 0.3 - 10 * 0.5},
                          Case{1.00002, 1, 3600 * 0.3 - 5}}) {
        SCOPED_TRACE(c.solmode);
        SetCell(s.SOLMODE, c.solmode);
        SetCell(s.TIMESCALER, c.timescaler);
        EXPECT_NEAR(EquationResidual(t, "RK_Eqn118"), c.expected, 1e-12);
    }
}

// A phase that the selected sub-model does not compute leaves the property composition to the
// stream's: the vapour of a liquid and free water, one liquid of a vapour and a liquid.
TEST(SensorEquations, AnAbsentPhaseGivesTheStreamsComposition) {
    struct Case {
        const char* phases;
        const char* propphase;
    };
    for (const Case& c : {Case{"Liquid-FreeWater", "Vapor"}, Case{"Vapor-Liquid", "1st liquid"},
                          Case{"Vapor-Liquid", "2nd liquid"}}) {
        Options o;
        o.phases = c.phases;
        o.calc = "Yes";
        o.propphase = c.propphase;
        SCOPED_TRACE(Text(o));
        Sensor t(o, kEquationComponents);
        support::SetUp(t.sensor());
        const auto names = t.RowNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "RK_Eqn3"), 3);
    }
}

// The polymer copies take the segments the sub-model and the sensor share.
TEST(SensorEquations, CopyThePolymerAttributesOfTheSharedSegments) {
    Options o;
    o.calc = "Yes";
    o.polymer = "Yes";
    Sensor t(o, kEquationComponents, {"SEG-A", "SEG-B"});
    RK_STRMSENSOR& s = t.sensor();
    UserSet(s.PFLASH2(1).SEGMENTS, TXValue::StringSet({"SEG-B"}));
    s.PFLASH2(1).SetDims();
    EquationState(t);
    support::SetUp(s);
    const auto names = t.RowNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "RK_Eqn133"), 1);
    EXPECT_EQ(names.back(), "RK_Eqn134");
    support::CheckEquations(s);
}

} // namespace
