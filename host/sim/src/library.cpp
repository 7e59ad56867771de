#include "sim/flowsheet.h"

#include "zebexp/type.h"

#include <dlfcn.h>

namespace sim {

Library::Library(const std::string& path) {
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) m_error = dlerror();
}

Library::~Library() {
    if (m_handle) dlclose(m_handle);
}

RK_Type* Library::Create(const std::string& type) {
    if (!m_handle) return nullptr;
    // Every root type's factory returns its object, whose host base is its first base.
    using Factory = RK_Type* (*)();
    auto factory = reinterpret_cast<Factory>(dlsym(m_handle, (type + "Factory").c_str()));
    if (!factory) {
        m_error = "the library has no type " + type;
        return nullptr;
    }
    RK_Type* object = factory();
    if (!object) m_error = "no memory for an object of type " + type;
    return object;
}

} // namespace sim
