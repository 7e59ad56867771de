// The sensor's defaults and the one property sub-model its options select.
#include "sensor_fixture.h"

#include "support/recording.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace sensortest;

TEST(SensorAssignments, StartsWithoutPhasePropertiesAtEvenFractions) {
    Attached<RK_SENSORHOLDER> t({"WATER", "METHANOL", "ETHANOL"});
    t.model.SetDims();
    ASSERT_EQ(t.model.ExecuteAssignments(7, 3), 0);
    RK_STRMSENSOR& s = t.model.Sensor();
    s.SetDims();
    ASSERT_EQ(s.ExecuteAssignments(8, 3), 0);
    EXPECT_STREQ(s.CALCPHASEPROPS.String(), "No");
    EXPECT_STREQ(s.VALIDPHASES.String(), "Vapor-Liquid");
    EXPECT_STREQ(s.PROPPHASE.String(), "Total");
    EXPECT_STREQ(s.POLYMER_IN_STREAM.String(), "No");
    EXPECT_EQ(s.TIMESCALER.Real(), 3600);
    EXPECT_EQ(set_size(&s.VALIDPROPERTIES.Value()), 9);
    EXPECT_TRUE(set_contains("Specific Gravity (60/60 F)", &s.VALIDPROPERTIES.Value()));
    EXPECT_EQ(SubModel(s), nullptr);
    EXPECT_EQ(s.PROPPRESSURE.SPEC().Integer(), RK_FIXED);
    EXPECT_EQ(s.D86T.UPPER().Real(), 1e37);
    for (const char* c : {"WATER", "METHANOL", "ETHANOL"}) {
        EXPECT_EQ(s.FCCUM(c).SPEC().Integer(), RK_INITIAL);
        EXPECT_EQ(s.FMCCUM(c).v(), 0);
        EXPECT_EQ(s.FMCCUM(c).UPPER().Real(), 1e20);
        for (auto* z : {&s.TRUE_Y, &s.TRUE_X, &s.TRUE_S, &s.ZPROPS, &s.Y, &s.X, &s.X1, &s.X2})
            EXPECT_DOUBLE_EQ((*z)(c).v(), 1.0 / 3);
    }
    EXPECT_EQ(s.FVCUM.SPEC().Integer(), RK_INITIAL);
    EXPECT_EQ(s.FCUM.UPPER().Real(), 1e20);
}

// Each phase option with phase properties makes its own sub-model and no other; a flash
// sub-model solves for the stream's enthalpy. Options compare without regard to case.
TEST(SensorAssignments, SelectsTheSubModelOfThePhaseOption) {
    struct Case {
        const char* phases;
        const char* calc;
        RK_BASE_I* (*array)(RK_STRMSENSOR&);
        bool flash;
    };
    const Case cases[] = {
        {"Vapor-Only", "Yes", [](RK_STRMSENSOR& s) -> RK_BASE_I* { return &s.PVAP; }, false},
        {"Liquid-Only", "Yes", [](RK_STRMSENSOR& s) -> RK_BASE_I* { return &s.PLIQ; }, false},
        {"Liquid-FreeWater", "Yes", [](RK_STRMSENSOR& s) -> RK_BASE_I* { return &s.PLIQW; }, false},
        {"Vapor-Liquid", "Yes", [](RK_STRMSENSOR& s) -> RK_BASE_I* { return &s.PFLASH2; }, true},
        {"Vapor-Liquid-FreeWater", "Yes",
         [](RK_STRMSENSOR& s) -> RK_BASE_I* { return &s.PFLASH2W; }, true},
        {"vapor-liquid-liquid", "yes", [](RK_STRMSENSOR& s) -> RK_BASE_I* { return &s.PFLASH3; },
         true},
        {"Vapor-Liquid", "No", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phases) + "/" + c.calc);
        Options o;
        o.phases = c.phases;
        o.calc = c.calc;
        Sensor t(o, {"WATER", "METHANOL"});
        RK_STRMSENSOR& s = t.sensor();
        int elements = 0;
        for (RK_BASE_I* a : std::initializer_list<RK_BASE_I*>{&s.PVAP, &s.PLIQ, &s.PLIQW,
                                                              &s.PFLASH2, &s.PFLASH2W, &s.PFLASH3})
            elements += a->ElementCount();
        EXPECT_EQ(elements, c.array ? 1 : 0);
        if (!c.array) continue;
        EXPECT_EQ(c.array(s)->ElementCount(), 1);
        if (c.flash) {
            EXPECT_STREQ(
                dynamic_cast<RK_VarParamProp*>(SubModel(s)->FindProperty("FLASHBASIS"))->String(),
                "ProcedurePH");
        }
    }
}

