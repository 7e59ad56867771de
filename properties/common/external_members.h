#pragma once
// Members that a model's variant with external state takes from its enclosing model. The model's
// equations and assignments are written once over `Own(member)`, which is the member itself in
// the plain model and the enclosing model's member in the variant. An external that stands for
// nothing (the variant created as a root, with no enclosing model) is found before anything reads
// it: `ExternalsBound` reports it to the running pass, which then fails with a negative status
// and the message. (`ExternalsOfTheirTypes`, external_types.h, also checks the member's type.)
#include "types/variables/checked.h"
#include "types/variables/wrappers.h"

#include <string>

namespace tolvane {

template <class T> T& Own(T& member) {
    return member;
}
template <class T> T& Own(RK_External<T>& member) {
    return *member;
}

// True when every external given is bound; else the first one that is not is reported.
template <class... E> bool ExternalsBound(const E&... externals) {
    const RK_ExternalBase* unbound = nullptr;
    ((unbound = unbound || externals.ExternalLink() ? unbound : &externals), ...);
    if (!unbound) return true;
    FailureSink::Report(std::string("the external '") + unbound->Name() +
                        "' stands for no member of an enclosing model");
    return false;
}

} // namespace tolvane
