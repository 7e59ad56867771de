#include "polymer_attributes.h"

#include "props/routine_support/failure.h"

#include <cmath>
#include <utility>

namespace wyl {
namespace {

constexpr int kFirst = 3, kCount = 3;

void check_attributes(const routine::Call& c) {
    const double zmom = c.real(kFirst), smom = c.real(kFirst + 2);
    double segments = 0.0;
    for (const double s : c.reals(kFirst + 1)) {
        if (!std::isfinite(s) || s < 0.0)
            throw routine::Failure("a segment flow is negative or not a number");
        segments += s;
    }
    for (const double m : {zmom, smom})
        if (!std::isfinite(m) || m < 0.0)
            throw routine::Failure("a polymer moment is negative or not a number");
    if (segments > 0.0 && !(zmom > 0.0))
        throw routine::Failure("the polymer has segments but no chains (ZMOMC is 0)");
}

} // namespace

routine::Routine with_polymer_attributes(routine::Routine ordinary) {
    routine::Shape shape = ordinary.shape;
    shape.inputs.insert(shape.inputs.begin() + kFirst,
                        {routine::kScalar, routine::kVector, routine::kScalar});
    return {std::move(shape), [body = std::move(ordinary.body)](routine::Call& c) {
                check_attributes(c);
                c.skip_inputs(kFirst, kCount);
                body(c);
            }};
}

} // namespace wyl
