// PNInitialize, the stored record, the services query and HOSTSTRINGS_F.
#include "frame/initialisation.h"

#include "frame/options_proxy.h"
#include "frame_fakes.h"
#include "support/alloc_guard.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <ostream>
#include <string>

using frametest::FakeServices;
using frametest::Initialise;
using frametest::RecordingHandler;
using frametest::ScriptedOptions;
using tolvane::frame::CurrentMessageHandler;
using tolvane::frame::CurrentOptionsHandler;

namespace {

// Pins the record's memory layout. The 4-byte mode is followed by 4 bytes of padding, so the first
// pointer starts at 8, and three pointers of 8 bytes then end at 8 + 3 * 8 = 32. Reordering the
// fields or changing the width of mode fails here.
TEST(InitialisationRecord, HasNativePointerWidthFieldsInThePartsOrder) {
    // The offsets below hold only for 8-byte pointers, so a 32-bit build stops at compile time
    // instead of failing one expectation after another.
    static_assert(sizeof(void*) == 8, "this build is 64-bit");
    EXPECT_EQ(offsetof(DLLInitializationData, mode), 0u);
    EXPECT_EQ(sizeof(DLLInitializationData::mode), 4u);
    EXPECT_EQ(offsetof(DLLInitializationData, messageHandler), 8u);
    EXPECT_EQ(offsetof(DLLInitializationData, optionsHandler), 16u);
    EXPECT_EQ(offsetof(DLLInitializationData, services), 24u);
    EXPECT_EQ(sizeof(DLLInitializationData), 32u);
}

// The mode table: what an accepted record leaves in the frame.
struct ModeRow {
    int mode;
    // False puts a null services pointer in the record, which is still accepted in all three
    // modes.
    bool withServices;
    bool servicesKept;     // GetHostServices() yields the object
    HRESULT queryResult;   // QueryHostService
    // 5 is the status the fake is scripted with, so a row expecting it shows the host's own result
    // coming back and not just a success.
    HRESULT stringsResult; // RequestHostStrings
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing row in words
// rather than as raw bytes. It has to stay in the namespace of ModeRow for that.
void PrintTo(const ModeRow& row, std::ostream* os) {
    *os << "mode " << row.mode << (row.withServices ? " with services" : " without services");
}

class ModeTable : public testing::TestWithParam<ModeRow> {};

// Takes one row through acceptance, the stored copy, the current handlers, the kept services
// object and finally the two queries. The frame is compared by address with these local objects,
// so they must outlive each call made through it.
TEST_P(ModeTable, AcceptedRecordSetsHandlersCopyAndServices) {
    const ModeRow row = GetParam();
    RecordingHandler messages;
    ScriptedOptions options(-1);
    FakeServices services;
    services.strings.status = 5;
    DLLInitializationData record{row.mode, &messages, &options,
                                 row.withServices ? &services : nullptr};
    // A refused record would leave the state of an earlier test in place and make the comparisons
    // below meaningless, hence ASSERT.
    ASSERT_EQ(PNInitialize(&record), 1);

    // The copy receives all four fields unchanged (in mode 1 it keeps `services` too).
    DLLInitializationData* copy = GetDLLInitializationData();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &record);
    EXPECT_EQ(copy->mode, row.mode);
    EXPECT_EQ(copy->messageHandler, &messages);
    EXPECT_EQ(copy->optionsHandler, &options);
    EXPECT_EQ(copy->services, row.withServices ? &services : nullptr);
    EXPECT_EQ(CurrentMessageHandler(), &messages);
    EXPECT_EQ(CurrentOptionsHandler(), &options);
    // In the row for mode 1 with services the copy holds the pointer while this call yields null:
    // the kept object is stored apart from the copy, and only modes 2 and 3 fill it.
    EXPECT_EQ(GetHostServices(), row.servicesKept ? &services : nullptr);

