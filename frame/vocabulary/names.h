#pragma once
// Names a user gives that must designate something: a component an option names, a reaction a
// list names. Checked once the assignments have settled, each one that designates nothing is
// reported to the running pass, naming the value, and the pass fails. A value in angle brackets
// ("<none>") is how a list or an option says "none": it is no name.
#include "zebexp/values.h"

#include <string>

namespace tolvane {

bool IsName(const std::string& value);

// The modelling name of a type from its container id, without its kind word and release:
// "CHEMISTRY" of "Structure CHEMISTRY\t2006.5".
std::string TypeNameOf(const std::string& id);

// Reports each name of `names` (a set of texts) that `among` lacks as "<what> 'NAME' <where>";
// true when every one is there.
bool AllDesignate(const TXValue& names, const TXValue& among, const std::string& what,
                  const std::string& where);

} // namespace tolvane
