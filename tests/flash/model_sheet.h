/*
 * Lets a test address the members of a model named "M" by bare name, prefixing "M." on each
 * access. A derived class must first put the model into the sheet; values and fixes follow, then
 * the solve, then reading.
 */
#pragma once
// A model "M" alone on the driver: its members fixed, started and read by name, and solved
// tightly.
#include "sim/flowsheet.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace flashtest {

class ModelSheet {
public:
    void Fix(const std::string& member, double value) {
        Start(member, value);
        Fix(member);
    }
    void Fix(const std::string& member) {
        EXPECT_TRUE(m_sheet.SetSpec("M." + member, RK_FIXED)) << member;
    }
    void Start(const std::string& member, double value) {
        EXPECT_TRUE(m_sheet.SetValue("M." + member, value)) << member;
    }
    bool Solve() {
        if (!m_sheet.Build()) {
            ADD_FAILURE() << m_sheet.Error();
            return false;
        }
        sim::SolveOptions options;
        options.tolerance = 1e-12;
        const auto report = m_sheet.Solve(options);
        EXPECT_TRUE(report.converged) << report.message;
        return report.converged;
    }
    // An unknown name, or one that is no real variable, reads as NaN, which fails any numeric
    // comparison.
    double operator[](const std::string& member) const {
        auto* v = dynamic_cast<RK_REALVARIABLE*>(m_sheet.Find("M." + member));
        return v ? v->v() : std::nan("");
    }

protected:
    // Declared before the sheet, which keeps its address, and so destroyed after it.
    sim::Library m_library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet m_sheet{&m_library};
};

} // namespace flashtest
