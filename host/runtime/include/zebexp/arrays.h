#pragma once
// Arrays of host objects indexed by one or more sets. The array creates its elements through the
// virtual NewElement whenever an indexing set gains an element, and deletes them when it loses one.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include "zebexp/parameters.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class RK_Matrix : public RK_Type {
public:
    RK_Matrix() : RK_Type(Kind::Real) {}
    static const char* RK_ContainerId() { return "Matrix"; }
    bool IsAnArray() const override { return true; }
};

class RK_BASE : public RK_Matrix {
public:
    RK_BASE() = default;
    RK_BASE(const RK_BASE& other);
    RK_BASE& operator=(const RK_BASE& other);
    ~RK_BASE() override;

    // A new element of the array's element type, constructed with initialisation on; null when
    // the host allocator has no memory.
    virtual RK_Type* NewElement() = 0;

    int Dimensions() const { return static_cast<int>(m_sets.size()); }
    int ElementCount() const { return static_cast<int>(m_elements.size()); }
    RK_Type* ElementAt(int position) const { return m_elements[position].object; }
    // Negative when an element could not be created (no memory); the array keeps what it had.
    int Status() const { return m_status; }

    // Creates elements to match the current set values. An element whose index has left its set
    // is set aside, not deleted, and comes back with its values if the index returns before
    // Settle: an object's assignments may empty a set and fill it again in one call.
    void Refresh();
    // Deletes the elements set aside; the host calls it after a walk of assignments.
    void Settle();
    void ForgetSet(RK_SetBase* set);

protected:
    void Bind(std::vector<RK_SetBase*> sets);
    // The element at `key` (one text per dimension), or null: a look-up never creates.
    RK_Type* FindKey(const std::vector<std::string>& key) const;
    // The element of a one-dimensional array at that index, found as FindKey finds it without
    // making a key: arrays are looked up at every statement that reads an element.
    RK_Type* FindOne(const char* index) const;
    RK_Type* FindOne(int index) const;
    static std::string KeyText(int index) { return std::to_string(index); }
    static std::string KeyText(const char* index) { return index ? index : ""; }

private:
    struct Element {
        std::string key; // folded (Folded)
        RK_Type* object;
    };
    // Each element by its folded key: its position in the elements given. Made only for
    // kIndexed elements or more (null for fewer).
    using Index = std::unordered_map<std::string, size_t>;
    static constexpr size_t kIndexed = 16;
    static std::unique_ptr<Index> IndexOf(const std::vector<Element>& elements);
    void Clear();
    // Whether the elements are those of the one set's value, in its order.
    bool Matches(const TXValue& set) const;

    std::vector<RK_SetBase*> m_sets;
    std::vector<Element> m_elements;
    std::vector<Element> m_setAside;
    // Keys compare without regard to case: a large array's look-ups go through an index of
    // m_elements on the folded key, so that its upkeep grows with its size, not with its square.
    // Smaller arrays, nearly all of them, are searched and carry no index.
    std::unique_ptr<Index> m_index;
    int m_status = 0;
};

class RK_BASE_I : public RK_BASE {
public:
    void SetDim(RK_SetBase& set) { Bind({&set}); }
    RK_Type* Find(int i) const { return FindOne(i); }
};

class RK_BASE_S : public RK_BASE {
public:
    void SetDim(RK_SetBase& set) { Bind({&set}); }
    RK_Type* Find(const char* s) const { return FindOne(s); }
};

#pragma GCC visibility pop
