// References to the reaction configuration structures: which instances a reference takes, what it
// answers for a name without a fitting instance, and the instances exported from the library.
#include "kinetics/structures/attribute_bases.h"
#include "kinetics/structures/class_union.h"
#include "kinetics/structures/driving_force_params.h"
#include "kinetics/structures/lhhw_params.h"
#include "kinetics/structures/reaction_config.h"
#include "kinetics/structures/reaction_union.h"
#include "support/alloc_guard.h"
#include "zebexp/globals.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Checks references to configuration structures in two ways: by behaviour in the test process and
// by symbols in the built library. One table of candidate types serves both: its factories supply
// an instance to offer to each listed reference, and its mangled names are the stems of the
// symbols looked up in the library. The tests in between follow a reference from assigned name to
// resolved instance, and to the dummy it answers when nothing fits. The last test does the symbol
// lookup for the array types and their wrappers.
struct Candidate {
    const char* name;
    std::function<RK_ModelType*()> make;
    // False keeps a type out of the export test only; it is still offered to every reference in
    // the acceptance test.
    bool library = true;
    // The mangled name of the reference to the type.
    std::string reference;
};

// Under the Itanium C++ ABI, typeid names are mangled names without the leading _Z, so the export
// test can put prefixes such as _ZTV straight in front of them.
template <class S> Candidate Of(const char* name, bool library = true) {
    return {name, [] { return new S(true); }, library, typeid(RK_GLOBALSTRUCTUREREFNAME<S>).name()};
}

const std::vector<Candidate>& Candidates() {
    // Built once, on first use. Each make() call returns a new instance that the caller must
    // delete.
    static const std::vector<Candidate> all = {
        Of<RK_UVORXNATTRDEF>("UVORXNATTRDEF"),
        Of<RK_RXNCLSDEFSTRUCT>("RXNCLSDEFSTRUCT"),
        Of<RK_UVORXNPARAMUNION>("UVORXNPARAMUNION"),
        Of<RK_UVOCLSPARAMUNION>("UVOCLSPARAMUNION"),
        Of<RK_GLHHWCLSPARAM>("GLHHWCLSPARAM"),
        Of<RK_POWERLAWRXNPARAM>("POWERLAWRXNPARAM"),
        Of<RK_GLHHWRXNPARAM>("GLHHWRXNPARAM"),
        Of<RK_LHHWRXNPARAM>("LHHWRXNPARAM"),
        Of<RK_EQUILRXNPARAM>("EQUILRXNPARAM"),
        Of<RK_EQUILCLSPARAM>("EQUILCLSPARAM"),
        Of<RK_ADSPARAM>("ADSPARAM"),
        Of<RK_CSTOICHPARAM>("CSTOICHPARAM"),
        Of<RK_UVORXNBASECFG>("UVORXNBASECFG"),
        Of<RK_UVORXNCFG>("UVORXNCFG"),
        Of<RK_GENERICSTRUCTURE>("GENERICSTRUCTURE", false),
    };
    return all;
}

struct Reference {
    const char* name;
    std::function<std::unique_ptr<RK_GlobalStructureRefBase>()> make;
    // Complete list: a candidate not named here must be refused, so a new derived type has to be
    // added for each of its bases.
    std::vector<std::string> accepts;
};

template <class S> std::function<std::unique_ptr<RK_GlobalStructureRefBase>()> RefTo() {
    return [] { return std::make_unique<RK_GLOBALSTRUCTUREREFNAME<S>>(); };
}

