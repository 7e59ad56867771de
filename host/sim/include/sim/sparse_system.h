#pragma once
// A square sparse nonlinear system as the driver assembles it from the library's objects, and its
// solution by Newton's method with line search (KINSOL) on a sparse direct solver (KLU).
#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sim {

struct SparseSystem {
    int rows = 0;
    int unknowns = 0;
    // One pattern entry per operand occurrence; entries of one (row, unknown) pair are added up.
    std::vector<int> entryRow;
    std::vector<int> entryUnknown;
    // Both return a negative status to refuse the point: at the start (and for the Jacobian,
    // anywhere) it stops the solve, at a trial point of the line search it shortens the step.
    std::function<int(const double* x, double* residuals)> residuals;
    std::function<int(const double* x, double* entryValues)> jacobian;
    // Empty, or one sign bound per unknown that every Newton step keeps: 1 (>= 0), 2 (> 0),
    // -1 (<= 0), -2 (< 0) or 0 (none). The start must satisfy them.
    std::vector<double> signs;
    // Empty, or each unknown's bounds: the callbacks are only ever handed values within them.
    std::vector<double> lower;
    std::vector<double> upper;
    // Empty, or each unknown's bounds as its type declares them, within `lower` and `upper` (which
    // may stand a little past them, where a smoothed row's answer lies). A point refused with
    // unknowns past their declared bounds, and evaluated within them, holds those unknowns within
    // them for the rest of the solve: a routine takes no vapour fraction beyond 1, though a
    // Newton step may round to one.
    std::vector<double> declaredLower;
    std::vector<double> declaredUpper;
    // Empty, or the size of each row's terms in the values it takes as given (fixed variables,
    // parameters), |dr/dp| |p| summed over them, at the Jacobian last evaluated: added to each
    // row's terms in its unknowns where the rows are judged (RowTerms).
    std::function<void(double* givenTerms)> givenTerms;
};

struct SolveOptions {
    double tolerance = 1e-9; // of each row's residual, its share of terms below 1 (RowsHold)
    long maxIterations = 200;
};

// A message issued during a flowsheet's call: by an object, the host, a routine or the driver.
struct Message {
    std::string phase; // "build" or "solve"
    int severity = 0;  // negative: an error; 1: a warning; 0: a note
    std::string path;  // the object it concerns, or "" where it concerns none alone
    std::string label; // the equation's or the procedure's own name, where known
    std::string text;  // lines joined by '\n'
    // How often the call issued it: a message repeated with the same phase, severity, path,
    // label and text is held once (a line search evaluates the same point's rows many times).
    int count = 1;
    // "path (label): text", or the text alone where there is no path.
    std::string Describe() const;
    bool operator==(const Message&) const = default;
};

// Where a flowsheet's solve spent its time, in seconds: its start (the checks of what is given,
// the structure, the start of the unknowns), its Newton steps (and the blocks where they took
// over), and its check of the state they reached (the equilibria against the routine, the checks
// of the solved state, the procedures' post-calls).
struct SolveSeconds {
    double start = 0.0;
    double steps = 0.0;
    double check = 0.0;
};

// An unknown that no row determines at x, and the row it moves most there; -1 for none.
struct Undetermined {
    int unknown = -1;
    int row = -1;
};

// An unknown the solve held where it stood while it set aside rows that depend on the others (a
// Jacobian that cannot be factored where the rows stay consistent): its index, its value, and on a
// flowsheet's solve its variable's path.
struct HeldUnknown {
    int unknown = -1;
    double value = 0.0;
    std::string path;
};

struct SolveReport {
    bool converged = false;
    long iterations = 0;
    double residualNorm = 0.0;
    int status = 0;                // the solver's flag, or the negative status a callback returned
    bool byBlocks = false;         // the whole iteration stopped short and the blocks took over
    std::string message;           // what went wrong, in words
    std::vector<Message> messages; // everything issued during the solve, in order
    SolveSeconds seconds;          // a flowsheet's solve only
    // Where the rows hold but leave an unknown undetermined (UndeterminedAt): it, and the row it
    // moves most.
    Undetermined undetermined;
    // The unknowns held where they stood, in the order of their indices; empty where no step held
    // any.
    std::vector<HeldUnknown> held;
};

