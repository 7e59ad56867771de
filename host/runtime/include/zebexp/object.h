#pragma once
// The root of every host object: reference counting and allocation through the host allocator.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include "zebexp/allocator.h"
#include "zebexp/com.h"

#include <cstddef>
#include <cstdint>
#include <new>

class RK_PtrVectorObject : public IUnknown {
public:
    RK_PtrVectorObject() = default;
    RK_PtrVectorObject(const RK_PtrVectorObject&) : m_refs(0) {}
    RK_PtrVectorObject& operator=(const RK_PtrVectorObject&) { return *this; }
    virtual ~RK_PtrVectorObject() = default;

    HRESULT QueryInterface(REFIID iid, void** out) override;
    unsigned long AddRef() override { return ++m_refs; }
    // Deletes the object when the last reference goes.
    unsigned long Release() override;
    unsigned long RefCount() const { return m_refs; }

    // Class-level allocation: a failed allocation yields null before any constructor runs, and the
    // process's global operator new is left alone.
    static void* operator new(std::size_t size) noexcept;
    static void* operator new[](std::size_t size) noexcept;
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* p) noexcept;
    static void operator delete[](void* p) noexcept;

private:
    // Four bytes: the members of derived classes start in the rest of the word.
    std::uint32_t m_refs = 0;
};

namespace zeb {
// Overflow-checked raw allocation for blocks that are not objects.
void* AllocateBlock(std::size_t count, std::size_t size) noexcept;
} // namespace zeb

#pragma GCC visibility pop
