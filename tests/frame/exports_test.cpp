// The library as the host loads it: dlopen of the shared library. Only the frame's three entries
// are exported (the root types come in later subsystems); every internal stays hidden. The
// loaded copy has its own frame state, fresh at load, so it also shows the state "before any
// initialisation".
#include "frame/host_interfaces.h"
#include "frame/initialisation.h"
#include "frame_fakes.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

class LoadedLibrary : public testing::Test {
protected:
    void SetUp() override {
        handle = dlopen(TOLVANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
    }
    void TearDown() override {
        if (handle) dlclose(handle);
    }
    template <class F> F Find(const char* name) { return reinterpret_cast<F>(dlsym(handle, name)); }
    void* handle = nullptr;
};

TEST_F(LoadedLibrary, ExportsTheThreeEntriesAndHidesEverythingElse) {
    EXPECT_NE(dlsym(handle, "PNInitialize"), nullptr);
    EXPECT_NE(dlsym(handle, "GetDLLInitializationData"), nullptr);
    EXPECT_NE(dlsym(handle, "RegisterDummyOptionsHandler"), nullptr);
    for (const char* hidden :
         {"TxPrint", "TXPRINT_F", "TXPRINTLINES_F", "ZEB_Rqst", "ZEB_RQST_F", "HOSTSTRINGS_F",
          "GetHostServices", "QueryHostService", "RequestHostStrings", "PadField", "PadFields",
          "TrimField", "TrimFieldAt"}) {
        EXPECT_EQ(dlsym(handle, hidden), nullptr) << hidden << " must not be exported";
    }
}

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
    EXPECT_EQ(record->optionsHandler->Request(4, nullptr, nullptr, nullptr), 6);
    EXPECT_EQ(fallback.lastRequest, 4);

    // A later initialisation replaces the proxy by the record's handler.
    frametest::ScriptedOptions host(2);
    DLLInitializationData fresh{2, nullptr, &host, nullptr};
    EXPECT_EQ(pnInitialize(&fresh), 1);
    EXPECT_EQ(record->mode, 2);
    EXPECT_EQ(record->optionsHandler, &host);
    EXPECT_EQ(pnInitialize(nullptr), 0);
}

} // namespace
