#include "zebexp/input_checks.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace zeb {
namespace {

struct Registered {
    void* checks;
    InputCheckHook hook;
};

// Both maps outlive every object: one that goes at the end of the process still forgets its
// checks.
std::unordered_map<const RK_ModelType*, std::vector<Registered>>& Registry() {
    static auto* registry = new std::unordered_map<const RK_ModelType*, std::vector<Registered>>;
    return *registry;
}

// Where each registered set of checks is, so that it can be forgotten without its object.
std::unordered_map<const void*, const RK_ModelType*>& Owners() {
    static auto* owners = new std::unordered_map<const void*, const RK_ModelType*>;
    return *owners;
}

} // namespace

void RegisterInputChecks(const RK_ModelType& model, void* checks, InputCheckHook hook) {
    ForgetInputChecks(checks);
    Registry()[&model].push_back({checks, hook});
    Owners()[checks] = &model;
}

void ForgetInputChecks(const void* checks) {
    const auto owner = Owners().find(checks);
    if (owner == Owners().end()) return;
    const auto entry = Registry().find(owner->second);
    if (entry != Registry().end()) {
        std::erase_if(entry->second, [&](const Registered& r) { return r.checks == checks; });
        if (entry->second.empty()) Registry().erase(entry);
    }
    Owners().erase(owner);
}

int CheckInputs(const RK_ModelType& model, CheckTime time) {
    const auto entry = Registry().find(&model);
    if (entry == Registry().end()) return 0;
    // A check may print, and a printer's handler may reach the registry: walk a copy.
    const std::vector<Registered> registered = entry->second;
    for (const Registered& r : registered)
        if (const int status = r.hook(r.checks, model, time); status < 0) return status;
    return 0;
}

} // namespace zeb
