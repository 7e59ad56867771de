#pragma once
// The external and virtual wrappers, RK_External<T> and RK_Virtual<T>.
//
// One template each serves every kind of T. What differs by kind is gathered in the trait
// RK_WrapperTraits<T>:
//   TypeName()   the id that ExternalTypeName and VirtualBaseType answer: the host base's id for
//                variable types (RK_REALVARIABLE's, for a derived variable type too), parameter
//                types (RK_STRINGPARAMETER's, RK_REALPARAMETER's, RK_INTEGERPARAMETER's; and
//                RK_LOGICALPARAMETER's, for a logical parameter type) and arrays (RK_Matrix's);
//                T::RK_ContainerId() for every other kind (models, ports, streams, structures,
//                the task, the host's sets).
//   NewDefault() the default object of NewDefaultVirtual: T(true) where T takes an
//                initialisation flag, T() for arrays and for types without one.
//
// Extending the trait for a kind that does not exist yet (the multiport direction types answer
// RK_MULTIPORT_BaseType's id), either
//   - give the type a member alias `using RK_WrapperBaseType = RK_MULTIPORT_BaseType;`: the trait
//     then answers RK_WrapperBaseType::RK_ContainerId(); or
//   - specialise RK_WrapperTraits<T> (fully, or partially through its second parameter with
//     std::enable_if_t<...>) with the two static members above.
#include "frame/export.h"
#include "types/variables/checked.h"
#include "zebexp/arrays.h"
#include "zebexp/links.h"
#include "zebexp/parameters.h"

#include <type_traits>

namespace tolvane::detail {
template <class T, class = void> struct HasWrapperBaseType : std::false_type {};
template <class T>
struct HasWrapperBaseType<T, std::void_t<typename T::RK_WrapperBaseType>> : std::true_type {};
} // namespace tolvane::detail

template <class T, class Enable = void> struct RK_WrapperTraits {
    static const char* TypeName() {
        if constexpr (tolvane::detail::HasWrapperBaseType<T>::value)
            return T::RK_WrapperBaseType::RK_ContainerId();
        else if constexpr (std::is_base_of_v<RK_REALVARIABLE, T>)
            return RK_REALVARIABLE::RK_ContainerId();
        else if constexpr (std::is_base_of_v<RK_STRINGPARAMETER, T>)
            return RK_STRINGPARAMETER::RK_ContainerId();
        else if constexpr (std::is_base_of_v<RK_REALPARAMETER, T>)
            return RK_REALPARAMETER::RK_ContainerId();
        else if constexpr (std::is_base_of_v<RK_INTEGERPARAMETER, T>)
            return RK_INTEGERPARAMETER::RK_ContainerId();
        else if constexpr (std::is_base_of_v<RK_LOGICALPARAMETER, T>)
            return RK_LOGICALPARAMETER::RK_ContainerId();
        else if constexpr (std::is_base_of_v<RK_Matrix, T>)
            return RK_Matrix::RK_ContainerId();
        else
            return T::RK_ContainerId();
    }

    // True where T is built with its initialisation flag on; arrays and types without a flag
    // (RK_INTEGERSET, the multiport direction types) are built by their default constructor.
    static constexpr bool kInitFlag =
        std::is_constructible_v<T, bool> && !std::is_base_of_v<RK_Matrix, T>;

    // One allocation through T's class-level operator new (the host allocator). Null when the
    // allocator answers null: then nothing is constructed. When the constructor throws, the
    // new-expression gives the storage back through the matching operator delete (MyFree).
    static T* NewDefault() {
        if constexpr (kInitFlag)
            return new T(true);
        else
            return new T();
    }
};

// Every member is marked for export as well as the class: a member that the library's own
// code instantiated before the explicit instantiation would otherwise stay hidden as an inline.
template <class T> class TOLVANE_EXPORT RK_External : public RK_ExternalBase {
public:
    TOLVANE_EXPORT RK_External() : RK_ExternalBase(nullptr) {}
    TOLVANE_EXPORT RK_External(const RK_External& other) : RK_ExternalBase(other) {}
    TOLVANE_EXPORT RK_External& operator=(const RK_External& other) {
        RK_ExternalBase::operator=(other);
        return *this;
    }
    TOLVANE_EXPORT ~RK_External() override {}

    // The object of the enclosing model that the host bound to this external. An external that
    // is not bound is a checked failure (see checked.h), not a null reference.
    TOLVANE_EXPORT T& operator*() {
        T* object = Link();
        if (!object) tolvane::LinkFailure("external", Name(), ExternalTypeName(), "is not bound");
        return *object;
    }
    // The bound object, or null while there is none.
    T* Link() const { return static_cast<T*>(ExternalLink()); }

    TOLVANE_EXPORT virtual const char* ExternalTypeName() {
        return RK_WrapperTraits<T>::TypeName();
    }
};

template <class T> class TOLVANE_EXPORT RK_Virtual : public RK_VirtualBase {
public:
    // The wrapper is itself a string parameter: once its own virtual table is in place it takes
    // the string parameter's default attributes, exactly once (the host base leaves them alone).
    // If that throws, the base is destroyed and the exception passes on.
    TOLVANE_EXPORT RK_Virtual() : RK_VirtualBase(nullptr) {
        RK_STRINGPARAMETER::InitializeSystemAttributes();
    }
    RK_Virtual(const RK_Virtual&) = delete;
    TOLVANE_EXPORT RK_Virtual& operator=(const RK_Virtual& other) {
        RK_VirtualBase::operator=(other);
        return *this;
    }
    TOLVANE_EXPORT ~RK_Virtual() override {}

    // The current sub-object. A virtual without one is a checked failure (see checked.h).
    TOLVANE_EXPORT T& operator*() {
        T* current = Link();
        if (!current) tolvane::LinkFailure("virtual", Name(), VirtualBaseType(), "has no object");
        return *current;
    }
    // The current sub-object, or null while there is none.
    T* Link() const { return static_cast<T*>(VirtualLink()); }

    // A new default T (T(true), or T() for arrays and types without a flag); null when the host
    // allocator has no memory. Ownership passes to the caller; the wrapper keeps nothing.
    TOLVANE_EXPORT RK_Type* NewDefaultVirtual() override {
        return RK_WrapperTraits<T>::NewDefault();
    }
    TOLVANE_EXPORT virtual const char* VirtualBaseType() { return RK_WrapperTraits<T>::TypeName(); }
};
