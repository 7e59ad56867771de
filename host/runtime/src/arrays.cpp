#include "zebexp/arrays.h"

#include "zebexp/equations.h"

#include <algorithm>

RK_BASE::RK_BASE(const RK_BASE& other) : RK_Matrix(other) {}

RK_BASE& RK_BASE::operator=(const RK_BASE& other) {
    RK_Matrix::operator=(other);
    return *this;
}

RK_BASE::~RK_BASE() {
    Clear();
    for (RK_SetBase* s : m_sets) s->RemoveDependent(this);
}

void RK_BASE::Clear() {
    // Equation structures that referred to these elements are stale from here on.
    if (!m_elements.empty()) zeb::StructureChanged();
    while (!m_elements.empty()) {
        RK_Type* last = m_elements.back().object;
        m_elements.pop_back();
        delete last; // elements go from the last to the first
    }
}

void RK_BASE::Bind(std::vector<RK_SetBase*> sets) {
    if (sets != m_sets) {
        for (RK_SetBase* s : m_sets) s->RemoveDependent(this);
        Clear();
        m_sets = std::move(sets);
        for (RK_SetBase* s : m_sets) s->AddDependent(this);
    }
    Refresh();
}

void RK_BASE::ForgetSet(RK_SetBase* set) {
    std::erase(m_sets, set);
    Clear();
}

namespace {
std::vector<std::string> elementsOf(const TXValue& set) {
    std::vector<std::string> out;
    if (set.kind() == TXValue::Kind::IntegerSet)
        for (int i : set.Integers()) out.push_back(std::to_string(i));
    else
        out = set.Strings();
    return out;
}

bool sameKey(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ZebCompareCI(a[i].c_str(), b[i].c_str()) != 0) return false;
    return true;
}

std::string joined(const std::vector<std::string>& key) {
    std::string s;
    for (const auto& k : key) s += (s.empty() ? "" : ",") + k;
    return s;
}
} // namespace

void RK_BASE::Refresh() {
    m_status = 0;
    if (m_sets.empty()) return;
    // Keys in the order of the sets: the first set varies slowest.
    std::vector<std::vector<std::string>> keys{{}};
    for (RK_SetBase* s : m_sets) {
        std::vector<std::vector<std::string>> next;
        for (const auto& k : keys)
            for (const auto& e : elementsOf(s->Value())) {
                next.push_back(k);
                next.back().push_back(e);
            }
        keys = std::move(next);
    }
    std::vector<Element> result;
    for (const auto& key : keys) {
        auto found = std::find_if(m_elements.begin(), m_elements.end(),
                                  [&](const Element& e) { return sameKey(e.key, key); });
        if (found != m_elements.end()) {
            result.push_back(*found);
            m_elements.erase(found);
            continue;
        }
        RK_Type* object = NewElement();
        if (!object) {
            m_status = -1;
            continue;
        }
        object->AddProperty(this, joined(key).c_str(), nullptr, 0, false);
        result.push_back({key, object});
        zeb::StructureChanged();
    }
    Clear(); // what is left has no index any more
    m_elements = std::move(result);
}

RK_Type* RK_BASE::FindKey(const std::vector<std::string>& key) const {
    for (const Element& e : m_elements)
        if (sameKey(e.key, key)) return e.object;
    return nullptr;
}
