/*
 * Gives reference-counted objects their interface lookup and release, and takes their storage from
 * MyAllocate and MyFree. Those sizes are unsigned int, so a larger request yields null instead of
 * being cut.
 */
#include "zebexp/object.h"

#include <cstring>
#include <limits>

HRESULT RK_PtrVectorObject::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_FAIL;
    if (iid && std::strcmp(iid, "IUnknown") == 0) {
        *out = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

unsigned long RK_PtrVectorObject::Release() {
    // A count already at zero does not wrap round: the object is deleted at once.
    unsigned long left = m_refs ? --m_refs : 0;
    if (left == 0) delete this;
    return left;
}

static void* allocate(std::size_t size) noexcept {
    if (size > std::numeric_limits<unsigned int>::max()) return nullptr;
    return MyAllocate(static_cast<unsigned int>(size));
}

// Because this is noexcept, a null result makes the new expression yield null without running a
// constructor.
void* RK_PtrVectorObject::operator new(std::size_t size) noexcept {
    return allocate(size);
}
void* RK_PtrVectorObject::operator new[](std::size_t size) noexcept {
    return allocate(size);
}
void RK_PtrVectorObject::operator delete(void* p) noexcept {
    MyFree(p);
}
void RK_PtrVectorObject::operator delete[](void* p) noexcept {
    MyFree(p);
}

void* zeb::AllocateBlock(std::size_t count, std::size_t size) noexcept {
    // Dividing keeps the product from overflowing: with size 8, a count above 536870911 is
    // refused.
    if (size != 0 && count > std::numeric_limits<unsigned int>::max() / size) return nullptr;
    return allocate(count * size);
}
