#pragma once
// What a declaration leaves behind before it is compiled: expression nodes, row forms and
// choices, and the items of each group in declaration order (rows, conditional rows,
// conditional blocks and procedure calls) with their names.
#include "frame/engine/model.h"

#include <string>
#include <vector>

namespace tolvane::engine {

struct NodeRecord {
    enum class Kind { Operand, Real, Integer, Op, Text, Element } kind;
    EOp op = EOp_End;
    int a = -1; // first operand; for an operator over a set, the first of its terms in `terms`;
                // for a text, its place in `texts`
    int b = -1; // second operand; for an operator over a set, the number of terms
    double value = 0.0;
    RK_VarParam* operand = nullptr;
    const RK_Containable* anchor = nullptr; // what the operand lies in (a derivative's variable)
};

// A row form (leaf), a choice between two branches by a condition on variable values (test), or
// by a condition on parameters (pick, of which only the chosen branch is kept).
struct ChoiceRecord {
    enum class Kind { Leaf, Test, Pick } kind = Kind::Leaf;
    int root = -1; // the row's expression, or the condition
    bool zero = false;
    bool holds = false;             // a pick's condition
    const Kernel* kernel = nullptr; // a leaf's or a test's kernels, when its shape is known
    std::string label;
    int then = -1;
    int otherwise = -1;
    std::string name; // assigned when the statement is added
};

struct ItemRecord {
    enum class Kind { Row, Choice, Block, Call };
    ItemRecord(Kind k, int g) : kind(k), group(g) {}
    Kind kind;
    int group;
    int choice = -1;                // a row's or a conditional row's root choice
    int condition = -1;             // a block's condition node
    const Kernel* kernel = nullptr; // its kernels, when its shape is known
    std::vector<int> rows[2];       // a block's rows (leaf choices) of each branch
    std::string name;               // a block's condition name, a call's name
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

    // A declaration mistake: reported to the failure sink that the set-up keeps in scope.
    void Fail(const std::string& message);
    // Checks what can only be checked at the end (an unfinished block).
    void Finish();

    int AddNode(const NodeRecord& node);
    int AddChoice(ChoiceRecord choice);
    void Add(int choice);
    void AddCall(CallSite* site, int id, int flag, const char* label);

    // The group of a statement: the enclosing one's, or the next at the top level.
    int OpenGroup();

    std::vector<NodeRecord> nodes;
    std::vector<int> terms;
    std::vector<std::string> texts;
    std::vector<ChoiceRecord> choices;
    std::vector<ItemRecord> items;
    std::vector<std::pair<int, DerivativeRule>> rules;
    std::vector<InputCheck> checks;
    int groups = 0;
    int group = 0; // the group the statements are in; 0 at the top level
    int nextEquation = 1;
    int nextIf = 1;
    int counting = 0; // statements are only counted while positive
    int block = -1;   // the item of the conditional block being declared, or -1
    int blockBranch = 0;
    struct Loop {
        int equation, ifNumber; // numbers at the start of each element
        int equationHigh, ifHigh;
        bool integer;
        int element;
    };
    std::vector<Loop> loops;
    RK_ModelType& model;

private:
    void Name(int choice);
    int Resolve(int choice) const;
    bool HasTest(int choice) const;
    Builder* m_previous;
    bool m_spare = false; // whether its records' storage is the one kept between declarations
};

} // namespace tolvane::engine
