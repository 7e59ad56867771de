// The parameter structures of the rate laws: their members, their defaults and that they add no
// equation to a flowsheet.
#include "kinetics/structures/class_params.h"
#include "kinetics/structures/driving_force_params.h"
#include "support/engine_checks.h"
#include "support/property_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the parameter structures by building them alone and reading back their member names,
// values and specs, with no flowsheet around them. Structures of one shape share a check, through
// a template or a table of lambdas, so that a difference between them shows up as data. Sets that
// index elements are given as user values by the helper below, before the build that creates the
// elements. The last test asks built structures for residuals and derivatives and expects the row
// position back unchanged.
void SetUserSet(RK_VarParamProp& target, const char* setLiteral) {
    RK_Value value(RK_StrSetValue(setLiteral), RK_Value::kUserFlag);
    // A failed ASSERT leaves only this helper; the calling test carries on, with the set as it
    // was.
    ASSERT_EQ(target.Assign(&value), 1);
}

// T must be default constructible and carry the eight coefficients under these names. The id is
// compared in full, with its tab and version.
template <class T> void CheckDrivingForceCoefficients(const char* id) {
    T s;
    EXPECT_STREQ(s.RK_DefaultDESCRIPTION(), id);
    EXPECT_EQ(support::PropertyNames(s),
              (std::vector<std::string>{"AF", "BF", "CF", "DF", "AR", "BR", "CR", "DR"}));
    EXPECT_STREQ(s.AF.Description(),
                 "First coef for calculation of forward driving force constant");
    EXPECT_STREQ(s.DR.Description(),
                 "Fourth coef for calculation of reverse driving force constant");
    const auto structure = support::Build(s);
    EXPECT_EQ(structure.rows, 0);
    for (RK_REALVARIABLE* v : {&s.AF, &s.BF, &s.CF, &s.DF, &s.AR, &s.BR, &s.CR, &s.DR}) {
        // The address picks out AR, which alone defaults to -10; the other seven must be 0.
        EXPECT_EQ(v->Real(), v == &s.AR ? -10.0 : 0.0) << v->Name();
        EXPECT_EQ(v->CurrSpec(), RK_FIXED) << v->Name();
    }
}

TEST(DrivingForceParameters, PowerLawAndGlhhwShareOneShapeUnderTheirOwnIds) {
    CheckDrivingForceCoefficients<RK_POWERLAWRXNPARAM>("Structure POWERLAWRXNPARAM\t2006.5");
    CheckDrivingForceCoefficients<RK_GLHHWRXNPARAM>("Structure GLHHWRXNPARAM\t2006.5");
    RK_POWERLAWRXNPARAM powerLaw;
    // The lower-case id shows that the match ignores case. The generic structure counts as a base,
    // while the GLHHW structure does not, although its members are the same.
    EXPECT_TRUE(powerLaw.ContainerDerivesFrom("structure powerlawrxnparam\t2006.5"));
    EXPECT_TRUE(powerLaw.ContainerDerivesFrom("Structure GENERICSTRUCTURE\t2006.5"));
    EXPECT_FALSE(powerLaw.ContainerDerivesFrom("Structure GLHHWRXNPARAM\t2006.5"));
}

TEST(EquilibriumClassParameters, StartAtTheOptionDefaultAndAreAssignedAFixedConstant) {
    RK_EQUILCLSPARAM s;
    EXPECT_EQ(support::PropertyNames(s), (std::vector<std::string>{"USEDISTINCTSSRATEEQN", "K"}));
    // The value differs before and after the build: a new object reads Yes, and the default
    // assigned during the build turns it to No. Both reads are needed to see that change.
    EXPECT_STREQ(s.USEDISTINCTSSRATEEQN.String(), "Yes");
    support::Build(s);
    EXPECT_STREQ(s.USEDISTINCTSSRATEEQN.String(), "No");
    EXPECT_EQ(s.K.Real(), 1000.0);
    EXPECT_EQ(s.K.CurrSpec(), RK_FIXED);
    RK_EQUILRXNPARAM marker;
    EXPECT_TRUE(marker.Properties().empty());
}

// Adsorption exponents and stoichiometric coefficients: one fixed element per name of the set,
// none for other names; an exponent starts at 0, a coefficient keeps its type's default.
TEST(IndexedParameters, HaveOneFixedElementPerNameOfTheirSet) {
    // The lambdas hide the concrete type behind RK_ModelType. Their casts are static and
    // unchecked, so make, set and element of one row must all name the same structure.
    struct Case {
        std::function<std::unique_ptr<RK_ModelType>()> make;
        std::function<RK_VarParamProp&(RK_ModelType&)> set;
        std::function<RK_REALVARIABLE*(RK_ModelType&, const char*)> element;
        double value;
    };
    // Read from a fresh variable instead of written as a number, so the test follows the type's
    // default if that changes.
    const double typeDefault = RK_REALVARIABLE(true).Real();
    const std::vector<Case> cases = {
        {[] { return std::make_unique<RK_ADSPARAM>(); },
         [](RK_ModelType& s) -> RK_VarParamProp& {
             return static_cast<RK_ADSPARAM&>(s).ACTIVECOMPS;
         },
         [](RK_ModelType& s, const char* c) {
             return static_cast<RK_ADSPARAM&>(s).EXPONENT.Lookup(c);
         },
         0.0},
        {[] { return std::make_unique<RK_CSTOICHPARAM>(); },
         [](RK_ModelType& s) -> RK_VarParamProp& {
             return static_cast<RK_CSTOICHPARAM&>(s).ACTIVERXN;
         },
         [](RK_ModelType& s, const char* r) {
             return static_cast<RK_CSTOICHPARAM&>(s).COEF.Lookup(r);
         },
         typeDefault},
    };
    for (const auto& c : cases) {
        // With no names in the set the build must create no element, not even for a name that the
        // second half uses.
        auto empty = c.make();
        support::Build(*empty);
        EXPECT_EQ(c.element(*empty, "A"), nullptr);

        auto s = c.make();
        // The literal A"B" gives the two names A and B. It has to be assigned before the build,
        // which makes the elements from the set.
        SetUserSet(c.set(*s), "A\"B\"");
        support::Build(*s);
        for (const char* name : {"A", "B"}) {
            RK_REALVARIABLE* v = c.element(*s, name);
            ASSERT_NE(v, nullptr) << name;
            EXPECT_EQ(v->CurrSpec(), RK_FIXED);
            EXPECT_EQ(v->Real(), c.value);
        }
        EXPECT_EQ(c.element(*s, "C"), nullptr);
    }
}

TEST(ParameterStructures, AddNoRowsForAnyGroup) {
    std::vector<std::unique_ptr<RK_ModelType>> all;
    all.push_back(std::make_unique<RK_POWERLAWRXNPARAM>());
    all.push_back(std::make_unique<RK_EQUILCLSPARAM>());
    all.push_back(std::make_unique<RK_EQUILRXNPARAM>());
    for (auto& s : all) {
        // Read before the build, so that before + 1 is the next group number after those in use at
        // that point; group 0 and a number far beyond are tried as well.
        const int before = RK_ModelType::m_stLastGroup;
        support::Build(*s);
        for (int group : {0, before + 1, before + 50}) {
            // The 7 is the starting position and must come back unchanged, which means that no row
            // was added. The null buffer also leaves nowhere for a value to be written.
            EXPECT_EQ(s->Residuals(nullptr, group, 7), 7);
            EXPECT_EQ(s->Jacobian(nullptr, group, 7), 7);
        }
    }
}

} // namespace
