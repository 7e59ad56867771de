#include "support/engine_checks.h"

#include "support/recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

namespace support {
namespace {

constexpr int kStart = 3; // evaluations start at an offset, as they do inside a flowsheet
constexpr int kGuard = 4; // cells past the object's own, which nothing may touch
constexpr std::uint64_t kUnwrittenBits = 0x7ffcdeadbeef0000ull;
const double kUnwritten = std::bit_cast<double>(kUnwrittenBits);

bool Unwritten(double x) {
    return std::bit_cast<std::uint64_t>(x) == kUnwrittenBits;
}
bool Same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

using Member = int (RK_ModelType::*)(double*, int, int);

// One evaluation into a fresh array of `count` cells after kStart, plus the guard.
int Evaluate(RK_ModelType& object, Member member, int group, int count, std::vector<double>& out) {
    out.assign(kStart + count + kGuard, kUnwritten);
    return (object.*member)(out.data(), group, kStart);
}

void ExpectOnly(const std::vector<double>& all, const std::vector<double>& one,
                const std::vector<bool>& inGroup, const char* what, int group) {
    for (size_t i = 0; i < inGroup.size(); ++i) {
        const double expected = inGroup[i] ? all[kStart + i] : kUnwritten;
        EXPECT_TRUE(Same(one[kStart + i], expected))
            << what << " " << i << " of group " << group << ": " << one[kStart + i]
            << " where group 0 gives " << all[kStart + i];
    }
    for (int i = 0; i < kStart; ++i) EXPECT_TRUE(Unwritten(one[i])) << what << " before the start";
    for (size_t i = kStart + inGroup.size(); i < one.size(); ++i)
        EXPECT_TRUE(Unwritten(one[i])) << what << " past the object's own, group " << group;
}

// Whether the row is one of a call among `calls` (by identifier).
bool RowOfCalls(const zeb::EquationBook& book, int row, const std::set<int>& calls) {
    return std::any_of(book.calls.begin(), book.calls.end(), [&](const auto& c) {
        return calls.count(c.id) && row >= c.firstRow && row < c.firstRow + c.rows;
    });
}

void CheckDerivatives(RK_ModelType& object, int rows, int entries,
                      const std::set<int>& undifferenced) {
    std::vector<double> residuals, values, plus, minus;
    ASSERT_EQ(Evaluate(object, &RK_ModelType::Residuals, 0, rows, residuals), kStart + rows);
    ASSERT_EQ(Evaluate(object, &RK_ModelType::Jacobian, 0, entries, values), kStart + entries);
    // Entries of one row and one value cell add up to the derivative finite differences see.
    // Only the entries of a branch not in force may be left as they were, and they count for
    // nothing, as the driver's zeroed array has it.
    std::map<std::pair<int, double*>, double> analytic;
    const auto& book = object.Book();
    std::vector<bool> inBranch(entries);
    for (const auto& end : book.branchEnds)
        for (int i = end.first; i < end.last && i < entries; ++i) inBranch[i] = true;
    for (int i = 0; i < entries; ++i) {
        const double value = values[kStart + i];
        if (Unwritten(value)) {
            EXPECT_TRUE(inBranch[i])
                << "entry " << i << " (row " << book.entries[i].row << ") is not written";
            continue;
        }
        if (RK_VarParam* v = book.entries[i].operand)
            analytic[{book.entries[i].row, v->RealCell()}] += value;
    }
    for (const auto& [key, derivative] : analytic) {
        const auto [row, cell] = key;
        if (RowOfCalls(book, row, undifferenced)) continue;
        const double x = *cell;
        const double h = 1e-6 * std::fmax(1.0, std::fabs(x));
        *cell = x + h;
        Evaluate(object, &RK_ModelType::Residuals, 0, rows, plus);
        *cell = x - h;
        Evaluate(object, &RK_ModelType::Residuals, 0, rows, minus);
        *cell = x;
        const double fd = (plus[kStart + row] - minus[kStart + row]) / (2 * h);
        EXPECT_NEAR(derivative, fd, 1e-5 * (1 + std::fabs(fd)))
            << "row " << row << " (" << book.rows[row].name << ") at a value of " << x;
    }
}

bool IsProcedureRow(const zeb::RowRecord& row) {
    return std::any_of(row.tokens.begin(), row.tokens.end(),
                       [](const zeb::Token& t) { return t.kind == zeb::Token::Kind::Procedure; });
}

// A residual may move only with the operands of its pattern and of its conditions: each operand
// cell in turn is moved, and every other row must give the same bits.
// An operand read only by rows of the calls in `undifferenced` is not moved.
void CheckDependencies(RK_ModelType& object, int rows, const std::set<int>& undifferenced) {
    const auto& book = object.Book();
    std::vector<std::set<const double*>> allowed(rows);
    std::set<double*> cells;
    for (const auto& e : book.entries)
        if (e.operand) {
            allowed[e.row].insert(e.operand->RealCell());
            if (!RowOfCalls(book, e.row, undifferenced)) cells.insert(e.operand->RealCell());
        }
    for (int r = 0; r < rows; ++r)
        for (const auto& t : book.rows[r].tokens)
            if (t.kind == zeb::Token::Kind::Operand && t.inCondition) {
                allowed[r].insert(t.operand->RealCell());
                cells.insert(t.operand->RealCell());
            }
    // A conditional block submits its condition on one of its rows; it chooses all of them.
    for (const auto& end : book.branchEnds) {
        std::set<int> block;
        for (int i = end.first; i < end.last; ++i) block.insert(book.entries[i].row);
        std::set<const double*> condition;
        for (int r : block)
            for (const auto& t : book.rows[r].tokens)
                if (t.kind == zeb::Token::Kind::Operand && t.inCondition)
                    condition.insert(t.operand->RealCell());
        for (int r : block) allowed[r].insert(condition.begin(), condition.end());
    }
    std::vector<double> before, after;
    Evaluate(object, &RK_ModelType::Residuals, 0, rows, before);
    for (double* cell : cells) {
        const double x = *cell;
        *cell = x + 0.5 * std::fmax(1.0, std::fabs(x));
        Evaluate(object, &RK_ModelType::Residuals, 0, rows, after);
        *cell = x;
        for (int r = 0; r < rows; ++r) {
            if (allowed[r].count(cell) || IsProcedureRow(book.rows[r])) continue;
            EXPECT_TRUE(Same(before[kStart + r], after[kStart + r]))
                << "row " << r << " (" << book.rows[r].name
                << ") changes when an operand outside its pattern moves";
        }
    }
}

} // namespace

Structure SetUp(RK_ModelType& object) {
    Structure s;
    s.setUp = object.SetUpEquations();
    const int declared = object.m_nNonZeros;
    s.patternRows.assign(declared + kGuard, -1);
    s.patternCols.assign(declared + kGuard, -1);
    int* rows = s.patternRows.data();
    int* cols = s.patternCols.data();
    s.rows = object.JacPattern(rows, cols, nullptr);
    for (int i = declared; i < declared + kGuard; ++i)
        EXPECT_EQ(s.patternRows[i], -1) << "the pattern ran past the declared entries";
    s.patternRows.resize(declared);
    s.patternCols.resize(declared);
    return s;
}

Structure Build(RK_ModelType& object, int context, int flags) {
    object.SetDims();
    object.ExecuteAssignments(context, flags);
    return SetUp(object);
}

void CheckEquations(RK_ModelType& object, const std::vector<std::function<void()>>& points,
                    const std::set<int>& undifferenced) {
    std::vector<const void*> nonZeros;
    Structure s;
    {
        Recording recording;
        s = SetUp(object);
        nonZeros = recording.Targets(&object, {"AddNonZero"});
    }
    const auto& book = object.Book();
    ASSERT_GE(s.setUp, 0);
    ASSERT_TRUE(object.PatternMatchesDeclaration());
    const int rows = s.rows;
    const int entries = static_cast<int>(book.entries.size());
    EXPECT_EQ(rows, s.setUp);
    EXPECT_EQ(rows, static_cast<int>(book.rows.size()));
    EXPECT_EQ(entries, object.m_nNonZeros);

    EXPECT_GT(rows, 0) << "the declaration yields no rows";

    // Declared non-zeros, pattern entries and values: one sequence. Procedure rows are sized by
    // their procedures, not declared entry by entry: the other entries are compared.
    std::vector<const void*> submitted;
    for (int i = 0; i < entries; ++i) {
        EXPECT_EQ(s.patternRows[i], book.entries[i].row);
        if (book.entries[i].operand) {
            EXPECT_EQ(s.patternCols[i], zeb::VariableId(*book.entries[i].operand));
        }
        if (!IsProcedureRow(book.rows[book.entries[i].row]))
            submitted.push_back(book.entries[i].operand);
    }
    EXPECT_EQ(nonZeros, submitted);

    std::vector<double> residuals, values, one;
    ASSERT_EQ(Evaluate(object, &RK_ModelType::Residuals, 0, rows, residuals), kStart + rows);
    ASSERT_EQ(Evaluate(object, &RK_ModelType::Jacobian, 0, entries, values), kStart + entries);
    std::vector<bool> all(rows, true);
    ExpectOnly(residuals, residuals, all, "residual", 0);
    ExpectOnly(values, values, std::vector<bool>(entries, true), "value", 0);

    // The groups' rows and entries lie in their order: a group alone, as the driver's start asks
    // for it, is written where the whole evaluation writes it.
    int groupRow = kStart, groupEntry = kStart;
    for (const auto& g : book.groups) {
        std::vector<bool> rowIn(rows), entryIn(entries);
        for (int i = 0; i < rows; ++i) rowIn[i] = book.rows[i].group == g.group;
        for (int i = 0; i < entries; ++i) entryIn[i] = book.entries[i].group == g.group;
        EXPECT_EQ(Evaluate(object, &RK_ModelType::Residuals, g.group, rows, one), kStart + rows);
        ExpectOnly(residuals, one, rowIn, "residual", g.group);
        EXPECT_EQ(Evaluate(object, &RK_ModelType::Jacobian, g.group, entries, one),
                  kStart + entries);
        ExpectOnly(values, one, entryIn, "value", g.group);
        if (g.rows > 0) {
            one.assign(kStart + rows + kGuard, kUnwritten);
            const int alone = object.EvaluateGroup(g.group, one.data(), kStart, groupRow, false);
            if (alone != RK_ModelType::kNoGroupOffer) {
                EXPECT_EQ(alone, 0);
                ExpectOnly(residuals, one, rowIn, "residual alone", g.group);
                one.assign(kStart + entries + kGuard, kUnwritten);
                EXPECT_EQ(object.EvaluateGroup(g.group, one.data(), kStart, groupEntry, true), 0);
                ExpectOnly(values, one, entryIn, "value alone", g.group);
            }
        }
        groupRow += g.rows;
        groupEntry += g.entries;
    }

    const int other = RK_ModelType::m_stLastGroup + 1;
    EXPECT_EQ(Evaluate(object, &RK_ModelType::Residuals, other, rows, one), kStart + rows);
    ExpectOnly(residuals, one, std::vector<bool>(rows, false), "residual", other);
    EXPECT_EQ(Evaluate(object, &RK_ModelType::Jacobian, other, entries, one), kStart + entries);
    ExpectOnly(values, one, std::vector<bool>(entries, false), "value", other);

    if (points.empty()) {
        CheckDerivatives(object, rows, entries, undifferenced);
        CheckDependencies(object, rows, undifferenced);
    }
    for (const auto& point : points) {
        point();
        CheckDerivatives(object, rows, entries, undifferenced);
        CheckDependencies(object, rows, undifferenced);
    }
}

} // namespace support
