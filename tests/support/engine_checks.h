#pragma once
// The generic checks every container type with equations runs, and the host's build sequence
// they start from.
#include "zebexp/container.h"

#include <functional>
#include <set>
#include <vector>

namespace support {

// The host's structure of one object after SetDims, ExecuteAssignments, SetUpEquations and
// JacPattern.
struct Structure {
    int setUp = 0;                // SetUpEquations' result
    int rows = 0;                 // JacPattern's result
    std::vector<int> patternRows; // first pattern array, one per entry
    std::vector<int> patternCols; // second pattern array
};

// Drives one object through the host's build sequence, as the driver does for each object.
Structure Build(RK_ModelType& object, int context = 100, int flags = 0);
// SetUpEquations and JacPattern only.
Structure SetUp(RK_ModelType& object);

// Runs the generic checks on an object whose structure is built:
// - the declaration yields rows;
// - the AddNonZero sequence of SetUpEquations, the pattern entries of JacPattern and the values
//   Jacobian writes have the same length and order (procedure rows, which their procedures size,
//   are left out of the comparison with the AddNonZero sequence);
// - row and entry counts match what the host stored and what SetUpEquations declared;
// - evaluating one group writes exactly that group's slice of group 0 and returns the same end;
// - a group of another object writes nothing and returns the end;
// - at each point (a function setting the values; none means the current values) the analytic
//   derivatives equal central finite differences of Residuals, and no residual moves with an
//   operand outside its pattern and its conditions (procedure rows excepted).
// The rows of the procedure calls in `undifferenced` (by identifier) are left out of the finite
// differences, and operands that only they read are not moved: calls that read a local data set,
// which their parameter update fits anew at every evaluation and names by a whole number that no
// difference can move.
void CheckEquations(RK_ModelType& object, const std::vector<std::function<void()>>& points = {},
                    const std::set<int>& undifferenced = {});

} // namespace support
