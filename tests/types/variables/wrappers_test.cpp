// RK_External<T> and RK_Virtual<T> for every kind, and the checked dereference of a link that is
// not bound.
#include "brenik/generic.h"
#include "support/alloc_guard.h"
#include "throwing_variable.h"
#include "types/variables/array_instances.h"
#include "types/variables/variables.h"
#include "types/variables/wrappers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

using types_test::Throwing;

namespace {

// A stand-in for a kind that does not exist yet: a multiport direction type, which answers the
// id of its declared wrapper base and has no initialisation flag.
struct FakeMultiportBase {
    // Both wrappers must return this string for FakeDirectionType. The type's own RK_ContainerId
    // below answers something different, so a trait that ignored RK_WrapperBaseType would be
    // caught.
    static const char* RK_ContainerId() { return "MultiportBase"; }
};
class FakeDirectionType : public RK_Type {
public:
    using RK_WrapperBaseType = FakeMultiportBase;
    // There is no init parameter, which is why the trait's kInitFlag must come out false for this
    // type. The counter is static and outlives a single test, so it is only meaningful as a
    // difference between two readings.
    FakeDirectionType() : RK_Type(Kind::Real) { ++constructed; }
    static const char* RK_ContainerId() { return "not this one"; }
    static inline int constructed = 0;
};

// A kind that specialises the trait instead.
class FakeTask : public RK_Type {
public:
    // The flag is stored so that a test can see which argument the trait's NewDefault passed.
    explicit FakeTask(bool init = true) : RK_Type(Kind::Real), initialised(init) {}
    bool initialised;
};

} // namespace

// The specialisation has to appear before anything instantiates the wrappers for FakeTask, and in
// the namespace of the primary template, so it sits outside the unnamed namespace that holds
// FakeTask itself.
template <> struct RK_WrapperTraits<FakeTask> {
    static const char* TypeName() { return "DOIT\t2006.5"; }
    static FakeTask* NewDefault() { return new FakeTask(true); }
};

TEST(VariableWrappers, VariableTypesAnswerTheHostVariableId) {
    // Holding the id in a std::string makes EXPECT_EQ compare characters; two plain char pointers
    // would be compared by address.
    const std::string id = RK_REALVARIABLE::RK_ContainerId();
    EXPECT_EQ(RK_External<RK_TEMPERATURE>().ExternalTypeName(), id);
    EXPECT_EQ(RK_External<RK_PRESSURE>().ExternalTypeName(), id);
    EXPECT_EQ(RK_Virtual<RK_TEMPERATURE>().VirtualBaseType(), id);
    EXPECT_EQ(RK_External<RK_ENTH_MOL_VAP>().ExternalTypeName(), id);
    EXPECT_EQ(RK_Virtual<RK_MOLEFRACTION_WIDE>().VirtualBaseType(), id);
    EXPECT_EQ(RK_External<RK_REALVARIABLE>().ExternalTypeName(), id);
}

