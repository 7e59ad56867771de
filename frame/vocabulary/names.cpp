/*
 * Tells real names from placeholders, cuts type names out of ids and reports unmatched names.
 */
#include "frame/vocabulary/names.h"

#include "frame/builtins.h"
#include "frame/vocabulary/sets.h"
#include "types/variables/checked.h"

namespace tolvane {

bool IsName(const std::string& value) {
    return !value.empty() && !(value.front() == '<' && value.back() == '>');
}

std::string TypeNameOf(const std::string& id) {
    const std::string type = id.substr(0, id.find('\t'));
    // Without a space, find gives npos and npos + 1 wraps to 0, so the whole text stays.
    return type.substr(type.find(' ') + 1);
}

bool AllDesignate(const TXValue& names, const TXValue& among, const std::string& what,
                  const std::string& where) {
    bool all = true;
    // Over a set of integers the body never runs and the answer stays true.
    EachElement(names, [&](const char* name) {
        if (!IsName(name) || set_contains(name, &among)) return;
        FailureSink::Report(what + " '" + name + "' " + where);
        all = false;
    });
    return all;
}

} // namespace tolvane
