#pragma once
// What every generated parameter type shares, whatever its host base.
//
// The constructor builds the host base with initialisation off and, once the object is of the
// generated type, runs the host's InitializeSystemAttributes(): the host then reads the type's own
// default-attribute operations through the virtual table, so the object starts with the type's
// defaults, and a chain of bases initialises exactly once.
//
// A default-attribute operation keeps its value in a function-local static: built on the first
// call (and built again at the next call if building it threw), shared by every object of the
// type, kept until process exit, so the host receives the same pointer every time.
#include "frame/export.h"
#include "types/variables/wrappers.h"
#include "zebexp/parameters.h"
#include "zebexp/values.h"

// Declarations, inside the class body: constructor, destructor (the key function that anchors
// the virtual table in the library), the base's assignment and operator*.
#define TOLVANE_PARAMETER_TYPE_MEMBERS(TYPE)                                                       \
    explicit TYPE(bool init = true);                                                               \
    ~TYPE() override;                                                                              \
    TYPE& operator=(const TYPE&) = default;                                                        \
    TYPE& operator*() {                                                                            \
        return *this;                                                                              \
    }

// Out-of-line definitions of the members above, with the host base BASE.
#define TOLVANE_DEFINE_PARAMETER_TYPE_MEMBERS(TYPE, BASE)                                          \
    TYPE::TYPE(bool init) : BASE(false) {                                                          \
        if (init) BASE::InitializeSystemAttributes();                                              \
    }                                                                                              \
    TYPE::~TYPE() = default;

// A default-attribute operation RK_Default<ATTRIBUTE> answering VALUE with the flags word 0.
#define TOLVANE_DEFINE_DEFAULT_ATTRIBUTE(TYPE, ATTRIBUTE, VALUE)                                   \
    RK_Value* TYPE::RK_Default##ATTRIBUTE() const {                                                \
        static RK_Value Default(VALUE, 0u);                                                        \
        return &Default;                                                                           \
    }

// The external and virtual wrappers of a type (a template-id with commas is fine): declared where
// the type is, instantiated (and so exported with the template) once, in the library.
#define TOLVANE_EXTERN_WRAPPERS(...)                                                               \
    extern template class RK_External<__VA_ARGS__>;                                                \
    extern template class RK_Virtual<__VA_ARGS__>;
#define TOLVANE_INSTANTIATE_WRAPPERS(...)                                                          \
    template class RK_External<__VA_ARGS__>;                                                       \
    template class RK_Virtual<__VA_ARGS__>;
