#pragma once
// The declaration of a procedure class: one row per procedure.
//
//   TOLVANE_PROCEDURE(RKProc_PLIMIT, "TX55IF_splim", "tolvane", RK_ProcedureType_F, 1,
//                     NoList, (TOLVANE_RETURNS_DERIVATIVES TOLVANE_PRESET_OUTPUTS),
//                     (true, false, false),  // bIsVar: one per input
//                     (0, 0, 0, 0),          // nDims: inputs, then outputs
//                     (4, 4, 4, 4),          // iTypes: inputs, then outputs
//                     1);                    // outputs
//
// The row names the class, its routine and library, the calling-convention base, the interface
// version, whether the constructor takes the model's component list (WithList or NoList), the
// flags the procedure declares (each answers true; an undeclared flag is the host base's), and
// its three tables. The numbers of inputs and dimensions follow from the tables, which are
// checked when the class is compiled.
//
// A class that the library exports whole is declared with TOLVANE_EXPORTED_PROCEDURE and the
// same row; one source file of the library expands the row again with TOLVANE_PROCEDURE_INSTANCE,
// which defines the class's destructor there (and with it the class's virtual table) and
// instantiates its template instance. The library then holds the class whether or not one of its
// models constructs it.
#include "procedures/machinery/procedure_template.h"

#include <array>
#include <initializer_list>

namespace tolvane::procedures {

constexpr int Sum(std::initializer_list<int> values) {
    int sum = 0;
    for (int v : values) sum += v;
    return sum;
}

// Every output real with 0 to 3 dimensions; integer inputs scalar; string inputs with 0 or 1
// dimension; real inputs with 0 to 3; no type code but 2, 4 and 5.
constexpr bool ValidTables(std::initializer_list<int> types, std::initializer_list<int> dims,
                           int outputs) {
    if (types.size() != dims.size() || outputs < 1 || static_cast<int>(types.size()) < outputs)
        return false;
    const int inputs = static_cast<int>(types.size()) - outputs;
    auto d = dims.begin();
    int i = 0;
    for (int t : types) {
        const int n = *d++;
        const bool output = i++ >= inputs;
        if (n < 0 || n > 3) return false;
        if (t != RK_TYPE_INTEGER && t != RK_TYPE_REAL && t != RK_TYPE_STRING) return false;
        if (output && t != RK_TYPE_REAL) return false;
        if (t == RK_TYPE_INTEGER && n != 0) return false;
        if (t == RK_TYPE_STRING && n > 1) return false;
    }
    return true;
}

} // namespace tolvane::procedures

#define TOLVANE_PROC_UNPAREN(...) __VA_ARGS__

#define TOLVANE_PROC_LIST_NoList(NAME)                                                             \
    NAME(bool sizing, int mode) {                                                                  \
        this->SetMode(sizing, mode);                                                               \
    }

