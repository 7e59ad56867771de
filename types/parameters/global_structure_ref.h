#pragma once
// A reference to a global structure of type S: a string parameter naming the instance, resolved
// by the host at every dereference. The host asks the reference for an S of its own (the dummy it
// answers when the name resolves to nothing) and whether an instance is an S.
#include "frame/export.h"
#include "frame/vocabulary/names.h"
#include "types/variables/checked.h"
#include "zebexp/structure_refs.h"

#include <string>

template <class S>
class TOLVANE_EXPORT RK_GLOBALSTRUCTUREREFNAME : public RK_GlobalStructureRefBase {
public:
    // Members are marked as well as the class, so that none stays a hidden inline.
    TOLVANE_EXPORT RK_GLOBALSTRUCTUREREFNAME() : RK_GlobalStructureRefBase(nullptr) {}
    TOLVANE_EXPORT ~RK_GLOBALSTRUCTUREREFNAME() override {}
    TOLVANE_EXPORT RK_GLOBALSTRUCTUREREFNAME& operator=(const RK_GLOBALSTRUCTUREREFNAME& other) {
        RK_GlobalStructureRefBase::operator=(other);
        return *this;
    }

    TOLVANE_EXPORT S& operator*() { return static_cast<S&>(*Dereference()); }
    // The structure, or null when the host had no memory for the one an unresolved name answers:
    // the form for every pass that may run while memory is short.
    TOLVANE_EXPORT S* Get() { return static_cast<S*>(Dereference()); }
    TOLVANE_EXPORT operator S&() { return **this; }

    // S's class operator new goes to the host allocator and answers null without constructing
    // when it has no memory; a throwing constructor releases the storage itself.
    TOLVANE_EXPORT RK_ModelType* CreateDummyInstance() override { return new S(true); }
    TOLVANE_EXPORT bool CheckCompatibleStructureType(RK_ModelType* candidate) override {
        return candidate && candidate->ContainerDerivesFrom(S::RK_ContainerId());
    }
};

// Each instance is declared where its structure type is and instantiated, exported whole, once
// in the library.
#define TOLVANE_EXTERN_STRUCTURE_REF(S) extern template class RK_GLOBALSTRUCTUREREFNAME<S>;
#define TOLVANE_INSTANTIATE_STRUCTURE_REF(S) template class RK_GLOBALSTRUCTUREREFNAME<S>

namespace tolvane {

// The structure a reference names, for a pass that cannot go on without it; null, reported to
// the running pass, when the host had no memory for it. A name that designates no structure of
// the type (a misspelt one) is reported too, and its stand-in answered.
template <class S> S* Resolve(RK_GLOBALSTRUCTUREREFNAME<S>& reference) {
    S* structure = reference.Get();
    if (!structure)
        FailureSink::Report(std::string("no memory for the structure that '") + reference.Name() +
                            "' names");
    else if (structure == reference.Dummy() && IsName(reference.String()))
        FailureSink::Report(std::string(reference.Name()) + " \"" + reference.String() +
                            "\" designates no " + TypeNameOf(S::RK_ContainerId()) +
                            " among the simulation's globals");
    return structure;
}

} // namespace tolvane
