#pragma once
// A flowsheet on the stand-in host: root objects created by name through the library's exported
// factories, connections between their ports, values set by the user, and the host's walk of
// every container (SetDims, ExecuteAssignments, SetUpEquations, JacPattern) before a solve.
#include "sim/dynamic.h"
#include "sim/sparse_system.h"
#include "zebexp/globals.h"
#include "zebexp/messages.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class RK_COMPONENTLISTNAME;
class TXValue;
class RK_Containable;
class RK_EquilibriumModel;
class RK_ModelType;
class RK_Type;
class RK_VarParam;
class RK_Variable;
class RK_REALVARIABLE;
namespace zeb {
struct RowRecord;
struct DelayHistories;
} // namespace zeb

namespace sim {

struct Bounds;
struct Reaction;

// The library opened as a host opens it: dlopen, then dlsym of "<T>Factory".
class Library {
public:
    explicit Library(const std::string& path);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool IsOpen() const { return m_handle != nullptr; }
    const std::string& Error() const { return m_error; }
    // A new object of the root type (its modelling name, as "WORKSTREAM"), or null.
    RK_Type* Create(const std::string& type);
    // Leads the library's messages to the host's message channel in place of the handler of its
    // last initialisation, the rest of which is kept; RestoreMessages puts that initialisation
    // back (a library never initialised is left without a handler again).
    void RouteMessages();
    void RestoreMessages();

private:
    struct Initialisation;
    void* m_handle = nullptr;
    std::string m_error;
    std::unique_ptr<Initialisation> m_saved;
};

struct VariableReport {
    std::string path;
    double value;
    std::string unit; // the base unit of the variable's type
    int spec;
    // An unknown of the built system, or fixed: otherwise no row computes the value, which is
    // then only where the variable was left.
    bool computed;
};

// Each flowsheet has the simulation's globals of its own: a new one starts from the library's
// defaults, and nothing one sets reaches another. Its objects bind to them when Add creates them
// (an adopted object keeps the globals it was made with); globals the caller defined in a registry
// of its own, current when a call starts, are seen where the flowsheet holds none of that name.
class Flowsheet {
public:
    explicit Flowsheet(Library* library = nullptr) : m_library(library) {}
    ~Flowsheet();
    Flowsheet(const Flowsheet&) = delete;
    Flowsheet& operator=(const Flowsheet&) = delete;

    // Creates a root object; false (with Error()) when the type is unknown, out of memory, or the
    // name is not a new root name (non-empty, no '.', no blank or control character, not taken
    // without regard to case).
    bool Add(const std::string& type, const std::string& name);
    // Takes a root object made elsewhere (a test's own model type), with the one reference the
    // caller held; the reference is released when the object is refused.
    bool Adopt(RK_Type* object, const std::string& name);
    // Creates a global structure of the root type (a chemistry, a reaction configuration) under
    // `name` among the flowsheet's globals, which the flowsheet owns. References of the objects
    // resolve it by that name; its members are set by path like a root object's, and Build
    // dimensions and assigns it before every root object. Refused as Add refuses, and for a name
    // the registry holds already.
    bool AddGlobal(const std::string& type, const std::string& name);
    // An object by dotted path ("S1.IN_WS.W"), or null. A global link ("S1.GLOBALRFLOW") answers
    // the global it reaches.
    RK_Containable* Find(const std::string& path) const;