// The rows and unknowns that a maximum matching of the pattern leaves unmatched: with none the
// system is structurally nonsingular.
struct StructuralCheck {
    std::vector<int> unmatchedRows;
    std::vector<int> unmatchedUnknowns;
    bool Sound() const { return unmatchedRows.empty() && unmatchedUnknowns.empty(); }
};
StructuralCheck CheckStructure(const SparseSystem& system);
// A maximum matching of the system's rows to its unknowns: the row matched to each unknown, or
// -1. The check and the blocks below may be given one made before, of the same system.
std::vector<int> MatchUnknowns(const SparseSystem& system);
StructuralCheck CheckStructure(const SparseSystem& system, const std::vector<int>& rowOf);
// The rows that determine an unmatched row's unknowns more than once: the row, and those a
// maximum matching `rowOf` gives the unknowns it reads, and on through theirs; `unknowns`
// receives those unknowns, one fewer than the rows. Each list in the order met.
std::vector<int> OverDetermined(const SparseSystem& system, const std::vector<int>& rowOf, int row,
                                std::vector<int>& unknowns);

// One strongly connected block of the system's block-triangular form: rows that must be solved
// together, with the unknowns a matching gives them.
struct Block {
    std::vector<int> rows;     // ascending
    std::vector<int> unknowns; // the unknown matched to each row
};
// One entry of a block's Jacobian: its row's and its unknown's places in the block, and its value.
struct BlockEntry {
    int row;
    int unknown;
    double value;
};
// The blocks of a structurally nonsingular square system, in an order in which the rows of each
// read only unknowns of that block and of the blocks before it; any other system is one block.
std::vector<Block> Blocks(const SparseSystem& system);
std::vector<Block> Blocks(const SparseSystem& system, const std::vector<int>& rowOf);
// The same blocks, their rows and their unknowns each held in one array: block b's rows at
// [rowStart[b], rowStart[b + 1]) of `rows`, its unknowns likewise; a system of many small blocks
// is ordered without a vector of its own per block.
struct BlockOrder {
    struct View {
        std::span<const int> rows, unknowns;
    };
    std::vector<int> rowStart{0}, unknownStart{0};
    std::vector<int> rows, unknowns;
    size_t size() const { return rowStart.size() - 1; }
    View operator[](size_t b) const {
        return {{rows.data() + rowStart[b], rows.data() + rowStart[b + 1]},
                {unknowns.data() + unknownStart[b], unknowns.data() + unknownStart[b + 1]}};
    }
};
BlockOrder OrderBlocks(const SparseSystem& system, const std::vector<int>& rowOf);

