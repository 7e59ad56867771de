/*
 * Turns the calls by which a model describes itself into the book m_book, then steps through that
 * book during evaluation. SetUpEquations starts a declaration that counts nonzeros, groups and
 * rows; JacPattern then switches to submitting, where rows, tokens and pattern entries are
 * appended within those counts. Residuals and Jacobian note where a sweep starts, and Jacobian
 * also rewinds the two cursors that ProcedureEquation, SetConditionalNZCount and
 * AddNZsandProcsInGroup move forward. Evaluation must therefore follow the order of submission, or
 * a cursor stands at another group's calls or branches.
 */
#include "zebexp/container.h"

#include "zebexp/names.h"
#include "zebexp/recorder.h"

#include <algorithm>
#include <cstdio>

namespace {
std::string text(int n) {
    return std::to_string(n);
}
std::string text(double x) {
    char buffer[32];
    // 17 significant digits are enough to read the same double back; the longest result, with
    // sign, point and three-digit exponent, has 24 characters and fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%.17g", x);
    return buffer;
}
} // namespace

int RK_Container::InitialiseInternalIndexSet(RK_SetBase& set, RK_Value* value, int pass) {
    if (zeb::IsRecording())
        zeb::Record("InitialiseInternalIndexSet", this, &set,
                    {zeb::PathOf(&set), text(pass), text(value ? value->Number() : 0)});
    m_lastPass = pass;
    return set.Assign(value);
}

// Static, so shared between models, and only raised by SetGroupLimits: it follows the highest
// group number given there, not the latest.
int RK_ModelType::m_stLastGroup = 0;

RK_ModelType::~RK_ModelType() = default;

int RK_ModelType::SetUpEquations() {
    m_book.ClearDeclaration();
    m_nNonZeros = 0;
    m_phase = Phase::Declaring;
    return 0;
}

int RK_ModelType::JacPattern(int*&, int*&, RK_EquationType**) {
    // The space comes from SetLocalEqnCount's totals, so the declaration must be finished first.
    // Nothing is cleared here: emptying an earlier pattern and resetting m_branchStart is left to
    // ResetExpressions.
    m_book.rows.reserve(m_book.declaredRows);
    m_book.entries.reserve(m_book.declaredEntries);
    m_phase = Phase::Submitting;
    m_inCondition = false;
    m_pendingFirstRow = -1;
    m_pendingRows = 0;
    return 0;
}

int RK_ModelType::Residuals(double*, int, int offset) {
    m_residualStart = offset;
    return offset;
}

int RK_ModelType::Jacobian(double*, int, int offset) {
    m_jacobianStart = offset;
    m_callCursor = 0;
    m_branchCursor = 0;
    return offset;
}

const unsigned short* RK_ModelType::Script(const unsigned short*, int) {
    return nullptr;
}

void RK_ModelType::SetGroupLimits(int group) {
    if (zeb::IsRecording()) zeb::Record("SetGroupLimits", this, nullptr, {text(group)});
    m_book.currentGroup = group;
    m_book.Open(group);
    m_stLastGroup = std::max(m_stLastGroup, group);
}

void RK_ModelType::AddNonZero(RK_VarParam& operand) {
    if (zeb::IsRecording()) zeb::Record("AddNonZero", this, &operand, {zeb::PathOf(&operand)});
    ++m_nNonZeros;
    ++m_book.Open(m_book.currentGroup).declaredEntries;
}

void RK_ModelType::AddNonZero(RK_SetIter& index) {
    if (zeb::IsRecording()) zeb::Record("AddNonZero", this, nullptr, {text(index.Position())});
    ++m_nNonZeros;
    ++m_book.Open(m_book.currentGroup).declaredEntries;
}

// Branch ends are counted while declaring; while submitting each one closes the entries opened
// since the previous branch end (empty for the end of a nested conditional). A first branch may
// follow rows outside the conditional: its condition, which comes next, names the conditional's
// first row and so trims them off.
void RK_ModelType::AddConditional() {
    if (zeb::IsRecording()) zeb::Record("AddConditional", this, nullptr, {});
    if (m_phase == Phase::Declaring) {
        ++m_book.setupBranchEnds;
        return;
    }
    const int now = static_cast<int>(m_book.entries.size());
    // The range is half open: with 3 entries at the previous branch end and 5 now, this one covers
    // 3 to 5 and the next starts at 5.
    m_book.branchEnds.push_back({m_book.currentGroup, m_branchStart, now});
    m_branchStart = now;
}

