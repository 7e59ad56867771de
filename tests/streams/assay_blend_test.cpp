// The assay and blend models: their registration and exports, the mole fractions they leave to
// the user, their mass and standard-liquid-volume fraction rows inside a stream-like holder, and
// their sum members.
#include "streams/material/assay_blend.h"

#include "properties/property_model_fixture.h"

#include "frame/vocabulary/components.h"
#include "sim/flowsheet.h"
#include "support/dynamic_symbols.h"
#include "support/engine_checks.h"
#include "support/recording.h"
#include "types/parameters/option_types.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// A stream as far as its assays and blends see it: the members their externals stand for, and
// one element per assay and blend name.
class RK_ASSAYBLENDHOLDER : public RK_GENERICMODEL {
public:
    RK_COMPBASISVAL COMPBASIS;
    RK_FLOWBASISVAL FLOWBASIS;
    RK_ARRAY_S<RK_MOLWEIGHT, RK_MOLWEIGHT> MWC;
    RK_ARRAY_S<RK_VOL_MOL_LIQ, RK_VOL_MOL_LIQ> VLSTDC;
    RK_STRINGSET ASSAYNAMES;
    RK_STRINGSET BLENDNAMES;
    RK_ARRAY_S<RK_ASSAY, RK_ASSAY> ASSAYS;
    RK_ARRAY_S<RK_BLEND, RK_BLEND> BLENDS;

    TOLVANE_TYPE(RK_ASSAYBLENDHOLDER, RK_GENERICMODEL, "Model ASSAYBLENDHOLDER\t2006.5", Members,
                 Dims);
};

void RK_ASSAYBLENDHOLDER::Members(tolvane::Members& m) {
    TOLVANE_ADD(COMPBASIS);
    TOLVANE_ADD(FLOWBASIS);
    TOLVANE_ADD(MWC);
    TOLVANE_ADD(VLSTDC);
    TOLVANE_ADD(ASSAYNAMES);
    TOLVANE_ADD(BLENDNAMES);
    TOLVANE_ADD(ASSAYS);
    TOLVANE_ADD(BLENDS);
}

void RK_ASSAYBLENDHOLDER::Dims() {
    tolvane::BindToComponents(MWC, *this);
    tolvane::BindToComponents(VLSTDC, *this);
    ASSAYS.SetDim(ASSAYNAMES);
    BLENDS.SetDim(BLENDNAMES);
}

