#pragma once
// Values the host and the library exchange: TXValue (a string or a set), set values, RK_Value.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// Case-insensitive comparison of two texts: 0 when equal, negative or positive like strcmp.
int ZebCompareCI(const char* a, const char* b);
// The text as ZebCompareCI compares it: in lower case.
std::string ZebFolded(std::string text);

// A string, or a set of string or integer elements kept in insertion order without duplicates.
class TXValue {
public:
    enum class Kind { String, StringSet, IntegerSet };

    TXValue() = default;
    explicit TXValue(const char* text);
    TXValue(const TXValue& other);
    TXValue(TXValue&&) noexcept = default;
    TXValue& operator=(const TXValue& other);
    TXValue& operator=(TXValue&&) noexcept = default;
    ~TXValue();
    static TXValue StringSet(std::vector<std::string> elements);
    static TXValue IntegerSet(std::vector<int> elements);
    // A set literal: every element followed by a double quote ("Mass\"Mole\"").
    static TXValue FromSetLiteral(const char* literal);

    Kind kind() const { return m_kind; }
    bool IsSet() const { return m_kind != Kind::String; }
    const char* c_str() const { return m_text.c_str(); }
    const std::vector<std::string>& Strings() const { return m_strings; }
    const std::vector<int>& Integers() const { return m_ints; }

    // 0 when this string equals `text` without regard to case.
    int CompareCI(const char* text) const;
    // Non-zero when the set holds `element` (names compare without regard to case).
    int operator>=(const char* element) const;
    int Contains(int element) const;
    int SetSize() const;

    TXValue& operator+=(const TXValue& other); // union
    TXValue& operator-=(const TXValue& other); // difference
    TXValue& operator*=(const TXValue& other); // intersection
    bool operator==(const TXValue& other) const;

private:
    // Adds an element the set does not hold yet.
    void Insert(int element);
    void Insert(std::string element);
    // Builds the index of a set grown to kIndexed elements, or rebuilds one that shrank.
    void Reindex();

    Kind m_kind = Kind::String;
    std::string m_text;
    std::vector<std::string> m_strings;
    std::vector<int> m_ints;
    // A set of kIndexed elements or more answers membership through an index of its elements
    // (names in lower case) instead of a search: building a set of n elements one by one, or
    // asking it for each of n elements, takes time in proportion to n, not to its square.
    // Smaller sets, most of them, are searched and carry no index: it lies behind one pointer,
    // since every variable's properties hold values of this type.
    static constexpr size_t kIndexed = 16;
    struct Index {
        std::unordered_set<int> ints;
        std::unordered_set<std::string> names;
    };
    std::unique_ptr<Index> m_index;
};

// Set values as the library builds them for assignments and internal index sets.
class RK_SetValue {
public:
    virtual ~RK_SetValue() = default;
    const TXValue& Value() const { return m_value; }

protected:
    explicit RK_SetValue(TXValue v) : m_value(std::move(v)) {}
    TXValue m_value;
};

class RK_StrSetValue : public RK_SetValue {
public:
    RK_StrSetValue() : RK_SetValue(TXValue::StringSet({})) {}
    explicit RK_StrSetValue(const char* literal) : RK_SetValue(TXValue::FromSetLiteral(literal)) {}
    explicit RK_StrSetValue(const TXValue& v) : RK_SetValue(v) {}
};

class RK_IntSetValue : public RK_SetValue {
public:
    // The integers first..last; none when last < first.
    RK_IntSetValue(int first, int last);
};

// Spec codes of variables; their meaning is the host's (1 free, 2 initial, 4 fixed, 8 rate-
// initialised in this stand-in).
enum RK_SpecType : int { RK_FREE = 1, RK_INITIAL = 2, RK_FIXED = 4, RK_RATEINITIAL = 8 };

// A value handed to the host, with the assignment's rank (see RK_VarParamProp::Assign).
class RK_Value {
public:
    enum class Kind { Real, Integer, Logical, Text, Spec };
    // Set on values the user gives through the host; they outrank every library assignment.
    static constexpr unsigned kUserFlag = 0x80000000u;
    // Set on values a library computes from the options in force (a reverse exponent from the
    // forward one where the reverse parameters are computed): they outrank the user's value,
    // which the driver keeps and applies again once the options no longer compute the element.
    static constexpr unsigned kComputedFlag = 0x40000000u;

    RK_Value(double v, unsigned flags, int context = 0, int number = 0);
    RK_Value(int v, unsigned flags, int context = 0, int number = 0);
    RK_Value(bool v, unsigned flags, int context = 0, int number = 0);
    RK_Value(const char* v, unsigned flags, int context = 0, int number = 0);
    RK_Value(const RK_SetValue& v, unsigned flags, int context = 0, int number = 0);
    RK_Value(const TXValue& v, unsigned flags, int context = 0, int number = 0);
    RK_Value(RK_SpecType v, unsigned flags, int context = 0, int number = 0);
    virtual ~RK_Value() = default;

    static RK_Value User(double v) { return RK_Value(v, kUserFlag); }
    static RK_Value User(const char* v) { return RK_Value(v, kUserFlag); }

    Kind kind() const { return m_kind; }
    double Real() const;
    int Integer() const;
    const TXValue& Text() const { return m_text; }
    unsigned Flags() const { return m_flags; }
    int Context() const { return m_context; }
    int Number() const { return m_number; }
    bool IsUser() const { return (m_flags & kUserFlag) != 0; }
    bool IsComputed() const { return (m_flags & kComputedFlag) != 0; }

private:
    Kind m_kind;
    double m_real = 0.0;
    TXValue m_text;
    unsigned m_flags;
    int m_context;
    int m_number;
};

#pragma GCC visibility pop