// The sparse LU factorisation of the system's Jacobian that the solver makes at every Newton
// step, its symbolic analysis made once at construction: for measuring the linear algebra alone,
// for linear solves of its own (the rates of consistent values), and for carrying the rounding of
// the rows to the unknowns (RowsHoldAt).
class Factorization {
public:
    explicit Factorization(const SparseSystem& system);
    ~Factorization();
    Factorization(const Factorization&) = delete;
    Factorization& operator=(const Factorization&) = delete;
    // Factors the matrix of these values, one per pattern entry; false when the matrix is
    // singular or the system is not square.
    bool Factor(const std::vector<double>& entryValues);
    // Solves the last matrix factored for the right-hand side b (one per row), which receives the
    // solution (one per unknown); false where none is factored.
    bool Solve(std::vector<double>& b);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The share of the size of its terms within which a row whose terms are large holds: about 450
// times the rounding of one double, which a sum or product of terms rounds to, and far below any
// difference that stands for a quantity.
inline constexpr double kRowRelativeTolerance = 1e-13;

// The largest residual the solve measures. The solver's norm sums the residuals' squares, which
// overflow beyond 1e154, and a line search that compares norms that are not numbers never ends: a
// residual beyond it is refused, as one that is not finite is.
inline constexpr double kMeasurableResidual = 1e50;

// The share of a row's terms above which an unknown's own term there determines it: below it, in
// every row it stands in, the unknown moves its rows less than their rounding.
inline constexpr double kDeterminingShare = 1e-12;

// Whether a residual is finite and within kMeasurableResidual (a NaN fails the comparison).
inline bool Measurable(double residual) {
    return std::fabs(residual) <= kMeasurableResidual;
}

// The size of a row's terms at a point: the sum over its operand occurrences of |dr/dx| |x|, over
// all of them and over its unknowns; the same over its unknowns with each of size 1 at least; and
// whether, for a residual above or below 0, the row would hold only with an unknown past the
// declared bound at which it stands (its own Newton step in that unknown points past the bound).
struct RowSize {
    double terms = 0.0;
    double ofUnknowns = 0.0;
    double units = 0.0;
    // The rounding that reaches the row through its unknowns from every row's terms, where found
    // (RowsHoldAt).
    double rounding = 0.0;
    bool pinnedAbove = false;
    bool pinnedBelow = false;
};
// The system's entries row by row: row i's are order[k] (k itself where `order` is empty, the
// entries standing in their rows' order) for k from start[i] up to start[i + 1].
struct RowEntries {
    std::vector<int> start;
    std::vector<int> order;
};
RowEntries EntriesByRow(const SparseSystem& system);
// What the judgement of the rows at a point keeps for the points after it: each row's given
// values' terms there, and the rounding that reaches it through its unknowns where that was found
// (else empty).
struct Judged {
    std::vector<double> given;
    std::vector<double> rounding;
};
// Adds an occurrence of slope dr/dx at x to the row's size.
void AddTerm(RowSize& size, double slope, double x);
// The size of each row's terms at x from the Jacobian's entry values (one per system entry), and
// from the system's given terms where it has them.
void RowTerms(const SparseSystem& system, const double* x, const double* entryValues,
              std::vector<RowSize>& sizes);
// The same with the given terms and rounding kept where the rows were judged at x.
void RowSizes(const SparseSystem& system, const RowEntries& rows, const double* x,
              const double* entryValues, const Judged& judged, std::vector<RowSize>& sizes);
// Whether a row of this residual holds within its terms: it is exactly 0; or within `tolerance`
// times its terms where they are below 1, within `tolerance` where they are not; or within
// kRowRelativeTolerance of its terms where that is larger.
bool WithinTerms(double residual, double terms, double tolerance);
// Whether a row of this residual and size holds: within its terms; where its terms in its
// unknowns make up its residual and stand within the rounding of 0, kRowRelativeTolerance of
// those terms at unknowns of size 1 or the rounding that reaches it; or within `tolerance` where
// it is pinned at a bound.
bool RowHolds(double residual, const RowSize& size, double tolerance);

// Whether every row of the system holds at x (RowHolds); false where the residuals or the
// Jacobian cannot be evaluated there.
bool RowsHold(const SparseSystem& system, const std::vector<double>& x, double tolerance);
// Solves a Jacobian of the system for b (one per row), which receives the solution.
using LinearSolve = std::function<bool(std::vector<double>& b)>;
// The same of the residuals and the Jacobian's entry values (one per system entry) at x, both
// evaluated there; `judged` receives what the rows' judgement keeps, their rounding where every
// row stands within `tolerance` but not all hold without it, carried by `solve` where given.
bool RowsHoldAt(const SparseSystem& system, const RowEntries& rows, const double* x,
                const double* residuals, const double* entryValues, double tolerance,
                Judged& judged, const LinearSolve* solve = nullptr);
// Sets to zero each residual that holds beyond the tolerance's share of its terms (RowHolds, the
// terms from the Jacobian's entry values at the last point they were evaluated, the given terms
// and rounding kept where the rows were last judged): what remains of it no step can reduce (a
// row of large terms stands at their rounding). Whether every row holds.
bool DropRounding(const SparseSystem& system, const RowEntries& rows, const double* x,
                  const double* entryValues, double* residuals, double tolerance,
                  const Judged& judged);

// The first unknown whose column of the row-scaled Jacobian has no entry above kDeterminingShare:
// |dr/dx| over the row's terms, times the unknown's size where that is above 1, so that the rows
// hold for any value of it near x; a row whose unknowns stand at the rounding of 0 (RowHolds)
// takes that rounding for its scale. The rows' terms are those judged at x. Where `blocks` are
// given, an unknown counts only the rows of its own block, which determine it (the rows of later
// blocks read it). The unknown, and the row it moves most.
Undetermined UndeterminedAt(const SparseSystem& system, const RowEntries& rows, const double* x,
                            const double* entryValues, const Judged& judged,
                            const std::vector<Block>* blocks = nullptr);

// The failure of rows that hold but leave an unknown undetermined, in words, the unknown and the
// row it moves most named as given (by their places where given empty).
std::string Undecided(const Undetermined& u, const std::string& unknown, const std::string& row);

// What is wrong with the options, or "": a tolerance that is not a positive number (a NaN, an
// infinity, 0 or below) or an iteration limit below 1 is refused before anything moves.
std::string OptionsFault(const SolveOptions& options);

// Solves system.residuals(x) = 0 starting from x (which receives the solution).
SolveReport Solve(const SparseSystem& system, std::vector<double>& x,
                  const SolveOptions& options = {});

} // namespace sim