namespace {

using namespace proptest;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

// What tells the two types apart.
template <class T> struct AssayBlendKind;
template <> struct AssayBlendKind<RK_ASSAY> {
    static constexpr const char* kName = "ASSAY";
    static constexpr const char* kOther = "Model BLEND\t2006.5";
    static constexpr double (RK_ASSAY::*kSums[4])(RK_StringSetIter&) = {
        &RK_ASSAY::Sigma180508776, &RK_ASSAY::Sigma180509576, &RK_ASSAY::Sigma180511024,
        &RK_ASSAY::Sigma180511824};
    static RK_ARRAY_S<RK_ASSAY, RK_ASSAY>& Array(RK_ASSAYBLENDHOLDER& h) { return h.ASSAYS; }
    static RK_STRINGSET& Names(RK_ASSAYBLENDHOLDER& h) { return h.ASSAYNAMES; }
};
template <> struct AssayBlendKind<RK_BLEND> {
    static constexpr const char* kName = "BLEND";
    static constexpr const char* kOther = "Model ASSAY\t2006.5";
    static constexpr double (RK_BLEND::*kSums[4])(RK_StringSetIter&) = {
        &RK_BLEND::Sigma180524616, &RK_BLEND::Sigma180525416, &RK_BLEND::Sigma180526856,
        &RK_BLEND::Sigma180527656};
    static RK_ARRAY_S<RK_BLEND, RK_BLEND>& Array(RK_ASSAYBLENDHOLDER& h) { return h.BLENDS; }
    static RK_STRINGSET& Names(RK_ASSAYBLENDHOLDER& h) { return h.BLENDNAMES; }
};

// Molar weights and standard liquid molar volumes of up to three components.
constexpr double kAssayBlendMW[] = {2.0, 18.0, 46.0};
constexpr double kAssayBlendVL[] = {0.02, 0.06, 0.05};

// A holder of the components given, with one element named "CRUDE" of the type under test,
// dimensioned and assigned as the host walks them, its options set as written and the molar
// weights and volumes above.
template <class T> struct AssayBlendHolder {
    using Kind = AssayBlendKind<T>;

    AssayBlendHolder(const std::vector<std::string>& components, const char* flowbasis = "Mole",
                     const char* compbasis = "Mole-Frac")
        : t(components), names(components) {
        RK_ASSAYBLENDHOLDER& h = t.model;
        RK_Value crude(TXValue::StringSet({"CRUDE"}), RK_Value::kUserFlag);
        EXPECT_GE(Kind::Names(h).Assign(&crude), 0);
        SetOption(h.FLOWBASIS, flowbasis);
        SetOption(h.COMPBASIS, compbasis);
        h.SetDims();
        EXPECT_EQ(h.ExecuteAssignments(30, 3), 0);
        for (size_t i = 0; i < components.size(); ++i) {
            *h.MWC(components[i].c_str()).RealCell() = kAssayBlendMW[i];
            *h.VLSTDC(components[i].c_str()).RealCell() = kAssayBlendVL[i];
        }
        element().SetDims();
    }
    T& element() { return Kind::Array(t.model)("CRUDE"); }
    // Sets the element's mole fractions.
    void Moles(const std::vector<double>& z) {
        for (size_t i = 0; i < names.size(); ++i) *element().ZN(names[i].c_str()).RealCell() = z[i];
    }
    Attached<RK_ASSAYBLENDHOLDER> t;
    std::vector<std::string> names;
};

template <class T> class AssayBlendTest : public testing::Test {};
using AssayBlendTypes = testing::Types<RK_ASSAY, RK_BLEND>;
TYPED_TEST_SUITE(AssayBlendTest, AssayBlendTypes);

// Seven members, externals first, none described, none with a direction; only the element
// constructed with initialisation on registers them.
TYPED_TEST(AssayBlendTest, RegistersItsSevenMembersUndescribed) {
    TypeParam quiet(false);
    EXPECT_TRUE(quiet.Properties().empty());
    TypeParam model;
    EXPECT_THAT(PropertyNames(model),
                ElementsAre("COMPBASIS", "FLOWBASIS", "MWC", "VLSTDC", "ZN", "ZMN", "ZVLSTDN"));
    for (const RK_Containable* p : model.Properties()) {
        const auto* property = dynamic_cast<const RK_Type*>(p);
        ASSERT_NE(property, nullptr) << p->Name();
        EXPECT_FALSE(property->HasDescription()) << p->Name();
        EXPECT_EQ(property->Direction(), 0) << p->Name();
    }
}

// The container id, answered by the type, its wrappers and the derivation test (without regard
// to case); the other type is not a base.
TYPED_TEST(AssayBlendTest, AnswersItsContainerId) {
    using Kind = AssayBlendKind<TypeParam>;
    const std::string id = std::string("Model ") + Kind::kName + "\t2006.5";
    TypeParam model;
    EXPECT_EQ(TypeParam::RK_ContainerId(), id);
    EXPECT_EQ(model.RK_DefaultDESCRIPTION(), id);
    std::string lower = id;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    EXPECT_TRUE(model.ContainerDerivesFrom(lower.c_str()));
    EXPECT_TRUE(model.ContainerDerivesFrom("Model GENERICMODEL\t2006.5"));
    EXPECT_FALSE(model.ContainerDerivesFrom(Kind::kOther));
    EXPECT_EQ(RK_External<TypeParam>().ExternalTypeName(), id);
    EXPECT_EQ(RK_Virtual<TypeParam>().VirtualBaseType(), id);
    using Array = RK_ARRAY_S<TypeParam, TypeParam>;
    EXPECT_STREQ(RK_External<Array>().ExternalTypeName(), RK_Matrix::RK_ContainerId());
    EXPECT_STREQ(RK_Virtual<Array>().VirtualBaseType(), RK_Matrix::RK_ContainerId());
    RK_Type* element = Array().NewElement();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(PropertyNames(*element).size(), 7u);
    delete element;
}

TYPED_TEST(AssayBlendTest, TheHostCreatesItByName) {
    using Kind = AssayBlendKind<TypeParam>;
    const std::string name = Kind::kName;
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_Type* made = library.Create(name);
    ASSERT_NE(made, nullptr) << library.Error();
    EXPECT_TRUE(made->ContainerDerivesFrom(TypeParam::RK_ContainerId()));
    made->Release();
    std::vector<std::string> exports;
    for (const auto& s : support::DefinedDynamicSymbols(TOLVANE_LIBRARY_PATH))
        exports.push_back(s.name);
    for (const std::string& symbol :
         {name + "Factory", name + "PropertyInfo", "_Compatibility" + name, "_JacData" + name})
        EXPECT_NE(std::find(exports.begin(), exports.end(), symbol), exports.end()) << symbol;
    // The class is exported under its own name, RK_ASSAY or RK_BLEND: its virtual table.
    const std::string table = "_ZTV" + std::to_string(3 + name.size()) + "RK_" + name;
    EXPECT_NE(std::find(exports.begin(), exports.end(), table), exports.end()) << table;
}

// Every mole fraction is 0 and fixed, as the first and the second assignment; the mass and
// volume fractions keep their types' defaults; no component, no assignment.
TYPED_TEST(AssayBlendTest, LeavesTheMoleFractionsFixedAtZeroToTheUser) {
    for (const auto& components : kComponentCases) {
        SCOPED_TRACE(components.size());
        AssayBlendHolder<TypeParam> h(components);
        TypeParam& e = h.element();
        support::Recording recording;
        ASSERT_EQ(e.ExecuteAssignments(20, 3), 0);
        std::vector<std::string> assigned;
        for (const auto& call : zeb::Recorded()) {
            if (call.op != "Assign") continue;
            std::string target = "?";
            for (const std::string& c : components) {
                if (call.target == &e.ZN(c.c_str())) target = c;
                if (call.target == &e.ZN(c.c_str()).SPEC()) target = c + ".SPEC";
            }
            assigned.push_back(target + " " + call.args[0] + " " + call.args[1] + " #" +
                               call.args[2] + " " + call.args[3]);
        }
        std::vector<std::string> expected;
        for (const std::string& c : components) expected.push_back(c + " 0.000000 20 #1 3");
        for (const std::string& c : components) expected.push_back(c + ".SPEC 4.000000 20 #2 3");
        EXPECT_THAT(assigned, ElementsAreArray(expected));
        for (const std::string& c : components) {
            EXPECT_EQ(e.ZN(c.c_str()).v(), 0.0);
            EXPECT_EQ(e.ZN(c.c_str()).SPEC().Integer(), RK_FIXED);
            EXPECT_NE(e.ZMN(c.c_str()).SPEC().Integer(), RK_FIXED);
        }
    }
}

// The rows by the holder's bases: a mass fraction row per component always, a volume fraction
// row per component on a standard-liquid-volume basis (options compared without regard to
// case), each with 3n + 3 entries in its own group.
TYPED_TEST(AssayBlendTest, DeclaresAVolumeFractionRowOnlyOnAStandardVolumeBasis) {
    struct Case {
        size_t n;
        const char* flowbasis;
        const char* compbasis;
        bool volume;
    };
    const Case cases[] = {
        {3, "Mole", "Mole-Frac", false},   {3, "Mass", "Mass-Flow", false},
        {3, "Volume", "Mole-Conc", false}, {3, "StdVol", "Mole-Flow", true},
        {2, "stdvol", "Mole-Frac", true},  {2, "Mole", "StdVol-Frac", true},
        {1, "Mass", "stdvol-flow", true},  {0, "StdVol", "StdVol-Flow", true},
    };
    const std::vector<std::string> all = {"WATER", "METHANOL", "ETHANOL"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " " + c.flowbasis + "/" + c.compbasis);
        AssayBlendHolder<TypeParam> h({all.begin(), all.begin() + c.n}, c.flowbasis, c.compbasis);
        TypeParam& e = h.element();
        ASSERT_EQ(e.ExecuteAssignments(20, 3), 0);
        const int base = RK_ModelType::m_stLastGroup;
        const support::Structure s = support::SetUp(e);
        const int n = static_cast<int>(c.n);
        const int rows = c.volume ? 2 * n : n;
        EXPECT_EQ(s.setUp, rows);
        EXPECT_EQ(e.Level().m_nLocalEqns, rows);
        EXPECT_EQ(e.Level().m_nLocalNZs, rows * (3 * n + 3));
        EXPECT_EQ(RK_ModelType::m_stLastGroup, base + 2);
        std::vector<std::string> named;
        for (const auto& r : e.Book().rows)
            named.push_back(r.name + " " + std::to_string(r.group - base));
        std::vector<std::string> expected(c.n, "RK_Eqn1 1");
        if (c.volume) expected.insert(expected.end(), c.n, "RK_Eqn2 2");
        EXPECT_EQ(named, expected);
    }
}

