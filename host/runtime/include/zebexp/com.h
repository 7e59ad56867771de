#pragma once
// The reference-counted object root through which the host holds every object.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include <cstdint>

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

// Interface identifiers are their registry-form strings, compared exactly.
using REFIID = const char*;

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

protected:
    ~IUnknown() = default;
};

#pragma GCC visibility pop