#define TOLVANE_PROC_LIST_WithList(NAME)                                                           \
    NAME(bool sizing, int mode, RK_COMPONENTLISTNAME* list) : m_pComponentList(list) {             \
        this->SetMode(sizing, mode);                                                               \
    }                                                                                              \
    RK_COMPONENTLISTNAME* ComponentListName() const override {                                     \
        return m_pComponentList;                                                                   \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    RK_COMPONENTLISTNAME* m_pComponentList;                                                        \
                                                                                                   \
public:

// The flags a procedure may declare.
#define TOLVANE_RETURNS_DERIVATIVES                                                                \
    static bool ReturnsDerivatives() {                                                             \
        return true;                                                                               \
    }                                                                                              \
    void CreateDerivatives() {                                                                     \
        this->HandleDerivatives(false);                                                            \
    }                                                                                              \
    void NegateDerivatives() {                                                                     \
        this->HandleDerivatives(true);                                                             \
    }
#define TOLVANE_PRESET_OUTPUTS                                                                     \
    bool PresetOutputs() {                                                                         \
        return true;                                                                               \
    }
#define TOLVANE_POSTSET_INPUTS                                                                     \
    static bool PostsetInputs() {                                                                  \
        return true;                                                                               \
    }
#define TOLVANE_ALWAYS_CALL                                                                        \
    static bool AlwaysCall() {                                                                     \
        return true;                                                                               \
    }
#define TOLVANE_PRECALL                                                                            \
    int Precall(bool check) override {                                                             \
        return this->CallFn(RK_ProcedureType::ePrecall, check);                                    \
    }
#define TOLVANE_POSTCALL                                                                           \
    int Postcall(bool check) override {                                                            \
        return this->CallFn(RK_ProcedureType::ePostcall, check);                                   \
    }

// The template instance of a row.
#define TOLVANE_PROC_BASE(NAME, KIND, VERSION, DIMS, TYPES, OUTPUTS)                               \
    RK_ProcedureTemplate<                                                                          \
        NAME,                                                                                      \
        static_cast<int>(std::initializer_list<int>{TOLVANE_PROC_UNPAREN TYPES}.size()) -          \
            (OUTPUTS),                                                                             \
        OUTPUTS, tolvane::procedures::Sum({TOLVANE_PROC_UNPAREN DIMS}), KIND, VERSION>

// EXTRA: further member declarations, in parentheses.
#define TOLVANE_PROC_CLASS(EXTRA, NAME, ROUTINE, DLL, KIND, VERSION, LIST, FLAGS, IS_VAR, DIMS,    \
                           TYPES, OUTPUTS)                                                         \
    class TOLVANE_EXPORT NAME                                                                      \
        : public TOLVANE_PROC_BASE(NAME, KIND, VERSION, DIMS, TYPES, OUTPUTS) {                    \
        static_assert(tolvane::procedures::ValidTables({TOLVANE_PROC_UNPAREN TYPES},               \
                                                       {TOLVANE_PROC_UNPAREN DIMS}, OUTPUTS),      \
                      #NAME ": argument tables that no procedure can have");                       \
        static_assert(std::initializer_list<bool>{TOLVANE_PROC_UNPAREN IS_VAR}.size() ==           \
                          static_cast<std::size_t>(InputArgs()),                                   \
                      #NAME ": one bIsVar entry per input");                                       \
                                                                                                   \
    public:                                                                                        \
        TOLVANE_PROC_LIST_##LIST(NAME) static bool IsVariableInput(int input) {                    \
            static constexpr std::array<bool, InputArgs()> bIsVar{TOLVANE_PROC_UNPAREN IS_VAR};    \
            return input >= 0 && input < InputArgs() && bIsVar[input];                             \
        }                                                                                          \
        static int Dimensions(int argument) {                                                      \
            static constexpr unsigned char nDims[] = {TOLVANE_PROC_UNPAREN DIMS};                  \
            return nDims[argument];                                                                \
        }                                                                                          \
        static int Type(int argument) {                                                            \
            static constexpr unsigned char iTypes[] = {TOLVANE_PROC_UNPAREN TYPES};                \
            return iTypes[argument];                                                               \
        }                                                                                          \
        const char* ProcedureName() const override { return ROUTINE; }                             \
        const char* DLLName() const override { return DLL; }                                       \
        TOLVANE_PROC_UNPAREN FLAGS TOLVANE_PROC_UNPAREN EXTRA                                      \
    }

#define TOLVANE_PROCEDURE(...) TOLVANE_PROC_CLASS((), __VA_ARGS__)

#define TOLVANE_EXPORTED_PROCEDURE(NAME, ...)                                                      \
    TOLVANE_PROC_CLASS((~NAME() override;), NAME, __VA_ARGS__)

#define TOLVANE_PROCEDURE_INSTANCE(NAME, ROUTINE, DLL, KIND, VERSION, LIST, FLAGS, IS_VAR, DIMS,   \
                                   TYPES, OUTPUTS)                                                 \
    template class TOLVANE_PROC_BASE(NAME, KIND, VERSION, DIMS, TYPES, OUTPUTS);                   \
    NAME::~NAME() = default
