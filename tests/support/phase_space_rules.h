#pragma once
// The rules by which a sweep point has no state that its models' rows hold, each the sweep's own:
// the routine, called directly, refuses the state given; an input lies beyond a bound the models
// name (the lower bounds on T and P, the K-value type's, the vapour fraction a procedure basis
// hands the routine); or a property of the state, computed here from the package, shows the rows
// cannot hold it. None reads a model's refusal or where the routine puts a phase it finds absent.
// Each rule names the words a refusal by it carries and the quantity it states.
#include "support/phase_space_reference.h"

#include <optional>
#include <string>
#include <vector>

namespace phase_space {

enum class Rule {
    kRoutineRefuses,          // the routine refuses the state given
    kNoVapourFraction,        // a vapour fraction given where the configuration holds no vapour
    kWideFractionUnreached,   // a wide vapour fraction whose absent phase falls short by 1
    kBelowLowestTemperature,  // the state lies below the models' lower bound on T
    kBelowLowestPressure,     // the pressure found lies below the models' lower bound on P
    kKValueBelowItsType,      // a liquid's closure divides by a K-value below its type's bound
    kFractionBeyondProcedure, // the procedure's vapour fraction would lie beyond 0 and 1
    kNoOrganicLiquid,         // beside free water no liquid rich in the organic components forms
};

struct Refusal {
    Rule rule;
    std::string why; // the rule's account of the point, with its quantity
    // The words a refusal by the rule carries: all of one of these sets.
    std::vector<std::vector<std::string>> phrasings;
    // The quantity the refusal states, after `label` (none where it is empty), within `tolerance`.
    std::string label = {};
    double quantity = 0.0, tolerance = 0.0;
};

// Every rule that refuses the point, of the routine's reference `r` (none, with `why`, where the
// routine has none for it).
std::vector<Refusal> RulesRefusing(const Point& p, const std::optional<Reference>& r,
                                   const std::string& why);

// "" where `message` names `object` and carries the words and the quantity of one of `rules`;
// otherwise what it lacks.
std::string Unjustified(const std::string& message, const std::string& object,
                        const std::vector<Refusal>& rules);

// The message names the object `name`: a member, a row ("F equation ...") or the object itself
// (also as the driver names the object a message concerns, "F: ...").
bool Names(const std::string& message, const std::string& name);

// The water-rich liquid's sum y / K where, beside the vapour of the free-water reference `r`, no
// liquid with water below half stands in equilibrium with it and that one would form (its sum
// above 1 + 1e-9): the rows' organic liquid, tied to the vapour through its K-values, then has
// no state. None otherwise.
std::optional<double> NoOrganicLiquid(const System& system, const Reference& r);

const char* RuleName(Rule rule);

} // namespace phase_space
