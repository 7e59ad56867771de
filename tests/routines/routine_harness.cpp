/*
 * Loads a routine library at run time and calls its routines through their raw argument lists. An
 * ArgumentBlock first collects inputs and outputs as a list; the first call or SetOutput lays them
 * out in one block of 8-byte slots, inputs before outputs, with offset and dimension arrays beside
 * it. After that the layout is fixed, and setters rewrite values in place. Each call resizes the
 * derivative store for its call type, while the workspace carries a routine's state from call to
 * call until ClearWorkspace.
 */
#include "routine_harness.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

namespace routines_test {

// RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a test, and RTLD_LOCAL
// keeps one library's symbols from resolving another's. A failed open is recorded but does not
// throw, so the other methods have to cope with a null handle.
RoutineLibrary::RoutineLibrary(const std::string& name)
    : m_handle(dlopen((std::string(TOLVANE_ROUTINE_DIR) + "/lib" + name + ".so").c_str(),
                      RTLD_NOW | RTLD_LOCAL)) {
    if (!m_handle) ADD_FAILURE() << "cannot open routine library " << name << ": " << dlerror();
}

// Routine pointers obtained from this object must not be called after this.
RoutineLibrary::~RoutineLibrary() {
    if (m_handle) dlclose(m_handle);
}

// Reports nothing when the name is missing, so a test can check for absence; Symbol records a
// failure instead.
void* RoutineLibrary::Find(const char* name) const {
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

void* RoutineLibrary::Symbol(const char* name) const {
    void* symbol = Find(name);
    if (!symbol) ADD_FAILURE() << "no routine " << name;
    return symbol;
}

ArgumentBlock& ArgumentBlock::Real(double v) {
    m_inputs.push_back({RK_TYPE_REAL, false, {v}, {}});
    return *this;
}

ArgumentBlock& ArgumentBlock::Reals(std::vector<double> v) {
    m_inputs.push_back({RK_TYPE_REAL, true, std::move(v), {}});
    return *this;
}

// Kept as a double, which holds each 32-bit integer exactly; Write converts it back.
ArgumentBlock& ArgumentBlock::Integer(int v) {
    m_inputs.push_back({RK_TYPE_INTEGER, false, {static_cast<double>(v)}, {}});
    return *this;
}

ArgumentBlock& ArgumentBlock::Text(std::string v) {
    m_inputs.push_back({RK_TYPE_STRING, false, {}, {std::move(v)}});
    return *this;
}

ArgumentBlock& ArgumentBlock::Texts(std::vector<std::string> v) {
    m_inputs.push_back({RK_TYPE_STRING, true, {}, std::move(v)});
    return *this;
}

ArgumentBlock& ArgumentBlock::ScalarOutput() {
    m_outputs.push_back({RK_TYPE_REAL, false, {0.0}, {}});
    return *this;
}

ArgumentBlock& ArgumentBlock::ArrayOutput(int n) {
    m_outputs.push_back({RK_TYPE_REAL, true, std::vector<double>(n, 0.0), {}});
    return *this;
}

int ArgumentBlock::Elements(const Argument& a) const {
    return static_cast<int>(a.type == RK_TYPE_STRING ? a.texts.size() : a.reals.size());
}

// Rounds up to whole slots, so a 4-byte integer still takes one. An array of texts in the C base
// is preceded by a table with one 8-byte pointer for each text.
int ArgumentBlock::Slots(const Argument& a) const {
    const int n = Elements(a);
    const int size = a.type == RK_TYPE_STRING ? RK_STRING_FIELD : a.type == RK_TYPE_REAL ? 8 : 4;
    const int table = a.array && a.type == RK_TYPE_STRING && m_base == RK_C_BASE ? n : 0;
    return table + (size * n + 7) / 8;
}

// Must run only once, since the offsets, dimensions and value counts are appended to or added up;
// callers check for an empty m_block first.
void ArgumentBlock::Layout() {
    int slot = 0;
    for (auto* list : {&m_inputs, &m_outputs})
        for (Argument& a : *list) {
            // A scalar followed by an array of three and a scalar output get the slots 0, 1 and 4;
            // the offset passed on is the slot plus m_base.
            a.slot = slot;
            slot += Slots(a);
            (list == &m_inputs ? m_inputOffsets : m_outputOffsets).push_back(a.slot + m_base);
            if (a.array) (list == &m_inputs ? m_inputDims : m_outputDims).push_back(Elements(a));
            if (list == &m_inputs)
                m_nInputValues += Elements(a);
            else
                m_nOutputValues += Elements(a);
        }
    // The block gets its final size before anything is written, because Write stores addresses
    // that point into it.
    m_block.assign(slot, 0.0);
    for (int a = 0; a < static_cast<int>(m_inputs.size()); ++a) Write(a);
    for (const Argument& a : m_outputs)
        std::memcpy(m_block.data() + a.slot, a.reals.data(), a.reals.size() * sizeof(double));
}

// The Fortran form is padded with blanks and has no terminator. The C form keeps the last byte for
// the terminating zero, so a text is cut one character earlier.
void ArgumentBlock::WriteText(char* field, const std::string& text) const {
    if (m_base == RK_FORTRAN_BASE) {
        std::memset(field, ' ', RK_STRING_FIELD);
        std::memcpy(field, text.data(), std::min<std::size_t>(text.size(), RK_STRING_FIELD));
    } else {
        std::memset(field, 0, RK_STRING_FIELD);
        std::memcpy(field, text.data(), std::min<std::size_t>(text.size(), RK_STRING_FIELD - 1));
    }
}

void ArgumentBlock::Write(int index) {
    const Argument& a = m_inputs[index];
    char* start = Bytes(a.slot);
    if (a.type == RK_TYPE_REAL) {
        std::memcpy(start, a.reals.data(), a.reals.size() * sizeof(double));
    } else if (a.type == RK_TYPE_INTEGER) {
        const std::int32_t v = static_cast<std::int32_t>(a.reals[0]);
        std::memcpy(start, &v, sizeof v);
    } else {
        const int n = Elements(a);
        const bool table = a.array && m_base == RK_C_BASE;
        // The text fields start behind the pointer table, if there is one.
        char* fields = table ? start + 8 * n : start;
        for (int k = 0; k < n; ++k) {
            char* field = fields + k * RK_STRING_FIELD;
            WriteText(field, a.texts[k]);
            if (table) std::memcpy(start + 8 * k, &field, sizeof field);
        }
    }
}

// Before the layout the value is only stored; afterwards it is also written to the block. The
// element must exist already, so the size never changes.
void ArgumentBlock::SetReal(int a, double v, int k) {
    m_inputs[a].reals[k] = v;
    if (!m_block.empty()) Write(a);
}

void ArgumentBlock::SetInteger(int a, int v) {
    SetReal(a, v);
}

void ArgumentBlock::SetText(int a, const std::string& v) {
    m_inputs[a].texts[0] = v;
    if (!m_block.empty()) Write(a);
}

// Outputs lie one after another, so o counts values from the first output on, whether they are
// separate scalars or elements of an array.
double ArgumentBlock::Output(int o) const {
    return m_block[m_outputOffsets[0] - m_base + o];
}

void ArgumentBlock::SetOutput(int o, double v) {
    // Laying out now keeps Prepare from doing it later and resetting the preset value to zero.
    if (m_block.empty()) Layout();
    m_block[m_outputOffsets[0] - m_base + o] = v;
}

void ArgumentBlock::ClearWorkspace() {
    std::fill(m_workspace.begin(), m_workspace.end(), 0.0);
}

void ArgumentBlock::Prepare(int callType) {
    if (m_block.empty()) Layout();
    // Placeholders, so that the routine gets a valid address even when there are no inputs or no
    // arrays.
    if (m_inputOffsets.empty()) m_inputOffsets.push_back(m_base);
    if (m_inputDims.empty()) m_inputDims.push_back(0);
    if (m_outputDims.empty()) m_outputDims.push_back(0);
    const bool derivatives = callType == RK_CALL_DERIVATIVES;
    // One entry for each pair of output and input value, or none at all, which turns into a null
    // pointer in the calls.
    m_derivatives.assign(derivatives ? m_nOutputValues * m_nInputValues : 0, 0.0);
    m_nReals = static_cast<int>(m_derivatives.size());
}

int ArgumentBlock::Call14(RK_Routine14 routine, int callType) {
    Prepare(callType);
    int ifail = RK_IFAIL_ON_ENTRY;
    double* reals = m_derivatives.empty() ? nullptr : m_derivatives.data();
    // The same block is passed as input and as output; the offsets tell the two apart.
    routine(m_block.data(), m_inputDims.data(), m_block.data(), m_outputDims.data(),
            m_inputOffsets.data(), m_outputOffsets.data(), &ifail, &m_mode, reals, &m_nReals,
            m_workspace.data(), &m_nOutputValues, &m_nInputValues, &callType);
    return ifail;
}

// This form takes the call type first and ifail last, with four integer arguments in between that
// the harness does not read back.
int ArgumentBlock::Call16(RK_Routine16 routine, int callType) {
    Prepare(callType);
    int ifail = RK_IFAIL_ON_ENTRY;
    int scratch[4] = {};
    double* reals = m_derivatives.empty() ? nullptr : m_derivatives.data();
    routine(&callType, m_block.data(), m_inputDims.data(), m_block.data(), m_outputDims.data(),
            m_inputOffsets.data(), m_outputOffsets.data(), &m_mode, reals, &m_nReals, &scratch[0],
            &scratch[1], &scratch[2], &scratch[3], m_workspace.data(), &ifail);
    return ifail;
}

double ArgumentBlock::Derivative(int o, int j) const {
    // at() throws if the last call was not a derivative call, since the store is then empty.
    return m_derivatives.at(rk_derivative_index(o, j, m_nInputValues));
}

} // namespace routines_test
