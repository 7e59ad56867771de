// Initialisation entry, stored initialisation record, services query.
#include "frame/initialisation.h"

#include "zebexp/allocator.h"
#include "zebexp/messages.h"
#include "zebexp/object.h"

#include <cstddef>
#include <cstring>

namespace {
// Process-global frame state, all zero when the library is loaded (constant-initialised, so no
// initialisation order issue with other translation units). No locks: the host calls one
// operation at a time.
DLLInitializationData g_record{};
ZEBMessageHandler* g_messageHandler = nullptr;
ZEBOptionsHandler* g_optionsHandler = nullptr;
IUnknown* g_services = nullptr;

// Where no handler is installed and the host listens on its own message channel (the driver
// collecting what a solve reports), messages take that channel instead of standard output.
class HostChannel final : public ZEBMessageHandler {
public:
    int WriteLine(const char* line) override {
        zeb::MessageLine(line);
        return 0;
    }
    int EndMessage(int severity) override {
        zeb::EndMessage(severity);
        return 0;
    }
};
HostChannel g_hostChannel;
} // namespace

namespace tolvane::frame {
ZEBMessageHandler* CurrentMessageHandler() {
    if (!g_messageHandler && zeb::MessagesHeard()) return &g_hostChannel;
    return g_messageHandler;
}
ZEBOptionsHandler* CurrentOptionsHandler() {
    return g_optionsHandler;
}
void SetCurrentOptionsHandler(ZEBOptionsHandler* handler) {
    g_optionsHandler = handler;
}
DLLInitializationData& StoredRecord() {
    return g_record;
}
} // namespace tolvane::frame

int PNInitialize(const DLLInitializationData* record) {
    // A null record is rejected and nothing changes.
    if (!record) return 0;
    // The mode is checked before anything is kept (see the header): any mode other than 1, 2 and
    // 3 is rejected, and nothing changes, the kept services object included.
    const std::int32_t mode = record->mode;
    if (mode != 1 && mode != 2 && mode != 3) return 0;
    // The kept services object is the record's in modes 2 and 3, null in mode 1.
    g_services = mode == 1 ? nullptr : record->services;
    // The handlers, and the copy with all four fields unchanged (in mode 1 the copy keeps
    // `services` too). An accepted record replaces the whole state, an installed options proxy
    // included.
    g_messageHandler = record->messageHandler;
    g_optionsHandler = record->optionsHandler;
    g_record = *record;
    return 1;
}

DLLInitializationData* GetDLLInitializationData() {
    return &g_record;
}

IUnknown* GetHostServices() {
    return g_services;
}

HRESULT QueryHostService(REFIID iid, void** out) {
    if (g_record.mode < 3) return E_FAIL;
    // Left to the implementer: mode 3 without a services object answers E_FAIL (never a call
    // through null).
    if (!g_record.services) {
        if (out) *out = nullptr;
        return E_FAIL;
    }
    return g_record.services->QueryInterface(iid, out);
}

HRESULT RequestHostStrings(int request, int count, char** strings) {
    if (g_record.mode < 3 || !g_record.services) return E_FAIL;
    if (count < 0 || (count > 0 && !strings)) return E_FAIL;
    void* raw = nullptr;
    const HRESULT queried = g_record.services->QueryInterface(IID_ZEBHostStrings, &raw);
    if (queried < 0) return queried;
    if (!raw) return E_FAIL; // a success without an interface: nothing to call or release
    auto* hostStrings = static_cast<IZEBHostStrings*>(raw);
    const HRESULT result = hostStrings->RequestStrings(request, count, strings);
    hostStrings->Release();
    return result;
}

void HOSTSTRINGS_F(const int* request, const int* count, char* fields, int fieldLength,
                   int* result) {
    using tolvane::frame::kHostStringLength;
    using tolvane::frame::kMaxHostStrings;
    if (!result) return;
    if (!request || !count || *count < 0 || *count > kMaxHostStrings || fieldLength < 0 ||
        (!fields && *count > 0 && fieldLength > 0)) {
        *result = E_FAIL;
        return;
    }
    const int n = *count;
    constexpr std::size_t bufferSize = kHostStringLength + 1;
    // The array of buffer pointers and the buffers' storage, both through the host allocator
    // (overflow-checked). The buffers start empty, so a string that the host leaves unfilled reads
    // as empty.
    auto* buffers =
        static_cast<char**>(zeb::AllocateBlock(static_cast<std::size_t>(n), sizeof(char*)));
    auto* storage = static_cast<char*>(zeb::AllocateBlock(static_cast<std::size_t>(n), bufferSize));
    if (!buffers || !storage) {
        if (buffers) MyFree(buffers);
        if (storage) MyFree(storage);
        *result = E_FAIL;
        return;
    }
    std::memset(storage, 0, static_cast<std::size_t>(n) * bufferSize);
    for (int k = 0; k < n; ++k) buffers[k] = storage + static_cast<std::size_t>(k) * bufferSize;

    *result = RequestHostStrings(*request, n, buffers);
    if (*result >= 0 && fieldLength > 0) {
        for (int k = 0; k < n; ++k) {
            char* buffer = storage + static_cast<std::size_t>(k) * bufferSize;
            // Bounded however the host filled the buffer: at most 40 characters are read.
            buffer[kHostStringLength] = '\0';
            std::size_t length = ::strnlen(buffer, kHostStringLength);
            const auto width = static_cast<std::size_t>(fieldLength);
            if (length > width) length = width;
            char* field = fields + static_cast<std::size_t>(k) * width;
            std::memcpy(field, buffer, length);
            std::memset(field + length, ' ', width - length);
        }
    }
    MyFree(storage);
    MyFree(buffers);
}