// A polymer stream's segments reach the sub-model with a liquid phase; the vapour sub-model and a
// sensor without phase properties get none.
TEST(SensorAssignments, HandsAPolymerStreamsSegmentsToTheSubModel) {
    struct Case {
        const char* phases;
        const char* calc;
        bool handed;
    };
    for (const Case& c : {Case{"Liquid-FreeWater", "Yes", true}, Case{"Vapor-Liquid", "Yes", true},
                          Case{"Vapor-Only", "Yes", false}}) {
        SCOPED_TRACE(c.phases);
        Options o;
        o.phases = c.phases;
        o.calc = c.calc;
        o.polymer = "Yes";
        Sensor t(o, {"WATER", "METHANOL"}, {"SEG-A", "SEG-B"});
        RK_ModelType* sub = SubModel(t.sensor());
        ASSERT_NE(sub, nullptr);
        const auto* polymer = dynamic_cast<RK_VarParamProp*>(sub->FindProperty("POLYMERPROP"));
        EXPECT_EQ(std::string(polymer->String()) == "yes", c.handed);
        if (c.handed) {
            EXPECT_EQ(
                set_size(&dynamic_cast<RK_VarParamProp*>(sub->FindProperty("SEGMENTS"))->Text()),
                2);
        }
    }
    Options none;
    none.phases = "Liquid-FreeWater";
    none.polymer = "Yes";
    Sensor t(none, {"WATER"}, {"SEG-A"});
    EXPECT_EQ(SubModel(t.sensor()), nullptr);
}

// One numbering: the time scaler's global 1, the index sets 2 to 7 (in both passes), the
// assignments from 8 on, each loop with one number for all its elements, the polymer block at the
// number of its phase.
TEST(SensorAssignments, NumberTheirStatements) {
    Attached<RK_SENSORHOLDER> t({"WATER", "METHANOL"}, {"SEG-A"});
    t.model.SetDims();
    ASSERT_EQ(t.model.ExecuteAssignments(30, 3), 0);
    RK_STRMSENSOR& s = t.model.Sensor();
    SetOption(s.CALCPHASEPROPS, "Yes");
    SetOption(s.POLYMER_IN_STREAM, "Yes");
    s.SetDims();
    support::Recording recording;
    ASSERT_EQ(s.ExecuteAssignments(20, 3), 0);
    std::vector<int> numbers;
    for (const zeb::RecordedCall& call : zeb::Recorded()) {
        if (call.op != "Assign") continue;
        const int number = std::stoi(call.args[2]);
        if (numbers.empty() || numbers.back() != number) numbers.push_back(number);
    }
    std::vector<int> expected = {1};
    const auto count = [&](int first, int last) {
        for (int n = first; n <= last; ++n) expected.push_back(n);
    };
    count(2, 36);  // the index sets of the first pass, the assignments to the flash basis
    count(39, 39); // no flash basis of the two sub-models that do not exist (37, 38)
    count(44, 45);
    count(2, 7); // the index sets of the second pass
    EXPECT_EQ(numbers, expected);
}

} // namespace
