// The library as the host loads it: dlopen of the shared library. It exports the frame's three
// entries and, for other model libraries, its classes with the members each family must offer;
// every internal stays hidden. The loaded copy has its own frame state, fresh at load, so it also
// shows the state "before any initialisation".
#include "frame/host_interfaces.h"
#include "frame/initialisation.h"
#include "frame_fakes.h"
#include "support/dynamic_symbols.h"

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Checks the shared library from outside, by its dynamic symbols alone. LoadedLibrary looks up the
// plain entry names with dlsym and calls them through typed pointers, following one record through
// its states. The exporttest functions describe the C++ classes as lists of name patterns with the
// placeholders {T}, {K} and {I}. Member and Expand turn a pattern into a demangled name, and
// ExportedClasses finds that name in a map read from the library's symbol table, then asks dlsym
// for the mangled one. Both fixtures open the library before each test and close it afterwards.
class LoadedLibrary : public testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves undefined functions at load, so an unresolved one fails here with
        // dlerror's text and not at a later call. RTLD_LOCAL keeps the library's symbols out of
        // the global scope.
        handle = dlopen(TOLVANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when the handle is still null.
        if (handle) dlclose(handle);
    }
    // Nothing checks F against the real signature, so the caller must spell it exactly. A name
    // that is not found gives a null pointer, which has to be tested before the call.
    template <class F> F Find(const char* name) { return reinterpret_cast<F>(dlsym(handle, name)); }
    void* handle = nullptr;
};

TEST_F(LoadedLibrary, ExportsTheThreeEntriesAndHidesEverythingElse) {
    EXPECT_NE(dlsym(handle, "PNInitialize"), nullptr);
    EXPECT_NE(dlsym(handle, "GetDLLInitializationData"), nullptr);
    EXPECT_NE(dlsym(handle, "RegisterDummyOptionsHandler"), nullptr);
    // A lookup through a handle also searches the library's own dependencies, so null means that
    // none of them offers the name either.
    for (const char* hidden :
         {"TxPrint", "TXPRINT_F", "TXPRINTLINES_F", "ZEB_Rqst", "ZEB_RQST_F", "HOSTSTRINGS_F",
          "GetHostServices", "QueryHostService", "RequestHostStrings", "PadField", "PadFields",
          "TrimField", "TrimFieldAt"}) {
        EXPECT_EQ(dlsym(handle, hidden), nullptr) << hidden << " must not be exported";
    }
}

// The steps build on each other: the zeros can only be seen before the registration, and the
// registration's proxy only before PNInitialize. The record pointer is fetched once and read
// throughout, so the test also shows that it points at the live state and not at a snapshot.
TEST_F(LoadedLibrary, StartsFromARecordOfZerosAndRegistersBeforeInitialisation) {
    using Initialise = int (*)(const DLLInitializationData*);
    using GetRecord = DLLInitializationData* (*)();
    using Register = int (*)(ZEBOptionsHandler*);
    auto pnInitialize = Find<Initialise>("PNInitialize");
    auto getRecord = Find<GetRecord>("GetDLLInitializationData");
    auto registerDummy = Find<Register>("RegisterDummyOptionsHandler");
    ASSERT_TRUE(pnInitialize && getRecord && registerDummy);

    // Before any initialisation: a non-null pointer to a record of zeros.
    DLLInitializationData* record = getRecord();
    ASSERT_NE(record, nullptr);
    // The unqualified call reaches the copy of the frame in the test program itself. Equal
    // addresses would mean that both share one record, and the zeros below would then depend on
    // what other tests had done.
    EXPECT_NE(record, GetDLLInitializationData()) << "the loaded library has its own state";
    EXPECT_EQ(record->mode, 0);
    EXPECT_EQ(record->messageHandler, nullptr);
    EXPECT_EQ(record->optionsHandler, nullptr);
    EXPECT_EQ(record->services, nullptr);

    // Registering before any initialisation returns 1 and sets the stored mode to 1.
    frametest::ScriptedOptions fallback(6);
    EXPECT_EQ(registerDummy(&fallback), 1);
    EXPECT_EQ(record->mode, 1);
    ASSERT_NE(record->optionsHandler, nullptr);
    // The stored handler is called, not compared with &fallback, because it is a proxy. The answer
    // 6 and the recorded request 4 show that the call reaches the fallback and its result comes
    // back.
    EXPECT_EQ(record->optionsHandler->Request(4, nullptr, nullptr, nullptr), 6);
    EXPECT_EQ(fallback.lastRequest, 4);

    // A later initialisation replaces the proxy by the record's handler.
    frametest::ScriptedOptions host(2);
    DLLInitializationData fresh{2, nullptr, &host, nullptr};
    EXPECT_EQ(pnInitialize(&fresh), 1);
    EXPECT_EQ(record->mode, 2);
    EXPECT_EQ(record->optionsHandler, &host);
    // A null record is refused with 0, even after an accepted initialisation.
    EXPECT_EQ(pnInitialize(nullptr), 0);
}

} // namespace

