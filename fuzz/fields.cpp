// The blank-padded field routines (PadField, PadFields, TrimField, TrimFieldAt) on fields of any
// content, and HOSTSTRINGS_F with a host whose strings are input text: the host fills each buffer
// it is given as its interface allows (at most 40 characters and a terminator).
#include "frame/initialisation.h"
#include "frame/printer.h"

#include <algorithm>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace {

class Host final : public IZEBHostStrings {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_FAIL;
        *out = iid && std::strcmp(iid, IID_ZEBHostStrings) == 0 ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    unsigned long AddRef() override { return 2; }
    unsigned long Release() override { return 1; }
    HRESULT RequestStrings(int, int count, char** strings) override {
        for (int k = 0; k < count; ++k) {
            const std::string& text = texts.empty() ? std::string() : texts[k % texts.size()];
            const std::size_t n =
                std::min<std::size_t>(text.size(), tolvane::frame::kHostStringLength);
            std::memcpy(strings[k], text.data(), n);
            strings[k][n] = '\0';
        }
        return status;
    }
    std::vector<std::string> texts;
    HRESULT status = S_OK;
};

Host g_host;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DLLInitializationData record{3, nullptr, nullptr, &g_host};
    return PNInitialize(&record) == 1 ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int length = in.ConsumeIntegralInRange<int>(-1, 64);
    const int count = in.ConsumeIntegralInRange<int>(-1, 16);
    const int index = in.ConsumeIntegralInRange<int>(-1, 16);
    const int request = in.ConsumeIntegral<int>();
    g_host.status = in.ConsumeBool() ? S_OK : E_FAIL;
    g_host.texts.clear();
    for (int k = in.ConsumeIntegralInRange<int>(0, 4); k > 0; --k)
        g_host.texts.push_back(in.ConsumeRandomLengthString(64));

    // Room for `count` fields of `length` characters, and for the field at `index`.
    const std::size_t fieldRoom = static_cast<std::size_t>(std::max(length, 0));
    const std::size_t needed =
        fieldRoom * static_cast<std::size_t>(std::max({count, index + 1, 1}));
    std::vector<char> fields = in.ConsumeRemainingBytes<char>();
    fields.resize(std::max(fields.size(), needed), ' ');

    PadField(fields.data(), std::min(length, static_cast<int>(fields.size())));
    PadFields(fields.data(), length, count);
    TrimField(fields.data(), length);
    TrimFieldAt(fields.data(), index, length);
    const char* trimmed = TrimField(fields.data(), static_cast<int>(fields.size()));
    TrimField(trimmed, static_cast<int>(std::strlen(trimmed)));

    int result = 0;
    HOSTSTRINGS_F(&request, &count, fields.data(), length, &result);
    return 0;
}
