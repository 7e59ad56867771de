/*
 * Collects an equation declaration as flat vectors of nodes, terms, choices and items that refer
 * to one another by index. The free node and branch functions reach the running declaration
 * through g_current, while Model's methods work on their own m_builder. Expressions are built
 * first, the branch functions wrap them into choices, and Add then names a choice tree and files
 * it as an item of a group. Numbers advance even for statements that are merely counted or not
 * picked, so a pick's outcome does not shift later names. Begin and End calls have to be paired,
 * since grouping, numbering or counting stays changed until the End.
 */
#include "frame/engine/builder.h"

#include "zebexp/allocator.h"

#include <algorithm>
#include <climits>
#include <mutex>

namespace tolvane {

void* CallSite::operator new(std::size_t size) noexcept {
    return zeb::AllocateBlock(1, size);
}
// The virtual destructor makes a delete through a CallSite pointer to a derived site end here too.
// This and the operator above form a pair and have to change together.
void CallSite::operator delete(void* block) noexcept {
    MyFree(block);
}

namespace engine {
namespace {
// The innermost running declaration, or null when there is none. Outer ones are reached through
// each builder's m_previous, which makes a stack.
Builder* g_current = nullptr;

// The storage of the last declaration's records, kept for the next one: a flowsheet declares
// the same few types many times over, and growing the records anew each time cost about as much
// as filling them. One builder at a time holds it (a declaration running within another builds
// its own).
struct Storage {
    std::vector<NodeRecord> nodes;
    std::vector<int> terms;
    std::vector<ChoiceRecord> choices;
    std::vector<ItemRecord> items;
};
std::mutex g_spareLock;
Storage g_spare;
// Read and written under g_spareLock. It stays true from the constructor that takes the storage
// until that same builder's destructor gives it back.
bool g_spareTaken = false;

// Swapping exchanges buffers without copying records, so the same call serves to take the storage
// and to return it.
void Trade(Builder& b, Storage& with) {
    b.nodes.swap(with.nodes);
    b.terms.swap(with.terms);
    b.choices.swap(with.choices);
    b.items.swap(with.items);
}

std::string Numbered(const char* prefix, int number) {
    return prefix + std::to_string(number);
}
} // namespace

// Becomes the current builder even when the spare storage is already lent out; in that case the
// vectors simply start empty and m_spare stays false, which tells the destructor to return
// nothing.
Builder::Builder(RK_ModelType& host) : model(host), m_previous(g_current) {
    g_current = this;
    std::lock_guard<std::mutex> hold(g_spareLock);
    if (g_spareTaken) return;
    g_spareTaken = m_spare = true;
    Trade(*this, g_spare);
}

// Restoring m_previous is right only if builders end in the reverse order of their creation. The
// builder owns the call sites in its items and frees them here.
Builder::~Builder() {
    g_current = m_previous;
    for (auto& item : items) delete item.site;
    if (!m_spare) return;
    // Clearing drops the records but keeps the capacity, which is the point of handing the vectors
    // back. It has to come before the swap, or the next declaration would start with stale
    // records.
    nodes.clear();
    terms.clear();
    choices.clear();
    items.clear();
    std::lock_guard<std::mutex> hold(g_spareLock);
    Trade(*this, g_spare);
    g_spareTaken = false;
}

Builder& Builder::Current() {
    if (!g_current) CheckedFailure("an equation expression was built outside a declaration");
    return *g_current;
}

void Builder::Fail(const std::string& message) {
    FailureSink::Report(message);
}

void Builder::Finish() {
    if (block >= 0) Fail("a conditional block is not closed");
}

// Nodes are referred to by this index and not by address, because a later push_back may move the
// records.
int Builder::AddNode(const NodeRecord& node) {
    nodes.push_back(node);
    return static_cast<int>(nodes.size()) - 1;
}

int Builder::AddChoice(ChoiceRecord choice) {
    choices.push_back(std::move(choice));
    return static_cast<int>(choices.size()) - 1;
}

// At the top level each call opens a new group without entering it; callers that want to enclose
// statements store the result in `group`. Counting starts at 1, which leaves 0 free to mean the
// top level.
int Builder::OpenGroup() {
    return group ? group : ++groups;
}

// Names in source order: a condition before its branches, the then-branch before the other;
// a pick's condition and both its branches take their numbers.
void Builder::Name(int choice) {
    ChoiceRecord& c = choices[choice];
    if (c.kind == ChoiceRecord::Kind::Leaf) {
        // The number is used up even when a label replaces it: with nextEquation at 3, a labelled
        // row leaves 4 for the next one.
        const std::string numbered = Numbered("RK_Eqn", nextEquation++);
        c.name = c.label.empty() ? numbered : c.label;
        return;
    }
    // A pick uses up a number but gets no name, since no condition of it is kept in the item.
    const int ifNumber = nextIf++;
    if (c.kind == ChoiceRecord::Kind::Test) c.name = Numbered("RK_If", ifNumber);
    Name(c.then);
    Name(c.otherwise);
}

// Follows nested picks down to the first leaf or test. Picks below a test are left in place, so
// whoever walks the result has to resolve them again.
int Builder::Resolve(int choice) const {
    while (choices[choice].kind == ChoiceRecord::Kind::Pick)
        choice = choices[choice].holds ? choices[choice].then : choices[choice].otherwise;
    return choice;
}

// Looks only along the chosen side of a pick, so a test in the branch not taken does not count.
bool Builder::HasTest(int choice) const {
    const ChoiceRecord& c = choices[choice];
    if (c.kind == ChoiceRecord::Kind::Leaf) return false;
    if (c.kind == ChoiceRecord::Kind::Test) return true;
    return HasTest(c.holds ? c.then : c.otherwise);
}

void Builder::Add(int choice) {
    // Naming comes before the counting check and before Resolve, so that skipped rows and branches
    // not picked still take their numbers.
    Name(choice);
    if (counting) return;
    const int root = Resolve(choice);
    if (block >= 0) {
        if (HasTest(root)) {
            Fail("a conditional row inside the conditional block " + items[block].name);
            return;
        }
        // A row in a block goes into the list of the branch being declared and opens no group or
        // item of its own; the block's item carries the group.
        items[block].rows[blockBranch].push_back(root);
        return;
    }
    const bool plain = choices[root].kind == ChoiceRecord::Kind::Leaf;
    ItemRecord item{plain ? ItemRecord::Kind::Row : ItemRecord::Kind::Choice, OpenGroup()};
    item.choice = root;
    items.push_back(std::move(item));
}

// Takes ownership of `site`: it is deleted here when the call is only counted or stands in a
// conditional block, and otherwise passes to the item, whose site the destructor deletes. A null
// site is what a failed allocation leaves.
void Builder::AddCall(CallSite* site, int id, int flag, const char* label) {
    const std::string name = label ? label : Numbered("RK_Eqn", nextEquation);
    // As with rows, a labelled call still uses up an equation number.
    ++nextEquation;
    if (counting) {
        delete site;
        return;
    }
    if (!site) {
        Fail("the procedure call " + name + " has no call site");
        return;
    }
    if (block >= 0) {
        delete site;
        Fail("the procedure call " + name + " inside the conditional block " + items[block].name);
        return;
    }
    std::string problem;
    if (site->Check(problem) < 0) Fail("the procedure call " + name + " " + problem);
    ItemRecord item{ItemRecord::Kind::Call, OpenGroup()};
    item.name = name;
    item.site = site;
    item.id = id;
    item.flag = flag;
    items.push_back(std::move(item));
}

Expr OperandNode(RK_VarParam& operand) {
    NodeRecord n{NodeRecord::Kind::Operand};
    n.operand = &operand;
    n.anchor = &operand;
    return Expr(Builder::Current().AddNode(n));
}

// The operand is the derivative, but the anchor is the variable it belongs to, unlike a plain
// operand, which is its own anchor.
Expr DerivativeNode(RK_Variable& variable) {
    NodeRecord n{NodeRecord::Kind::Operand};
    n.operand = &variable.DERIVATIVE();
    n.anchor = &variable;
    return Expr(Builder::Current().AddNode(n));
}

Expr RealNode(double value) {
    NodeRecord n{NodeRecord::Kind::Real};
    n.value = value;
    return Expr(Builder::Current().AddNode(n));
}

Expr IntegerNode(int value) {
    NodeRecord n{NodeRecord::Kind::Integer};
    n.value = value;
    return Expr(Builder::Current().AddNode(n));
}

Expr TextNode(const char* value) {
    Builder& b = Builder::Current();
    NodeRecord n{NodeRecord::Kind::Text};
    // The index is read before the text is appended, so it is the place the new text takes. A null
    // text is stored as an empty one.
    n.a = static_cast<int>(b.texts.size());
    b.texts.emplace_back(value ? value : "");
    return Expr(b.AddNode(n));
}

// Only the current element of an enclosing integer loop is an element term.
Expr ElementNode(int element) {
    Builder& b = Builder::Current();
    const bool enclosing = std::any_of(b.loops.begin(), b.loops.end(), [&](const Builder::Loop& l) {
        return l.integer && l.element == element;
    });
    if (!enclosing && !b.counting)
        b.Fail("element(" + std::to_string(element) +
               ") is not the current element of an enclosing loop over an integer set");
    NodeRecord n{NodeRecord::Kind::Element};
    n.value = element;
    return Expr(b.AddNode(n));
}

Expr OpNode(EOp code, Expr a) {
    NodeRecord n{NodeRecord::Kind::Op, code, a.Node()};
    return Expr(Builder::Current().AddNode(n));
}

Expr OpNode(EOp code, Expr a, Expr b) {
    NodeRecord n{NodeRecord::Kind::Op, code, a.Node(), b.Node()};
    return Expr(Builder::Current().AddNode(n));
}

Expr SubtractNode(Expr a, Expr b) {
    return OpNode(EOp_Sub, a, b);
}

// The terms of one operator lie side by side: with 4 entries already in b.terms, an operator over
// 3 elements gets a = 4 and b = 3. The start has to be read before the insert. An empty set gives
// b = 0.
Expr SetNode(EOp code, const std::vector<int>& terms) {
    Builder& b = Builder::Current();
    NodeRecord n{NodeRecord::Kind::Op, code, static_cast<int>(b.terms.size()),
                 static_cast<int>(terms.size())};
    b.terms.insert(b.terms.end(), terms.begin(), terms.end());
    return Expr(b.AddNode(n));
}

void KindMismatch(const TXValue& set) {
    Builder& b = Builder::Current();
    if (b.counting) return;
    b.Fail(set.kind() == TXValue::Kind::IntegerSet
               ? "a loop or an operator over an integer set whose function takes a name"
               : "a loop or an operator over a set of names whose function takes an integer");
}

// A null label becomes an empty string, which makes Name fall back on the numbered name.
int LeafBranch(Expr root, bool zero, const char* label, const Kernel* kernel) {
    ChoiceRecord c;
    c.kernel = kernel;
    c.root = root.Node();
    c.zero = zero;
    c.label = label ? label : "";
    return Builder::Current().AddChoice(std::move(c));
}

int TestBranch(Expr condition, int then, int otherwise, const Kernel* kernel) {
    ChoiceRecord c;
    c.kind = ChoiceRecord::Kind::Test;
    c.kernel = kernel;
    c.root = condition.Node();
    c.then = then;
    c.otherwise = otherwise;
    return Builder::Current().AddChoice(std::move(c));
}

// Both branches are kept although the outcome is known, because Name has to number the one not
// chosen as well.
int PickBranch(bool condition, int then, int otherwise) {
    ChoiceRecord c;
    c.kind = ChoiceRecord::Kind::Pick;
    c.holds = condition;
    c.then = then;
    c.otherwise = otherwise;
    return Builder::Current().AddChoice(std::move(c));
}

} // namespace engine

void Model::add(Branch row) {
    m_builder.Add(row.Index());
}

void Model::call(CallSite* site, int id, int flag, const char* label) {
    m_builder.AddCall(site, id, flag, label);
}

void Model::rule(EOp code, DerivativeRule rule) {
    if (code == EOp_Sum || code == EOp_Prod || code == EOp_Max || code == EOp_Min || !rule) {
        m_builder.Fail("a derivative rule of its own for operator " + std::to_string(int(code)) +
                       " (none for operators over a set)");
        return;
    }
    m_builder.rules.emplace_back(code, rule);
}

bool Model::Counting() const {
    return m_builder.counting > 0;
}

namespace {
// A value against its bound: another value, both named, or a number.
InputCheck Ordered(InputCheck::Kind kind, RK_VarParam& value, Model::Bound bound) {
    // The number is stored in either case; a second entry in names and values tells that the bound
    // is another value.
    InputCheck c{kind, kRefused, {value.Name()}, {&value}, "", 0, false, {}, bound.number};
    if (bound.value) {
        c.names.push_back(bound.value->Name());
        c.values.push_back(bound.value);
    }
    return c;
}

// The check over `values`, each named by its own name.
InputCheck Naming(InputCheck c, const std::vector<RK_VarParam*>& values) {
    for (RK_VarParam* v : values) {
        c.names.push_back(v->Name());
        c.values.push_back(v);
    }
    return c;
}
} // namespace

// A branch walked only to count its numbers declares no checks.
void Model::Check(InputCheck check) {
    if (!Counting()) m_builder.checks.push_back(std::move(check));
}

void Model::notNegative(RK_VarParam& value, const char* why) {
    Check(
        {InputCheck::Kind::NotNegative, kRefused, {value.Name()}, {&value}, why, 0, false, {}, 0});
}

void Model::notBelow(RK_VarParam& value, Bound bound) {
    Check(Ordered(InputCheck::Kind::NotBelow, value, bound));
}

void Model::above(RK_VarParam& value, RK_VarParam& bound) {
    Check(Ordered(InputCheck::Kind::Above, value, bound));
}

void Model::refused(RK_VarParam& value, const char* why) {
    Check({InputCheck::Kind::Refused, kRefused, {value.Name()}, {&value}, why, 0, false, {}, 0});
}

void Model::weights(std::vector<RK_VarParam*> weights, double floor, const char* why) {
    // The floor travels in the same last field that holds the numeric bound of the ordered checks.
    Check(Naming({InputCheck::Kind::Weights, kRefused, {}, {}, why, 0, false, {}, floor}, weights));
}

// `applies` is stored with the check and not called here, so whatever it captures has to outlive
// the declaration's call.
void Model::positiveInRuns(std::vector<RK_VarParam*> values, const char* why,
                           std::function<bool()> applies) {
    Check(Naming(
        {InputCheck::Kind::PositiveSum, kRefused, {}, {}, why, 0, true, std::move(applies), 0},
        values));
}

// Asserts the numbering without changing it: after three rows from the start, number(4) passes and
// number(5) fails the declaration.
void Model::number(int next) {
    if (m_builder.nextEquation != next)
        m_builder.Fail("the next equation is RK_Eqn" + std::to_string(m_builder.nextEquation) +
                       ", not RK_Eqn" + std::to_string(next));
}
void Model::ifNumber(int next) {
    if (m_builder.nextIf != next)
        m_builder.Fail("the next condition is RK_If" + std::to_string(m_builder.nextIf) +
                       ", not RK_If" + std::to_string(next));
}
RK_ModelType& Model::Host() {
    return m_builder.model;
}

// The whole loop shares one group, and the caller hands the returned outer group to EndEach. A
// loop within another keeps the group already open.
int Model::BeginEach() {
    engine::Builder& b = m_builder;
    const int saved = b.group;
    b.group = b.OpenGroup();
    // Until NextElement runs, `integer` is false, so no element term matches this loop. The high
    // marks start at the current numbers, so a loop over an empty set uses up none.
    b.loops.push_back({b.nextEquation, b.nextIf, b.nextEquation, b.nextIf, false, INT_MIN});
    return saved;
}

// Every element's statements take the same numbers; the loop leaves numbering past the most
// numbers an element took.
void Model::NextElement(int element) {
    engine::Builder::Loop& l = m_builder.loops.back();
    // The marks are raised before the counters are reset, or the previous element's count would be
    // lost. Starting at 5, an element with two rows moves the mark to 7 and the next element
    // starts at 5 again.
    l.equationHigh = std::max(l.equationHigh, m_builder.nextEquation);
    l.ifHigh = std::max(l.ifHigh, m_builder.nextIf);
    m_builder.nextEquation = l.equation;
    m_builder.nextIf = l.ifNumber;
    l.integer = true;
    l.element = element;
}

void Model::NextElement(const char*) {
    // Reuses the numbering step; the 0 is a placeholder, and clearing `integer` afterwards keeps
    // element(0) from matching a loop over names.
    NextElement(0);
    m_builder.loops.back().integer = false;
}

void Model::EndEach(int saved) {
    engine::Builder& b = m_builder;
    const engine::Builder::Loop& l = b.loops.back();
    // The last element has no NextElement after it, so its numbers are compared here. With a mark
    // of 7 and a last element ending at 6, numbering goes on from 7.
    b.nextEquation = std::max(l.equationHigh, b.nextEquation);
    b.nextIf = std::max(l.ifHigh, b.nextIf);
    b.loops.pop_back();
    b.group = saved;
}

int Model::BeginGroup() {
    const int saved = m_builder.group;
    m_builder.group = m_builder.OpenGroup();
    return saved;
}

int Model::BeginWhen() {
    const int saved = BeginGroup();
    // The condition takes an RK_If number, though no item is recorded for it.
    ++m_builder.nextIf;
    return saved;
}

void Model::EndGroup(int saved) {
    m_builder.group = saved;
}

void Model::BeginCounting() {
    // A depth and not a flag, so counted stretches may nest and the inner end does not switch
    // recording back on.
    ++m_builder.counting;
}

void Model::EndCounting() {
    --m_builder.counting;
}

int Model::BeginBlock(Expr condition, const engine::Kernel* kernel) {
    engine::Builder& b = m_builder;
    const int saved = BeginGroup();
    const std::string name = "RK_If" + std::to_string(b.nextIf++);
    if (b.counting) {
        // Group -1 marks a placeholder that EndBlock removes. Real groups are numbered from 1, so
        // the two cannot be confused.
        b.items.push_back({engine::ItemRecord::Kind::Block, -1});
    } else if (b.block >= 0) {
        b.Fail("the conditional block " + name + " inside the conditional block " +
               b.items[b.block].name);
        b.items.push_back({engine::ItemRecord::Kind::Block, -1});
    } else {
        engine::ItemRecord item{engine::ItemRecord::Kind::Block, b.group};
        item.condition = condition.Node();
        item.kernel = kernel;
        item.name = name;
        b.items.push_back(std::move(item));
        b.block = static_cast<int>(b.items.size()) - 1;
        b.blockBranch = 0;
    }
    return saved;
}

void Model::NextBlockBranch() {
    m_builder.blockBranch = 1;
}

// Both branches hold the same rows: the host counts the block's rows once.
void Model::EndBlock(int saved) {
    engine::Builder& b = m_builder;
    // The last item is the one BeginBlock pushed: rows inside a block go to its own lists, calls
    // are refused, and inner placeholders are popped at their own end.
    engine::ItemRecord& item = b.items.back();
    if (item.group < 0) {
        b.items.pop_back();
    } else {
        const size_t then = item.rows[0].size(), otherwise = item.rows[1].size();
        if (then != otherwise)
            b.Fail("the branches of the conditional block " + item.name + " hold " +
                   std::to_string(then) + " and " + std::to_string(otherwise) + " rows");
        // Reopens the top level for rows and calls; Finish reports a block for which this was not
        // reached.
        b.block = -1;
    }
    EndGroup(saved);
}

} // namespace tolvane