namespace exporttest {

// Each pattern in members is expanded for each entry of classes, so a pattern belongs here only if
// the whole family has it. The name serves failure messages only.
struct Family {
    const char* name;
    std::vector<std::string> members;
    std::vector<std::string> classes;
};

// Members of RK_External<T> and RK_Virtual<T> for every T that has wrappers.
inline std::vector<std::string> WrapperMembers() {
    // Patterns must match the demangler's spelling to the character, such as "const&" after the
    // type, because they are compared as whole strings.
    return {"RK_External<{T}>::RK_External()",
            "RK_External<{T}>::RK_External(RK_External<{T}> const&)",
            "RK_External<{T}>::~RK_External()",
            "RK_External<{T}>::operator=(RK_External<{T}> const&)",
            "RK_External<{T}>::operator*()",
            "RK_External<{T}>::ExternalTypeName()",
            "vtable for RK_External<{T}>",
            "RK_Virtual<{T}>::RK_Virtual()",
            "RK_Virtual<{T}>::~RK_Virtual()",
            "RK_Virtual<{T}>::operator=(RK_Virtual<{T}> const&)",
            "RK_Virtual<{T}>::operator*()",
            "RK_Virtual<{T}>::NewDefaultVirtual()",
            "RK_Virtual<{T}>::VirtualBaseType()",
            "vtable for RK_Virtual<{T}>"};
}

// Constructor with the initialisation flag, destructor, assignment, operator* and the virtual
// table: what every variable and parameter type has.
inline std::vector<std::string> TypeMembers() {
    return {"{T}::{T}(bool)", "{T}::~{T}()", "{T}::operator=({T} const&)", "{T}::operator*()",
            "vtable for {T}"};
}

// Takes the first list by value and appends to that copy, so a shared list such as the arrays can
// be extended without being changed.
inline std::vector<std::string> Join(std::vector<std::string> a,
                                     const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::vector<Family> ClassFamilies() {
    // This list is used twice below, for the wrappers and for the arrays, so a new entry is
    // checked against both sets of patterns. The letters after RK_ARRAY_ also determine the
    // expected index parameters.
    const std::vector<std::string> arrays = {
        "RK_ARRAY_I<RK_CAT_FRACTION, RK_CAT_FRACTION>",
        "RK_ARRAY_I<RK_REALVARIABLE, RK_REALVARIABLE>",
        "RK_ARRAY_S<RK_K_VALUE, RK_K_VALUE>",
        "RK_ARRAY_S<RK_VOL_MOL_LIQ, RK_VOL_MOL_LIQ>",
        "RK_ARRAY_II<RK_REALVARIABLE, RK_REALVARIABLE>",
        "RK_ARRAY_IS<RK_MOLEFRACTION, RK_MOLEFRACTION>",
        "RK_ARRAY_SI<RK_REACTION, RK_REACTION>",
        "RK_ARRAY_SS<RK_COMPONENTATTRIBUTE, RK_COMPONENTATTRIBUTE>",
        "RK_ARRAY_SIS<RK_POLATTRIBUTES, RK_POLATTRIBUTES>",
        "RK_ARRAY_I<RK_STATUSTYPE, RK_STATUSTYPE>",
        "RK_ARRAY_S<RK_CTYPETYPE, RK_CTYPETYPE>",
        "RK_ARRAY_S<RK_INTEGERSET, RK_INTEGERSET>",
    };
    // Names ending in ::Default or ::Value are objects local to the function before them and have
    // symbols of their own, so they are listed beside the function. The integer parameter type,
    // for example, expects five common members plus two, seven in all.
    return {
        {"variable types",
         TypeMembers(),
         {"RK_FLOW_MOL", "RK_FLOW_MOL_LIQ_REV", "RK_MOLEFRACTION_WIDE", "RK_COMPONENTATTRIBUTE",
          "RK_TEMPERATURE", "RK_POWER"}},
        {"option types",
         Join(TypeMembers(),
              {"{T}::RK_DefaultVALUE() const", "{T}::RK_DefaultVALUE() const::Default",
               "{T}::RK_DefaultVALID() const", "{T}::RK_DefaultVALID() const::Default",
               "{T}::RK_DefaultVALID() const::Value"}),
         {"RK_YESNO", "RK_POLKINETICSTYPE", "RK_PRESUNITDEF", "RK_CBASEVAL", "RK_STATUSTYPE"}},
        {"option types set at run time",
         Join(TypeMembers(),
              {"{T}::RK_DefaultVALID() const", "{T}::RK_DefaultVALID() const::Default",
               "{T}::RK_DefaultVALID() const::Value"}),
         {"RK_COMPONENTS", "RK_SOLVENTTYPE", "RK_SUBSTREAMNAMESTYPE"}},
        {"real parameter types",
         Join(TypeMembers(),
              {"{T}::RK_DefaultVALUE() const", "{T}::RK_DefaultVALUE() const::Default",
               "{T}::RK_DefaultLOWER() const", "{T}::RK_DefaultLOWER() const::Default",
               "{T}::RK_DefaultUPPER() const", "{T}::RK_DefaultUPPER() const::Default"}),
         {"RK_FLASHSMOOTHTOL", "RK_TIMESCALERPARAMETER"}},
        {"integer parameter type",
         Join(TypeMembers(),
              {"{T}::RK_DefaultVALUE() const", "{T}::RK_DefaultVALUE() const::Default"}),
         {"RK_INTEGERPARAMETER0"}},
        {"wrappers", WrapperMembers(),
         Join({"RK_FLOW_MOL", "RK_TEMPERATURE", "RK_YESNO", "RK_COMPONENTS", "RK_FLASHSMOOTHTOL",
               "RK_INTEGERPARAMETER0"},
              arrays)},
        {"arrays",
         {"{T}::{K}()", "{T}::{K}({T} const&)", "{T}::~{K}()", "{T}::operator=({T} const&)",
          "{T}::operator*()", "{T}::v()", "{T}::operator()({I})", "{T}::NewElement()",
          "vtable for {T}"},
         arrays},
    };
}

// A procedure class with the arguments of its template instance and what it declares.
struct Procedure {
    const char* name;
    // Pasted after the class name, so RKProc_PINT gives RK_ProcedureTemplate<RKProc_PINT, 1, 1, 0,
    // RK_ProcedureType_F, 2>. Spacing and order must be those of the demangled name.
    const char* instance; // the template's arguments after the class
    // Selects the constructor that takes a component list as third parameter, and adds
    // ComponentListName.
    bool componentList;
    // False in exactly those rows whose instance starts with 0; for them no bIsVar table is
    // expected.
    bool hasInputs;
    std::vector<std::string> own; // optional members the procedure declares
};

inline std::vector<Procedure> ExportedProcedures() {
    const std::vector<std::string> derivatives = {
        "{T}::ReturnsDerivatives()", "{T}::CreateDerivatives()", "{T}::NegateDerivatives()"};
    return {
        {"RKProc_PCOPY1", "1, 1, 0, RK_ProcedureType_F, 1", false, true, {}},
        {"RKProc_PCOPYZ", "1, 1, 2, RK_ProcedureType_F, 1", false, true, {}},
        {"RKProc_PGAUSS", "1, 1, 0, RK_ProcedureType_F, 2", false, true, {}},
        {"RKProc_PINT", "1, 1, 0, RK_ProcedureType_F, 2", false, true, {}},
        {"RKProc_PLIMIT", "3, 1, 0, RK_ProcedureType_F, 1", false, true,
         Join(derivatives, {"{T}::PresetOutputs()"})},
        {"RKProc_PDBAND", "5, 1, 0, RK_ProcedureType_F, 2", false, true, {"{T}::Precall(bool)"}},
        {"RKProc_PPOW", "3, 1, 0, RK_ProcedureType_F, 4", false, true, derivatives},
        {"RKProc_PSOLMODE", "0, 1, 0, RK_ProcedureType_F, 2", false, false, {}},
        {"RKProc_PSPRMOD", "0, 1, 0, RK_ProcedureType_F, 2", false, false, {}},
        {"RKProc_PRIVANTA",
         "12, 1, 10, RK_ProcedureType_C, 2",
         false,
         true,
         {"{T}::PresetOutputs()", "{T}::Precall(bool)", "{T}::Postcall(bool)"}},
        {"RKProc_PMOLWEIGHT", "1, 1, 1, RK_ProcedureType_F, 2", true, true, {}},
        {"RKProc_PMOLWEIGHTS", "0, 1, 1, RK_ProcedureType_F, 2", true, false, {}},
        {"RKProc_PMOLWEIGHTS_SEG", "0, 1, 1, RK_ProcedureType_F, 2", true, false, {}},
        {"RKProc_PVAP_PRESSURES", "1, 1, 1, RK_ProcedureType_F, 2", true, true, {}},
        {"RKProc_PVISC_LIQ", "3, 1, 1, RK_ProcedureType_F, 2", true, true, derivatives},
        {"RKProc_PKRXN_ELEC_INIT",
         "4, 1, 1, RK_ProcedureType_F, 2",
         true,
         true,
         {"{T}::PostsetInputs()"}},
        {"RKProc_PACT_COEFF_LIQ_INIT",
         "5, 1, 3, RK_ProcedureType_F, 2",
         true,
         true,
         {"{T}::PostsetInputs()"}},
        {"RKProc_PENTH_MASS_NCSOLID", "7, 1, 9, RK_ProcedureType_F, 4", true, true, {}},
        {"RKProc_PFLASH3KC_PAR",
         "23, 3, 6, RK_ProcedureType_F, 1",
         true,
         true,
         {"{T}::PresetOutputs()", "{T}::PostsetInputs()", "{T}::AlwaysCall()", "{T}::Precall(bool)",
          "{T}::Postcall(bool)"}},
    };
}

// Members of every procedure class: constructor, destructor, the three tables and the functions
// that read them, the routine's names, the virtual table, and the template instance's counts,
// default constructor and evaluation.
inline std::vector<std::string> ProcedureMembers(const Procedure& p) {
    // The {T} stays in the text here and is filled in later by Expand, together with those of the
    // other patterns.
    const std::string base = std::string("RK_ProcedureTemplate<{T}, ") + p.instance + ">";
    std::vector<std::string> members = {
        p.componentList ? "{T}::{T}(bool, int, RK_COMPONENTLISTNAME*)" : "{T}::{T}(bool, int)",
        "{T}::~{T}()",
        "{T}::IsVariableInput(int)",
        "{T}::Dimensions(int)",
        "{T}::Dimensions(int)::nDims",
        "{T}::Type(int)",
        "{T}::Type(int)::iTypes",
        "{T}::ProcedureName() const",
        "{T}::DLLName() const",
        "vtable for {T}",
        base + "::RK_ProcedureTemplate()",
        base + "::InputArgs()",
        base + "::OutputArgs()",
        base + "::TotalArgs()",
        base + "::Residuals(double*, int&)",
        base + "::Jacobian(double*, int&)",
    };
    // Sixteen members are common to all procedures. RKProc_PFLASH3KC_PAR adds this table,
    // ComponentListName and five of its own, which makes 23.
    if (p.hasInputs) members.push_back("{T}::IsVariableInput(int)::bIsVar");
    if (p.componentList) members.push_back("{T}::ComponentListName() const");
    return Join(members, p.own);
}

} // namespace exporttest

namespace {

// The library's defined dynamic symbols by their demangled names (with "> >" written ">>", so
// that names compare whatever the demangler's spacing), each with its mangled name.
std::map<std::string, std::string> DemangledDynamicSymbols(const char* path) {
    std::map<std::string, std::string> symbols;
    for (const support::DynamicSymbol& symbol : support::DefinedDynamicSymbols(path)) {
        int status = 0;
        // With a null buffer the demangler allocates the result, which must be released with free.
        // On failure it returns null and a nonzero status; the symbol then keeps its raw name, and
        // free accepts the null.
        char* demangled = abi::__cxa_demangle(symbol.name.c_str(), nullptr, nullptr, &status);
        std::string name = status == 0 ? demangled : symbol.name;
        std::free(demangled);
        // Searching again from the start handles nested templates: "> > >" becomes ">> >" and then
        // ">>>". Each replacement shortens the name, so the loop ends.
        for (std::size_t at; (at = name.find("> >")) != std::string::npos;)
            name.replace(at, 3, ">>");
        // Several symbols can share one demangled name, as the complete and base variants of a
        // constructor do. emplace keeps the first, so dlsym is later asked for that one only.
        symbols.emplace(name, symbol.name);
    }
    return symbols;
}

// Replaces every occurrence: "{T}::~{T}()" with RK_POWER gives "RK_POWER::~RK_POWER()". The search
// restarts at the beginning each time, so a value that contained its own key would never finish.
std::string Expand(std::string text, const std::string& key, const std::string& value) {
    for (std::size_t at; (at = text.find(key)) != std::string::npos;)
        text.replace(at, key.size(), value);
    return text;
}

// The class's kind letters and index parameters, for the array members.
std::string ArrayKind(const std::string& array) {
    // For "RK_ARRAY_IS<RK_MOLEFRACTION, RK_MOLEFRACTION>" the prefix has 9 characters and '<' is
    // at 11, which leaves "IS". The name must have both the prefix and a '<'; Member tests for the
    // prefix first.
    return array.substr(std::strlen("RK_ARRAY_"), array.find('<') - std::strlen("RK_ARRAY_"));
}
std::string ArrayIndices(const std::string& kind) {
    std::string indices;
    for (char letter : kind)
        indices +=
            std::string(indices.empty() ? "" : ", ") + (letter == 'I' ? "int" : "char const*");
    return indices;
}

std::string Member(const std::string& pattern, const std::string& type) {
    std::string name = Expand(pattern, "{T}", type);
    // Only a type that itself begins with RK_ARRAY_ has {K} and {I} filled in. {K} is needed
    // because a constructor's name carries no template arguments: "{T}::{K}()" becomes
    // "RK_ARRAY_II<RK_REALVARIABLE, RK_REALVARIABLE>::RK_ARRAY_II()".
    if (type.rfind("RK_ARRAY_", 0) == 0) {
        const std::string kind = ArrayKind(type);
        name = Expand(Expand(name, "{K}", "RK_ARRAY_" + kind), "{I}", ArrayIndices(kind));
    }
    return name;
}

class ExportedClasses : public testing::Test {
protected:
    void SetUp() override {
        handle = dlopen(TOLVANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        symbols = DemangledDynamicSymbols(TOLVANE_LIBRARY_PATH);
        // With an empty map InternalsStayHidden would loop over nothing and pass, so an unread
        // symbol table has to stop the test here.
        ASSERT_FALSE(symbols.empty());
    }
    void TearDown() override {
        if (handle) dlclose(handle);
    }
    // The member is in the dynamic symbol table and the loaded library answers its name.
    void ExpectExported(const std::string& member, const char* family) {
        const auto found = symbols.find(member);
        if (found == symbols.end()) {
            // A non-fatal failure, so one run lists all missing members and not just the first.
            ADD_FAILURE() << family << ": " << member << " is not exported";
            return;
        }
        // dlsym knows only mangled names, which is why the map keeps them beside the demangled
        // ones.
        EXPECT_NE(dlsym(handle, found->second.c_str()), nullptr) << member;
    }
    void* handle = nullptr;
    std::map<std::string, std::string> symbols;
};

// Checks the full product of patterns and classes; the wrappers alone give 14 patterns for 18
// types, 252 names.
TEST_F(ExportedClasses, EveryFamilyExportsItsMembers) {
    for (const exporttest::Family& family : exporttest::ClassFamilies())
        for (const std::string& type : family.classes)
            for (const std::string& pattern : family.members)
                ExpectExported(Member(pattern, type), family.name);
}

TEST_F(ExportedClasses, ProcedureClassesExportTheirDeclarationsAndTables) {
    for (const exporttest::Procedure& procedure : exporttest::ExportedProcedures())
        for (const std::string& pattern : exporttest::ProcedureMembers(procedure))
            ExpectExported(Expand(pattern, "{T}", procedure.name), "procedure classes");
}

// The library's internals stay hidden: nothing of its own namespace (the engine, the checked
// failures, the helpers of the frame and the types) is in the table.
TEST_F(ExportedClasses, InternalsStayHidden) {
    // The search covers the whole demangled name, so an exported function or template that merely
    // mentions a tolvane type in its parameters or arguments fails too.
    for (const auto& [name, mangled] : symbols)
        EXPECT_EQ(name.find("tolvane::"), std::string::npos) << name;
}

} // namespace
