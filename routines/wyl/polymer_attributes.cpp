/*
 * Wraps a routine so that it takes three more inputs, which are checked and then hidden from the
 * call before the original body runs on it.
 */
#include "polymer_attributes.h"

#include "props/routine_support/failure.h"

#include <cmath>
#include <utility>

namespace wyl {
namespace {

// Must equal the number of inputs that with_polymer_attributes inserts.
constexpr int kCount = 3;

void check_attributes(const routine::Call& c, int first) {
    const double zmom = c.real(first), smom = c.real(first + 2);
    double segments = 0.0;
    for (const double s : c.reals(first + 1)) {
        if (!std::isfinite(s) || s < 0.0)
            throw routine::Failure("a segment flow is negative or not a number");
        segments += s;
    }
    for (const double m : {zmom, smom})
        if (!std::isfinite(m) || m < 0.0)
            throw routine::Failure("a polymer moment is negative or not a number");
    // Zero flows with zero moments pass; flows {2, 0} with a zero ZMOMC fail.
    if (segments > 0.0 && !(zmom > 0.0))
        throw routine::Failure("the polymer has segments but no chains (ZMOMC is 0)");
}

} // namespace

routine::Routine with_polymer_attributes(routine::Routine ordinary, int first) {
    routine::Shape shape = ordinary.shape;
    shape.inputs.insert(shape.inputs.begin() + first,
                        {routine::kScalar, routine::kVector, routine::kScalar});
    return {std::move(shape), [first, body = std::move(ordinary.body)](routine::Call& c) {
                check_attributes(c, first);
                // Follows the check, which reads the attributes by position; the body then uses
                // its own input numbers.
                c.skip_inputs(first, kCount);
                body(c);
            }};
}

} // namespace wyl
