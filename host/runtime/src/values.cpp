/*
 * Holds the values that assignments carry and the name comparison they rest on. A TXValue is a
 * text, a set of strings or a set of integers; RK_Value wraps a number or a TXValue with its
 * flags, context and number. Sets keep their elements in vectors in order of insertion, and once a
 * vector reaches kIndexed elements a lookup index stands beside them. Code that changes the
 * vectors directly must call Reindex afterwards, because membership tests trust the index whenever
 * there is one.
 */
#include "zebexp/values.h"

#include "zebexp/procedures.h"

#include <algorithm>
#include <cctype>
#include <string>

// Null counts as an empty text. The result is the difference of the first characters that differ
// after folding: "CHEM1" against "chem2" gives '1' - '2', which is -1.
int ZebCompareCI(const char* a, const char* b) {
    if (!a) a = "";
    if (!b) b = "";
    for (;; ++a, ++b) {
        // Names mostly compare with themselves in the same case: equal bytes fold alike, so only
        // differing ones are folded.
        if (*a == *b) {
            if (*a == '\0') return 0;
            continue;
        }
        int ca = std::tolower(static_cast<unsigned char>(*a));
        int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb || ca == 0) return ca - cb;
    }
}

// Names compare as C texts (up to their first '\0'), so their folded form ends there too: an
// index on it then finds what a comparison of the texts finds.
std::string ZebFolded(std::string text) {
    text.resize(std::char_traits<char>::length(text.c_str()));
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TXValue::TXValue(const char* text) : m_text(text ? text : "") {}

// The index is held by a unique_ptr, so the copy gets one of its own.
TXValue::TXValue(const TXValue& other)
    : m_kind(other.m_kind), m_text(other.m_text), m_strings(other.m_strings), m_ints(other.m_ints),
      m_index(other.m_index ? std::make_unique<Index>(*other.m_index) : nullptr) {}

TXValue& TXValue::operator=(const TXValue& other) {
    // The temporary makes this a move assignment, and the old contents stay intact if copying
    // throws.
    if (this != &other) *this = TXValue(other);
    return *this;
}

TXValue::~TXValue() = default;

void TXValue::Insert(int element) {
    if (Contains(element)) return;
    m_ints.push_back(element);
    if (m_index)
        m_index->ints.insert(element);
    else if (m_ints.size() >= kIndexed)
        Reindex();
}

void TXValue::Insert(std::string element) {
    // The test goes by m_kind, so a caller must have made this a string set first, as StringSet
    // and += do. A name already present in another letter case is dropped, and the first spelling
    // stays.
    if (*this >= element.c_str()) return;
    m_strings.push_back(std::move(element));
    // Reads the stored string, as `element` has been moved from.
    if (m_index)
        m_index->names.insert(ZebFolded(m_strings.back()));
    else if (m_strings.size() >= kIndexed)
        Reindex();
}

// Builds the index afresh, or drops it when both vectors are shorter than kIndexed. One long
// vector is enough to have both indexed.
void TXValue::Reindex() {
    m_index.reset();
    if (std::max(m_ints.size(), m_strings.size()) < kIndexed) return;
    m_index = std::make_unique<Index>();
    m_index->ints.insert(m_ints.begin(), m_ints.end());
    for (const std::string& name : m_strings) m_index->names.insert(ZebFolded(name));
}

TXValue TXValue::StringSet(std::vector<std::string> elements) {
    TXValue v;
    v.m_kind = Kind::StringSet;
    for (auto& e : elements) v.Insert(std::move(e));
    return v;
}

TXValue TXValue::IntegerSet(std::vector<int> elements) {
    TXValue v;
    v.m_kind = Kind::IntegerSet;
    for (int e : elements) v.Insert(e);
    return v;
}

// Each double quote closes an element: a"b" gives the elements a and b. Insert is bypassed, so
// repeated elements stay and count in SetSize.
TXValue TXValue::FromSetLiteral(const char* literal) {
    std::vector<std::string> elements;
    std::string current;
    for (const char* p = literal ? literal : ""; *p; ++p) {
        if (*p == '"') {
            elements.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    // Every element ends with its double quote: text after the last one is no element (the
    // literal "0" is the empty set).
    TXValue v;
    v.m_kind = Kind::StringSet;
    v.m_strings = std::move(elements); // literals keep their elements as written, blanks too
    v.Reindex();
    return v;
}

int TXValue::CompareCI(const char* text) const {
    return ZebCompareCI(m_text.c_str(), text);
}

// Tells whether the element is in the set, names in any letter case; a plain text holds just
// itself. Null is in none.
int TXValue::operator>=(const char* element) const {
    if (!element) return 0;
    switch (m_kind) {
    case Kind::String:
        return ZebCompareCI(m_text.c_str(), element) == 0;
    case Kind::StringSet:
        if (m_index) return m_index->names.count(ZebFolded(element)) > 0;
        return std::any_of(m_strings.begin(), m_strings.end(), [&](const std::string& s) {
            return ZebCompareCI(s.c_str(), element) == 0;
        });
    case Kind::IntegerSet: {
        char* end = nullptr;
        long n = std::strtol(element, &end, 10);
        // The whole text must be a number: "12" is looked up, while "12x" and an empty text are in
        // no integer set.
        return end != element && *end == 0 && Contains(static_cast<int>(n));
    }
    }
    return 0;
}

int TXValue::Contains(int element) const {
    if (m_index) return m_index->ints.count(element) > 0;
    return std::find(m_ints.begin(), m_ints.end(), element) != m_ints.end();
}

int TXValue::SetSize() const {
    switch (m_kind) {
    case Kind::String:
        return m_text.empty() ? 0 : 1;
    case Kind::StringSet:
        return static_cast<int>(m_strings.size());
    case Kind::IntegerSet:
        return static_cast<int>(m_ints.size());
    }
    return 0;
}

// The left side decides the kind: an integer set takes over the other's integers, anything else
// becomes a string set and takes its strings.
TXValue& TXValue::operator+=(const TXValue& other) {
    if (m_kind == Kind::IntegerSet) {
        for (int e : other.m_ints) Insert(e);
    } else {
        m_kind = Kind::StringSet;
        for (const auto& e : other.m_strings) Insert(e);
    }
    return *this;
}

// Here `other >= e` asks whether the other set holds e, so {a, B, c} less {b} leaves {a, c}.
TXValue& TXValue::operator-=(const TXValue& other) {
    std::erase_if(m_ints, [&](int e) { return other.Contains(e); });
    std::erase_if(m_strings, [&](const std::string& e) { return other >= e.c_str(); });
    Reindex();
    return *this;
}

// Keeps the left side's spelling and order: {a, b, c} with {C, B} leaves {b, c}.
TXValue& TXValue::operator*=(const TXValue& other) {
    std::erase_if(m_ints, [&](int e) { return !other.Contains(e); });
    std::erase_if(m_strings, [&](const std::string& e) { return !(other >= e.c_str()); });
    Reindex();
    return *this;
}

// Stricter than the membership test: letter case and order count, so {a, b} differs from {b, a}.
// The index follows from the vectors and is left out.
bool TXValue::operator==(const TXValue& other) const {
    return m_kind == other.m_kind && m_text == other.m_text && m_strings == other.m_strings &&
           m_ints == other.m_ints;
}

// Both ends belong to the set: 2 and 4 give {2, 3, 4}. A first above the last gives the empty set.
RK_IntSetValue::RK_IntSetValue(int first, int last) : RK_SetValue(TXValue::IntegerSet({})) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    m_value = TXValue::IntegerSet(std::move(v));
}

// Integers, logicals and spec types are also held as a double in m_real, so Real() answers them
// without conversion; m_kind keeps what they were.
RK_Value::RK_Value(double v, unsigned flags, int context, int number)
    : m_kind(Kind::Real), m_real(v), m_flags(flags), m_context(context), m_number(number) {}
RK_Value::RK_Value(int v, unsigned flags, int context, int number)
    : m_kind(Kind::Integer), m_real(v), m_flags(flags), m_context(context), m_number(number) {}
RK_Value::RK_Value(bool v, unsigned flags, int context, int number)
    : m_kind(Kind::Logical), m_real(v ? 1.0 : 0.0), m_flags(flags), m_context(context),
      m_number(number) {}
RK_Value::RK_Value(const char* v, unsigned flags, int context, int number)
    : m_kind(Kind::Text), m_text(v), m_flags(flags), m_context(context), m_number(number) {}
// A set travels as Kind::Text, so Assign takes it for textual targets and refuses it for numeric
// ones.
RK_Value::RK_Value(const RK_SetValue& v, unsigned flags, int context, int number)
    : m_kind(Kind::Text), m_text(v.Value()), m_flags(flags), m_context(context), m_number(number) {}
RK_Value::RK_Value(const TXValue& v, unsigned flags, int context, int number)
    : m_kind(Kind::Text), m_text(v), m_flags(flags), m_context(context), m_number(number) {}
RK_Value::RK_Value(RK_SpecType v, unsigned flags, int context, int number)
    : m_kind(Kind::Spec), m_real(static_cast<int>(v)), m_flags(flags), m_context(context),
      m_number(number) {}

double RK_Value::Real() const {
    // Reads the leading number of a text: "12.5 kg" gives 12.5, and a text that starts with none
    // gives 0.
    if (m_kind == Kind::Text) return std::strtod(m_text.c_str(), nullptr);
    return m_real;
}

// Converting a real that is not a number or beyond the range of int is undefined: it saturates.
int RK_Value::Integer() const {
    return zeb::SaturatingInt(Real());
}
