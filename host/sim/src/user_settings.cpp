// What the user set is kept by path for the flowsheet's life. An option may remove the element a
// setting was made on (the correlation coefficients of a reaction whose constant the user then
// asks to be computed otherwise) and a later change restore it: the element the pass creates
// anew takes the user's setting again, as it would have if it had never gone. While it is gone
// the setting is inactive, and each build that settles with it so says so, by its path. So is a
// value the options in force compute (reverse exponents from the forward ones): the computed value
// outranks the user's, and the user's applies again once a pass assigns the element otherwise.
#include "sim/flowsheet.h"

#include "zebexp/type.h"

#include <algorithm>

namespace sim {

void Flowsheet::Keep(const std::string& path, int kind, std::function<bool()> apply) {
    if (m_reapplying) return;
    const auto same = std::find_if(m_kept.begin(), m_kept.end(),
                                   [&](const Kept& k) { return k.kind == kind && k.path == path; });
    if (same != m_kept.end()) m_kept.erase(same);
    m_kept.push_back({path, kind, std::move(apply)});
}

bool Flowsheet::ApplyKeptSettings(bool& applied) {
    applied = false;
    for (Kept& k : m_kept) {
        RK_Containable* element = Find(k.path);
        const auto* value = dynamic_cast<const RK_VarParamProp*>(element);
        k.computed = k.kind != kKeptSpec && value && value->IsComputed();
        if (!element || k.computed) {
            k.gone = true;
            continue;
        }
        if (!k.gone) continue;
        k.gone = false;
        m_reapplying = true;
        const bool ok = k.apply();
        m_reapplying = false;
        if (!ok) return false;
        applied = true;
    }
    return true;
}

void Flowsheet::WarnOfInactiveSettings() {
    for (const Kept& k : m_kept)
        if (k.gone && k.computed)
            Issue(1, "the setting of " + k.path +
                         " is inactive: the options in force compute its value; it applies again "
                         "when they no longer do");
        else if (k.gone)
            Issue(1, "the setting of " + k.path +
                         " is inactive: no element has that path now; it applies again when one "
                         "is created");
}

} // namespace sim
