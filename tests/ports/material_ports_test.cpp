/*
 * Checks the family of material ports, from the plain main port to the polymer and reverse-flow
 * variants, and the separate SI port. Parameterised cases compare registered members with lists
 * built up level by level, as the classes are. Further tests attach a component list, size the
 * port, run its assignments and read the defaults back, partly through the recorded calls. The
 * last test shows that a port adds no equations and leaves the caller's buffers and row position
 * alone.
 */
#include "ports/port_types.h"
#include "support/property_names.h"
#include "support/recording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using support::PropertyNames;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// The first list is taken by value and extended, so the constants passed in stay unchanged and the
// order remains base members first.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// These constants build on one another and are initialised from top to bottom, so each must stay
// below the ones it uses.
const std::vector<std::string> kMoleFraction{"F", "Z", "T", "P", "H", "V"};
const std::vector<std::string> kMaterialR = Concat(kMoleFraction, {"AV", "SLIP"});
const std::vector<std::string> kMaterialRP =
    Concat(kMaterialR, {"SEGMENTS", "SITES", "ATTS", "SEGATTS", "SITEATTS", "SITESEGATTS",
                        "CATATTS", "CATSITEATTS", "POLSCALAR", "POLSEG", "POLSITE", "POLSITESEG",
                        "CATSCALAR", "CATSITE", "RSET", "W"});
const std::vector<std::string> kReverse{"AVREV", "TREV", "HREV", "ZREV"};

struct RegistrationCase {
    const char* id;
    // A function is stored rather than a port, so that each port is created inside its test and
    // the case can be copied freely.
    std::function<RK_ModelType*()> make;
    std::vector<std::string> properties;
};

template <class P> std::function<RK_ModelType*()> Make() {
    return [] { return new P; };
}

class PortRegistration : public testing::TestWithParam<RegistrationCase> {};

TEST_P(PortRegistration, RegistersBaseMembersFirstThenItsOwnAndAnswersItsId) {
    const RegistrationCase& c = GetParam();
    // The factory returns a new object, and the test takes ownership of it here.
    std::unique_ptr<RK_ModelType> port(c.make());
    EXPECT_THAT(PropertyNames(*port), ElementsAreArray(c.properties));
    EXPECT_STREQ(port->RK_DefaultDESCRIPTION(), c.id);
    // Members of a port have direction 0, unlike the ports that belong to a model.
    for (auto* p : port->Properties()) EXPECT_EQ(p->Direction(), 0) << p->Name();
}

// The reverse variants add the same four members at the end of their base's list. The SI port has
// its full list written out, because it does not derive from the main port and registers Z last.
INSTANTIATE_TEST_SUITE_P(
    AllMaterialPorts, PortRegistration,
    testing::Values(
        RegistrationCase{"Port MAINPORT\t2006.5", Make<RK_MAINPORT>(), {"F", "Z", "T", "P", "H"}},
        RegistrationCase{"Port MOLEFRACTIONPORT\t2006.5", Make<RK_MOLEFRACTIONPORT>(),
                         kMoleFraction},
        RegistrationCase{"Port MATERIALPORT\t2006.5", Make<RK_MATERIALPORT>(),
                         Concat(kMoleFraction, {"AV"})},
        RegistrationCase{"Port MATERIALPORTR\t2006.5", Make<RK_MATERIALPORTR>(), kMaterialR},
        RegistrationCase{"Port MATERIALPORTRP\t2006.5", Make<RK_MATERIALPORTRP>(), kMaterialRP},
        RegistrationCase{"Port MATERIALPORTREV\t2006.5", Make<RK_MATERIALPORTREV>(),
                         Concat(Concat(kMoleFraction, {"AV"}), kReverse)},
        RegistrationCase{"Port MATERIALPORTRREV\t2006.5", Make<RK_MATERIALPORTRREV>(),
                         Concat(kMaterialR, kReverse)},
        RegistrationCase{"Port MATERIALPORTRPREV\t2006.5", Make<RK_MATERIALPORTRPREV>(),
                         Concat(kMaterialRP, kReverse)},
        RegistrationCase{"Port MOLEFRACTIONPORT_SI\t2006.5",
                         Make<RK_MOLEFRACTIONPORT_SI>(),
                         {"EXPORTAS", "F", "T", "P", "H", "V", "Z"}}));

TEST(PortTypes, ConstructedWithoutInitialisationRegisterNothing) {
    // The false argument leaves out the initialisation, and with it the registration of inherited
    // members too.
    RK_MATERIALPORTRREV bare(false);
    EXPECT_TRUE(bare.Properties().empty());
}

