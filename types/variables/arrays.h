#pragma once
// Arrays of typed elements, RK_ARRAY_I, RK_ARRAY_S, RK_ARRAY_II,
// RK_ARRAY_IS, RK_ARRAY_SI, RK_ARRAY_SS and RK_ARRAY_SIS.
//
// The letters give the index kinds in order (I an `int`, S a `const char*`); operator(), the
// base's Find and the base's SetDim all take their indices or sets in that order. Each template
// has exactly one base, the kind's RK_BASE_<letters> (I and S from the host runtime, the
// multi-index kinds from the system model library), and no data of its own.
//
// The element type is given twice, as in RK_ARRAY_S<RK_K_VALUE, RK_K_VALUE>; every instance
// names the same class in both places, and the template holds it to that.
//
// Element look-up: operator() answers the element the base holds for the index tuple. An index
// tuple outside the bound sets is a checked failure with a message (see checked.h), never a null
// reference, or inside a failure sink a reported failure and a stand-in element; Lookup(...)
// answers null instead. Neither creates an element.
//
// Every exported member is marked as well as the class (see wrappers.h).
//
// Element creation: NewElement makes one T through T's class-level operator new (the host
// allocator) with initialisation on, T(true), or with the default constructor for an element
// type without an initialisation flag (RK_INTEGERSET); null when the allocator answers null.
#include "brenik/arrays.h"
#include "frame/export.h"
#include "types/variables/checked.h"
#include "types/variables/wrappers.h"
#include "zebexp/arrays.h"

#include <type_traits>

namespace tolvane::detail {
// Outside a failure sink a missing element stops the process; inside one it is reported and
// the look-up answers the sink's stand-in element of type T. A tolerant stretch, which walks
// statements only to count them, meets many: the message is made only where it is reported.
template <class T, class... I> T& MissingElement(const RK_Containable& array, I... index) {
    if (!FailureSink::Tolerating()) {
        const std::string message = std::string("array '") + array.Name() +
                                    "' has no element at index " + IndexTuple(index...);
        if (!FailureSink::ReportMissing(message))
            CheckedFailure(message + ": the index lies outside the sets the array is bound to");
    }
    // Stand-ins come from the process's heap, not the host allocator: they must be there when
    // the host allocator has no memory (the pass then fails for its own reason).
    static constexpr char kStandIn = 0;
    return *static_cast<T*>(FailureSink::Active()->StandIn(
        &kStandIn,
        [] {
            if constexpr (RK_WrapperTraits<T>::kInitFlag)
                return static_cast<void*>(::new T(true));
            else
                return static_cast<void*>(::new T());
        },
        [](void* object) { ::delete static_cast<T*>(object); }));
}
} // namespace tolvane::detail

// KIND: the letters; PARAMS: operator()'s parameter list; ARGS: the same names as arguments.
#define TOLVANE_ARRAY_ARGS(...) __VA_ARGS__
#define TOLVANE_DEFINE_ARRAY_TEMPLATE(KIND, PARAMS, ARGS)                                          \
    template <class T, class E> class TOLVANE_EXPORT RK_ARRAY_##KIND : public RK_BASE_##KIND {     \
        static_assert(std::is_same_v<T, E>,                                                        \
                      "an array names its element type twice, the same type in both places");      \
        static_assert(std::is_base_of_v<RK_Type, T>, "array elements are typed properties");       \
                                                                                                   \
    public:                                                                                        \
        TOLVANE_EXPORT RK_ARRAY_##KIND() : RK_BASE_##KIND() {}                                     \
        TOLVANE_EXPORT RK_ARRAY_##KIND(const RK_ARRAY_##KIND& other) : RK_BASE_##KIND(other) {}    \
        TOLVANE_EXPORT RK_ARRAY_##KIND& operator=(const RK_ARRAY_##KIND& other) {                  \
            RK_BASE_##KIND::operator=(other);                                                      \
            return *this;                                                                          \
        }                                                                                          \
        TOLVANE_EXPORT ~RK_ARRAY_##KIND() override {}                                              \
                                                                                                   \
        TOLVANE_EXPORT RK_ARRAY_##KIND& operator*() { return *this; }                              \
        TOLVANE_EXPORT RK_ARRAY_##KIND& v() { return *this; }                                      \
                                                                                                   \
        /* The element at the index tuple; outside the bound sets a checked failure. */            \
        TOLVANE_EXPORT T& operator() PARAMS {                                                      \
            T* element = Lookup ARGS;                                                              \
            if (!element)                                                                          \
                return tolvane::detail::MissingElement<T>(*this, TOLVANE_ARRAY_ARGS ARGS);         \
            return *element;                                                                       \
        }                                                                                          \
        /* The element at the index tuple, or null; never creates one. */                          \
        T* Lookup PARAMS const { return static_cast<T*>(this->Find ARGS); }                        \
                                                                                                   \
        TOLVANE_EXPORT RK_Type* NewElement() override {                                            \
            return RK_WrapperTraits<T>::NewDefault();                                              \
        }                                                                                          \
    };

TOLVANE_DEFINE_ARRAY_TEMPLATE(I, (int i), (i))
TOLVANE_DEFINE_ARRAY_TEMPLATE(S, (const char* s), (s))
TOLVANE_DEFINE_ARRAY_TEMPLATE(II, (int i1, int i2), (i1, i2))
TOLVANE_DEFINE_ARRAY_TEMPLATE(IS, (int i, const char* s), (i, s))
TOLVANE_DEFINE_ARRAY_TEMPLATE(SI, (const char* s, int i), (s, i))
TOLVANE_DEFINE_ARRAY_TEMPLATE(SS, (const char* s1, const char* s2), (s1, s2))
TOLVANE_DEFINE_ARRAY_TEMPLATE(SIS, (const char* s1, int i, const char* s2), (s1, i, s2))

#undef TOLVANE_DEFINE_ARRAY_TEMPLATE
#undef TOLVANE_ARRAY_ARGS