    // Starts non-null and invalid, so in the S_OK row the expected address must have been written
    // by the query. In the E_FAIL rows the final value is not checked.
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(QueryHostService(IID_ZEBHostStrings, &out), row.queryResult);
    if (row.queryResult == S_OK) {
        EXPECT_EQ(out, static_cast<IZEBHostStrings*>(&services.strings));
        // A successful query hands its caller a reference. Without this release the count checked
        // at the end would not come back to 0.
        static_cast<IZEBHostStrings*>(out)->Release();
    }
    char buffer[41] = {};
    char* buffers[1] = {buffer};
    EXPECT_EQ(RequestHostStrings(1, 1, buffers), row.stringsResult);
    // In mode 3 with an object both calls above do query it, so a count of 0 is required only of
    // the lower modes.
    if (row.mode < 3) {
        EXPECT_EQ(services.queries, 0) << "below mode 3 the object is not asked";
    }
    // Holds in each row: the direct query is balanced by the release above, and RequestHostStrings
    // releases the interface it obtained itself.
    EXPECT_EQ(services.strings.refs, 0);
}

// The three modes with and without an object give six rows. Mode 2 with an object is the one to
// watch: the object is kept, yet both queries answer E_FAIL, because keeping it takes mode 2 and
// asking it takes mode 3.
INSTANTIATE_TEST_SUITE_P(Modes, ModeTable,
                         testing::Values(ModeRow{1, true, false, E_FAIL, E_FAIL},
                                         ModeRow{2, true, true, E_FAIL, E_FAIL},
                                         ModeRow{3, true, true, S_OK, 5},
                                         ModeRow{1, false, false, E_FAIL, E_FAIL},
                                         ModeRow{2, false, false, E_FAIL, E_FAIL},
                                         // Mode 3 without a services object answers E_FAIL:
                                         // there is nothing to call through.
                                         ModeRow{3, false, false, E_FAIL, E_FAIL}),
                         [](const testing::TestParamInfo<ModeRow>& info) {
                             // Gives names such as Mode1WithServices. GoogleTest requires
                             // parameter names to be unique within the suite and free of spaces
                             // and punctuation.
                             return "Mode" + std::to_string(info.param.mode) +
                                    (info.param.withServices ? "WithServices" : "WithoutServices");
                         });

// Rejected records: null or a mode other than 1, 2 and 3. A record that cannot be read changes
// nothing at all, the kept services object included.
class RejectedRecord : public testing::TestWithParam<int> {};

// An accepted mode 2 record sets the baseline, then a record that differs from it in all four
// fields is refused. Because each pointer names a different object, storing even one field before
// the mode check would show up below.
TEST_P(RejectedRecord, ChangesNothing) {
    RecordingHandler messages;
    ScriptedOptions options(-1);
    FakeServices services;
    Initialise(2, &messages, &options, &services);
    // Taken by value, because GetDLLInitializationData() returns the address of the live copy: a
    // saved pointer would only compare the state with itself.
    const DLLInitializationData before = *GetDLLInitializationData();

    RecordingHandler otherMessages;
    ScriptedOptions otherOptions(1);
    FakeServices otherServices;
    DLLInitializationData bad{GetParam(), &otherMessages, &otherOptions, &otherServices};
    EXPECT_EQ(PNInitialize(&bad), 0);

    const DLLInitializationData* after = GetDLLInitializationData();
    EXPECT_EQ(after->mode, before.mode);
    EXPECT_EQ(after->messageHandler, before.messageHandler);
    EXPECT_EQ(after->optionsHandler, before.optionsHandler);
    EXPECT_EQ(after->services, before.services);
    EXPECT_EQ(CurrentMessageHandler(), &messages);
    EXPECT_EQ(CurrentOptionsHandler(), &options);
    EXPECT_EQ(GetHostServices(), &services);
}

// 0 and 4 lie just outside the accepted range of 1 to 3, and the two extremes would expose a check
// that tests one side only or overflows in a subtraction.
INSTANTIATE_TEST_SUITE_P(BadModes, RejectedRecord, testing::Values(0, 4, -1, 5, INT_MIN, INT_MAX));

// Null has to be refused before any field is read. The baseline is mode 3 with a message handler
// and services, so a reset to empty would be noticed too.
TEST(RejectedRecordNull, ReturnsZeroAndChangesNothing) {
    RecordingHandler messages;
    FakeServices services;
    Initialise(3, &messages, nullptr, &services);
    EXPECT_EQ(PNInitialize(nullptr), 0);
    EXPECT_EQ(GetDLLInitializationData()->mode, 3);
    EXPECT_EQ(GetDLLInitializationData()->services, &services);
    EXPECT_EQ(GetHostServices(), &services);
    EXPECT_EQ(CurrentMessageHandler(), &messages);
}

// Goes from a full mode 3 record to a bare mode 1 one, so the old pointers must be overwritten
// with null and not merged. The checks read the new state through a pointer taken before the
// second initialisation, which works only while the copy stays at one address.
TEST(Initialisation, AcceptedRecordReplacesTheWholeStateAndTheCopyIsStable) {
    RecordingHandler first;
    FakeServices services;
    Initialise(3, &first, nullptr, &services);
    DLLInitializationData* copy = GetDLLInitializationData();
    Initialise(1);
    EXPECT_EQ(GetDLLInitializationData(), copy) << "always the same stored copy";
    EXPECT_EQ(copy->mode, 1);
    EXPECT_EQ(copy->messageHandler, nullptr);
    EXPECT_EQ(copy->services, nullptr);
    EXPECT_EQ(CurrentMessageHandler(), nullptr);
    EXPECT_EQ(GetHostServices(), nullptr);
}

// Editing the record after acceptance does not reach the frame, so a caller may reuse or discard
// it. The objects it points to are not copied and have to stay alive.
TEST(Initialisation, TheRecordIsCopiedNotKept) {
    RecordingHandler messages;
    DLLInitializationData record{2, &messages, nullptr, nullptr};
    ASSERT_EQ(PNInitialize(&record), 1);
    record.mode = 3;
    record.messageHandler = nullptr;
    EXPECT_EQ(GetDLLInitializationData()->mode, 2);
    EXPECT_EQ(CurrentMessageHandler(), &messages);
}

// The frame has two stores: the copy, which callers can write to and the query consults, and the
// current handlers and kept services object, which were set at acceptance and ignore such writes.
TEST(Initialisation, WritingIntoTheCopyChangesTheQueryButNotTheHandlers) {
    RecordingHandler messages;
    FakeServices services;
    services.strings.status = 3;
    Initialise(1, &messages, nullptr, &services);
    DLLInitializationData* copy = GetDLLInitializationData();
    // Mode 1 left the services pointer in the copy, so raising the mode is enough to open the
    // query, and the fake's status 3 comes back.
    copy->mode = 3;
    copy->messageHandler = nullptr;
    char buffer[41] = {};
    char* buffers[1] = {buffer};
    EXPECT_EQ(RequestHostStrings(1, 1, buffers), 3)
        << "the query reads the copy's mode and services";
    EXPECT_EQ(GetHostServices(), nullptr) << "the kept object is the mode-1 null";
    EXPECT_EQ(CurrentMessageHandler(), &messages);
}

// The interface is not cached between calls: after the third one both the queries and the releases
// stand at 3, and no reference is outstanding.
TEST(ServicesQuery, Mode3AsksForTheInterfaceOncePerCallAndReleasesIt) {
    FakeServices services;
    services.strings.status = 0;
    Initialise(3, nullptr, nullptr, &services);
    char b0[41] = {}, b1[41] = {};
    char* buffers[2] = {b0, b1};
    for (int call = 1; call <= 3; ++call) {
        EXPECT_EQ(RequestHostStrings(17, 2, buffers), 0);
        EXPECT_EQ(services.queries, call);
        EXPECT_EQ(services.strings.releases, call);
        EXPECT_EQ(services.strings.refs, 0);
        // Guards the order of request and release. Releasing too early would leave the same
        // counts, so they alone could not show it.
        EXPECT_TRUE(services.strings.heldDuringCall);
    }
    // The request number and the count differ, so exchanged arguments would be seen here.
    EXPECT_EQ(services.strings.lastRequest, 17);
    EXPECT_EQ(services.strings.lastCount, 2);
}

// Fails at two stages. First the services object refuses the interface, and the strings object is
// never called; then the interface is obtained but its request returns -7, and the reference must
// be released all the same.
TEST(ServicesQuery, PassesFailuresUpUnchanged) {
    FakeServices services;
    Initialise(3, nullptr, nullptr, &services);
    services.queryResult = E_NOINTERFACE;
    char b0[41] = {};
    char* buffers[1] = {b0};
    EXPECT_EQ(RequestHostStrings(1, 1, buffers), E_NOINTERFACE);
    void* out = nullptr;
    EXPECT_EQ(QueryHostService(IID_ZEBHostStrings, &out), E_NOINTERFACE);
    EXPECT_EQ(services.strings.calls, 0);

    services.queryResult = S_OK;
    services.strings.status = -7;
    EXPECT_EQ(RequestHostStrings(1, 1, buffers), -7);
    EXPECT_EQ(services.strings.refs, 0);
}

// Arguments are checked before the object is asked, so the number of queries stays 0 even in mode
// 3.
TEST(ServicesQuery, RefusesANegativeCountOrMissingBuffers) {
    FakeServices services;
    Initialise(3, nullptr, nullptr, &services);
    EXPECT_EQ(RequestHostStrings(1, -1, nullptr), E_FAIL);
    EXPECT_EQ(RequestHostStrings(1, 2, nullptr), E_FAIL);
    EXPECT_EQ(services.queries, 0);
}

// HOSTSTRINGS_F: fields of fieldLength characters, blank-padded, cut, never terminated.
class HostStringsF : public testing::Test {
protected:
    // Puts the frame in the state where HOSTSTRINGS_F reaches the host and gets 0. A test that
    // needs a failure changes the status or initialises again.
    void SetUp() override {
        services.strings.status = 0;
        Initialise(3, nullptr, nullptr, &services);
    }
    FakeServices services;
    // Built anew with each fixture. HOSTSTRINGS_F works through temporary buffers its caller never
    // sees, so success and failure paths alike are checked for a leak count of 0.
    support::AllocGuard guard;
};

// The values are shorter than the field, longer, empty and exactly as long: "abcd" gains 6 blanks,
// 12 characters are cut to 10, the empty string becomes 10 blanks, and the last one fills its
// field.
TEST_F(HostStringsF, PadsShortStringsAndCutsLongOnes) {
    services.strings.values = {"abcd", "abcdefghijkl", "", "0123456789"};
    char fields[4 * 10 + 1];
    // The array is one byte longer than the four fields, so a terminator written after the last of
    // them would replace the '#' at index 40.
    std::memset(fields, '#', sizeof fields);
    const int request = 9, count = 4;
    int result = 12345;
    HOSTSTRINGS_F(&request, &count, fields, 10, &result);
    EXPECT_EQ(result, 0);
    // The length is given explicitly because the fields hold no terminator to stop at.
    EXPECT_EQ(std::string(fields, 40),
              std::string("abcd      ") + "abcdefghij" + "          " + "0123456789");
    EXPECT_EQ(fields[40], '#') << "nothing beyond the last field";
    EXPECT_EQ(services.strings.lastRequest, 9);
    EXPECT_EQ(services.strings.lastCount, 4);
    EXPECT_EQ(guard.Leaked(), 0) << "all buffers and the array are released";
}

// The field is wider than the 40 characters taken from a buffer. A read that ran on in search of a
// terminator could put something other than blanks in positions 40 to 49.
TEST_F(HostStringsF, ReadsAtMostFortyCharactersOfAnUnterminatedBuffer) {
    services.strings.values = {"x"};
    services.strings.overfill = true;
    char fields[50 + 1];
    std::memset(fields, '#', sizeof fields);
    const int request = 1, count = 1;
    int result = -1;
    HOSTSTRINGS_F(&request, &count, fields, 50, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::string(fields, 50), std::string(40, 'X') + std::string(10, ' '));
    EXPECT_EQ(fields[50], '#');
    EXPECT_EQ(guard.Leaked(), 0);
}

// A string is scripted, but the negative status must stop it from being copied out, and the
// temporary buffers must still be released.
TEST_F(HostStringsF, ANegativeResultLeavesTheFieldsAlone) {
    services.strings.values = {"abcd"};
    services.strings.status = -3;
    char fields[10];
    std::memset(fields, '#', sizeof fields);
    const int request = 1, count = 1;
    int result = 0;
    HOSTSTRINGS_F(&request, &count, fields, 10, &result);
    EXPECT_EQ(result, -3);
    EXPECT_EQ(std::string(fields, 10), std::string(10, '#'));
    EXPECT_EQ(guard.Leaked(), 0);
}

// Passes the same services object again, so the refusal comes from the mode and not from a missing
// object.
TEST_F(HostStringsF, BelowMode3AnswersEFailAndLeavesTheFieldsAlone) {
    Initialise(2, nullptr, nullptr, &services);
    char fields[10];
    std::memset(fields, '#', sizeof fields);
    const int request = 1, count = 1;
    int result = 0;
    HOSTSTRINGS_F(&request, &count, fields, 10, &result);
    EXPECT_EQ(result, E_FAIL);
    EXPECT_EQ(std::string(fields, 10), std::string(10, '#'));
    EXPECT_EQ(guard.Leaked(), 0);
}

// A call to be refused for its arguments. Each row spoils one of them and leaves the others
// usable, so a failure points to a single check.
struct RefusedCall {
    const char* name;
    int count;
    int fieldLength;
    // Null fields are refused only when there is something to write: the row using this asks for 2
    // fields of 8 characters.
    bool nullFields;
};

void PrintTo(const RefusedCall& row, std::ostream* os) {
    *os << row.name;
}

// HostStringsF already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class HostStringsFRefused : public HostStringsF, public testing::WithParamInterface<RefusedCall> {};

// The count has to be checked before it is used in a size: INT_MAX fields of 4 characters overflow
// an int.
TEST_P(HostStringsFRefused, AnswersEFailWithoutAskingTheHost) {
    const RefusedCall row = GetParam();
    char fields[16];
    std::memset(fields, '#', sizeof fields);
    const int request = 1;
    int result = 0;
    HOSTSTRINGS_F(&request, &row.count, row.nullFields ? nullptr : fields, row.fieldLength,
                  &result);
    EXPECT_EQ(result, E_FAIL);
    EXPECT_EQ(services.queries, 0);
    EXPECT_EQ(std::string(fields, 16), std::string(16, '#'));
    EXPECT_EQ(guard.Leaked(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, HostStringsFRefused,
    testing::Values(RefusedCall{"NegativeCount", -1, 4, false},
                    RefusedCall{"MinimumCount", INT_MIN, 4, false},
                    RefusedCall{"HugeCount", INT_MAX, 4, false},
                    RefusedCall{"AboveTheBound", tolvane::frame::kMaxHostStrings + 1, 4, false},
                    RefusedCall{"NegativeFieldLength", 1, -4, false},
                    RefusedCall{"NullFields", 2, 8, true}),
    [](const testing::TestParamInfo<RefusedCall>& info) { return info.param.name; });

TEST_F(HostStringsF, NullPointersAreRefused) {
    char fields[4];
    const int one = 1;
    int result = 0;
    HOSTSTRINGS_F(nullptr, &one, fields, 4, &result);
    EXPECT_EQ(result, E_FAIL);
    // Set back to 0 so that the second E_FAIL cannot be left over from the first call.
    result = 0;
    HOSTSTRINGS_F(&one, nullptr, fields, 4, &result);
    EXPECT_EQ(result, E_FAIL);
    HOSTSTRINGS_F(&one, &one, fields, 4, nullptr); // nowhere to answer: does nothing
    EXPECT_EQ(services.queries, 0);
}

// With 0 successes the first allocation fails; with 1 the second fails, after one block has been
// obtained that must be released. Both happen before the host is asked, so the number of queries
// stays 0.
TEST_F(HostStringsF, AFailingHostAllocatorAnswersEFail) {
    services.strings.values = {"abcd"};
    char fields[10];
    std::memset(fields, '#', sizeof fields);
    const int request = 1, count = 1;
    int result = 0;
    for (long successes : {0L, 1L}) {
        zeb::FailAllocationsAfter(successes);
        HOSTSTRINGS_F(&request, &count, fields, 10, &result);
        // Cleared before the expectations, so the injected failure does not reach allocations made
        // after the call.
        zeb::ClearAllocationFailure();
        EXPECT_EQ(result, E_FAIL);
        EXPECT_EQ(services.queries, 0);
        EXPECT_EQ(guard.Leaked(), 0);
    }
}

// A zero count or a zero length is a valid request for no characters, so null fields are accepted
// with either. The result starts at -1 each time, so the 0 must have been written by the call.
TEST_F(HostStringsF, ZeroCountAndZeroFieldLength) {
    services.strings.values = {"abcd"};
    const int request = 1, zero = 0, one = 1;
    int result = -1;
    HOSTSTRINGS_F(&request, &zero, nullptr, 10, &result);
    EXPECT_EQ(result, 0);
    result = -1;
    HOSTSTRINGS_F(&request, &one, nullptr, 0, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(guard.Leaked(), 0);
}

} // namespace
