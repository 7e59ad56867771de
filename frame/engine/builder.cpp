#include "frame/engine/builder.h"

#include "types/variables/checked.h"
#include "zebexp/allocator.h"

#include <algorithm>

namespace tolvane {

void* CallSite::operator new(std::size_t size) noexcept {
    return zeb::AllocateBlock(1, size);
}
void CallSite::operator delete(void* block) noexcept {
    MyFree(block);
}

namespace engine {
namespace {
Builder* g_current = nullptr;
} // namespace

Builder::Builder(RK_ModelType& host) : model(host), m_previous(g_current) {
    g_current = this;
}

Builder::~Builder() {
    g_current = m_previous;
    for (auto& s : statements) delete s.site;
}

Builder& Builder::Current() {
    if (!g_current) CheckedFailure("an equation expression was built outside a declaration");
    return *g_current;
}

int Builder::AddNode(const NodeRecord& node) {
    nodes.push_back(node);
    return static_cast<int>(nodes.size()) - 1;
}

int Builder::AddChoice(ChoiceRecord choice) {
    choices.push_back(std::move(choice));
    return static_cast<int>(choices.size()) - 1;
}

// Names in source order: a condition before its branches, the then-branch before the other.
void Builder::Name(int choice, const std::string& rowName) {
    ChoiceRecord& c = choices[choice];
    if (c.test) {
        c.name = "RK_If" + std::to_string(nextIf++);
        Name(c.then, rowName);
        Name(c.otherwise, rowName);
        return;
    }
    if (!rowName.empty() && eachStatement >= 0 && c.label.empty()) {
        c.name = rowName;
        return;
    }
    const std::string numbered = "RK_Eqn" + std::to_string(nextEquation++);
    c.name = c.label.empty() ? numbered : c.label;
}

void Builder::Add(int choice) {
    if (eachStatement >= 0) {
        StatementRecord& s = statements[eachStatement];
        // Rows written directly in the loop carry the statement's name; the branches of a
        // conditional row in the loop are numbered anew in each element.
        Name(choice, choices[choice].test ? std::string() : s.name);
        s.items.push_back(choice);
        eachEquationHigh = std::max(eachEquationHigh, nextEquation);
        eachIfHigh = std::max(eachIfHigh, nextIf);
        return;
    }
    const int group = blockGroup ? blockGroup : ++groups;
    Name(choice, std::string());
    statements.push_back({StatementRecord::Kind::Rows, group, choices[choice].name, {choice}});
}

void Builder::AddCall(CallSite* site, int id, int flag, const char* label) {
    const int group = blockGroup ? blockGroup : ++groups;
    const std::string numbered = "RK_Eqn" + std::to_string(nextEquation++);
    if (!site) failed = true;
    StatementRecord s{StatementRecord::Kind::Call, group, label ? label : numbered, {}};
    s.site = site;
    s.id = id;
    s.flag = flag;
    statements.push_back(std::move(s));
}

Expr OperandNode(RK_VarParam& operand) {
    NodeRecord n{NodeRecord::Kind::Operand};
    n.operand = &operand;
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

Expr SetNode(EOp code, const std::vector<int>& terms) {
    Builder& b = Builder::Current();
    NodeRecord n{NodeRecord::Kind::Op, code, static_cast<int>(b.terms.size()),
                 static_cast<int>(terms.size())};
    b.terms.insert(b.terms.end(), terms.begin(), terms.end());
    return Expr(b.AddNode(n));
}

int LeafBranch(Expr root, bool zero, const char* label) {
    ChoiceRecord c;
    c.root = root.Node();
    c.zero = zero;
    c.label = label ? label : "";
    return Builder::Current().AddChoice(std::move(c));
}

int TestBranch(Expr condition, int then, int otherwise) {
    ChoiceRecord c;
    c.test = true;
    c.root = condition.Node();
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

void Model::number(int next) {
    m_builder.nextEquation = next;
}
void Model::ifNumber(int next) {
    m_builder.nextIf = next;
}
RK_ModelType& Model::Host() {
    return m_builder.model;
}

int Model::BeginEach() {
    engine::Builder& b = m_builder;
    const int saved = b.eachStatement;
    if (saved >= 0) return saved; // a loop inside a loop adds to the same statement
    const int group = b.blockGroup ? b.blockGroup : ++b.groups;
    b.statements.push_back({engine::StatementRecord::Kind::Rows,
                            group,
                            "RK_Eqn" + std::to_string(b.nextEquation++),
                            {}});
    b.eachStatement = static_cast<int>(b.statements.size()) - 1;
    b.eachEquationStart = b.eachEquationHigh = b.nextEquation;
    b.eachIfStart = b.eachIfHigh = b.nextIf;
    return saved;
}

void Model::NextElement() {
    m_builder.nextEquation = m_builder.eachEquationStart;
    m_builder.nextIf = m_builder.eachIfStart;
}

void Model::EndEach(int saved) {
    engine::Builder& b = m_builder;
    if (saved >= 0) return;
    b.nextEquation = b.eachEquationHigh;
    b.nextIf = b.eachIfHigh;
    b.eachStatement = -1;
}

int Model::BeginGroup() {
    const int saved = m_builder.blockGroup;
    if (!saved) m_builder.blockGroup = ++m_builder.groups;
    return saved;
}

void Model::EndGroup(int saved) {
    m_builder.blockGroup = saved;
}

} // namespace tolvane
