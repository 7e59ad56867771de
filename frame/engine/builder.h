#pragma once
// What a declaration leaves behind before it is compiled: expression nodes, row forms and
// choices, and the statements in declaration order with their groups and names.
#include "frame/engine/model.h"

#include <string>
#include <vector>

namespace tolvane::engine {

struct NodeRecord {
    enum class Kind { Operand, Real, Integer, Op } kind;
    EOp op = EOp_End;
    int a = -1; // first operand; for an operator over a set, the first of its terms in `terms`
    int b = -1; // second operand; for an operator over a set, the number of terms
    double value = 0.0;
    RK_VarParam* operand = nullptr;
};

// A row form (leaf) or a choice between two branches by a condition (test).
struct ChoiceRecord {
    bool test = false;
    int root = -1; // the row's expression, or the condition
    bool zero = false;
    std::string label;
    int then = -1;
    int otherwise = -1;
    std::string name; // assigned when the statement is added
};

struct StatementRecord {
    enum class Kind { Rows, Call } kind;
    int group;
    std::string name;
    std::vector<int> items; // choice roots, one per row
    CallSite* site = nullptr;
    int id = 0;
    int flag = 0;
};

class Builder {
public:
    explicit Builder(RK_ModelType& model);
    ~Builder();
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    // The builder of the declaration that is running; a checked failure when none is.
    static Builder& Current();

    int AddNode(const NodeRecord& node);
    int AddChoice(ChoiceRecord choice);
    void Add(int choice);
    void AddCall(CallSite* site, int id, int flag, const char* label);

    std::vector<NodeRecord> nodes;
    std::vector<int> terms;
    std::vector<ChoiceRecord> choices;
    std::vector<StatementRecord> statements;
    int groups = 0;
    int nextEquation = 1;
    int nextIf = 1;
    int blockGroup = 0;
    int eachStatement = -1;
    int eachEquationStart = 0;
    int eachIfStart = 0;
    int eachEquationHigh = 0;
    int eachIfHigh = 0;
    bool failed = false;
    RK_ModelType& model;

private:
    void Name(int choice, const std::string& rowName);
    Builder* m_previous;
};

} // namespace tolvane::engine