TEST(StructureReference, AcceptsItsTypeAndTheTypesDerivedFromIt) {
    // GLHHWCLSPARAM, for example, fits a reference to UVORXNATTRDEF but not one to
    // RXNCLSDEFSTRUCT, so the lists tell sibling branches apart.
    const std::vector<Reference> references = {
        {"UVORXNATTRDEF",
         RefTo<RK_UVORXNATTRDEF>(),
         {"UVORXNATTRDEF", "RXNCLSDEFSTRUCT", "UVORXNPARAMUNION", "UVOCLSPARAMUNION",
          "GLHHWCLSPARAM", "UVORXNBASECFG", "UVORXNCFG"}},
        {"RXNCLSDEFSTRUCT",
         RefTo<RK_RXNCLSDEFSTRUCT>(),
         {"RXNCLSDEFSTRUCT", "UVORXNPARAMUNION", "UVOCLSPARAMUNION"}},
        {"UVOCLSPARAMUNION", RefTo<RK_UVOCLSPARAMUNION>(), {"UVOCLSPARAMUNION"}},
        {"POWERLAWRXNPARAM", RefTo<RK_POWERLAWRXNPARAM>(), {"POWERLAWRXNPARAM"}},
        {"GLHHWRXNPARAM", RefTo<RK_GLHHWRXNPARAM>(), {"GLHHWRXNPARAM"}},
        {"ADSPARAM", RefTo<RK_ADSPARAM>(), {"ADSPARAM"}},
        {"UVORXNBASECFG", RefTo<RK_UVORXNBASECFG>(), {"UVORXNBASECFG", "UVORXNCFG"}},
        {"UVORXNCFG", RefTo<RK_UVORXNCFG>(), {"UVORXNCFG"}},
    };
    for (const auto& reference : references) {
        auto ref = reference.make();
        for (const auto& candidate : Candidates()) {
            std::unique_ptr<RK_ModelType> instance(candidate.make());
            // Compares std::string with const char*, hence by text and not by pointer. With 8
            // references and 15 candidates this checks 120 pairs, refusals included.
            const bool expected = std::find(reference.accepts.begin(), reference.accepts.end(),
                                            candidate.name) != reference.accepts.end();
            EXPECT_EQ(ref->CheckCompatibleStructureType(instance.get()), expected)
                << reference.name << " taking " << candidate.name;
        }
        EXPECT_FALSE(ref->CheckCompatibleStructureType(nullptr));
    }
}

TEST(StructureReference, ResolvesByNameAtEveryDereference) {
    RK_GlobalRegistry registry;
    auto* first = new RK_RXNCLSDEFSTRUCT(true);
    auto* second = new RK_RXNCLSDEFSTRUCT(true);
    ASSERT_EQ(registry.Define("Rxn1", first), 0);
    ASSERT_EQ(registry.Define("Rxn2", second), 0);
    RK_GLOBALSTRUCTUREREFNAME<RK_UVORXNATTRDEF> ref;
    // Differs in case from the defined "Rxn1" and must still resolve: names are matched without
    // regard to case.
    RK_Value one = RK_Value::User("rxn1");
    ASSERT_EQ(ref.Assign(&one), 1);
    EXPECT_EQ(&*ref, first);
    RK_Value two = RK_Value::User("RXN2");
    ASSERT_EQ(ref.Assign(&two), 1);
    EXPECT_EQ(&*ref, second);
    EXPECT_EQ(&static_cast<RK_UVORXNATTRDEF&>(ref), second);
    // Every dereference so far found an instance, so no dummy has been made.
    EXPECT_EQ(ref.Dummy(), nullptr);
}

TEST(StructureReference, AnswersItsOwnDummyForANameWithoutAFittingInstance) {
    RK_GlobalRegistry registry;
    // This instance exists but is of the base type, so "Attributes" below tests a misfit of type,
    // whereas "Missing" tests an absent name.
    ASSERT_EQ(registry.Define("Attributes", new RK_UVORXNATTRDEF(true)), 0);
    RK_GLOBALSTRUCTUREREFNAME<RK_RXNCLSDEFSTRUCT> ref;
    RK_RXNCLSDEFSTRUCT* dummy = &*ref; // no name yet
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy, ref.Dummy());
    EXPECT_STREQ(dummy->RXNCLASS.String(), "PowerLaw");
    for (const char* name : {"Missing", "Attributes", ""}) {
        RK_Value value = RK_Value::User(name);
        ref.Assign(&value);
        // The same pointer each time: the dummy is kept and reused, not made anew for each failed
        // lookup.
        EXPECT_EQ(&*ref, dummy) << name;
    }
    // Both references are alive here, so different addresses prove that the dummy is not shared
    // between them.
    RK_GLOBALSTRUCTUREREFNAME<RK_RXNCLSDEFSTRUCT> other;
    EXPECT_NE(&*other, dummy);
}

TEST(StructureReference, MakesANewRegisteredDummyAtEveryCall) {
    // Stands outside the inner block so that the reference and both dummies are destroyed before
    // the leaks are counted.
    support::AllocGuard guard;
    {
        RK_GLOBALSTRUCTUREREFNAME<RK_RXNCLSDEFSTRUCT> ref;
        // The caller owns what CreateDummyInstance returns, unlike the dummy reached by
        // dereferencing, which the tests never delete.
        std::unique_ptr<RK_ModelType> a(ref.CreateDummyInstance());
        std::unique_ptr<RK_ModelType> b(ref.CreateDummyInstance());
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(a, b);
        for (RK_ModelType* dummy : {a.get(), b.get()}) {
            ASSERT_EQ(dummy->Properties().size(), 1u);
            EXPECT_STREQ(dummy->Properties()[0]->Name(), "RXNCLASS");
        }
        // With 0 the very next allocation fails, and the call must answer null. The failure is
        // cleared straight afterwards so that later allocations work again.
        zeb::FailAllocationsAfter(0);
        EXPECT_EQ(ref.CreateDummyInstance(), nullptr);
        zeb::ClearAllocationFailure();
    }
    EXPECT_EQ(guard.Leaked(), 0);
}

