#include "sim/flowsheet.h"

#include "frame/initialisation.h"
#include "zebexp/type.h"

#include <dlfcn.h>

namespace sim {
namespace {

using Initialize = int (*)(const DLLInitializationData*);
using Initialised = DLLInitializationData* (*)();

} // namespace

struct Library::Initialisation {
    DLLInitializationData saved;
};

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

void Library::RouteMessages() {
    if (!m_handle || m_saved) return;
    auto initialize = reinterpret_cast<Initialize>(dlsym(m_handle, "PNInitialize"));
    auto initialised = reinterpret_cast<Initialised>(dlsym(m_handle, "GetDLLInitializationData"));
    if (!initialize || !initialised) return;
    m_saved = std::make_unique<Initialisation>(Initialisation{*initialised()});
    DLLInitializationData routed = m_saved->saved;
    if (routed.mode < 1 || routed.mode > 3)
        routed = DLLInitializationData{1, nullptr, nullptr, nullptr};
    // Without a handler of its own the library writes to the host's message channel, which the
    // flowsheet listens on for the duration of its call.
    routed.messageHandler = nullptr;
    initialize(&routed);
}

void Library::RestoreMessages() {
    if (!m_saved) return;
    auto initialize = reinterpret_cast<Initialize>(dlsym(m_handle, "PNInitialize"));
    auto initialised = reinterpret_cast<Initialised>(dlsym(m_handle, "GetDLLInitializationData"));
    const DLLInitializationData saved = m_saved->saved;
    m_saved.reset();
    if (initialize(&saved) == 1) return;
    // Never initialised: no handler, and the record as it was.
    const DLLInitializationData none{1, nullptr, nullptr, nullptr};
    initialize(&none);
    *initialised() = saved;
}

} // namespace sim