TEST(VariableWrappers, ParameterArrayAndContainerKindsAnswerTheirIds) {
    EXPECT_STREQ(RK_External<RK_STRINGPARAMETER>().ExternalTypeName(),
                 RK_STRINGPARAMETER::RK_ContainerId());
    EXPECT_STREQ(RK_Virtual<RK_REALPARAMETER>().VirtualBaseType(),
                 RK_REALPARAMETER::RK_ContainerId());
    EXPECT_STREQ(RK_External<RK_INTEGERPARAMETER>().ExternalTypeName(),
                 RK_INTEGERPARAMETER::RK_ContainerId());
    EXPECT_STREQ(RK_External<RK_STRINGSET>().ExternalTypeName(), RK_STRINGSET::RK_ContainerId());
    EXPECT_STREQ(RK_External<RK_LOGICALPARAMETER>().ExternalTypeName(),
                 RK_LOGICALPARAMETER::RK_ContainerId());
    // A library type over a host parameter answers the host base's id, even with an id of its
    // own.
    struct OwnIdString : RK_STRINGPARAMETER {
        // The constructor takes the init flag and hands it to the host base, so the type is built
        // the same way as the parameter it extends.
        explicit OwnIdString(bool init = true) : RK_STRINGPARAMETER(init) {}
        static const char* RK_ContainerId() { return "own"; }
    };
    // The literal is the host base's id. An answer of "own" would mean that the trait had picked
    // the static function that hides the base's.
    EXPECT_STREQ(RK_External<OwnIdString>().ExternalTypeName(), "StringParameter");

    const std::string matrix = RK_Matrix::RK_ContainerId();
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument list.
    EXPECT_EQ((RK_External<RK_ARRAY_S<RK_K_VALUE, RK_K_VALUE>>().ExternalTypeName()), matrix);
    EXPECT_EQ((RK_External<RK_ARRAY_I<RK_NOTYPE, RK_NOTYPE>>().ExternalTypeName()), matrix);
    EXPECT_EQ((RK_External<RK_ARRAY_SIS<RK_POLATTRIBUTES, RK_POLATTRIBUTES>>().ExternalTypeName()),
              matrix);
    EXPECT_EQ((RK_Virtual<RK_ARRAY_II<RK_REALVARIABLE, RK_REALVARIABLE>>().VirtualBaseType()),
              matrix);

    // Containers answer their own id.
    EXPECT_STREQ(RK_Virtual<RK_GENERICPORT>().VirtualBaseType(), "Port GENERICPORT\t2006.5");
    EXPECT_STREQ(RK_External<RK_GENERICMODEL>().ExternalTypeName(),
                 RK_GENERICMODEL::RK_ContainerId());
}

TEST(VariableWrappers, TheTraitExtendsToKindsThatComeLater) {
    EXPECT_STREQ(RK_External<FakeDirectionType>().ExternalTypeName(), "MultiportBase");
    RK_Virtual<FakeDirectionType> v;
    EXPECT_STREQ(v.VirtualBaseType(), "MultiportBase");
    // The reading is taken just before the call, so the check holds whatever was constructed
    // earlier: from 0 the count must go to 1, from 3 to 4.
    const int before = FakeDirectionType::constructed;
    std::unique_ptr<RK_Type> made(v.NewDefaultVirtual());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(FakeDirectionType::constructed, before + 1);
    static_assert(!RK_WrapperTraits<FakeDirectionType>::kInitFlag);

    RK_Virtual<FakeTask> task;
    EXPECT_STREQ(task.VirtualBaseType(), "DOIT\t2006.5");
    std::unique_ptr<RK_Type> t(task.NewDefaultVirtual());
    // The cast relies on the specialised NewDefault having made a FakeTask; the flag is true
    // because that function passes true.
    EXPECT_TRUE(static_cast<FakeTask*>(t.get())->initialised);
}

TEST(VariableWrappers, NewDefaultVirtualMakesAFreshInitialisedObject) {
    // The guard is created first and the objects live in an inner block, so they are all destroyed
    // before the final count is read.
    support::AllocGuard guard;
    {
        RK_Virtual<RK_REFTEMP> v;
        std::unique_ptr<RK_Type> a(v.NewDefaultVirtual());
        std::unique_ptr<RK_Type> b(v.NewDefaultVirtual());
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // Both objects are alive here, so different addresses prove that the second call did not
        // return the first object again.
        EXPECT_NE(a, b);
        // The cast yields null if the object is of another type, which the next assertion catches
        // before ref is used. Ownership stays with a.
        auto* ref = dynamic_cast<RK_REFTEMP*>(a.get());
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->SystemInitialisations(), 1);
        EXPECT_EQ(ref->VALUE().Real(), 1e6);
        EXPECT_EQ(ref->LOWER().Real(), 27.0);
        EXPECT_EQ(v.Link(), nullptr); // the wrapper keeps nothing
        // The two outstanding allocations are the objects owned by a and b. The count depends on
        // its position: the objects made further down would raise it.
        EXPECT_EQ(guard.Leaked(), 2);

        RK_Virtual<RK_ENTR_MOL_LIQ> e;
        std::unique_ptr<RK_Type> liq(e.NewDefaultVirtual());
        EXPECT_EQ(static_cast<RK_ENTR_MOL_LIQ*>(liq.get())->UnitRow(), 15);

        // An array's default is an empty array from its default constructor.
        RK_Virtual<RK_ARRAY_SIS<RK_POLATTRIBUTES, RK_POLATTRIBUTES>> av;
        std::unique_ptr<RK_Type> array(av.NewDefaultVirtual());
        auto* sis = dynamic_cast<RK_ARRAY_SIS<RK_POLATTRIBUTES, RK_POLATTRIBUTES>*>(array.get());
        ASSERT_NE(sis, nullptr);
        EXPECT_EQ(sis->ElementCount(), 0);
        EXPECT_EQ(sis->Dimensions(), 0);
    }
    EXPECT_EQ(guard.Leaked(), 0);
}