TEST(PortTypes, DescriptionsAreThoseOfEachLevel) {
    RK_MATERIALPORTRREV port;
    RK_MOLEFRACTIONPORT_SI si;
    EXPECT_STREQ(port.F.Description(), "Molar flow rate");
    EXPECT_STREQ(port.Z.Description(), "Mole fractions");
    EXPECT_STREQ(port.V.Description(), "Molar Volume");
    // The two V descriptions differ in one capital letter, so they have to be compared separately.
    EXPECT_STREQ(si.V.Description(), "Molar volume");
    EXPECT_STREQ(si.H.Description(), "Molar enthalpy");
    for (RK_Containable* undescribed :
         std::vector<RK_Containable*>{&port.AV, &port.SLIP, &port.AVREV, &port.ZREV, &si.EXPORTAS})
        EXPECT_FALSE(undescribed->HasDescription()) << undescribed->Name();
}

TEST(PortTypes, DeriveFromEveryLevelOfTheirChainInAnyLetterCase) {
    RK_MATERIALPORTRPREV reverse;
    RK_MOLEFRACTIONPORT_SI si;
    EXPECT_TRUE(reverse.ContainerDerivesFrom("port materialport\t2006.5"));
    EXPECT_TRUE(reverse.ContainerDerivesFrom("PORT MAINPORT\t2006.5"));
    EXPECT_TRUE(reverse.ContainerDerivesFrom("Port GENERICPORT\t2006.5"));
    // The polymer reverse port has the same reverse members as MATERIALPORTRREV but does not
    // descend from it.
    EXPECT_FALSE(reverse.ContainerDerivesFrom("Port MATERIALPORTRREV\t2006.5"));
    EXPECT_FALSE(si.ContainerDerivesFrom("Port MAINPORT\t2006.5"));
    EXPECT_TRUE(si.ContainerDerivesFrom("port genericport\t2006.5"));
}

// A port with a component list of its own, dimensioned and assigned as the host does.
template <class P> struct Attached {
    // The list is filled and attached before SetDims, which sizes Z from it.
    explicit Attached(std::vector<std::string> components) {
        list.SetComponents(components);
        port.SetComponentList(&list);
        port.SetDims();
    }
    long Assign(int context = 50, int flags = 3) { return port.ExecuteAssignments(context, flags); }
    // The list is declared before the port that refers to it, so it is destroyed later.
    RK_COMPONENTLISTNAME list{"LIST"};
    P port;
};

TEST(PortDefaults, CompositionsStartEvenOverTheComponents) {
    Attached<RK_MAINPORT> four({"A", "B", "C", "D"});
    EXPECT_EQ(four.Assign(), 0);
    ASSERT_EQ(four.port.Z.ElementCount(), 4);
    // Four components give 1 / 4 = 0.25 each.
    for (const char* c : {"A", "B", "C", "D"}) EXPECT_DOUBLE_EQ(four.port.Z(c).v(), 0.25) << c;

    Attached<RK_MOLEFRACTIONPORT_SI> three({"A", "B", "C"});
    three.Assign();
    EXPECT_DOUBLE_EQ(three.port.Z("B").v(), 1.0) << "the SI port leaves its fractions alone";
    EXPECT_STREQ(three.port.EXPORTAS.String(), "MoleFractionPort");
}

TEST(PortDefaults, AnEmptyComponentSetAssignsNothingOverComponents) {
    Attached<RK_MATERIALPORTRREV> none({});
    support::Recording recording;
    EXPECT_EQ(none.Assign(), 0);
    EXPECT_EQ(none.port.Z.ElementCount(), 0);
    EXPECT_EQ(none.port.ZREV.ElementCount(), 0);
    // AV, SLIP, AVREV and the flow's lower bound; no fraction.
    std::vector<std::string> assigned;
    // The record covers calls on any object, so the fractions would show up here if an empty set
    // still assigned them.
    for (const auto& call : zeb::Recorded())
        if (call.op == "Assign") assigned.push_back(call.args[0] + " #" + call.args[2]);
    EXPECT_THAT(assigned,
                ElementsAre("1.000000 #1", "1.000000 #1", "1.000000 #1", "-100000000.000000 #3"));
}

// A missing list is treated like an empty one: sizing and assigning succeed and Z has no elements.
TEST(PortDefaults, PortsWithoutAComponentListHaveNoComponents) {
    RK_MAINPORT port;
    port.SetDims();
    EXPECT_EQ(port.ExecuteAssignments(10, 0), 0);
    EXPECT_EQ(port.Z.ElementCount(), 0);
}

