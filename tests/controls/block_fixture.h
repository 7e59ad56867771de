#pragma once
// What the control-block tests share: a block built as the host builds it, values set in place,
// options set as the user sets them, and the rows and values it writes.
#include "sim/flowsheet.h"
#include "support/engine_checks.h"
#include "zebexp/container.h"
#include "zebexp/globals.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace controltest {

// The host's assignments, repeated while they still create or remove array elements.
inline void Assign(RK_ModelType& block) {
    long generation = -1;
    for (int pass = 0; pass < 5 && generation != zeb::StructureGeneration(); ++pass) {
        generation = zeb::StructureGeneration();
        block.SetDims();
        ASSERT_EQ(block.ExecuteAssignments(100, 0), 0);
    }
}

// SetUpEquations, then the texts of the row openings, conditions and branch ends of JacPattern.
std::vector<std::string> SubmittedFromScratch(RK_ModelType& block);

// A block of type T with the simulation's globals of its own. `prepare` runs before the host's
// assignments (user settings), and the structure is set up after them.
template <class T> struct Block {
    template <class F> explicit Block(F&& prepare) {
        prepare(b);
        Assign(b);
        base = RK_ModelType::m_stLastGroup;
        structure = support::SetUp(b);
    }
    Block() : Block([](T&) {}) {}

    // The residuals of one group at their places among all the block's rows (all rows for group
    // 0, the groups counted from 1 on the block's group base), or the Jacobian values.
    std::vector<double> Residuals(int group = 0) {
        std::vector<double> r(structure.rows);
        EXPECT_EQ(b.Residuals(r.data(), group ? base + group : 0, 0), structure.rows);
        return r;
    }
    std::vector<double> Jacobian() {
        std::vector<double> v(b.Book().entries.size());
        EXPECT_EQ(b.Jacobian(v.data(), 0, 0), static_cast<int>(v.size()));
        return v;
    }

    // The texts of the row openings, conditions and branch ends that JacPattern submits, in
    // order, from the structure set up again on the same group base.
    std::vector<std::string> Submitted() {
        RK_ModelType::m_stLastGroup = base;
        return SubmittedFromScratch(b);
    }

    RK_GlobalRegistry registry;
    T b;
    int base = 0;
    support::Structure structure;
};

inline void Set(RK_VarParamProp& x, double value) {
    *x.RealCell() = value;
}

// A value as the user gives it through the host.
template <class V> void User(RK_VarParamProp& target, V value) {
    RK_Value v(value, RK_Value::kUserFlag);
    ASSERT_GE(target.Assign(&v), 0);
}

// The property names of a container, in registration order.
std::vector<std::string> PropertyNames(const RK_Containable& holder);

// The text of the script `name` the block hands the host ("" for none).
std::string ScriptText(RK_ModelType& block, const char* name);

// A block alone on the driver, named "B", its members set as the user sets them.
struct OnDriver {
    explicit OnDriver(const char* type);
    void Text(const std::string& member, const char* text);
    // Sets the values, then builds: the elements of arrays exist once the driver has built.
    void Set(const std::vector<std::pair<std::string, double>>& values);
    // Builds and solves; a failure fails the test.
    void Solve();
    double operator[](const std::string& member) const;

    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
};

} // namespace controltest