TEST(VariableWrappers, NewDefaultVirtualAnswersNullWithAFailingAllocator) {
    support::AllocGuard guard;
    // Both wrappers are built before allocation is made to fail, so only the two NewDefaultVirtual
    // calls run under the failure.
    RK_Virtual<RK_TEMPERATURE> v;
    RK_Virtual<RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION>> a;
    zeb::FailAllocationsAfter(0);
    EXPECT_EQ(v.NewDefaultVirtual(), nullptr);
    EXPECT_EQ(a.NewDefaultVirtual(), nullptr);
    // The failure mode is switched off before the test ends so that it cannot reach later tests.
    // The checks above are EXPECT and not ASSERT, because an ASSERT would return early and skip
    // this call.
    zeb::ClearAllocationFailure();
    EXPECT_EQ(guard.Leaked(), 0);
}

TEST(VariableWrappers, AThrowingConstructorGivesTheStorageBack) {
    support::AllocGuard guard;
    RK_Virtual<Throwing> v;
    // A constructor's exception reaches the caller, unlike a failed allocation, which is answered
    // with null. The storage obtained for the object must still be released on the way out, as the
    // count below checks.
    EXPECT_THROW(v.NewDefaultVirtual(), std::runtime_error);
    EXPECT_EQ(guard.Leaked(), 0);
}

TEST(VariableWrappers, AVirtualCarriesTheStringParameterDefaultsAndCannotBeCopied) {
    RK_Virtual<RK_TEMPERATURE> v;
    EXPECT_EQ(v.SystemInitialisations(), 1);
    EXPECT_STREQ(v.VALUE().String(), "");
    static_assert(!std::is_copy_constructible_v<RK_Virtual<RK_TEMPERATURE>>);
    static_assert(std::is_copy_assignable_v<RK_Virtual<RK_TEMPERATURE>>);
    static_assert(std::is_copy_constructible_v<RK_External<RK_TEMPERATURE>>);
    RK_Virtual<RK_TEMPERATURE> w;
    EXPECT_EQ(&(w = v), &w);
    // The operand of decltype is not evaluated, so *w is harmless here although w has no
    // sub-object yet.
    static_assert(std::is_same_v<decltype(*w), RK_TEMPERATURE&>);
}

// The wrapper, not the host's base, initialises its string-parameter attributes: once, whatever
// kind of sub-object it holds.
TEST(VariableWrappers, ANewVirtualIsInitialisedExactlyOnceByTheWrapper) {
    // This is the base without the wrapper template on top. Its count of 0, against 1 for the
    // wrappers below, shows that the one initialisation comes from RK_Virtual; if the base
    // initialised as well, the wrappers would count 2.
    struct BareBase : RK_VirtualBase {
        RK_Type* NewDefaultVirtual() override { return nullptr; }
    };
    EXPECT_EQ(BareBase().SystemInitialisations(), 0);
    EXPECT_EQ(RK_Virtual<RK_FLOW_MOL_LIQ_REV>().SystemInitialisations(), 1);
    EXPECT_EQ((RK_Virtual<RK_ARRAY_S<RK_K_VALUE, RK_K_VALUE>>().SystemInitialisations()), 1);
    EXPECT_EQ(RK_Virtual<RK_GENERICMODEL>().SystemInitialisations(), 1);
}

