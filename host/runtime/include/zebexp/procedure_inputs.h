#pragma once
// The values a procedure call hands its routine, for the host's checks before a solve: a value
// that only a routine reads is checked as the operands of rows are.
// Default visibility, so that libraries reach the host's.
#pragma GCC visibility push(default)
#include <vector>

class RK_ProcedureType;
class RK_VarParam;

namespace zeb {

// The variables and parameters of the call's input arguments, in argument order, once the
// structure declared them; none before.
std::vector<const RK_VarParam*> ProcedureInputs(const RK_ProcedureType& procedure);

} // namespace zeb

#pragma GCC visibility pop
