#include "zebexp/arrays.h"

#include "zebexp/equations.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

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
    m_index.reset();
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

// A key as it compares, without regard to case: each text in lower case, ended by '\0'.
std::string Folded(const std::vector<std::string>& key) {
    std::string folded;
    for (const std::string& text : key) folded += ZebFolded(text) + '\0';
    return folded;
}

std::string joined(const std::vector<std::string>& key) {
    std::string s;
    for (const auto& k : key) s += (s.empty() ? "" : ",") + k;
    return s;
}
} // namespace

std::unique_ptr<RK_BASE::Index> RK_BASE::IndexOf(const std::vector<Element>& elements) {
    if (elements.size() < kIndexed) return nullptr;
    auto index = std::make_unique<Index>();
    index->reserve(elements.size());
    for (size_t k = 0; k < elements.size(); ++k) index->try_emplace(elements[k].key, k);
    return index;
}

namespace {

// The position of the first element at `key`, from the index where there is one, or -1.
template <class Element, class Index>
long First(const std::vector<Element>& elements, const Index* index, const std::string& key) {
    if (index) {
        const auto found = index->find(key);
        return found == index->end() ? -1 : static_cast<long>(found->second);
    }
    for (size_t k = 0; k < elements.size(); ++k)
        if (elements[k].key == key) return static_cast<long>(k);
    return -1;
}

// The first element at `key` among `elements` that is not taken yet, or -1. The index holds each
// key's first element; a set that holds one key twice in different cases (which nothing should
// give it) has the later elements of that key found by a scan.
template <class Element, class Index>
long Untaken(const std::vector<Element>& elements, const Index* index, const std::string& key,
             const std::vector<bool>& taken) {
    const long first = First(elements, index, key);
    if (first < 0) return -1;
    for (auto k = static_cast<size_t>(first); k < elements.size(); ++k)
        if (!taken[k] && elements[k].key == key) return static_cast<long>(k);
    return -1;
}

} // namespace

void RK_BASE::Refresh() {
    // Elements that already match the set are what the walk below would keep, in their places.
    if (m_status == 0 && m_sets.size() == 1 && Matches(m_sets[0]->Value())) return;
    m_status = 0;
    if (m_sets.empty()) return;
    // Keys in the order of the sets: the first set varies slowest.
    std::vector<std::vector<std::string>> keys{{}};
    for (RK_SetBase* s : m_sets) {
        const std::vector<std::string> elements = elementsOf(s->Value());
        std::vector<std::vector<std::string>> next;
        next.reserve(keys.size() * elements.size());
        for (const auto& k : keys)
            for (const auto& e : elements) {
                next.push_back(k);
                next.back().push_back(e);
            }
        keys = std::move(next);
    }
    const std::unique_ptr<Index> asideIndex = IndexOf(m_setAside);
    std::vector<bool> kept(m_elements.size()), back(m_setAside.size());
    std::vector<Element> result;
    result.reserve(keys.size());
    bool returned = false;
    for (const auto& key : keys) {
        std::string folded = Folded(key);
        if (const long k = Untaken(m_elements, m_index.get(), folded, kept); k >= 0) {
            kept[k] = true;
            result.push_back(m_elements[k]);
            continue;
        }
        if (const long k = Untaken(m_setAside, asideIndex.get(), folded, back); k >= 0) {
            back[k] = true;
            result.push_back(m_setAside[k]);
            returned = true;
            continue;
        }
        RK_Type* object = NewElement();
        if (!object) {
            m_status = -1;
            continue;
        }
        object->AddProperty(this, joined(key).c_str(), nullptr, 0, false);
        result.push_back({std::move(folded), object});
        zeb::ElementsCreatedOrDeleted();
    }
    // What is left has no index any more: set aside, out of the array's properties, until the
    // host settles the array. Structures that read them are stale, as they are when one returns.
    std::vector<Element> left;
    for (size_t k = 0; k < m_elements.size(); ++k)
        if (!kept[k]) left.push_back(m_elements[k]);
    if (!left.empty() || returned) zeb::StructureChanged();
    std::vector<RK_Containable*> forgotten;
    for (const Element& e : left) forgotten.push_back(e.object);
    // Returning elements take their places again: the properties follow the elements' order.
    if (returned)
        for (const Element& e : result) forgotten.push_back(e.object);
    Unregister(forgotten);
    if (returned) {
        std::vector<Element> aside;
        for (size_t k = 0; k < m_setAside.size(); ++k)
            if (!back[k]) aside.push_back(m_setAside[k]);
        m_setAside = std::move(aside);
        for (const Element& e : result) Reinstate(e.object);
    }
    m_setAside.insert(m_setAside.end(), left.begin(), left.end());
    m_elements = std::move(result);
    m_index = IndexOf(m_elements);
}

namespace {

// Whether `key`, one dimension's folded text and its '\0', is `text` as it compares.
bool IsKeyOf(const std::string& key, const char* text, size_t length) {
    if (key.size() != length + 1) return false;
    for (size_t k = 0; k < length; ++k)
        if (key[k] != static_cast<char>(std::tolower(static_cast<unsigned char>(text[k]))))
            return false;
    return key[length] == '\0';
}

// The decimal text of an integer index, as std::to_string writes it.
struct IndexText {
    explicit IndexText(int index) {
        length = static_cast<size_t>(std::to_chars(text, text + sizeof text, index).ptr - text);
        text[length] = '\0';
    }
    char text[16];
    size_t length;
};

} // namespace

bool RK_BASE::Matches(const TXValue& set) const {
    if (static_cast<int>(m_elements.size()) != set.SetSize()) return false;
    if (set.kind() == TXValue::Kind::IntegerSet) {
        for (size_t k = 0; k < m_elements.size(); ++k) {
            const IndexText index(set.Integers()[k]);
            if (!IsKeyOf(m_elements[k].key, index.text, index.length)) return false;
        }
        return true;
    }
    if (set.kind() != TXValue::Kind::StringSet) return false;
    for (size_t k = 0; k < m_elements.size(); ++k) {
        const std::string& text = set.Strings()[k];
        if (!IsKeyOf(m_elements[k].key, text.c_str(), std::strlen(text.c_str()))) return false;
    }
    return true;
}

RK_Type* RK_BASE::FindOne(const char* index) const {
    if (!index) index = "";
    if (m_index) return FindKey({index});
    const size_t length = std::strlen(index);
    for (const Element& e : m_elements)
        if (IsKeyOf(e.key, index, length)) return e.object;
    return nullptr;
}

RK_Type* RK_BASE::FindOne(int index) const {
    const IndexText text(index);
    if (m_index) return FindKey({text.text});
    for (const Element& e : m_elements)
        if (IsKeyOf(e.key, text.text, text.length)) return e.object;
    return nullptr;
}

RK_Type* RK_BASE::FindKey(const std::vector<std::string>& key) const {
    const long found = First(m_elements, m_index.get(), Folded(key));
    return found < 0 ? nullptr : m_elements[found].object;
}