TEST(StructureReference, RegistersUnderItsNameWithoutDescription) {
    RK_UVORXNATTRDEF owner;
    RK_GLOBALSTRUCTUREREFNAME<RK_UVORXNATTRDEF> ref;
    EXPECT_EQ(ref.AddProperty(&owner, "IRXNCFG", nullptr, 0, false), &ref);
    ASSERT_EQ(owner.Properties().size(), 1u);
    EXPECT_EQ(owner.Properties()[0], &ref);
    EXPECT_STREQ(ref.Name(), "IRXNCFG");
    EXPECT_FALSE(ref.HasDescription());
}

TEST(StructureReference, EveryInstanceIsExported) {
    // RTLD_NOW resolves the library's undefined functions at load, so an unresolved one fails here
    // with the dlerror text and not at a later call.
    void* handle = dlopen(TOLVANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    for (const auto& candidate : Candidates()) {
        if (!candidate.library) continue;
        const std::string& ref = candidate.reference;
        // The numbers in the mangled names are identifier lengths, 19 for CreateDummyInstance and
        // 28 for CheckCompatibleStructureType; "de" is operator*. Renaming a method or changing
        // its parameters means editing these strings. The factory is looked up by its plain,
        // unmangled name.
        for (const std::string& symbol :
             {"_ZTV" + ref, "_ZN" + ref + "19CreateDummyInstanceEv",
              "_ZN" + ref + "28CheckCompatibleStructureTypeEP12RK_ModelType", "_ZN" + ref + "deEv",
              std::string(candidate.name) + "Factory"})
            EXPECT_NE(dlsym(handle, symbol.c_str()), nullptr) << symbol;
    }
    dlclose(handle);
}

template <class A> std::vector<std::string> WithWrappers() {
    return {typeid(A).name(), typeid(RK_External<A>).name(), typeid(RK_Virtual<A>).name()};
}

TEST(StructureArrays, EveryArrayIsExportedWithItsWrappers) {
    // Each entry yields three names, the array and its two wrappers, so 11 arrays make 33 vtable
    // lookups.
    std::vector<std::vector<std::string>> arrays = {
        WithWrappers<RK_ARRAY_S<RK_UVORXNPARAMUNION, RK_UVORXNPARAMUNION>>(),
        WithWrappers<RK_ARRAY_I<RK_UVOCLSPARAMUNION, RK_UVOCLSPARAMUNION>>(),
        WithWrappers<RK_ARRAY_SS<RK_CSTOICHPARAM, RK_CSTOICHPARAM>>(),
        WithWrappers<RK_ARRAY_I<RK_POWERLAWRXNPARAM, RK_POWERLAWRXNPARAM>>(),
        WithWrappers<RK_ARRAY_I<RK_LHHWRXNPARAM, RK_LHHWRXNPARAM>>(),
        WithWrappers<RK_ARRAY_I<RK_GLHHWRXNPARAM, RK_GLHHWRXNPARAM>>(),
        WithWrappers<RK_ARRAY_I<RK_EQUILRXNPARAM, RK_EQUILRXNPARAM>>(),
        WithWrappers<RK_ARRAY_I<RK_GLHHWCLSPARAM, RK_GLHHWCLSPARAM>>(),
        WithWrappers<RK_ARRAY_I<RK_EQUILCLSPARAM, RK_EQUILCLSPARAM>>(),
        WithWrappers<RK_ARRAY_I<RK_ADSPARAM, RK_ADSPARAM>>(),
        WithWrappers<RK_ARRAY_S<RK_UVORXNSTATUS, RK_UVORXNSTATUS>>(),
    };
    void* handle = dlopen(TOLVANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    // The names come from this test's own compilation, so a lookup succeeds only if the library
    // exports a vtable for exactly the same template arguments.
    for (const auto& names : arrays)
        for (const std::string& name : names)
            EXPECT_NE(dlsym(handle, ("_ZTV" + name).c_str()), nullptr) << name;
    dlclose(handle);
}

} // namespace
