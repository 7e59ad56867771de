#pragma once
// The initialisation entry, the stored initialisation record and the internal
// services query.
#include "frame/export.h"
#include "frame/host_interfaces.h"

#include <cstdint>

// The initialisation record. The host passes one to PNInitialize; the library keeps a copy with
// the same layout.
//
// The host's record has four 32-bit fields on a 32-bit build. On this 64-bit build the
// three pointer fields are native pointer width (8 bytes), so the record is 4 + 4 (padding) +
// 3 x 8 = 32 bytes; `mode` stays a signed 32-bit integer. The field order is fixed.
struct DLLInitializationData {
    std::int32_t mode;                 // run mode; 1, 2 and 3 are accepted
    ZEBMessageHandler* messageHandler; // pointer-sized (see above); or null
    ZEBOptionsHandler* optionsHandler; // pointer-sized (see above); or null
    IUnknown* services;                // pointer-sized (see above); a COM object, or null
};

// Exported entries.
//
// Returns 1 when the record is accepted (non-null, mode 1, 2 or 3), 0 otherwise.
// A rejected record changes nothing at all: the mode is checked first, so a rejected call leaves
// every piece of state, the kept services object included, as it was.
TOLVANE_C_EXPORT int PNInitialize(const DLLInitializationData* record);
// The stored copy; never null, also before the first initialisation (then all zero). A caller may
// write into it: that changes what the services query sees (it reads the copy's mode and
// services), but not the current message and options handlers.
TOLVANE_C_EXPORT DLLInitializationData* GetDLLInitializationData();

// Internal services query (hidden; nothing in the library calls it except HOSTSTRINGS_F).
extern "C" {
// The kept services object: the record's `services` in modes 2 and 3, null otherwise.
IUnknown* GetHostServices();
// E_FAIL below mode 3 (the copy's mode) and when the copy carries no services object
// (then *out is set to null when `out` is not null); otherwise what the copy's services object
// answers to QueryInterface(iid, out).
HRESULT QueryHostService(REFIID iid, void** out);
// Asks the host for `count` strings through IZEBHostStrings. E_FAIL below mode 3, when the copy
// carries no services object, for a negative count, and for a positive count without a buffer
// array; a failing QueryInterface is passed up unchanged (a successful one that yields null
// answers E_FAIL). Otherwise the result of RequestStrings; the interface is released after use.
HRESULT RequestHostStrings(int request, int count, char** strings);
// The same request for a caller with Fortran conventions: `fields` holds `*count` blank-padded
// fields of `fieldLength` characters, one after another. Stores the request's result in *result
// and, when it is not negative, copies host string k (at most 40 characters) into field k: at
// most `fieldLength` characters, the rest of the field blanks, no terminator.
// Refused with *result = E_FAIL and nothing asked or copied: a null request or count pointer, a
// negative or huge count (above kMaxHostStrings, or more than the host allocator can give), a
// negative field length, or a null `fields` while count and field length are positive. A null
// `result` pointer makes the call do nothing.
void HOSTSTRINGS_F(const int* request, const int* count, char* fields, int fieldLength,
                   int* result);
}

namespace tolvane::frame {
// Length of one host string buffer in HOSTSTRINGS_F, without its terminator.
inline constexpr int kHostStringLength = 40;
// The largest count that HOSTSTRINGS_F accepts (a sanity bound; a host list of strings is a list
// of component or option names, far below this).
inline constexpr int kMaxHostStrings = 1 << 20;

// The frame's current handlers (separate from the stored copy). Without a message handler of its
// own the frame writes to the host's message channel while the host listens on it.
ZEBMessageHandler* CurrentMessageHandler();
ZEBOptionsHandler* CurrentOptionsHandler();
// Used by the options proxy when it replaces the current options handler.
void SetCurrentOptionsHandler(ZEBOptionsHandler* handler);
// The stored copy, for the frame's own code (the exported GetDLLInitializationData is not called
// from inside the library).
DLLInitializationData& StoredRecord();
} // namespace tolvane::frame
