#pragma once
// A model type for the benchmarks: a pool of real variables and one declaration of equations,
// evaluated by the engine as a library type is.
#include "brenik/generic.h"
#include "frame/container.h"

#include <memory>
#include <vector>

namespace bench {

class BenchModel : public RK_GENERICMODEL {
public:
    // Variable i holds 0.5 + (i % 17) / 4: positive, with repeats, so that conditions and
    // ties go both ways.
    BenchModel(int variables, tolvane::EquationLevel::Declaration declare)
        : RK_GENERICMODEL(false), m_declare(declare) {
        for (int i = 0; i < variables; ++i) {
            m_variables.push_back(std::make_unique<RK_REALVARIABLE>());
            *m_variables.back()->RealCell() = 0.5 + (i % 17) * 0.25;
        }
    }
    RK_REALVARIABLE& Variable(int i) { return *m_variables[i % m_variables.size()]; }

    using RK_Base = RK_GENERICMODEL;
    int SetUpEquations() override { return m_level.SetUp(*this, 0, this, m_declare); }
    int Residuals(double* r, int group, int offset) override {
        return m_level.Residuals(*this, true, r, group,
                                 RK_GENERICMODEL::Residuals(r, group, offset));
    }
    int Jacobian(double* v, int group, int offset) override {
        return m_level.Jacobian(*this, true, v, group, RK_GENERICMODEL::Jacobian(v, group, offset));
    }
    int JacPattern(int*& rows, int*& cols, RK_EquationType**) override {
        ResetExpressions();
        return m_level.Pattern(*this, RK_ModelType::JacPattern(rows, cols, nullptr), rows, cols);
    }

    // Sets up the equations and submits the pattern, as the host does before evaluating; answers
    // the row count (the entry count is m_nNonZeros).
    int Prepare() {
        SetUpEquations();
        std::vector<int> rows(m_nNonZeros), cols(m_nNonZeros);
        int* r = rows.data();
        int* c = cols.data();
        return JacPattern(r, c, nullptr);
    }

private:
    std::vector<std::unique_ptr<RK_REALVARIABLE>> m_variables;
    tolvane::EquationLevel m_level;
    tolvane::EquationLevel::Declaration m_declare;
};

} // namespace bench