TEST(VariableWrappers, AnExternalStandsForTheEnclosingModelsMember) {
    RK_GENERICMODEL outer;
    RK_TEMPERATURE t;
    t.AddProperty(&outer, "T", nullptr, 0, false);
    RK_GENERICMODEL inner;
    inner.AddProperty(&outer, "SUB", nullptr, 0, false);
    RK_External<RK_TEMPERATURE> ext;
    // The order matters: t is already in outer as "T" and inner already hangs below outer, so
    // adding the external to inner under the same name can find t one level up.
    ext.AddProperty(&inner, "T", nullptr, 0, false);
    // Comparing addresses shows that the external refers to t itself and not to an equal copy.
    EXPECT_EQ(&*ext, &t);
    EXPECT_EQ((*ext).VALUE().Real(), 25.0);

    RK_External<RK_TEMPERATURE> copy(ext);
    EXPECT_EQ(copy.Link(), nullptr); // a binding belongs to the place in the tree
    RK_PRESSURE p;
    RK_External<RK_PRESSURE> bound;
    // Bind sets the link directly, without a model tree or a matching name.
    bound.Bind(&p);
    EXPECT_EQ(&*bound, &p);
}

TEST(VariableWrappers, AVirtualAnswersItsCurrentSubObject) {
    RK_GENERICMODEL outer;
    RK_Virtual<RK_NOTYPE_SMALL> v;
    v.AddProperty(&outer, "X", nullptr, 0, false); // creates the default sub-object
    // A fatal check is needed because dereferencing a virtual without an object ends the process.
    ASSERT_NE(v.Link(), nullptr);
    EXPECT_EQ((*v).VALUE().Real(), 1.0);
    EXPECT_EQ((*v).LOWER().Real(), -500.0);
    EXPECT_EQ((*v).UPPER().Real(), 500.0);
    std::unique_ptr<RK_Type> other(v.NewDefaultVirtual());
    EXPECT_NE(&*v, other.get()); // NewDefaultVirtual leaves the current object alone
}

using VariableWrappersDeathTest = ::testing::Test;

TEST(VariableWrappersDeathTest, DereferencingAnUnboundExternalFailsWithAMessage) {
    RK_External<RK_TEMPERATURE> ext;
    EXPECT_EQ(ext.Link(), nullptr);
    // EXPECT_DEATH runs the statement in a child process and matches its error output against the
    // pattern. This external was never added to a model under a name, so the pattern leaves the
    // name open. The type appears as the host id, not as RK_TEMPERATURE.
    EXPECT_DEATH(*ext, "external '.*' of type RealVariable is not bound");
    RK_GENERICMODEL outer, inner;
    inner.AddProperty(&outer, "SUB", nullptr, 0, false);
    RK_External<RK_PRESSURE> p;
    p.AddProperty(&inner, "P", nullptr, 0, false); // the outer model has no P
    // Adding an external that finds no counterpart is accepted; the failure comes only at the
    // dereference. Here the name is known, so the message must contain it.
    EXPECT_DEATH(*p, "external 'P' of type RealVariable is not bound");
}

TEST(VariableWrappersDeathTest, DereferencingAVirtualWithoutObjectFailsWithAMessage) {
    // The virtual is never added to a model, and it is AddProperty that creates the default
    // sub-object, so the link stays null.
    RK_Virtual<RK_ARRAY_S<RK_K_VALUE, RK_K_VALUE>> v;
    EXPECT_EQ(v.Link(), nullptr);
    EXPECT_DEATH(*v, "virtual '.*' of type Matrix has no object");
}