    // Connects an outlet port to an inlet port of the same port type: both raise their connection
    // flags, and once the structure is built their variables share one value. Refused: a path
    // that is no port, an outlet as `to` or an inlet as `from`, ports of different types, and a
    // port that is connected already, naming what it is connected to. Build refuses a stream
    // whose outlet is connected to its own inlet.
    bool Connect(const std::string& from, const std::string& to);
    // Connects a control signal: the variable `to` reads the variable `from`. `to` raises its
    // ISCONNECTED attribute and `from` its ISCONNECTEDASOUTPUT, and once the structure is built
    // both share one value, the source's. Refused: a path that is no real variable, a variable
    // to itself, and a `to` that reads a signal already. One source may feed several variables.
    // A solve or run refuses a reader and a source of which one is fixed and the other free.
    bool ConnectSignal(const std::string& from, const std::string& to);
    // User settings: they outrank every assignment of the library. SetValue takes a variable or
    // a numeric parameter, SetText a text parameter; anything else is refused. A setting on an
    // element an array does not hold yet (or on a member of one) is held, and Build applies it
    // once a pass of assignments creates the element; a path still missing when the passes
    // settle fails the Build, naming it.
    bool SetValue(const std::string& path, double value);
    bool SetSpec(const std::string& path, int spec);
    // A variable given: its SPEC set to fixed, then its value set (a path that is no variable is
    // refused with nothing set).
    bool SetFixed(const std::string& path, double value);
    bool SetText(const std::string& path, const std::string& text);
    // A set parameter (a set of names or of integers) set by the user, as the values above.
    bool SetSet(const std::string& path, const TXValue& value);
    // Attaches a component list of these components (in this order) to the object, for it and
    // everything below it that has no list of its own. The flowsheet owns the list; a second
    // call replaces the components of the same list.
    bool SetComponents(const std::string& path, const std::vector<std::string>& names);
    // Sets an option of the component list attached to the object by SetComponents (a
    // polymer's "Polymer", "Segments" and "POLY-ATT", say). Refused for an object with no list
    // of the flowsheet's.
    bool SetListOption(const std::string& path, const std::string& option, const TXValue& value);
    // Enters `reaction` as the one reaction of the reaction configuration `configuration` (a
    // global structure made by AddGlobal, its components attached): its own class of its law and
    // one concentration type of its phase and basis, its stoichiometry, driving force and
    // constants, each a user setting of its path. Refused, nothing set, for a reaction without a
    // name, without a reactant or a product, with a coefficient of 0 or not finite, or with a
    // component named twice; otherwise it stops at the first setting refused, those before it
    // kept, Error() naming its path.
    bool SetReaction(const std::string& configuration, const Reaction& reaction);

    // The host's walk over every container; false (with Error()) when an object's pattern does
    // not match its declaration or returns a negative status, or an array element could not be
    // created.
    bool Build();
    // Steady-state solve of all rows for all free variables. Refused (status -1, nothing
    // changed) before a successful Build, after a change of structure since it (objects,
    // connections, component lists, specs, parameters), when a free variable appears in no row,
    // when a value the rows, their conditions or their procedure calls read is not finite or
    // beyond the range of real values, when such a fixed value or parameter lies outside its
    // bounds (named first; a start outside them is moved inside, with a warning), when a row in
    // which the one unknown stands linearly would take it beyond its bounds from given values,
    // and when an object's type refuses what it was given. Every
    // unknown stays within its bounds at every step. A failed solve leaves the unknowns at the
    // last iterate the solver accepted. A converged solve's messages carry the warnings of the
    // checks the types make of the solved state.
    SolveReport Solve(const SolveOptions& options = {});
    // A dynamic run to model time options.endTime: from 0 on a flowsheet built or solved since its
    // last run, and otherwise on from the model time that run reached, the histories of its
    // delayed variables carried on. The states are the free variables whose time derivative
    // (`der(X)`) a row holds; every other free variable is algebraic. First an initialisation
    // solve where the run starts finds the algebraic variables and, of each state, its derivative
    // from its value (at 0, a state whose SPEC is RK_RATEINITIAL: its value at rest, derivative 0);
    // then the run integrates, recording the time table of options.record where it starts, at every
    // multiple of the interval and at the end. The solution mode reads "dynamic"
    // from the initialisation to the end of the run, and steady state again after it. Refused
    // (status -1, nothing changed) as Solve refuses, and also for options out of range, a path
    // to record that is no real variable or parameter, a flowsheet whose rows hold no time
    // derivative of a free variable, and rows that delay anything but a variable; a start
    // outside its bounds, a state's too, is moved inside with a warning, and a completed run's
    // messages carry the warnings of the checks the types make of the solved state. Conditions
    // on variable values keep their branches between the run's events: where a comparison
    // changes sides, where a discrete condition is found changed after a step, where a timed
    // task (the time-data block) has a sample time, and where a delayed jump arrives; at each
    // the run switches and finds consistent values again. A delay reads its variable's history.
    // A failed run keeps the values it reached and says when and why it stopped.
    DynamicReport RunDynamic(const DynamicOptions& options);

