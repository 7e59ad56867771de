#pragma once
// What every parameter type of the library shares, whatever its host base: the members of
// type_members.h, and default attributes kept as follows.
//
// A default-attribute operation keeps its value in a function-local static: built on the first
// call (and built again at the next call if building it threw), shared by every object of the
// type, kept until process exit, so the host receives the same pointer every time.
#include "frame/export.h"
#include "types/variables/type_members.h"
#include "types/variables/wrappers.h"
#include "zebexp/parameters.h"
#include "zebexp/values.h"

// A default-attribute operation RK_Default<ATTRIBUTE> answering VALUE with the flags word 0,
// defined in the class body. Its static `Default` is then one object for the whole process,
// exported with the class, which other model libraries share; the virtual table in the library
// is what emits the operation there.
#define TOLVANE_DEFAULT_ATTRIBUTE(ATTRIBUTE, VALUE)                                                \
    TOLVANE_EXPORT RK_Value* RK_Default##ATTRIBUTE() const override {                              \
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
