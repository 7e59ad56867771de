#pragma once
// A procedure call among a type's equation statements:
//
//   m.call(tolvane::Procedure<RKProc_PENTR_MOL_VAP>(0, ComponentList(),
//                                                  [this](auto& p) {
//                                                      p.Argument(T);
//                                                      p.Argument(P);
//                                                      p.Argument();
//                                                      p.SetDimensionSize(n);
//                                                      ...
//                                                  }),
//          177831896, 0, "Rig_entr_mol_vap");
//
// The declaration states the call's arguments once, in order; the site gives it to a sizing
// object in SetUpEquations and twice to the object it creates in JacPattern. It lives as long as
// the structure, so it captures what it needs by value (the model's `this`).
#include "frame/engine/call_site.h"
#include "procedures/machinery/procedure_template.h"

#include <type_traits>
#include <utility>

namespace tolvane {

template <class Proc, class Declare> class ProcedureCallSite final : public CallSite {
public:
    ProcedureCallSite(int mode, RK_COMPONENTLISTNAME* list, Declare declare)
        : m_mode(mode), m_list(list), m_declare(std::move(declare)) {}

    int Size(RK_ModelType& model, int group, int& equations) override {
        if constexpr (kTakesList) {
            Proc sizing(true, m_mode, m_list);
            m_declare(sizing);
            return sizing.NZAndEqnContribution(&model, group, equations);
        } else {
            Proc sizing(true, m_mode);
            m_declare(sizing);
            return sizing.NZAndEqnContribution(&model, group, equations);
        }
    }

    // Without memory for the object the call gets no rows; the host then finds the structure
    // short of what SetUpEquations declared and refuses it.
    void Create(RK_ModelType& model, int group, int id, int*& rows, int*& cols, int& count,
                const char* label, int flag) override {
        Proc* procedure = nullptr;
        if constexpr (kTakesList)
            procedure = new Proc(false, m_mode, m_list);
        else
            procedure = new Proc(false, m_mode);
        if (!procedure) {
            model.AddProcCall(nullptr, group);
            return;
        }
        for (int pass = 0; pass < 2; ++pass) {
            m_declare(*procedure);
            procedure->LastArgument();
        }
        procedure->CreateEquationsAndSetGroup(group, id, rows, cols, count, &model, label, flag);
    }

private:
    static constexpr bool kTakesList =
        std::is_constructible_v<Proc, bool, int, RK_COMPONENTLISTNAME*>;

    int m_mode;
    RK_COMPONENTLISTNAME* m_list;
    Declare m_declare;
};

// A call site of a procedure that takes the model's component list.
template <class Proc, class Declare>
CallSite* Procedure(int mode, RK_COMPONENTLISTNAME* list, Declare declare) {
    return new ProcedureCallSite<Proc, Declare>(mode, list, std::move(declare));
}

// A call site of a procedure without a component list.
template <class Proc, class Declare> CallSite* Procedure(int mode, Declare declare) {
    return new ProcedureCallSite<Proc, Declare>(mode, nullptr, std::move(declare));
}

} // namespace tolvane