    // Why the last call failed: every error message the objects, the host, the routines and the
    // driver issued during that call, each once and in the order issued, so that the reason comes
    // before the status it led to.
    const std::string& Error() const { return m_error; }
    // Every message of the last Build, Solve or RunDynamic call, in the order first issued, one
    // repeated held once with its count. Nothing is written to standard output or standard
    // error during those calls unless echo is on, which writes each message to standard error
    // as it first comes too.
    const std::vector<Message>& Messages() const { return m_messages; }
    void SetEcho(bool echo) { m_echo = echo; }
    int Rows() const { return m_rows; }
    int Unknowns() const { return static_cast<int>(m_unknowns.size()); }
    // Every real variable of the flowsheet with its path, value and spec, in tree order.
    std::vector<VariableReport> Variables() const;

    // The square system that Solve hands its solver, for measuring its parts: the procedures'
    // pre-calls are made, `x` holds the unknowns' values from which a solve starts, and the
    // system's callbacks set the unknowns and evaluate every object's rows (they refer to this
    // flowsheet and to the steady system, which must stay where it is). Answers 0, or the
    // negative status with which Solve refuses (Error() saying why). With `keepSolved`, a state
    // that the last solve converged to, nothing moved since, is kept as it stands, not started.
    struct SteadySystem {
        SparseSystem system;
        std::vector<double> x;
        std::vector<std::string> names; // each unknown's variable by path
        std::vector<int> used;          // each system entry's index among all pattern entries
        std::vector<double> all;        // every pattern entry's value, scratch of the Jacobian
        std::vector<int> given; // the pattern entries of the given values rows are judged by
    };
    int Steady(SteadySystem& steady, bool keepSolved = false);

private:
    struct Root {
        std::string name;
        RK_Type* object;
    };
    struct Driven {
        RK_ModelType* object;
        int firstRow;
        int firstEntry;
        int rows = 0;
        RK_EquilibriumModel* equilibrium = nullptr; // the object as one, or null (m_evaluated)
    };
    struct Entry {
        int row;
        int unknown;                // -1 when the operand is not an unknown (fixed or a parameter)
        const RK_VarParam* operand; // null for an index
        RK_Variable* state;         // the variable whose time derivative the operand is, or null
    };

    // Receives what the host's message channel carries during a call, tagged with the object the
    // driver is calling.
    class Collector final : public zeb::MessageListener {
    public:
        explicit Collector(Flowsheet& flowsheet) : m_flowsheet(flowsheet) {}
        void Line(const char* text) override;
        void End(int severity) override;

    private:
        Flowsheet& m_flowsheet;
        std::string m_text;
    };
    // For the duration of one call: the host's channel and the library's handler lead to the
    // collector, the call's messages start afresh, and the object being called is tracked. A
    // call made within another keeps the outer one's. The flowsheet's globals are current.
    class Listening {
    public:
        Listening(Flowsheet& flowsheet, const char* phase);
        ~Listening();
        Listening(const Listening&) = delete;
        Listening& operator=(const Listening&) = delete;

    private:
        Flowsheet& m_flowsheet;
        RK_GlobalRegistry::Scope m_globals;
        bool m_outer;
        zeb::MessageListener* m_previous = nullptr;
    };
    // Holds a message of the call; one repeated is counted, not held again.
    void Collect(int severity, std::string path, std::string label, std::string text);
    // The driver's own message, of the call as a whole or concerning an object (and one of its
    // equations or procedures, where known).
    void Issue(int severity, std::string text);
    void Issue(int severity, const RK_Containable* object, std::string label, std::string text);
    // m_error as the reason concerning `object`: its path and label (where known), then the text.
    void Blame(const RK_Containable* object, std::string label, std::string text);
    // Another reason of the same failure, concerning an object of its own: m_error lists it after
    // those blamed before.
    void BlameAlso(const RK_Containable* object, std::string label, std::string text);
    // The reason of a failed call as its error message, or one message for each reason blamed,
    // each concerning its object, when m_error is still what the blame made it.
    void IssueError();
    // Error() after a failed call: every error message of the call, each once, in the order
    // issued, the reason the driver failed it last.
    void GatherErrors();
    // After a converged solve or a completed run: the checks the objects' types make of the
    // solved state, whose warnings the call's messages carry.
    void CheckSolvedState();
    // A failed Solve or RunDynamic: its `message` becomes the driver's error message, and the
    // call's error messages follow it in Error() and in `message`.
    void Failed(std::string& message);

