// The phase factor of one phase from its fraction a and its factor b:
// 1 + a + b - sqrt(a^2 + b^2), the Fischer-Burmeister function plus one (A. Fischer,
// Optimization 24 (1992) 269). It is 1 exactly when min(a, b) = 0, that is when either the phase
// is absent or its factor is relaxed, and smooth everywhere but at a = b = 0, where the
// derivatives are their limits along a = b.
//
// Beside the corner its slope in b is 0 wherever a = 0: an absent phase's factor is then tied by
// this row only at the corner itself. On the procedure bases no other row ties it (the flash
// gives normalised phases), and a Newton step's rounding that lifts the factor off 0 by 1e-17
// while the fraction stays at its bound leaves the factor free and the Jacobian singular. Within
// kRounding of the corner, where the value stands within 2 kRounding of 1, far inside any solve's
// tolerance, the derivatives are the corner's.
#include "props/routine_support/dispatch.h"
#include "props/routine_support/failure.h"

#include <cmath>

namespace rkpropmod {
namespace {

constexpr double kRounding = 1e-12;

const routine::Routine kPhaseFactor{
    {{routine::kScalar, routine::kScalar}, {0}}, [](routine::Call& c) {
        const double a = c.real(0), b = c.real(1);
        if (!std::isfinite(a) || !std::isfinite(b))
            throw routine::Failure("phase fraction or factor is not a number");
        const double r = std::hypot(a, b);
        c.set(0, 0, 1.0 + a + b - r);
        const double edge = 1.0 - 1.0 / std::sqrt(2.0);
        const bool corner = r <= kRounding;
        c.derivative(0, 0, 0, 0, corner ? edge : 1.0 - a / r);
        c.derivative(0, 0, 1, 0, corner ? edge : 1.0 - b / r);
    }};

} // namespace
} // namespace rkpropmod

RK_DEFINE_ROUTINE(TX55IF_spphasef, rkpropmod::kPhaseFactor);
