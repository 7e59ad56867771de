#pragma once
// The members every variable and parameter type of the library has, declared in the class body
// and defined in the library, not inline, so that other model libraries find them: the
// constructor with the initialisation flag, the destructor (the key function that anchors the
// virtual table in the library), the base's assignment and operator*.
//
// The constructor builds the base with initialisation off and, once the object is of the derived
// type, runs the host's InitializeSystemAttributes(): the host then reads the type's own
// default-attribute operations through the virtual table, so the object starts with the type's
// defaults, and a chain of bases initialises exactly once, in the outermost constructor.

#define TOLVANE_TYPE_MEMBERS(TYPE)                                                                 \
    explicit TYPE(bool init = true);                                                               \
    ~TYPE() override;                                                                              \
    TYPE& operator=(const TYPE& other);                                                            \
    TYPE& operator*();

// Their definitions, with the base BASE.
#define TOLVANE_DEFINE_TYPE_MEMBERS(TYPE, BASE)                                                    \
    TYPE::TYPE(bool init) : BASE(false) {                                                          \
        if (init) BASE::InitializeSystemAttributes();                                              \
    }                                                                                              \
    TYPE::~TYPE() = default;                                                                       \
    TYPE& TYPE::operator=(const TYPE& other) {                                                     \
        BASE::operator=(other);                                                                    \
        return *this;                                                                              \
    }                                                                                              \
    TYPE& TYPE::operator*() {                                                                      \
        return *this;                                                                              \
    }