    bool BuildStructure();
    SolveReport SolveSteady(const SolveOptions& options);
    // The dynamic run within RunDynamic's listening.
    DynamicReport Integrated(const DynamicOptions& options);
    // For a failed solve no object's error explains: the rows with the largest residuals at the
    // values reached and the unknowns held at a bound; "" otherwise.
    std::string Unexplained();
    // For a solve whose Jacobian could not be factored: the rank, and the rows and unknowns that
    // make it singular, named; "" otherwise.
    std::string Singular(SteadySystem& steady);
    // A solve of `steady` ended: where it failed, the reason an evaluation gave in place of the
    // solver's, and what the Jacobian's rank and the largest residuals tell; an unknown the rows
    // leave undetermined, and its row, by name.
    void Explain(SteadySystem& steady, SolveReport& report);

    // The global structures, then the root objects: the order of the host's walk.
    std::vector<Root> Walked() const;
    std::vector<RK_ModelType*> Containers() const;
    std::string PathOf(const RK_Containable* object) const;
    bool RefuseRootName(const std::string& name);
    void StructureChanged(const std::string& what);
    bool ShareConnections();
    // Calls `pair` with each outlet variable and its inlet twin of every port connection; false
    // (with Error()) when a connection lost a port.
    bool EachConnectedPair(
        const std::function<void(RK_REALVARIABLE& outlet, RK_REALVARIABLE& inlet)>& pair);
    // Raises ISMATCHED on both variables of every connected pair.
    bool MatchConnections();
    // Every variable not sharing a cell takes one of the flowsheet's own, in tree order: the
    // values an object's rows read then lie together, as a host keeps its variables in one
    // vector, and an evaluation of a large flowsheet does not fetch a cache line for each value
    // from objects spread over the heap. Variables that share a cell share one for their time
    // derivatives too.
    void PackCells();
    // Every variable takes back its own cell with the value it shows.
    void ReturnCells();
    bool ShareSignals();
    // The signals whose reader is fixed and source free or the other way round, named, or "":
    // they share one value, which a solve would move although one of them is fixed.
    std::string SignalMismatch() const;
    bool CheckArrays();
    // False (with Error()) for a text the user set that its parameter's valid values leave out.
    bool CheckTexts();
    bool CheckVirtuals();
    // False (with Error()) for a stream connected to itself.
    bool CheckConnections();
    // Warns of each connection whose ports' component lists differ, and keeps what it said for
    // a solve the differences leave without enough rows.
    void CompareComponents();
    // Whether `path` ends below an array that a pass may give the element it names.
    bool ElementMayAppear(const std::string& path) const;
    // Holds a setting whose path ElementMayAppear; false with the setter's refusal otherwise.
    bool Hold(const std::string& path, std::function<bool()> apply);
    // Applies the held settings whose paths exist now; false with Error() when one is refused.
    // `applied` tells whether any was.
    bool ApplyHeldSettings(bool& applied);
    // Keeps a setting the user made, by its path and kind (a value, a spec, a set), for the
    // flowsheet's life, in place of one of the same path and kind (user_settings.cpp).
    void Keep(const std::string& path, int kind, std::function<bool()> apply);
    // Marks the kept settings whose element is gone, and applies again those whose element a
    // pass created anew; false with Error() when one is refused. `applied` tells whether any was.
    bool ApplyKeptSettings(bool& applied);
    // A warning for each kept setting whose element is gone once the build settles.
    void WarnOfInactiveSettings();
    void Assemble();
    // m_read, once the rows are assembled over the unknowns' cells.
    void GatherReadValues(const std::map<double*, int>& unknownOfCell);
    std::string RowName(int row) const;
    // The record of the system's row `row` and, through `object`, the object whose rows hold
    // it; null for a row no object holds.
    const zeb::RowRecord* RowRecordOf(int row, const RK_ModelType*& object) const;
    // What keeps a solve or a dynamic run from starting, or "": the structure, the values the
    // objects read (m_read), the given ones against their bounds, and the checks the
    // objects' types declare of what they are given. A free variable in no row is no unknown:
    // nothing determines it, and it keeps its value. Before a dynamic run (`run`) the checks
    // that only a run needs are made as well.
    std::string Refusal(bool run = false);
    // Whether an unknown stands beyond the range of real values where the start leaves it; each
    // such is blamed.
    bool UnusableStarts();
    // The start of a free variable, moved inside its bounds with a warning where it lies outside.
    double StartWithin(double start, const RK_VarParam& variable, const Bounds& declared);
    void Scatter(const double* x) const;
    // Checks every unknown the solver hands over before an object reads it, then scatters them.
    int CheckAndScatter(const double* x);
    // The evaluation both solves and the dynamic run share. Each answers 0, or a negative status
    // with Error() saying why (the first reason kept).
    int Stop(std::string why);
    int Stop(const RK_Containable* object, std::string label, std::string why);
    // The start's refusal of the solve, for the object it concerns (a value's, the model above
    // it), unless the start has refused already (flowsheet_solve.cpp).
    void RefuseStart(const RK_Containable* object, std::string why);
    void RefuseStart(const RK_VarParam& value, std::string why);
    // Stop for a reason that concerns the row `row` of the system: its object and equation.
    int StopAtRow(int row, std::string why);
    // Withdraws the messages from the `from`th on, issued by evaluations at trial points.
    void Withdraw(size_t from);
    // After an evaluation of the steady residuals that answered `status`, `told` the messages
    // before it: a refusal at a trial point that the solver steps back from is no error of the
    // solve, so once an evaluation succeeds again the refusals' messages and error are withdrawn.
    void WithdrawRefusals(int status, size_t told);
    // Checks a value the solver hands over for `variable` (or, with `derivative`, for its time
    // derivative) before an object reads it.
    int Check(double x, const RK_VarParam* variable, bool derivative);
    int EvaluateResiduals(double* residuals);
    // Every entry's value (of m_entries) into `all`; then `values` receives those of `used`,
    // each checked.
    int EvaluateJacobian(std::vector<double>& all, const std::vector<int>& used, double* values);
    // Why the pattern of `system` (its rows matched to its unknowns by `rowOf`) is not square or
    // structurally singular, naming its rows and, by `unknownName`, the variables of its
    // unknowns, whose value cells are `cells`; "" when it is sound.
    std::string StructureFault(const SparseSystem& system, const std::vector<int>& rowOf,
                               const std::function<std::string(int)>& unknownName,
                               const std::vector<double*>& cells) const;
    // The values an unmatched row of `system` determines once too often, each named with the
    // variables a connection shares its cell with, and the rows that determine them; "" for a
    // row that reads no unknown.
    std::string OverSpecified(const SparseSystem& system, const std::vector<int>& rowOf, int row,
                              const std::function<std::string(int)>& unknownName,
                              const std::vector<double*>& cells) const;
    // Each unknown's variable by path.
    std::vector<std::string> UnknownNames() const;
    // Steady without the unknowns' names.
    int Prepare(SteadySystem& steady, bool keepSolved);
    // Prepare once nothing refuses the solve: the system over the unknowns in force, the
    // procedures' pre-calls, the start, and the bounds.
    int PrepareSystem(SteadySystem& steady, bool keepSolved);
    // Adds to each row's given terms (one per row) |dr/dp| |p| of each of the pattern entries
    // `given`, their derivatives in `all` (one per entry of m_entries).
    void AddGivenTerms(const std::vector<int>& given, const std::vector<double>& all,
                       double* terms) const;
    // What makes the unknowns of a solve: their cells and variables, each entry's unknown, whether
    // each value read is one, and the start's memory of them. A dynamic run's initialisation
    // solves in other unknowns than the steady solve (the states held, their derivatives found),
    // and exchanges these for its own while it lasts (flowsheet_dynamic.cpp).
    struct UnknownSet {
        std::vector<double*> cells;
        std::vector<const RK_VarParam*> variables;
        std::vector<int> ofEntry; // per entry of m_entries
        std::vector<char> read;   // per value of m_read
        std::vector<double> givenAtStart, solved;
    };
    void ExchangeUnknowns(UnknownSet& other);
    class InitialUnknowns;
    // The cells of the variables the rows delay, each once, into `signals`; the first row that
    // delays anything but a variable, named, or "".
    std::string DelayedSignals(std::vector<const double*>& signals) const;
    // The procedures' pre-calls, each followed by its outputs' start values, and their post-calls:
    // 0, or the first negative status with Error() naming the object.
    int Precalls();
    int Postcalls();
    // Before a solve, in an order of solving over what the equilibrium models read and what reads
    // them: each block of one row solved for its unknown, and each equilibrium model of a larger
    // block started at the flash routine's answer for what it holds (start.cpp). `rowOf` is the
    // system's matching (MatchUnknowns); `all` is scratch of the size of m_entries.
    void StartUnknowns(const SparseSystem& system, const std::vector<int>& rowOf,
                       std::vector<double>& all);
    // The values of m_read as they stand.
    std::vector<double> ReadValues() const;
    // The group of the system's row `row` (its owner in m_evaluated, and where the group's rows
    // and entries start among the system's): what a start that solves the row alone evaluates,
    // where the owner offers it, in place of all the owner's rows (start.cpp).
    struct RowGroup {
        int owner;
        int group;
        int firstRow;
        int firstEntry, endEntry;
    };
    RowGroup GroupOfRow(int row) const { return m_rowGroups[row]; }
    // The group's residuals into `residuals`, its derivatives into `all` (each by the system's
    // numbering), or, where its owner does not offer the group alone, all the owner's: 0, or a
    // negative status.
    int GroupResiduals(const RowGroup& group, std::vector<double>& residuals);
    int GroupJacobian(const RowGroup& group, std::vector<double>& all);
    // Solves `row` for `unknown` by Newton steps; unless `bounded`, beyond the unknown's bounds
    // where the row holds there (a trial state of the start's search, whose answer lies within).
    bool SolveSingleRow(int row, int unknown, std::vector<double>& residuals,
                        std::vector<double>& all, bool bounded = true);
    // Refines `x`, the unknown of `row` (of `group`), which holds there with the residual `r` at
    // `slope` and terms of size `terms`, by Newton steps within [lower, upper] while they shrink
    // (start.cpp).
    void Refine(int row, const RowGroup& group, double& x, double r, double slope, double terms,
                double lower, double upper, std::vector<double>& residuals);
    // A row's residual and its slope in one unknown at the unknown's value; false where either
    // is not usable.
    using Evaluation = std::function<bool(double& residual, double& slope)>;
    // Whether the Newton step of SolveSingleRow took `unknown` to `value` beyond its bound from a
    // row of slope `slope` with every other operand given or settled, in which it stands linearly
    // or which holds only beyond the bound (then at the value named); if so, refuses the start
    // (RefuseStart). The unknown is left where it was.
    bool BeyondBound(int row, int unknown, double value, double slope, const Evaluation& evaluate);
    // Starts the equilibrium model m_evaluated[owner], first met in block `first`, at the flash
    // routine's state: at its temperature, or where that is still to be found while its enthalpy
    // or vapour fraction is given (fixed, found by an earlier block, or found in its own block by
    // other objects' rows one at a time from its state, as a mass vapour fraction is), at the
    // temperature where the row of what is given holds; a vapour fraction found so, at the
    // routine's flash of the molar fraction for which that row holds.
    void StartEquilibrium(int owner, int first, const std::vector<int>& blockOfUnknown,
                          const std::vector<int>& blockOfRow, std::vector<double>& residuals);
    // The unknown that holds the member `member` (".T", ".P") of the object m_evaluated[owner],
    // or -1 where it has none or it is given.
    int MemberUnknown(int owner, const char* member) const;
    // The enthalpy H of the equilibrium model m_evaluated[owner] where a row of the model reads
    // it and it is fixed or found by a block before `block`; otherwise null.
    const RK_VarParam* EnthalpyGivenBefore(int owner, int block,
                                           const std::vector<int>& blockOfUnknown) const;
    // Where the pressure of the equilibrium model m_evaluated[owner] is an unknown not found
    // before the block `first`, and its wide vapour fraction VFR is given (or found before it):
    // hands the model its temperature and vapour fraction and starts it from the routine's flash
    // of the two (or, where it has none, from its split at the pressure it holds); false, nothing
    // done, otherwise.
    bool StartByPressure(int owner, int first, const std::vector<int>& blockOfUnknown,
                         RK_EquilibriumModel& model);
    // Starts the equilibrium model m_evaluated[owner] by `start`, one of its starts at the state
    // it is handed; where the model has no state for it (the routine refuses it, in its words, or
    // its basis's flash cannot take it), refuses the start (RefuseStart). Answers the start's
    // status.
    int StartHanded(int owner, RK_EquilibriumModel& model, const std::function<int()>& start);
    // The index in m_evaluated of the object whose rows hold `row`, or -1.
    int OwnerOfRow(int row) const;
    // The equilibrium model whose rows hold `row`, or null.
    RK_EquilibriumModel* EquilibriumOfRow(int row) const;
    // For each object of m_evaluated, whether it is a model started by rows or lies below one
    // (row_start.cpp).
    std::vector<bool> RowStartedOwners() const;
    // A larger block of such models and no equilibrium model, swept one row at a time for the
    // unknown the row defines where a pairing allows, each row after those that find what it
    // reads, while its rows come closer to holding (row_start.cpp).
    void SweepBlock(const Block& block, std::vector<double>& residuals, std::vector<double>& all);
    // The sum of the squares of the block's residuals, or infinity where a row cannot be evaluated.
    double BlockResidual(const Block& block, std::vector<double>& residuals);
    // The entries of the block's Jacobian at the unknowns as they stand, by their places in the
    // block; false where the Jacobian cannot be evaluated (row_start.cpp).
    bool BlockJacobian(const Block& block, std::vector<double>& all,
                       std::vector<BlockEntry>& entries);
    // After a converged solve: the first equilibrium model whose state the flash routine does
    // not give at its temperature, pressure and composition, named with both answers, or "".
    std::string EquilibriumDisagreement() const;