// The submitted trees, in the pattern's operand order: the molar weight before the mole
// fraction in the first sum, the mole fraction before the volume in the second.
TYPED_TEST(AssayBlendTest, SubmitsBothRowsAsTrees) {
    AssayBlendHolder<TypeParam> h({"WATER", "METHANOL"}, "StdVol", "Mole-Flow");
    TypeParam& e = h.element();
    ASSERT_EQ(e.ExecuteAssignments(20, 3), 0);
    const int base = RK_ModelType::m_stLastGroup;
    support::Recording recording;
    support::SetUp(e);
    // The calls that build one row, the element's own operands named below the element.
    const std::string at = std::string(AssayBlendKind<TypeParam>::kName) + "S.CRUDE.";
    const auto row = [&](int r) {
        std::vector<std::string> tokens;
        for (const auto& call : recording.Calls(&e, {"AddEquation", "AddOp", "AddTerm"})) {
            const bool equation = call.op == "AddEquation";
            if (std::stoi(equation ? call.args[1] : call.args.back()) != r) continue;
            std::string text = call.op + " " + call.args[0];
            if (text.rfind("AddTerm " + at, 0) == 0) text = "AddTerm " + text.substr(8 + at.size());
            if (equation) text += " " + call.args[2];
            tokens.push_back(text);
        }
        return tokens;
    };
    EXPECT_THAT(row(1),
                ElementsAre("AddEquation RK_Eqn1 " + support::G(base + 1), "AddOp 20", "AddOp 21",
                            "AddTerm ZMN.METHANOL", "AddOp 44", "AddOp 21", "AddTerm MWC.WATER",
                            "AddTerm ZN.WATER", "AddOp 21", "AddTerm MWC.METHANOL",
                            "AddTerm ZN.METHANOL", "AddOp 0", "AddOp 21", "AddOp 21", "AddOp 44",
                            "AddTerm ZN.WATER", "AddTerm ZN.METHANOL", "AddOp 0",
                            "AddTerm ZN.METHANOL", "AddTerm MWC.METHANOL"));
    EXPECT_THAT(row(3),
                ElementsAre("AddEquation RK_Eqn2 " + support::G(base + 2), "AddOp 20", "AddOp 21",
                            "AddTerm ZVLSTDN.METHANOL", "AddOp 44", "AddOp 21", "AddTerm ZN.WATER",
                            "AddTerm VLSTDC.WATER", "AddOp 21", "AddTerm ZN.METHANOL",
                            "AddTerm VLSTDC.METHANOL", "AddOp 0", "AddOp 21", "AddOp 21",
                            "AddOp 44", "AddTerm ZN.WATER", "AddTerm ZN.METHANOL", "AddOp 0",
                            "AddTerm ZN.METHANOL", "AddTerm VLSTDC.METHANOL"));
}