int RK_ModelType::SetLocalEqnCount(int count) {
    if (zeb::IsRecording()) zeb::Record("SetLocalEqnCount", this, nullptr, {text(count)});
    m_book.declaredRows = count;
    // Fixes the nonzeros counted so far as the limit for AddEntry, so an AddNonZero after this
    // call does not raise it.
    m_book.declaredEntries = m_nNonZeros;
    return count;
}

void RK_ModelType::AddEquation(const char* name, int& count, int group) {
    if (zeb::IsRecording())
        zeb::Record("AddEquation", this, nullptr, {name ? name : "", text(count), text(group)});
    // The caller's count moves on even when the row is refused. A row below the opened count
    // exists already, so the call just makes its group current; a row above it would leave a gap
    // and marks an overrun.
    const int row = count++;
    m_book.currentGroup = group;
    const int opened = static_cast<int>(m_book.rows.size());
    if (row < 0 || row > opened || row >= m_book.declaredRows) {
        m_book.overrun = true;
        return;
    }
    if (row == opened) {
        m_book.rows.push_back({name ? name : "", group, {}});
        ++m_book.Open(group).rows;
    }
}

void RK_ModelType::AddEquation(RK_EquationType* equation, int& count, int group) {
    if (!equation) return;
    equation->AddRef();
    m_book.held.push_back(equation);
    if (equation->Procedure()) {
        // The first equation of a run sets the row and id for the AddProcCall that follows:
        // equations with procedures at rows 4 and 5 give one call with first row 4 and 2 rows.
        if (m_pendingRows++ == 0) {
            m_pendingFirstRow = count;
            m_pendingId = equation->ProcedureId();
        }
    }
    AddEquation(equation->Name(), count, group);
}

void RK_ModelType::AddProcCall(RK_ProcedureType* procedure, int group) {
    if (zeb::IsRecording())
        zeb::Record("AddProcCall", this, procedure, {text(group), text(m_pendingRows)});
    if (procedure) procedure->AddRef();
    // With no pending equation the call gets id 0 and first row -1, and is reached in order
    // through the call cursor.
    m_book.AddCall({procedure, group, m_pendingRows ? m_pendingId : 0,
                    m_pendingRows ? m_pendingFirstRow : -1, m_pendingRows});
    m_pendingFirstRow = -1;
    m_pendingRows = 0;
}

void RK_ModelType::ResetExpressions() {
    if (zeb::IsRecording()) zeb::Record("ResetExpressions", this, nullptr, {});
    m_book.ClearPattern();
    m_branchStart = 0;
}

void RK_ModelType::Submit(zeb::Token token, int row) {
    token.inCondition = m_inCondition;
    if (row >= 0 && row < static_cast<int>(m_book.rows.size()))
        m_book.rows[row].tokens.push_back(token);
}

void RK_ModelType::AddOp(EOp code, int row) {
    if (zeb::IsRecording()) zeb::Record("AddOp", this, nullptr, {text(int(code)), text(row)});
    Submit(zeb::Token(zeb::Token::Kind::Op, code), row);
}

void RK_ModelType::AddTerm(double value, int row) {
    if (zeb::IsRecording()) zeb::Record("AddTerm", this, nullptr, {text(value), text(row)});
    zeb::Token t(zeb::Token::Kind::Real);
    t.real = value;
    Submit(t, row);
}

void RK_ModelType::AddTerm(int value, int row) {
    if (zeb::IsRecording())
        zeb::Record("AddTerm", this, nullptr, {"int:" + text(value), text(row)});
    Submit(zeb::Token(zeb::Token::Kind::Integer, value), row);
}