// Levels assign from the one next to the generic port down to the port's own, each with its own
// numbers and one context less than the level below it.
TEST(PortDefaults, ReverseFlowPortAssignsLevelByLevel) {
    Attached<RK_MATERIALPORTRREV> two({"A", "B"});
    support::Recording recording;
    // The port's own level runs at context 50, SLIP's at 49, AV's at 48 and the fractions' at 46.
    // Context 47 belongs to the mole fraction level, which assigns nothing here.
    two.Assign(50, 3);
    std::vector<std::string> assigned;
    for (const auto& call : zeb::Recorded())
        if (call.op == "Assign")
            assigned.push_back(zeb::PathOf(static_cast<const RK_Containable*>(call.target)) + " " +
                               call.args[0] + " " + call.args[1] + " #" + call.args[2] + " " +
                               call.args[3]);
    // Each reverse fraction is 1 / 2, like the forward ones. The last target has no path and shows
    // as "?"; it is the lower bound of F, which is read back below.
    EXPECT_THAT(assigned, ElementsAre("Z.A 0.500000 46 #1 3", "Z.B 0.500000 46 #1 3",
                                      "AV 1.000000 48 #1 3", "SLIP 1.000000 49 #1 3",
                                      "AVREV 1.000000 50 #1 3", "ZREV.A 0.500000 50 #2 3",
                                      "ZREV.B 0.500000 50 #2 3", "? -100000000.000000 50 #3 3"));
    EXPECT_DOUBLE_EQ(two.port.ZREV("B").v(), 0.5);
    EXPECT_DOUBLE_EQ(two.port.F.LOWER().Real(), -1e8);
    EXPECT_DOUBLE_EQ(two.port.AV.v(), 1.0);
    EXPECT_DOUBLE_EQ(two.port.SLIP.v(), 1.0);
}

TEST(PortDefaults, OnlyReverseFlowPortsLowerTheFlowBound) {
    Attached<RK_MATERIALPORT> material({"A"});
    Attached<RK_MATERIALPORTR> slip({"A"});
    Attached<RK_MATERIALPORTRP> polymer({"A"});
    Attached<RK_MATERIALPORTREV> reverse({"A"});
    Attached<RK_MATERIALPORTRPREV> polymerReverse({"A"});
    // The usual bound is taken from a fresh flow variable, so the test does not depend on its
    // number.
    const double standard = RK_FLOW_MOL().LOWER().Real();
    for (RK_MAINPORT* p : std::vector<RK_MAINPORT*>{&material.port, &slip.port, &polymer.port,
                                                    &reverse.port, &polymerReverse.port}) {
        p->ExecuteAssignments(50, 0);
        // The two reverse ports in this list are not related by descent, so each class needs its
        // own cast.
        const bool reversible =
            dynamic_cast<RK_MATERIALPORTREV*>(p) || dynamic_cast<RK_MATERIALPORTRPREV*>(p);
        EXPECT_DOUBLE_EQ(p->F.LOWER().Real(), reversible ? -1e8 : standard)
            << p->RK_DefaultDESCRIPTION();
    }
}

TEST(PortDefaults, PolymerPortLowersTheBoundOfEachWeight) {
    RK_MATERIALPORTRP port;
    port.SetDims();
    // The sets are assigned before the port's assignments run, because W has one element for each
    // member of RSET, here three.
    RK_Value sites(TXValue::IntegerSet({1, 2, 3}), RK_Value::kUserFlag);
    port.RSET.Assign(&sites);
    RK_Value segments(TXValue::StringSet({"S1", "S2"}), RK_Value::kUserFlag);
    port.SEGMENTS.Assign(&segments);
    RK_Value segatts(TXValue::StringSet({"SFRAC"}), RK_Value::kUserFlag);
    port.SEGATTS.Assign(&segatts);
    support::Recording recording;
    port.ExecuteAssignments(50, 0);
    ASSERT_EQ(port.W.ElementCount(), 3);
    EXPECT_EQ(port.POLSEG.ElementCount(), 2);
    for (int i : {1, 2, 3}) {
        EXPECT_DOUBLE_EQ(port.W(i).LOWER().Real(), -1.0);
        // Each weight must receive exactly one assignment to its bound, so a loop that visited an
        // element twice would fail.
        const auto calls = recording.Calls(&port.W(i).LOWER(), {"Assign"});
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args[2], "1");
    }
    // The value still equals the default of a fresh RK_POS_LARGE, which shows that lowering the
    // bound did not touch it.
    EXPECT_DOUBLE_EQ(port.W(1).v(), RK_POS_LARGE().v()) << "only the bound is assigned";
}

TEST(PortTypes, HaveNoEquationsAndPassTheBasesResultsOn) {
    Attached<RK_MATERIALPORTRPREV> port({"A", "B"});
    port.Assign();
    // The counter is read before the setup so that the check below can show that no group was
    // taken.
    const int b = RK_ModelType::m_stLastGroup;
    EXPECT_EQ(port.port.SetUpEquations(), 0);
    int* rows = nullptr;
    int* cols = nullptr;
    EXPECT_EQ(port.port.JacPattern(rows, cols, nullptr), 0);
    EXPECT_EQ(RK_ModelType::m_stLastGroup, b);
    double untouched = -1;
    // Group 0 stands for all groups, and b + 1 is a number that has not been given out; neither
    // may write anything.
    for (int group : {0, b + 1}) {
        // The start position 4 comes back unchanged, so a caller that adds up rows over several
        // objects keeps its place.
        EXPECT_EQ(port.port.Residuals(&untouched, group, 4), 4);
        EXPECT_EQ(port.port.Jacobian(&untouched, group, 4), 4);
    }
    // The buffer is a single number, so any write at position 4 would fall outside it.
    EXPECT_EQ(untouched, -1);
}

} // namespace