// The generic checks on both bases, at mole fractions that do not sum to one and at a solution.
TYPED_TEST(AssayBlendTest, PassesTheGenericChecks) {
    for (const char* flowbasis : {"Mole", "StdVol"}) {
        SCOPED_TRACE(flowbasis);
        AssayBlendHolder<TypeParam> h({"WATER", "METHANOL", "ETHANOL"}, flowbasis, "Mole-Frac");
        TypeParam& e = h.element();
        ASSERT_EQ(e.ExecuteAssignments(20, 3), 0);
        support::SetUp(e);
        const auto at = [&](std::vector<double> z, std::vector<double> zm, double zv) {
            return [&h, &e, z, zm, zv] {
                h.Moles(z);
                for (size_t i = 0; i < h.names.size(); ++i) {
                    *e.ZMN(h.names[i].c_str()).RealCell() = zm[i];
                    *e.ZVLSTDN(h.names[i].c_str()).RealCell() = zv * (i + 1);
                }
            };
        };
        support::CheckEquations(e, {at({0.2, 0.3, 0.4}, {0.1, 0.5, 0.3}, 0.2),
                                    at({0.5, 0.25, 0.25}, {0.0625, 0.5625, 0.375}, 0.1)});
    }
}

// Two components of molar weights 2 and 18, half and half: 10 ZMN(i) - MWC(i) 0.5 at no mass
// fraction,
// the mass fractions 0.1 and 0.9 and, with volumes 0.02 and 0.06, the volume fractions 0.25 and
// 0.75 where the residuals vanish. One group alone writes its rows and answers where the
// element's rows end.
TYPED_TEST(AssayBlendTest, GivesTheMassAndVolumeFractions) {
    AssayBlendHolder<TypeParam> h({"WATER", "METHANOL"}, "Mole", "StdVol-Frac");
    TypeParam& e = h.element();
    ASSERT_EQ(e.ExecuteAssignments(20, 3), 0);
    const int base = RK_ModelType::m_stLastGroup;
    support::SetUp(e);
    h.Moles({0.5, 0.5});
    for (const std::string& c : h.names) {
        *e.ZMN(c.c_str()).RealCell() = 0.0;
        *e.ZVLSTDN(c.c_str()).RealCell() = 0.0;
    }
    std::vector<double> r(4, 7.0);
    ASSERT_EQ(e.Residuals(r.data(), 0, 0), 4);
    EXPECT_THAT(r, ElementsAre(-1.0, -9.0, -0.01, -0.03));
    *e.ZMN("WATER").RealCell() = 0.1;
    *e.ZMN("METHANOL").RealCell() = 0.9;
    *e.ZVLSTDN("WATER").RealCell() = 0.25;
    *e.ZVLSTDN("METHANOL").RealCell() = 0.75;
    ASSERT_EQ(e.Residuals(r.data(), 0, 0), 4);
    for (double x : r) EXPECT_NEAR(x, 0.0, 1e-15);

    std::vector<double> one(6, 7.0);
    EXPECT_EQ(e.Residuals(one.data(), base + 1, 2), 6);
    EXPECT_THAT(one, ElementsAre(7.0, 7.0, testing::DoubleNear(0.0, 1e-15),
                                 testing::DoubleNear(0.0, 1e-15), 7.0, 7.0));
}

