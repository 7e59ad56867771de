// The phase factor of one phase from its fraction a and its factor b:
// 1 + a + b - sqrt(a^2 + b^2), the Fischer-Burmeister function plus one (A. Fischer,
// Optimization 24 (1992) 269). It is 1 exactly when min(a, b) = 0, that is when either the phase
// is absent or its factor is relaxed, and smooth everywhere but at a = b = 0, where the
// derivatives are their limits along a = b.
#include "props/routine_support/dispatch.h"
#include "props/routine_support/failure.h"

#include <cmath>

namespace rkpropmod {
namespace {

const routine::Routine kPhaseFactor{
    {{routine::kScalar, routine::kScalar}, {0}}, [](routine::Call& c) {
        const double a = c.real(0), b = c.real(1);
        if (!std::isfinite(a) || !std::isfinite(b))
            throw routine::Failure("phase fraction or factor is not a number");
        const double r = std::hypot(a, b);
        c.set(0, 0, 1.0 + a + b - r);
        const double edge = 1.0 - 1.0 / std::sqrt(2.0);
        c.derivative(0, 0, 0, 0, r > 0.0 ? 1.0 - a / r : edge);
        c.derivative(0, 0, 1, 0, r > 0.0 ? 1.0 - b / r : edge);
    }};

} // namespace
} // namespace rkpropmod

RK_DEFINE_ROUTINE(TX55IF_spphasef, rkpropmod::kPhaseFactor);
