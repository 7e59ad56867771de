#pragma once
// Calls routines of the routine libraries the way the host does: the library is opened from the
// build's routine directory, the argument block is laid out slot by slot with its offset and
// dimension lists, and the routine is called in its form.
#include "routine_abi.h"

#include <string>
#include <type_traits>
#include <vector>

namespace routines_test {

class RoutineLibrary {
public:
    explicit RoutineLibrary(const std::string& name);
    ~RoutineLibrary();
    RoutineLibrary(const RoutineLibrary&) = delete;
    RoutineLibrary& operator=(const RoutineLibrary&) = delete;

    // The exported symbol, or null; Symbol also fails the test when it is missing.
    void* Find(const char* name) const;
    void* Symbol(const char* name) const;
    RK_Routine14 Form14(const char* routine) const {
        return reinterpret_cast<RK_Routine14>(Symbol(routine));
    }
    RK_Routine16 Form16(const char* routine) const {
        return reinterpret_cast<RK_Routine16>(Symbol(routine));
    }

private:
    void* m_handle;
};

// One call's argument block. Inputs are declared in argument order, then the outputs; the block
// is laid out at the first call, after which inputs can be changed in place between calls. The
// workspace and the derivative matrix persist between calls, as the host's do.
class ArgumentBlock {
public:
    explicit ArgumentBlock(int base = RK_FORTRAN_BASE) : m_base(base) {}

    ArgumentBlock& Real(double v);
    ArgumentBlock& Reals(std::vector<double> v);
    ArgumentBlock& Integer(int v);
    ArgumentBlock& Text(std::string v);
    ArgumentBlock& Texts(std::vector<std::string> v);
    // A scalar output, or an output array of n elements.
    ArgumentBlock& ScalarOutput();
    ArgumentBlock& ArrayOutput(int n);

    // Input argument a (from 0), element k.
    double RealInput(int a, int k = 0) const { return m_inputs[a].reals[k]; }
    void SetReal(int a, double v, int k = 0);
    void SetInteger(int a, int v);
    void SetText(int a, const std::string& v);
    double Output(int o = 0) const;
    void SetOutput(int o, double v);

    // Calls the routine and answers its failure flag. A derivative call gets a matrix of
    // outputs x input values; other calls get none.
    int Call14(RK_Routine14 routine, int callType = RK_CALL_RESIDUAL);
    int Call16(RK_Routine16 routine, int callType = RK_CALL_RESIDUAL);
    // Derivative matrix entry d(output o)/d(input value j) of the last derivative call.
    double Derivative(int o, int j) const;
    int InputValues() const { return m_nInputValues; }
    int Outputs() const { return m_nOutputValues; }
    void ClearWorkspace();

private:
    struct Argument {
        int type;
        bool array;
        std::vector<double> reals;
        std::vector<std::string> texts;
        int slot = 0;
    };
    int Elements(const Argument& a) const;
    int Slots(const Argument& a) const;
    void Layout();
    void Write(int a);
    void WriteText(char* field, const std::string& text) const;
    char* Bytes(int slot) { return reinterpret_cast<char*>(m_block.data() + slot); }
    void Prepare(int callType);

    int m_base;
    std::vector<Argument> m_inputs;
    std::vector<Argument> m_outputs;
    std::vector<double> m_block;
    std::vector<int> m_inputOffsets, m_outputOffsets, m_inputDims, m_outputDims;
    std::vector<double> m_workspace = std::vector<double>(RK_ROUTINE_WORKSPACE, 0.0);
    std::vector<double> m_derivatives;
    int m_nInputValues = 0;
    int m_nOutputValues = 0;
    int m_mode = 0;
    int m_nReals = 0;
};

// Central difference of output o with respect to the scalar real input a at step h; the input
// is restored afterwards.
template <class Routine>
double CentralDifference(ArgumentBlock& block, Routine routine, int a, double h, int o = 0) {
    const double x = block.RealInput(a);
    auto at = [&](double v) {
        block.SetReal(a, v);
        if constexpr (std::is_same_v<Routine, RK_Routine14>)
            block.Call14(routine);
        else
            block.Call16(routine);
        return block.Output(o);
    };
    const double d = (at(x + h) - at(x - h)) / (2.0 * h);
    block.SetReal(a, x);
    return d;
}

} // namespace routines_test