// The same fractions from the driver: names, molar weights and mole fractions set from outside,
// the elements made by the holder's arrays, their externals bound to the holder's members.
TYPED_TEST(AssayBlendTest, SolvesForTheFractionsOnTheDriver) {
    const std::string path = std::string("H.") + AssayBlendKind<TypeParam>::kName + "S.CRUDE.";
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
    auto* holder = new RK_ASSAYBLENDHOLDER;
    holder->AddRef();
    ASSERT_TRUE(sheet.Adopt(holder, "H")) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("H", {"WATER", "METHANOL"}));
    ASSERT_TRUE(sheet.SetText("H.FLOWBASIS", "StdVol"));
    ASSERT_TRUE(sheet.SetSet(std::string("H.") + AssayBlendKind<TypeParam>::kName + "NAMES",
                             TXValue::StringSet({"CRUDE"})));
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    for (const auto& [c, mw, vl, z] :
         {std::tuple{"WATER", 2.0, 0.02, 0.5}, {"METHANOL", 18.0, 0.06, 0.5}}) {
        ASSERT_TRUE(sheet.SetValue(std::string("H.MWC.") + c, mw));
        ASSERT_TRUE(sheet.SetSpec(std::string("H.MWC.") + c, RK_FIXED));
        ASSERT_TRUE(sheet.SetValue(std::string("H.VLSTDC.") + c, vl));
        ASSERT_TRUE(sheet.SetSpec(std::string("H.VLSTDC.") + c, RK_FIXED));
        ASSERT_TRUE(sheet.SetValue(path + "ZN." + c, z));
    }
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    const auto report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    const auto value = [&](const std::string& member) {
        return dynamic_cast<RK_REALVARIABLE*>(sheet.Find(path + member))->v();
    };
    EXPECT_NEAR(value("ZMN.WATER"), 0.1, 1e-12);
    EXPECT_NEAR(value("ZMN.METHANOL"), 0.9, 1e-12);
    EXPECT_NEAR(value("ZVLSTDN.WATER"), 0.25, 1e-12);
    EXPECT_NEAR(value("ZVLSTDN.METHANOL"), 0.75, 1e-12);
}

