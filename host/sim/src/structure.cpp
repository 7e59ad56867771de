#include "sim/sparse_system.h"

#include <algorithm>
#include <utility>

namespace sim {
namespace {

// Each row's unknowns in the order of the system's entries: those of row r lie at
// [start[r], start[r + 1]) of `unknowns`.
struct UnknownsOfRows {
    std::vector<int> start, unknowns;
    const int* begin(int r) const { return unknowns.data() + start[r]; }
    const int* end(int r) const { return unknowns.data() + start[r + 1]; }
    size_t size(int r) const { return static_cast<size_t>(start[r + 1] - start[r]); }
};

UnknownsOfRows UnknownsByRow(const SparseSystem& system) {
    UnknownsOfRows byRow;
    byRow.start.assign(system.rows + 1, 0);
    for (const int r : system.entryRow) ++byRow.start[r + 1];
    for (int r = 0; r < system.rows; ++r) byRow.start[r + 1] += byRow.start[r];
    byRow.unknowns.resize(system.entryRow.size());
    std::vector<int> next(byRow.start.begin(), byRow.start.end() - 1);
    for (size_t e = 0; e < system.entryRow.size(); ++e)
        byRow.unknowns[next[system.entryRow[e]]++] = system.entryUnknown[e];
    return byRow;
}

Block Whole(const SparseSystem& system) {
    Block b;
    for (int r = 0; r < system.rows; ++r) b.rows.push_back(r);
    for (int u = 0; u < system.unknowns; ++u) b.unknowns.push_back(u);
    return b;
}

} // namespace

// Maximum bipartite matching of rows to unknowns by augmenting paths; a row once matched stays
// matched, so the rows left unmatched are those whose own search failed.
std::vector<int> MatchUnknowns(const SparseSystem& system) {
    const UnknownsOfRows byRow = UnknownsByRow(system);
    std::vector<int> rowOf(system.unknowns, -1);
    std::vector<int> seen(system.unknowns, -1);
    // Each row looks for a free unknown of its own before it searches deeper; an unknown once
    // matched stays matched, so that look resumes where it stopped and costs each entry once.
    std::vector<size_t> cheap(system.rows, 0);
    // The search path, iterative so that a long chain of rows cannot exhaust the stack: a row,
    // the position of its next unknown to try, and the unknown it descended through.
    struct Step {
        int row;
        size_t next;
        int via;
    };
    std::vector<Step> path;
    for (int r = 0; r < system.rows; ++r) {
        path.assign(1, {r, 0, -1});
        while (!path.empty()) {
            Step& step = path.back();
            const int* unknowns = byRow.begin(step.row);
            const size_t count = byRow.size(step.row);
            size_t& look = cheap[step.row];
            while (look < count && rowOf[unknowns[look]] >= 0) ++look;
            if (look < count) {
                rowOf[unknowns[look]] = step.row;
                for (size_t k = path.size() - 1; k-- > 0;) rowOf[path[k].via] = path[k].row;
                break;
            }
            while (step.next < count && seen[unknowns[step.next]] == r) ++step.next;
            if (step.next == count) {
                path.pop_back();
                continue;
            }
            const int u = unknowns[step.next++];
            seen[u] = r;
            step.via = u;
            path.push_back({rowOf[u], 0, -1});
        }
    }
    return rowOf;
}

StructuralCheck CheckStructure(const SparseSystem& system) {
    return CheckStructure(system, MatchUnknowns(system));
}

StructuralCheck CheckStructure(const SparseSystem& system, const std::vector<int>& rowOf) {
    std::vector<bool> matched(system.rows, false);
    StructuralCheck check;
    for (int u = 0; u < system.unknowns; ++u) {
        if (rowOf[u] < 0)
            check.unmatchedUnknowns.push_back(u);
        else
            matched[rowOf[u]] = true;
    }
    for (int r = 0; r < system.rows; ++r)
        if (!matched[r]) check.unmatchedRows.push_back(r);
    return check;
}

std::vector<int> OverDetermined(const SparseSystem& system, const std::vector<int>& rowOf, int row,
                                std::vector<int>& unknowns) {
    const UnknownsOfRows byRow = UnknownsByRow(system);
    std::vector<char> met(system.unknowns, 0);
    std::vector<int> rows{row};
    unknowns.clear();
    for (size_t k = 0; k < rows.size(); ++k)
        for (const int* u = byRow.begin(rows[k]); u != byRow.end(rows[k]); ++u) {
            if (met[*u]) continue;
            met[*u] = 1;
            unknowns.push_back(*u);
            if (rowOf[*u] >= 0) rows.push_back(rowOf[*u]);
        }
    return rows;
}

std::vector<Block> Blocks(const SparseSystem& system) {
    return Blocks(system, MatchUnknowns(system));
}

// Tarjan's strongly connected components over the rows, a row leading to the rows matched to the
// unknowns it reads: a component is complete only after every component it leads to, so the
// components come out in an order of solving.
std::vector<Block> Blocks(const SparseSystem& system, const std::vector<int>& rowOf) {
    const BlockOrder order = OrderBlocks(system, rowOf);
    std::vector<Block> blocks(order.size());
    for (size_t b = 0; b < order.size(); ++b) {
        const BlockOrder::View view = order[b];
        blocks[b].rows.assign(view.rows.begin(), view.rows.end());
        blocks[b].unknowns.assign(view.unknowns.begin(), view.unknowns.end());
    }
    return blocks;
}

BlockOrder OrderBlocks(const SparseSystem& system, const std::vector<int>& rowOf) {
    const int n = system.rows;
    std::vector<int> unknownOf(n, -1);
    for (int u = 0; u < system.unknowns; ++u)
        if (rowOf[u] >= 0) unknownOf[rowOf[u]] = u;
    BlockOrder blocks;
    if (system.rows != system.unknowns || std::count(unknownOf.begin(), unknownOf.end(), -1) > 0) {
        const Block whole = Whole(system);
        blocks.rows = whole.rows;
        blocks.unknowns = whole.unknowns;
        blocks.rowStart.push_back(system.rows);
        blocks.unknownStart.push_back(system.unknowns);
        return blocks;
    }

    // Each row leads to the rows matched to the unknowns it reads.
    UnknownsOfRows next = UnknownsByRow(system);
    for (int& to : next.unknowns) to = rowOf[to];

    blocks.rows.reserve(n);
    blocks.unknowns.reserve(n);
    std::vector<int> order(n, -1);
    std::vector<int> low(n, 0);
    std::vector<bool> open(n, false);
    std::vector<int> stack;
    std::vector<std::pair<int, size_t>> path; // a row and the position of its next successor
    int counter = 0;
    const auto enter = [&](int r) {
        order[r] = low[r] = counter++;
        stack.push_back(r);
        open[r] = true;
        path.emplace_back(r, 0);
    };
    for (int start = 0; start < n; ++start) {
        if (order[start] >= 0) continue;
        enter(start);
        while (!path.empty()) {
            const int r = path.back().first;
            if (path.back().second < next.size(r)) {
                const int to = next.begin(r)[path.back().second++];
                if (order[to] < 0)
                    enter(to);
                else if (open[to])
                    low[r] = std::min(low[r], order[to]);
                continue;
            }
            path.pop_back();
            if (!path.empty()) low[path.back().first] = std::min(low[path.back().first], low[r]);
            if (low[r] != order[r]) continue;
            const size_t first = blocks.rows.size();
            int member;
            do {
                member = stack.back();
                stack.pop_back();
                open[member] = false;
                blocks.rows.push_back(member);
            } while (member != r);
            std::sort(blocks.rows.begin() + static_cast<std::ptrdiff_t>(first), blocks.rows.end());
            for (size_t k = first; k < blocks.rows.size(); ++k)
                blocks.unknowns.push_back(unknownOf[blocks.rows[k]]);
            blocks.rowStart.push_back(static_cast<int>(blocks.rows.size()));
            blocks.unknownStart.push_back(static_cast<int>(blocks.unknowns.size()));
        }
    }
    return blocks;
}

} // namespace sim
