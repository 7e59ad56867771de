#pragma once
// A procedure call among a type's equation statements:
//
//   m.call(tolvane::Procedure<RKProc_PENTR_MOL_VAP>(0, ComponentList(), [&](auto& p) {
//              p.Argument(T);
//              p.Argument(P);
//              p.Argument();
//              p.SetDimensionSize(n);
//              for (...) p.Element(Z(c));
//          }),
//          177831896, 0, "Rig_entr_mol_vap");
//
// The declaration states the call's arguments once, in order, and runs at once, while the
// type's Equations runs: the site records what it declares (variables by reference, constants
// by value) and keeps no closure, so the function may capture anything by reference. The site
// replays the record to a sizing object in SetUpEquations and twice to the object it creates in
// JacPattern. A declaration the procedure's class refuses fails the set-up, naming the argument.
#include "frame/engine/call_site.h"
#include "procedures/machinery/procedure_template.h"

#include <string>
#include <utility>
#include <vector>

namespace tolvane {

// A call's argument declarations, as recorded.
class ArgumentRecord {
public:
    void SetArg(bool byReference) { Push(byReference ? kReference : kValue); }
    void Argument(const char* value) { Push(kText, 0, 0.0, nullptr, value); }
    void Argument(RK_StringSetIter& element) { Argument(element.Value()); }
    void Argument(int value) { Push(kInteger, value); }
    void Argument(RK_IntegerSetIter& element) { Argument(element.Value()); }
    void Argument(double value) { Push(kReal, 0, value); }
    void Argument(RK_VarParam& v) { Push(kVariable, 0, 0.0, &v); }
    void Argument() { Push(kArray); }
    void SetDimensionSize(int n) { Push(kSize, n); }
    void Element(RK_VarParam& v) { Push(kElement, 0, 0.0, &v); }

    // Replays the declarations to a procedure object; answers the number of the first argument
    // it refuses (counted from 1), or 0.
    template <class Proc> int Replay(Proc& p) const {
        int argument = 0;
        for (const Step& s : m_steps) {
            if (s.kind != kSize && s.kind != kElement) ++argument;
            Apply(s, p);
            if (p.DeclarationStatus() < 0) return argument;
        }
        return 0;
    }
    int Arguments() const {
        int n = 0;
        for (const Step& s : m_steps) n += s.kind != kSize && s.kind != kElement;
        return n;
    }

private:
    enum Kind { kReference, kValue, kText, kInteger, kReal, kVariable, kArray, kSize, kElement };
    struct Step {
        Kind kind = kArray;
        int integer = 0;
        double real = 0.0;
        RK_VarParam* variable = nullptr;
        std::string text;
    };
    void Push(Kind kind, int integer = 0, double real = 0.0, RK_VarParam* variable = nullptr,
              const char* text = nullptr) {
        Step s;
        s.kind = kind;
        s.integer = integer;
        s.real = real;
        s.variable = variable;
        if (text) s.text = text;
        m_steps.push_back(std::move(s));
    }
    template <class Proc> static void Apply(const Step& s, Proc& p) {
        switch (s.kind) {
        case kReference:
        case kValue:
            p.SetArg(s.kind == kReference);
            return;
        case kText:
            p.Argument(s.text.c_str());
            return;
        case kInteger:
            p.Argument(s.integer);
            return;
        case kReal:
            p.Argument(s.real);
            return;
        case kVariable:
            p.Argument(*s.variable);
            return;
        case kArray:
            p.Argument();
            return;
        case kSize:
            p.SetDimensionSize(s.integer);
            return;
        case kElement:
            p.Element(*s.variable);
            return;
        }
    }

    std::vector<Step> m_steps;
};

template <class Proc> class ProcedureCallSite final : public CallSite {
public:
    ProcedureCallSite(int mode, RK_COMPONENTLISTNAME* list, ArgumentRecord arguments)
        : m_mode(mode), m_list(list), m_arguments(std::move(arguments)) {}

    // A first pass to a sizing object, closed as the object the call creates closes it.
    int Check(std::string& problem) override {
        Proc check = Make(true);
        if (const int refused = m_arguments.Replay(check); refused > 0) {
            problem = "is refused by its procedure at argument " + std::to_string(refused);
            return check.DeclarationStatus();
        }
        if (const int status = check.LastArgument(); status < 0) {
            problem = "is refused by its procedure after its " +
                      std::to_string(m_arguments.Arguments()) +
                      " arguments (too few, or an "
                      "array without all its elements)";
            return status;
        }
        return 0;
    }

    int Size(RK_ModelType& model, int group, int& equations) override {
        Proc sizing = Make(true);
        m_arguments.Replay(sizing);
        return sizing.NZAndEqnContribution(&model, group, equations);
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
            m_arguments.Replay(*procedure);
            procedure->LastArgument();
        }
        procedure->CreateEquationsAndSetGroup(group, id, rows, cols, count, &model, label, flag);
    }

private:
    static constexpr bool kTakesList =
        std::is_constructible_v<Proc, bool, int, RK_COMPONENTLISTNAME*>;
    Proc Make(bool sizing) const {
        if constexpr (kTakesList)
            return Proc(sizing, m_mode, m_list);
        else
            return Proc(sizing, m_mode);
    }

    int m_mode;
    RK_COMPONENTLISTNAME* m_list;
    ArgumentRecord m_arguments;
};

// A call site of a procedure that takes the model's component list. The declaration runs here.
template <class Proc, class Declare>
CallSite* Procedure(int mode, RK_COMPONENTLISTNAME* list, Declare&& declare) {
    ArgumentRecord arguments;
    declare(arguments);
    return new ProcedureCallSite<Proc>(mode, list, std::move(arguments));
}

// A call site of a procedure without a component list.
template <class Proc, class Declare> CallSite* Procedure(int mode, Declare&& declare) {
    ArgumentRecord arguments;
    declare(arguments);
    return new ProcedureCallSite<Proc>(mode, nullptr, std::move(arguments));
}

} // namespace tolvane