// The sums S1 to S4 at the current values, each leaving the caller's iterator where it stands;
// over no components each is 0.
TYPED_TEST(AssayBlendTest, SumMembersAnswerTheirSums) {
    AssayBlendHolder<TypeParam> h({"WATER", "METHANOL", "ETHANOL"});
    TypeParam& e = h.element();
    h.Moles({0.2, 0.3, 0.4});
    RK_StringSetIter loop(tolvane::Components(e));
    ASSERT_TRUE(loop.Next());
    ASSERT_TRUE(loop.Next());
    std::vector<double> sums;
    for (auto sum : AssayBlendKind<TypeParam>::kSums) sums.push_back((e.*sum)(loop));
    EXPECT_EQ(loop.Position(), 1);
    EXPECT_THAT(sums, ElementsAre(testing::DoubleEq(0.2 * 2 + 0.3 * 18 + 0.4 * 46),
                                  testing::DoubleEq(0.9),
                                  testing::DoubleEq(0.2 * 0.02 + 0.3 * 0.06 + 0.4 * 0.05),
                                  testing::DoubleEq(0.9)));

    AssayBlendHolder<TypeParam> none({});
    RK_StringSetIter empty(tolvane::Components(none.element()));
    for (auto sum : AssayBlendKind<TypeParam>::kSums) EXPECT_EQ((none.element().*sum)(empty), 0.0);
}

// Created alone (as the host may, by name) the element has no stream behind its externals: its
// assignments still run, its set-up fails naming the external, and nothing is read through it.
TYPED_TEST(AssayBlendTest, RefusesASetUpWithoutAStream) {
    Attached<TypeParam> t({"WATER"});
    t.model.SetDims();
    EXPECT_EQ(t.model.ExecuteAssignments(7, 3), 0);
    testing::internal::CaptureStdout();
    EXPECT_LT(t.model.SetUpEquations(), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_THAT(printed, HasSubstr(AssayBlendKind<TypeParam>::kName));
    EXPECT_THAT(printed,
                HasSubstr("the external 'COMPBASIS' stands for no member of an enclosing model"));
    std::vector<double> out(4);
    EXPECT_LT(t.model.Residuals(out.data(), 0, 0), 0);
}

} // namespace
