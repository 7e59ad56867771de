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
#include <iterator>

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

// Members other model libraries call are exported one by one (the library hides inline members
// by default) and kept even where nothing in this library calls them: TOLVANE_PROC_KEEP for the
// non-virtual ones, TOLVANE_EXPORT alone for the virtual ones, which the virtual table keeps. A
// declaration table is kept as well, so that it exists under its own name even where the
// compiler could fold it into its one caller.
#define TOLVANE_PROC_KEEP TOLVANE_EXPORT [[gnu::used]]

#define TOLVANE_PROC_LIST_NoList(NAME)                                                             \
    TOLVANE_PROC_KEEP NAME(bool sizing, int mode) {                                                \
        this->SetMode(sizing, mode);                                                               \
    }

#define TOLVANE_PROC_LIST_WithList(NAME)                                                           \
    TOLVANE_PROC_KEEP NAME(bool sizing, int mode, RK_COMPONENTLISTNAME* list)                      \
        : m_pComponentList(list) {                                                                 \
        this->SetMode(sizing, mode);                                                               \
    }                                                                                              \
    TOLVANE_EXPORT RK_COMPONENTLISTNAME* ComponentListName() const override {                      \
        return m_pComponentList;                                                                   \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    RK_COMPONENTLISTNAME* m_pComponentList;                                                        \
                                                                                                   \
public:

// The flags a procedure may declare.
#define TOLVANE_RETURNS_DERIVATIVES                                                                \
    TOLVANE_PROC_KEEP static bool ReturnsDerivatives() {                                           \
        return true;                                                                               \
    }                                                                                              \
    TOLVANE_PROC_KEEP void CreateDerivatives() {                                                   \
        this->HandleDerivatives(false);                                                            \
    }                                                                                              \
    TOLVANE_PROC_KEEP void NegateDerivatives() {                                                   \
        this->HandleDerivatives(true);                                                             \
    }
#define TOLVANE_PRESET_OUTPUTS                                                                     \
    TOLVANE_PROC_KEEP bool PresetOutputs() {                                                       \
        return true;                                                                               \
    }
#define TOLVANE_POSTSET_INPUTS                                                                     \
    TOLVANE_PROC_KEEP static bool PostsetInputs() {                                                \
        return true;                                                                               \
    }
#define TOLVANE_ALWAYS_CALL                                                                        \
    TOLVANE_PROC_KEEP static bool AlwaysCall() {                                                   \
        return true;                                                                               \
    }
// The outputs, by their place among the outputs (scalars), that are the fractions of all the
// phases but one: the phase left out holds the rest of 1, so that the differencing sees it vanish
// as it sees a phase whose fraction is an output reach its bound.
#define TOLVANE_PHASE_FRACTIONS(...)                                                               \
    static constexpr std::array<int, std::initializer_list<int>{__VA_ARGS__}.size()>               \
    PhaseFractions() {                                                                             \
        return {__VA_ARGS__};                                                                      \
    }
#define TOLVANE_PRECALL                                                                            \
    TOLVANE_EXPORT int Precall(bool check) override {                                              \
        return this->CallFn(RK_ProcedureType::ePrecall, check);                                    \
    }
#define TOLVANE_POSTCALL                                                                           \
    TOLVANE_EXPORT int Postcall(bool check) override {                                             \
        return this->CallFn(RK_ProcedureType::ePostcall, check);                                   \
    }

// IsVariableInput's body: the bIsVar table, one entry per input; a procedure without inputs has
// no table and answers false for every index.
#define TOLVANE_PROC_IS_VAR_I(...)                                                                 \
    __VA_OPT__(                                                                                    \
        [[gnu::used]] static constexpr bool bIsVar[] = {__VA_ARGS__};                              \
        if (input >= 0 && input < static_cast<int>(std::size(bIsVar))) return bIsVar[input];)      \
    return false;
#define TOLVANE_PROC_IS_VAR(IS_VAR) TOLVANE_PROC_IS_VAR_I(TOLVANE_PROC_UNPAREN IS_VAR)

// The number of inputs of a row.
#define TOLVANE_PROC_INPUTS(TYPES, OUTPUTS)                                                        \
    (static_cast<int>(std::initializer_list<int>{TOLVANE_PROC_UNPAREN TYPES}.size()) - (OUTPUTS))

// The template instance of a row.
#define TOLVANE_PROC_BASE(NAME, KIND, VERSION, DIMS, TYPES, OUTPUTS)                               \
    RK_ProcedureTemplate<NAME, TOLVANE_PROC_INPUTS(TYPES, OUTPUTS), OUTPUTS,                       \
                         tolvane::procedures::Sum({TOLVANE_PROC_UNPAREN DIMS}), KIND, VERSION>

// EXTRA: further member declarations, in parentheses. Laid out by hand: the members follow the
// list's constructor without a separator, which the formatter cannot see.
// clang-format off
#define TOLVANE_PROC_CLASS(EXTRA, NAME, ROUTINE, DLL, KIND, VERSION, LIST, FLAGS, IS_VAR, DIMS,    \
                           TYPES, OUTPUTS)                                                         \
    class TOLVANE_EXPORT NAME                                                                      \
        : public TOLVANE_PROC_BASE(NAME, KIND, VERSION, DIMS, TYPES, OUTPUTS) {                    \
        static_assert(tolvane::procedures::ValidTables({TOLVANE_PROC_UNPAREN TYPES},               \
                                                       {TOLVANE_PROC_UNPAREN DIMS}, OUTPUTS),      \
                      #NAME ": argument tables that no procedure can have");                       \
        /* Counted from the row, not with InputArgs(): a template member used inside the class     \
           would be instantiated hidden before the class is exported, and stay hidden. */          \
        static_assert(std::initializer_list<bool>{TOLVANE_PROC_UNPAREN IS_VAR}.size() ==           \
                          static_cast<std::size_t>(TOLVANE_PROC_INPUTS(TYPES, OUTPUTS)),           \
                      #NAME ": one bIsVar entry per input");                                       \
                                                                                                   \
    public:                                                                                        \
        TOLVANE_PROC_LIST_##LIST(NAME)                                                             \
        TOLVANE_PROC_KEEP static bool IsVariableInput([[maybe_unused]] int input) {                \
            TOLVANE_PROC_IS_VAR(IS_VAR)                                                            \
        }                                                                                          \
        TOLVANE_PROC_KEEP static int Dimensions(int argument) {                                    \
            [[gnu::used]] static constexpr unsigned char nDims[] = {TOLVANE_PROC_UNPAREN DIMS};    \
            return nDims[argument];                                                                \
        }                                                                                          \
        TOLVANE_PROC_KEEP static int Type(int argument) {                                          \
            [[gnu::used]] static constexpr unsigned char iTypes[] = {TOLVANE_PROC_UNPAREN TYPES};  \
            return iTypes[argument];                                                               \
        }                                                                                          \
        TOLVANE_EXPORT const char* ProcedureName() const override { return ROUTINE; }              \
        TOLVANE_EXPORT const char* DLLName() const override { return DLL; }                        \
        TOLVANE_PROC_UNPAREN FLAGS TOLVANE_PROC_UNPAREN EXTRA                                      \
    }
// clang-format on

#define TOLVANE_PROCEDURE(...) TOLVANE_PROC_CLASS((), __VA_ARGS__)

// The template instance is compiled once, in the source file that expands the row with
// TOLVANE_PROCEDURE_INSTANCE; every other file that calls the procedure uses that one.
#define TOLVANE_PROC_EXTERN(NAME, ROUTINE, DLL, KIND, VERSION, LIST, FLAGS, IS_VAR, DIMS, TYPES,   \
                            OUTPUTS)                                                               \
    class NAME;                                                                                    \
    extern template class TOLVANE_PROC_BASE(NAME, KIND, VERSION, DIMS, TYPES, OUTPUTS)

#define TOLVANE_EXPORTED_PROCEDURE(NAME, ...)                                                      \
    TOLVANE_PROC_EXTERN(NAME, __VA_ARGS__);                                                        \
    TOLVANE_PROC_CLASS((~NAME() override;), NAME, __VA_ARGS__)

#define TOLVANE_PROCEDURE_INSTANCE(NAME, ROUTINE, DLL, KIND, VERSION, LIST, FLAGS, IS_VAR, DIMS,   \
                                   TYPES, OUTPUTS)                                                 \
    template class TOLVANE_PROC_BASE(NAME, KIND, VERSION, DIMS, TYPES, OUTPUTS);                   \
    NAME::~NAME() = default
