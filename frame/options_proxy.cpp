// Solver-options proxy and options-request entries.
#include "frame/options_proxy.h"

#include "frame/initialisation.h"
#include "frame/printer.h"

#include <cstring>

namespace {
// Constant-initialised (constexpr constructor) and trivially destructible: it exists from load to
// unload and its destruction releases nothing.
ProxyOptionsHandler g_proxy;
} // namespace

namespace tolvane::frame {
ProxyOptionsHandler& OptionsProxy() {
    return g_proxy;
}
} // namespace tolvane::frame

int ProxyOptionsHandler::Request(int request, int* intValue, double* realValue,
                                 char** stringValue) {
    if (host) {
        const int answer = host->Request(request, intValue, realValue, stringValue);
        if (answer != -1) return answer;
    }
    if (fallback) return fallback->Request(request, intValue, realValue, stringValue);
    return -1;
}

int RegisterDummyOptionsHandler(ZEBOptionsHandler* fallback) {
    using namespace tolvane::frame;
    ZEBOptionsHandler* current = CurrentOptionsHandler();
    const bool hadNone = current == nullptr;
    // The proxy never becomes its own host: when it is current already, its host stays the
    // handler that was current at the first registration.
    if (current != &g_proxy) g_proxy.host = current;
    g_proxy.fallback = fallback == &g_proxy ? nullptr : fallback;
    SetCurrentOptionsHandler(&g_proxy);
    DLLInitializationData& record = StoredRecord();
    record.optionsHandler = &g_proxy;
    // The services object kept from the initialisation is not touched.
    if (hadNone && record.mode == 0) record.mode = 1;
    // 1 when the fallback is the only handler behind the proxy. For a first registration this is
    // "there was no current handler"; for a repeated one it is "the proxy has no host".
    return g_proxy.host == nullptr ? 1 : 0;
}

int ZEB_Rqst(const int* request, int* intValue, double* realValue, char** stringCopy) {
    ZEBOptionsHandler* handler = tolvane::frame::CurrentOptionsHandler();
    if (handler && request) {
        char* text = nullptr;
        const int answer = handler->Request(*request, intValue, realValue, &text);
        if (stringCopy && answer >= 3) *stringCopy = text ? ::strdup(text) : nullptr;
        return answer;
    }
    if (intValue) *intValue = 0;
    if (realValue) *realValue = 0.0;
    if (request)
        TxPrint(tolvane::frame::kOptionsRefusedSeverity,
                "ZEB Solver options not available, ZEB_Rqst %d refused\n", request);
    return -1;
}

void ZEB_RQST_F(const int* request, int* intValue, double* realValue, char* stringField,
                int stringLength, int* answer) {
    if (!answer) return;
    ZEBOptionsHandler* handler = tolvane::frame::CurrentOptionsHandler();
    const bool refused = !request || stringLength < 0 || (!stringField && stringLength > 0);
    if (handler && !refused) {
        char* text = nullptr;
        *answer = handler->Request(*request, intValue, realValue, &text);
        if (text && stringLength > 0) {
            // The text and its terminator, never beyond the field.
            const std::size_t width = static_cast<std::size_t>(stringLength);
            const std::size_t length = ::strnlen(text, width);
            std::memcpy(stringField, text, length);
            if (length < width) stringField[length] = '\0';
        }
        return;
    }
    *answer = -1;
    if (intValue) *intValue = 0;
    if (realValue) *realValue = 0.0;
    if (!refused)
        TxPrint(tolvane::frame::kOptionsRefusedSeverity,
                "ZEB Solver options not available, ZEB_RQST_F %d refused\n", request);
}