void RK_ModelType::AddTerm(const char* value, int row) {
    if (zeb::IsRecording())
        zeb::Record("AddTerm", this, nullptr,
                    {std::string("\"") + (value ? value : "") + "\"", text(row)});
    zeb::Token t(zeb::Token::Kind::Text);
    t.text = value ? zeb::Held(value) : "";
    Submit(t, row);
}

// Operands of a condition append no pattern entry: the host learns the condition's structure
// from its tokens, and no derivative values are written for it.
void RK_ModelType::AddTerm(RK_VarParam& operand, int*& rows, int*& cols, int row) {
    if (zeb::IsRecording())
        zeb::Record("AddTerm", this, &operand, {zeb::PathOf(&operand), text(row)});
    zeb::Token t(zeb::Token::Kind::Operand);
    t.operand = &operand;
    Submit(t, row);
    if (!m_inCondition) AddEntry(&operand, rows, cols, row);
}

// The current element of an integer loop is a number, not an unknown: outside a condition it
// takes one entry whose variable id is -1, and the driver assembles no value for it.
void RK_ModelType::AddTerm(RK_IntegerSetIter& index, int*& rows, int*& cols, int row) {
    if (zeb::IsRecording())
        zeb::Record("AddTerm", this, nullptr, {"index:" + text(index.Value()), text(row)});
    Submit(zeb::Token(zeb::Token::Kind::Index, index.Value()), row);
    if (!m_inCondition) AddEntry(nullptr, rows, cols, row);
}

// One pattern entry, within what SetUpEquations declared: past it nothing is written, and the
// structure is marked as overrun for the driver to refuse.
void RK_ModelType::AddEntry(RK_VarParam* operand, int*& rows, int*& cols, int row) {
    // Checked before the writes, because rows and cols point into the caller's arrays: with 3
    // entries declared, a fourth writes nothing and leaves both pointers where they are.
    if (row < 0 || row >= static_cast<int>(m_book.rows.size()) ||
        static_cast<int>(m_book.entries.size()) >= m_book.declaredEntries) {
        m_book.overrun = true;
        return;
    }
    *rows++ = row;
    *cols++ = operand ? zeb::VariableId(*operand) : -1;
    const int group = m_book.rows[row].group;
    m_book.entries.push_back({row, group, operand});
    ++m_book.Open(group).entries;
}

void RK_ModelType::AddCondExpress(int row, const char* name, int depth) {
    if (zeb::IsRecording())
        zeb::Record("AddCondExpress", this, nullptr, {text(row), name ? name : "", text(depth)});
    // Set before the Submit below, so that the token for the name is marked as part of the
    // condition too.
    m_inCondition = true;
    if (!m_book.branchEnds.empty()) {
        auto& end = m_book.branchEnds.back();
        // Trims only if no entry has followed the branch end. With entries in rows 0, 0, 1, 1 and
        // the range 0 to 4, a condition at row 1 moves first to 2.
        if (end.last == static_cast<int>(m_book.entries.size()))
            while (end.first < end.last && m_book.entries[end.first].row < row) ++end.first;
    }
    zeb::Token t(zeb::Token::Kind::Text);
    t.text = name ? zeb::Held(name) : "";
    Submit(t, row);
}

void RK_ModelType::EndCondExpress(int row) {
    if (zeb::IsRecording()) zeb::Record("EndCondExpress", this, nullptr, {text(row)});
    m_inCondition = false;
}

void RK_ModelType::AddProcExpression(RK_ProcedureType* procedure, int element, int row,
                                     const char* label) {
    if (zeb::IsRecording())
        zeb::Record("AddProcExpression", this, procedure,
                    {text(element), text(row), label ? label : ""});
    zeb::Token t(zeb::Token::Kind::Procedure, element);
    t.text = label ? zeb::Held(label) : "";
    Submit(t, row);
}

int RK_ModelType::ContainsGroup(int group) const {
    return group == 0 || m_book.Find(group) != nullptr;
}

void RK_ModelType::AddEqnsInGroup(int group, int& offset) const {
    if (zeb::IsRecording()) zeb::Record("AddEqnsInGroup", this, nullptr, {text(group)});
    if (const auto* g = m_book.Find(group)) offset += g->rows;
}

