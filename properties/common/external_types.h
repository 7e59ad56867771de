#pragma once
// The check a variant with external members makes before it reads them: every external stands
// for a member of the enclosing model, of the very type the external wraps (which the variant
// reads it as). The first that does not is reported to the running pass (an assignment pass or
// a set-up), which then fails with the message.
#include "types/variables/checked.h"
#include "types/variables/wrappers.h"

#include <string>

namespace tolvane {

template <class... T> bool ExternalsOfTheirTypes(const RK_External<T>&... externals) {
    const RK_ExternalBase* wrong = nullptr;
    const char* problem = "";
    auto check = [&]<class U>(const RK_External<U>& e) {
        if (wrong) return;
        RK_Containable* link = e.ExternalLink();
        if (!link)
            problem = "stands for no member of an enclosing model";
        else if (!dynamic_cast<U*>(link))
            problem = "stands for a member of another type than its own";
        else
            return;
        wrong = &e;
    };
    (check(externals), ...);
    if (!wrong) return true;
    FailureSink::Report(std::string("the external '") + wrong->Name() + "' " + problem);
    return false;
}

} // namespace tolvane
