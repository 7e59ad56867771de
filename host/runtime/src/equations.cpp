/*
 * Numbers operands, counts changes of structure and keeps the book of one model's groups, rows,
 * entries and procedure calls. Groups are sorted by number and call keys by first row and id, so
 * both are found by binary search, while calls themselves stay in the order they were added.
 * ClearPattern drops what was submitted but keeps the declared counts; ClearDeclaration drops
 * both.
 */
#include "zebexp/equations.h"

#include <algorithm>
#include <unordered_map>

namespace {
long g_generation = 0;
long g_elementGeneration = 0;

struct Registry {
    std::unordered_map<const RK_VarParam*, int> ids;
    std::vector<RK_VarParam*> operands;
};
Registry& registry() {
    static Registry r;
    return r;
}

bool KeyBefore(const zeb::EquationBook::CallKey& a, const zeb::EquationBook::CallKey& b) {
    return a.firstRow != b.firstRow ? a.firstRow < b.firstRow : a.id < b.id;
}
} // namespace

namespace zeb {

int VariableId(const RK_VarParam& operand) {
    Registry& r = registry();
    // The id is the operand's index in operands: the third distinct operand gets 2, and asking
    // again returns 2 without adding anything.
    auto [it, added] = r.ids.try_emplace(&operand, static_cast<int>(r.operands.size()));
    if (added) r.operands.push_back(const_cast<RK_VarParam*>(&operand));
    return it->second;
}

RK_VarParam* VariableAt(int id) {
    const Registry& r = registry();
    return id >= 0 && id < static_cast<int>(r.operands.size()) ? r.operands[id] : nullptr;
}

long StructureGeneration() {
    return g_generation;
}
void StructureChanged() {
    ++g_generation;
}
long ElementGeneration() {
    return g_elementGeneration;
}
void ElementsCreatedOrDeleted() {
    ++g_elementGeneration;
    StructureChanged();
}

EquationBook::~EquationBook() {
    ClearDeclaration();
}

EquationBook::Group* EquationBook::Find(int group) {
    auto it = std::lower_bound(groups.begin(), groups.end(), group,
                               [](const Group& g, int n) { return g.group < n; });
    return it != groups.end() && it->group == group ? &*it : nullptr;
}

const EquationBook::Group* EquationBook::Find(int group) const {
    return const_cast<EquationBook*>(this)->Find(group);
}

// The returned reference lasts only until another Open inserts a group, which moves the elements.
EquationBook::Group& EquationBook::Open(int group) {
    auto it = std::lower_bound(groups.begin(), groups.end(), group,
                               [](const Group& g, int n) { return g.group < n; });
    if (it == groups.end() || it->group != group) it = groups.insert(it, Group{group});
    return *it;
}

void EquationBook::AddCall(const ProcedureCall& call) {
    calls.push_back(call);
    const CallKey key{call.firstRow, call.id, call.procedure};
    // Equal keys keep their order of arrival, so CallAt, which takes the lower bound, returns the
    // first call added under a key.
    callKeys.insert(std::upper_bound(callKeys.begin(), callKeys.end(), key, KeyBefore), key);
}

RK_ProcedureType* EquationBook::CallAt(int firstRow, int id) const {
    const CallKey key{firstRow, id, nullptr};
    const auto it = std::lower_bound(callKeys.begin(), callKeys.end(), key, KeyBefore);
    return it != callKeys.end() && it->firstRow == firstRow && it->id == id ? it->procedure
                                                                            : nullptr;
}

void EquationBook::ClearPattern() {
    // The book owns one reference per entry in calls and held; callKeys repeats the pointers
    // without owning them.
    for (ProcedureCall& c : calls)
        if (c.procedure) c.procedure->Release();
    for (RK_EquationType* e : held) e->Release();
    calls.clear();
    callKeys.clear();
    held.clear();
    rows.clear();
    entries.clear();
    branchEnds.clear();
    overrun = false;
    // The groups and their declaredEntries stay, so that the pattern can be submitted again under
    // the same declaration.
    for (Group& g : groups) g.rows = g.entries = 0;
}

void EquationBook::Fit() {
    groups.shrink_to_fit();
    rows.shrink_to_fit();
    for (RowRecord& r : rows) r.tokens.shrink_to_fit();
    entries.shrink_to_fit();
    calls.shrink_to_fit();
    callKeys.shrink_to_fit();
    branchEnds.shrink_to_fit();
    held.shrink_to_fit();
}

void EquationBook::ClearDeclaration() {
    ClearPattern();
    groups.clear();
    currentGroup = 0;
    declaredRows = 0;
    declaredEntries = 0;
    setupBranchEnds = 0;
}

} // namespace zeb