void RK_ModelType::AddNZsandProcsInGroup(int group, int& offset) {
    if (zeb::IsRecording()) zeb::Record("AddNZsandProcsInGroup", this, nullptr, {text(group)});
    if (const auto* g = m_book.Find(group)) offset += g->entries;
    // Stepping over a group must also step over its calls and branch ends, or requests for the
    // next group would be answered with this one's. Both cursors must stand at the group's start.
    while (m_callCursor < m_book.calls.size() && m_book.calls[m_callCursor].group == group)
        ++m_callCursor;
    while (m_branchCursor < m_book.branchEnds.size() &&
           m_book.branchEnds[m_branchCursor].group == group)
        ++m_branchCursor;
}

// A branch not in force leaves the offset at its first entry: the offset moves past its
// entries, which keep whatever they held, so the entries of every branch keep their places.
void RK_ModelType::SetConditionalNZCount(double*, int& offset) {
    if (zeb::IsRecording()) zeb::Record("SetConditionalNZCount", this, nullptr, {text(offset)});
    if (m_branchCursor >= m_book.branchEnds.size()) return;
    const auto& end = m_book.branchEnds[m_branchCursor++];
    // With a sweep start of 10 and a branch holding entries 2 to 4, an offset of 12 means that the
    // branch wrote nothing, and it becomes 14; an offset already at 14 is left alone. The cursor
    // has moved on in both cases, keeping one step per branch end.
    if (end.first == end.last || offset != m_jacobianStart + end.first) return;
    offset = m_jacobianStart + end.last;
}

RK_ProcedureType* RK_ModelType::ProcedureEquation(int row, int id) {
    if (zeb::IsRecording()) zeb::Record("ProcedureEquation", this, nullptr, {text(row), text(id)});
    // Row 0 with id 0 asks for the next call in submission order and uses it up. Otherwise the row
    // is one-based and includes the residual start: with a start of 10, row 13 looks up first row
    // 2.
    if (row == 0 && id == 0) {
        if (m_callCursor >= m_book.calls.size()) return nullptr;
        return m_book.calls[m_callCursor++].procedure;
    }
    return m_book.CallAt(row - 1 - m_residualStart, id);
}

void RK_ModelType::OfferGroups(void* level, int first, int last, GroupHook hook) {
    // Keeps one offer per level: a new one replaces the old and goes to the back of the search
    // order.
    WithdrawGroups(level);
    m_groupOffers.offers.push_back({level, first, last, hook});
}

void RK_ModelType::WithdrawGroups(const void* level) {
    std::erase_if(m_groupOffers.offers, [&](const GroupOffer& o) { return o.level == level; });
}

int RK_ModelType::EvaluateGroup(int group, double* out, int start, int at, bool derivatives) {
    if (!m_groupOffers.permitted) return kNoGroupOffer;
    for (const GroupOffer& o : m_groupOffers.offers) {
        if (group < o.first || group > o.last) continue;
        // The marks a request for the group leaves once it has stepped over the groups before
        // it: the sweep's start, and in Jacobian the cursors past their calls and branch ends.
        if (derivatives) {
            m_jacobianStart = start;
            m_callCursor = 0;
            // Relies on calls standing in rising group order: with calls in groups 1, 1, 2 and 3,
            // a request for group 2 stops at index 2.
            while (m_callCursor < m_book.calls.size() && m_book.calls[m_callCursor].group < group)
                ++m_callCursor;
            m_branchCursor = 0;
            while (m_branchCursor < m_book.branchEnds.size() &&
                   m_book.branchEnds[m_branchCursor].group < group)
                ++m_branchCursor;
        } else {
            m_residualStart = start;
        }
        return o.hook(o.level, *this, group, out, at, derivatives);
    }
    return kNoGroupOffer;
}

bool RK_ModelType::PatternMatchesDeclaration() const {
    // The flag is needed beside the totals: a fourth entry against 3 declared is not stored, so
    // the count alone would still match.
    return !m_book.overrun && static_cast<int>(m_book.rows.size()) == m_book.declaredRows &&
           static_cast<int>(m_book.entries.size()) == m_book.declaredEntries;
}
