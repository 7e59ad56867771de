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

namespace {
template <class Element> void DeleteAll(std::vector<Element>& elements) {
    // Equation structures that referred to these elements are stale from here on.
    if (!elements.empty()) zeb::ElementsCreatedOrDeleted();
    while (!elements.empty()) {
        RK_Type* last = elements.back().object;
        elements.pop_back();
        delete last; // elements go from the last to the first
    }
}
} // namespace

void RK_BASE::Clear() {
    DeleteAll(m_setAside);
    DeleteAll(m_elements);
}

void RK_BASE::Settle() {
    DeleteAll(m_setAside);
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
    bool returned = false;
    for (const auto& key : keys) {
        auto found = std::find_if(m_elements.begin(), m_elements.end(),
                                  [&](const Element& e) { return sameKey(e.key, key); });
        if (found != m_elements.end()) {
            result.push_back(*found);
            m_elements.erase(found);
            continue;
        }
        auto aside = std::find_if(m_setAside.begin(), m_setAside.end(),
                                  [&](const Element& e) { return sameKey(e.key, key); });
        if (aside != m_setAside.end()) {
            result.push_back(*aside);
            m_setAside.erase(aside);
            returned = true;
            continue;
        }
        RK_Type* object = NewElement();
        if (!object) {
            m_status = -1;
            continue;
        }
        object->AddProperty(this, joined(key).c_str(), nullptr, 0, false);
        result.push_back({key, object});
        zeb::ElementsCreatedOrDeleted();
    }
    // What is left has no index any more: set aside, out of the array's properties, until the
    // host settles the array. Structures that read them are stale, as they are when one returns.
    if (!m_elements.empty() || returned) zeb::StructureChanged();
    for (const Element& e : m_elements) Unregister(e.object);
    m_setAside.insert(m_setAside.end(), m_elements.begin(), m_elements.end());
    m_elements = std::move(result);
    // Returning elements take their places again: the properties follow the elements' order.
    if (returned) {
        for (const Element& e : m_elements) Unregister(e.object);
        for (const Element& e : m_elements) Reinstate(e.object);
    }
}

RK_Type* RK_BASE::FindKey(const std::vector<std::string>& key) const {
    for (const Element& e : m_elements)
        if (sameKey(e.key, key)) return e.object;
    return nullptr;
}
