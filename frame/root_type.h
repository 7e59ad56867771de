#pragma once
// The export pattern of the root types. Each root type T (the modelling name in
// upper case; its class is RK_T) gets, from one use of TOLVANE_ROOT_TYPE(T) in a .cpp file at
// global namespace scope:
//
//   RK_T*         TFactory()        new RK_T(true), AddRef once, return it (the reference is the
//                                   caller's). The storage comes from the class's operator new,
//                                   which RK_PtrVectorObject routes to MyAllocate and declares
//                                   noexcept: when the host allocator gives no storage the factory
//                                   constructs nothing, calls no AddRef and returns null.
//   int*          TPropertyInfo()   the type's own property-information cell: one 32-bit integer,
//                                   0 at load, never read or written by the library; the same
//                                   pointer on every call.
//   int32 data    _CompatibilityT   5.
//   int32 data    _JacDataT         the block {22}: the first word 22, nothing more.
//                                   The block's contents after the first word are the host's
//                                   business and left to the implementer; this library's host
//                                   reads only the first word, so the block has length 1 for
//                                   every type.
//
// All four are exported with plain C names. _JacDataT lies directly after _CompatibilityT (4
// bytes on): the two data words are emitted together, in a section of their own per type, so the
// placement does not depend on the compiler's or linker's ordering of separate objects.
#include "frame/export.h"

#include <cstdint>

namespace tolvane::frame {
template <class T> T* CreateRootObject() {
    static_assert(noexcept(T::operator new(sizeof(T))),
                  "a root type must allocate through a noexcept class operator new (the host "
                  "object base's), so that a failed allocation yields null before construction");
    T* object = new T(true); // null, with nothing constructed, when MyAllocate gives no storage
    if (!object) return nullptr;
    object->AddRef(); // the result is not used
    return object;
}
} // namespace tolvane::frame

#define TOLVANE_ROOT_TYPE(T)                                                                       \
    TOLVANE_C_EXPORT RK_##T* T##Factory() {                                                        \
        return ::tolvane::frame::CreateRootObject<RK_##T>();                                       \
    }                                                                                              \
    namespace {                                                                                    \
    int tolvane_property_info_cell_##T = 0;                                                        \
    }                                                                                              \
    TOLVANE_C_EXPORT int* T##PropertyInfo() {                                                      \
        return &tolvane_property_info_cell_##T;                                                    \
    }                                                                                              \
    asm(".pushsection .rodata.tolvane_root_type." #T ",\"a\",@progbits\n"                          \
        "\t.balign 4\n"                                                                            \
        "\t.globl _Compatibility" #T "\n"                                                          \
        "\t.type _Compatibility" #T ", @object\n"                                                  \
        "\t.size _Compatibility" #T ", 4\n"                                                        \
        "_Compatibility" #T ":\n"                                                                  \
        "\t.long 5\n"                                                                              \
        "\t.globl _JacData" #T "\n"                                                                \
        "\t.type _JacData" #T ", @object\n"                                                        \
        "\t.size _JacData" #T ", 4\n"                                                              \
        "_JacData" #T ":\n"                                                                        \
        "\t.long 22\n"                                                                             \
        "\t.popsection\n");                                                                        \
    TOLVANE_C_EXPORT const std::int32_t _Compatibility##T;                                         \
    TOLVANE_C_EXPORT const std::int32_t _JacData##T[1]
