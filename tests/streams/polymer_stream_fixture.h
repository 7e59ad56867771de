#pragma once
// What the polymer stream tests share: a stream whose component list names its polymer,
// catalyst, segments, sites and tracked attributes through its options, the globals as the user
// sets them, and the running numbers of the assignments a call makes.
#include "material_stream_fixture.h"
#include "streams/polymer/polymer_stream.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace polymertest {

using namespace streamtest;

inline const std::vector<std::string> kPolymerComponents = {"STYRENE", "PS", "TICL4"};

// A stream dimensioned with its ports as the host does.
struct PolymerStream {
    explicit PolymerStream(const std::vector<std::string>& components = kPolymerComponents)
        : t(components) {
        t.model.SetDims();
        t.model.IN_F.SetDims();
        t.model.OUT_P.SetDims();
    }
    RK_POLYMERSTREAM& s() { return t.model; }
    // The component-list option `name` as a set of names.
    void Option(const char* name, const std::vector<std::string>& names) {
        t.list.Options().Set(name, TXValue::StringSet(names));
    }
    // A polystyrene of two segments, with the attributes `attributes` selected.
    void Polymer(const std::vector<std::string>& attributes) {
        Option("Polymer", {"PS"});
        Option("Segments", {"STY", "BD"});
        Option("POLY-ATT", attributes);
    }
    // Runs the assignments under a recording; answers their status.
    long Assign() {
        support::Recording recording;
        const long status = t.model.ExecuteAssignments(30, 3);
        numbers.clear();
        for (const zeb::RecordedCall& call : zeb::Recorded())
            if (call.op == "Assign") numbers.push_back(std::stoi(call.args[2]));
        return status;
    }
    Attached<RK_POLYMERSTREAM> t;
    // The running number of every assignment made, in order.
    std::vector<int> numbers;
};

// The index sets of the stream that hold elements, by name.
inline std::vector<std::string> FilledSets(RK_POLYMERSTREAM& s) {
    std::vector<std::string> filled;
    for (const RK_Containable* p : s.Properties()) {
        const auto* set = dynamic_cast<const RK_INTEGERSET*>(p);
        const std::string name = p->Name();
        if (set && set->Size() > 0 && name.rfind("RK_", 0) == 0) filled.push_back(name);
    }
    return filled;
}

// A global's value as the user gives it.
template <class V> void UserGlobal(RK_VarParamProp& global, V value) {
    RK_Value v(value, RK_Value::kUserFlag);
    ASSERT_GE(global.Assign(&v), 0);
}

// ---- Rows of a built stream, by statement number, and one row evaluated through its group ----

// Components whose molecular weights the property package answers, TOLUENE standing for the
// polymer and ETHANOL for the catalyst, so that a whole stream evaluates.
inline const std::vector<std::string> kKnownComponents = {"WATER", "TOLUENE", "ETHANOL"};

// The polymer of kKnownComponents with the segments (none: the package answers the molecular
// weights of no segment) and the attributes given; with `sites`, that many catalyst sites.
inline void KnownPolymer(PolymerStream& t, const std::vector<std::string>& segments,
                         const std::vector<std::string>& attributes, const char* sites = nullptr) {
    t.Option("Polymer", {"TOLUENE"});
    t.Option("Segments", segments);
    t.Option("POLY-ATT", attributes);
    if (!sites) return;
    t.Option("Catalyst", {"ETHANOL"});
    t.Option("SITES", {sites});
}

// Builds the stream as the host does, running `between` after its assignments and before its
// sub-models' assignments and its set-up; answers the group counter as the set-up found it.
inline int BuildPolymerStream(PolymerStream& t, const std::function<void()>& between) {
    // The stream as BuildEquations sees it, `between` following its assignments.
    struct Holder {
        PolymerStream& t;
        const std::function<void()>& between;
        RK_POLYMERSTREAM& s() { return t.s(); }
        long Assign() {
            const long status = t.Assign();
            between();
            return status;
        }
    } holder{t, between};
    return BuildEquations(holder);
}

// The names of the rows of statements `first` to `last`, in order, each with its group counted
// from `base`.
inline std::vector<std::pair<std::string, int>> StatementRows(RK_ModelType& s, int base, int first,
                                                              int last) {
    std::vector<std::pair<std::string, int>> rows;
    for (const zeb::RowRecord& row : s.Book().rows) {
        const int n = EquationNumber(row.name);
        if (n >= first && n <= last) rows.emplace_back(row.name, row.group - base);
    }
    return rows;
}

// The index of the element-th row named `name` (counted from 0), or -1.
inline int RowIndex(RK_ModelType& s, const std::string& name, int element) {
    const auto& rows = s.Book().rows;
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].name == name && element-- == 0) return static_cast<int>(r);
    return -1;
}

// A row's residual and its derivatives with their operands (null for a loop's element) in
// pattern order.
struct RowValues {
    double residual = 0;
    std::vector<std::pair<const RK_VarParam*, double>> entries;
};

// The values of a row as the evaluation of its group alone writes them.
inline RowValues EvaluateRow(RK_ModelType& s, int row) {
    const auto& book = s.Book();
    const int group = book.rows[row].group;
    std::vector<double> residuals(book.rows.size(), std::nan(""));
    std::vector<double> values(book.entries.size(), std::nan(""));
    EXPECT_GE(s.Residuals(residuals.data(), group, 0), 0);
    EXPECT_GE(s.Jacobian(values.data(), group, 0), 0);
    RowValues v{residuals[row], {}};
    for (size_t e = 0; e < book.entries.size(); ++e)
        if (book.entries[e].row == row) v.entries.emplace_back(book.entries[e].operand, values[e]);
    return v;
}

// A row's values against their closed forms, within a relative 1e-13.
inline void ExpectClosedForm(const RowValues& actual, const RowValues& expected) {
    const auto near = [](double a, double b) {
        EXPECT_NEAR(a, b, 1e-13 * std::fabs(b)) << a << " against " << b;
    };
    near(actual.residual, expected.residual);
    ASSERT_EQ(actual.entries.size(), expected.entries.size());
    for (size_t e = 0; e < actual.entries.size(); ++e) {
        SCOPED_TRACE("entry " + std::to_string(e));
        EXPECT_EQ(actual.entries[e].first, expected.entries[e].first);
        near(actual.entries[e].second, expected.entries[e].second);
    }
}

} // namespace polymertest
