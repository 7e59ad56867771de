#pragma once
// The solver-options proxy and the two options-request entries.
#include "frame/export.h"
#include "frame/host_interfaces.h"

// The library's one options proxy: asks the host's handler first and the fallback second.
// There is exactly one, a process-global object that exists from load (both pointers null) to
// unload; its destruction releases nothing, and the library never deletes or releases the
// handlers that it points to.
class ProxyOptionsHandler final : public ZEBOptionsHandler {
public:
    constexpr ProxyOptionsHandler() = default;
    // 1. `host` when it is not null; an answer other than -1 is returned at once.
    // 2. `fallback` when it is not null, and its answer is returned.
    // 3. Otherwise -1.
    int Request(int request, int* intValue, double* realValue, char** stringValue) override;

    // In this order. Invariant: neither is ever the proxy itself.
    ZEBOptionsHandler* fallback = nullptr; // the handler given to RegisterDummyOptionsHandler
    ZEBOptionsHandler* host = nullptr;     // the handler current when it was registered
};

// Puts the proxy in the place of the current options handler (the frame's variable and the
// stored record's optionsHandler), with `fallback` behind the host's handler. Before any accepted
// initialisation (stored mode 0) and without a current handler, the stored mode becomes 1.
// Returns 1 when the fallback is the only handler behind the proxy (no host handler), else 0.
//
// When the proxy is already current (a second registration without an accepted
// PNInitialize in between), the proxy keeps its host handler and only the fallback is replaced;
// it never takes itself as its host (a request would ask itself without end). A fallback that is
// the proxy itself is taken as no fallback, for the same reason.
TOLVANE_C_EXPORT int RegisterDummyOptionsHandler(ZEBOptionsHandler* fallback);

extern "C" {
// Asks the current options handler. With a handler: the answer; when `stringCopy` is not null and
// the answer is 3 or more, *stringCopy receives a strdup copy of the text (release it with
// free()), or null when the handler gave no text; other answers never touch *stringCopy.
// Without a handler: *intValue = 0, *realValue = 0.0 (when the pointers are not null), the
// printer reports "ZEB Solver options not available, ZEB_Rqst %d refused" under
// tolvane::frame::kOptionsRefusedSeverity, and the result is -1. A null `request` is refused the
// same way (values zeroed, -1) without asking the handler or reporting.
int ZEB_Rqst(const int* request, int* intValue, double* realValue, char** stringCopy);
// Fortran-convention form: *answer receives the handler's answer; a text is copied into
// `stringField` with its terminator, bounded by `stringLength`: a text of stringLength characters
// or more is cut to stringLength characters without terminator. Without a handler: *answer = -1,
// values zeroed, and the refusal "ZEB Solver options not available, ZEB_RQST_F %d refused" is
// reported. Refused (answer -1, values zeroed, handler not asked, nothing reported): a null
// `request`, a negative `stringLength`, or a null `stringField` with a positive length. A null
// `answer` pointer makes the call do nothing.
void ZEB_RQST_F(const int* request, int* intValue, double* realValue, char* stringField,
                int stringLength, int* answer);
}

namespace tolvane::frame {
// The severity under which the request entries report a missing handler (negative as int).
inline constexpr int kOptionsRefusedSeverity = static_cast<int>(0xA000FFFFu);
// The one proxy.
ProxyOptionsHandler& OptionsProxy();
} // namespace tolvane::frame