    Library* m_library;
    RK_GlobalRegistry m_registry{RK_GlobalRegistry::Scoped{}};
    std::vector<Root> m_roots;
    // Every root and global by its name in lower case: names are unique without regard to case.
    std::unordered_map<std::string, RK_Type*> m_byName;
    std::vector<Root> m_globals; // owned by m_registry
    std::vector<std::pair<std::string, std::string>> m_connections;
    // The ports each connection's paths reached, by port, as of the host structure's generation
    // then: a new connection is checked against them without resolving every path.
    std::unordered_map<const RK_Containable*, size_t> m_ends;
    long m_endsGeneration = -1;
    std::vector<std::pair<std::string, std::string>> m_signals;
    // Settings on paths that no pass has created yet, in the order the user gave them.
    std::vector<std::pair<std::string, std::function<bool()>>> m_held;
    // Every setting the user made, in the order made: `gone` while its element is not there.
    enum KeptKind { kKeptValue, kKeptSpec, kKeptSet };
    struct Kept {
        std::string path;
        int kind;
        std::function<bool()> apply;
        bool gone = false;     // inactive: no element has the path, or the library computes it
        bool computed = false; // inactive because the options in force compute the element
    };
    std::vector<Kept> m_kept;
    bool m_reapplying = false;
    struct ListDeleter {
        void operator()(RK_COMPONENTLISTNAME* list) const;
    };
    using OwnedList = std::unique_ptr<RK_COMPONENTLISTNAME, ListDeleter>;
    std::vector<std::pair<RK_Containable*, OwnedList>> m_lists;
    // Connected variables share a cell of the flowsheet's own, so that no variable is left
    // pointing into an object that a change of structure deleted; after a Build every other
    // variable of the root objects has one too (PackCells).
    std::deque<double> m_cells;
    // Solve refuses until Build runs again after any change of structure: the driver's rows,
    // unknowns and cells belong to the structure of the last Build, and objects they point to may
    // be gone. Rebuilding implicitly would hide a failed build behind the solve.
    bool m_built = false;
    std::string m_staleBecause; // the change since the last Build, for the refusal
    // Where the flowsheet's last run ended: the next goes on from the model time it reached, with
    // the histories of its delayed variables, and from the state it ended at where it completed
    // and nothing the rows read has moved since; a build or a solve starts the next at 0 again.
    struct RunClock {
        bool running = false;
        double time = 0.0;
        std::shared_ptr<zeb::DelayHistories> delays;
        std::vector<double> ended; // the values of m_read where a completed run ended
    } m_clock;
    std::vector<Driven> m_driven;
    // Those of m_driven with rows, which every evaluation asks: in a large flowsheet most
    // containers hold none, and asking each of them costs a cache miss for nothing.
    std::vector<Driven> m_evaluated;
    std::vector<Entry> m_entries;
    // The value of each entry's given operand where the last start met it; empty until the first
    // start after a build.
    std::vector<double> m_givenAtStart;
    // Every value the objects' rows read, each cell once, in the order met: the operands of the
    // rows, of their conditions and the inputs of their procedure calls. The checks before a
    // solve or a run read them; the evaluations never do.
    struct Read {
        const RK_VarParam* value;
        bool unknown;
    };
    std::vector<Read> m_read;
    // The group of each row of the system (GroupOfRow).
    std::vector<RowGroup> m_rowGroups;
    // Each unknown's lower and upper bound, in turn, as the solve's preparation read them.
    std::vector<double> m_unknownBounds;
    // The value of each of m_read where the last solve converged and its state passed the check;
    // empty otherwise, and after a build.
    std::vector<double> m_solved;
    std::vector<std::string> m_componentDifferences;
    // Where the start refuses the solve (a given value would take an unknown beyond its bound, an
    // equilibrium model has no state for what it is handed): the object it concerns, or null, and
    // why.
    const RK_Containable* m_beyondObject = nullptr;
    std::string m_beyondText;
    // How far past a bound of 1 the solve lets an unknown go (SmoothingSlack).
    double m_unitSlack = 0.0;
    // The unknowns the start has found by one-row blocks so far, which the check of a later
    // row's bound takes as given; empty outside the start.
    std::vector<bool> m_settled;
    // The first model the last start found with rows declared for another state, or "".
    std::string m_rowsOutOfDate;
    std::vector<double*> m_unknowns;
    std::vector<const RK_VarParam*> m_unknownVariables;
    // The variable of each time derivative the rows may read, by the derivative.
    std::unordered_map<const RK_Containable*, RK_Variable*> m_stateOf;
    int m_rows = 0;
    std::string m_error;
    // What Blame and BlameAlso made m_error of: the messages that tell the failure carry its
    // reasons while m_error holds `error`.
    struct Blamed {
        std::vector<Message> reasons;
        std::string error;
    } m_blamed;
    std::vector<Message> m_messages;
    // Each message of the call by its phase, severity, path, label and text: its index in
    // m_messages.
    std::unordered_map<std::string, size_t> m_told;
    // The messages before the first of the refused evaluations since the last that succeeded.
    std::optional<size_t> m_refusedFrom;
    Collector m_collector{*this};
    bool m_listening = false;
    bool m_echo = false;
    const char* m_phase = "";
    // The object the driver is calling and the equation or procedure call, where known.
    const RK_Containable* m_calling = nullptr;
    std::string m_label;
};

} // namespace sim
