#pragma once
// A procedure call site among a type's equation statements. The procedure machinery derives one
// class per procedure call form; the engine numbers the call's group and name, and calls it at its
// place in SetUpEquations and JacPattern. Residuals and Jacobian of the call's rows are delegated
// to the procedure object the host answers for it.
#include "zebexp/container.h"

#include <cstddef>
#include <string>

namespace tolvane {

class CallSite {
public:
    virtual ~CallSite() = default;

    // When the declaration runs: 0 when the procedure's class takes the call's arguments, else
    // negative with `problem` saying which argument it refuses.
    virtual int Check(std::string& problem) = 0;

    // SetUpEquations: sizes the call in `group` (the host's group limits are set, `equations`
    // grows by the call's rows); returns the pattern entries the call contributes.
    virtual int Size(RK_ModelType& model, int group, int& equations) = 0;
    // JacPattern: creates the procedure object and its rows in `group`, named from `label`,
    // advancing `count` and both pattern pointers; the object goes to the host.
    virtual void Create(RK_ModelType& model, int group, int id, int*& rows, int*& cols, int& count,
                        const char* label, int flag) = 0;

    // Call sites live as long as the structure that declares them and come from the host
    // allocator: a failed allocation yields null before any constructor runs.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;
};

} // namespace tolvane
