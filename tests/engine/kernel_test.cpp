// Rows of a known shape run native kernels; the same rows with their shape erased (held as a
// plain Expr) run the interpreter. Both must write the same values to the last bit, print the
// same messages, and match finite differences, on a declaration that mixes shapes the way large
// types do.
#include "engine/probe.h"
#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using enginetest::Probe;
using namespace tolvane;

namespace {

// A row of expression e, through its kernels or, erased, through the interpreter.
template <class E> Branch Row(bool erase, E e) {
    return erase ? Res(Expr(e)) : Res(e);
}

// A conditional row whose condition runs through its kernels or, erased, the interpreter.
template <class C> Branch Choose(bool erase, C condition, Branch then, Branch otherwise) {
    return erase ? If(Expr(condition), then, otherwise) : If(condition, then, otherwise);
}

TXValue Elements(int n) {
    std::vector<int> elements;
    for (int k = 1; k <= n; ++k) elements.push_back(k);
    return TXValue::IntegerSet(elements);
}

// Several shapes alternating in one loop, sums over sets of different sizes (an empty one
// included), conditional rows between kernel rows (their conditions with logic and every
// comparison, and every comparison of two operands alone, which the tape makes without a
// kernel), a conditional block, power (a constant exponent too, whose factor no one reads),
// fmax2 and fmin2, and every operator over a set.
void Mixed(Probe& t, Model& m, bool erase) {
    auto& x = t.X;
    auto& y = t.Y;
    auto& z = t.Z;
    m.each(t.SET, [&](int i) {
        const TXValue first = Elements(i - 1);
        auto& a = t.ARR(i);
        m.add(Row(erase, a * x - sum(first, [&](int k) { return t.ARR(k) * log(t.ARR(k)); })));
        m.add(Row(erase, pow(a, y) - fmax2(x, a) + fmin2(z, 2.0) + pow(a, 2.0)));
        m.add(Choose(erase, x > a, Row(erase, a / x - 1), Row(erase, sqr(a - x) + k(3))));
        m.add(Choose(erase, (a < y && z != a) || (x == y && a >= 1.0),
                     Choose(erase, z <= a, Row(erase, a - z), Row(erase, a * z)),
                     Row(erase, a + y)));
        m.add(Choose(erase, a < x, Row(erase, a - x),
                     Choose(erase, a >= y,
                            Choose(erase, a == x, Row(erase, a + x), Row(erase, a * y)),
                            Choose(erase, a != z, Row(erase, a - y), Row(erase, z - a)))));
        m.add(Row(erase, sum(
                             first, [&](int k) -> auto& { return t.ARR(k); }) -
                             element(i)));
    });
    m.add(Row(erase, product(t.SET, [&](int i) { return t.ARR(i) + x; }) /
                             maximum(t.SET, [&](int i) { return t.ARR(i) * y; }) +
                         minimum(
                             t.SET, [&](int i) -> auto& { return t.ARR(i); }) -
                         exp(0.1 * x) + sqrt(y) + fabs(z) - iround(z) + delay_value(x, y)));
    m.add(Row(erase, -sum(t.SET, [&](int i) {
                  return sum(Elements(i), [&](int k) { return t.ARR(k) * der(x) * k; });
              })));
    const auto then = [&] {
        m.add(Row(erase, x * y - z));
        m.each(t.SET, [&](int i) { m.add(Row(erase, t.ARR(i) - x * i)); });
    };
    const auto otherwise = [&] {
        m.add(Row(erase, pow(x, 2) - y));
        m.each(t.SET, [&](int i) { m.add(Row(erase, t.ARR(i) - fmin2(x, y))); });
    };
    if (erase)
        m.conditional(Expr(z >= 0), then, otherwise);
    else
        m.conditional(z >= 0, then, otherwise);
}

struct Point {
    double x, y, z;
    std::vector<double> arr;
};

struct Evaluation {
    int residualEnd, jacobianEnd;
    std::vector<double> residuals, values;
    std::string printed;
};

Evaluation Evaluate(bool erase, const Point& at) {
    Probe p;
    p.UseSet({1, 2, 3, 4});
    p.SetDims();
    p.declare = [erase](Probe& t, Model& m) { Mixed(t, m, erase); };
    support::SetUp(p);
    p.Values(at.x, at.y, at.z);
    for (int i = 1; i <= 4; ++i) *p.ARR(i).RealCell() = at.arr[i - 1];
    Evaluation e;
    e.residuals.assign(p.Book().rows.size(), -1.0);
    e.values.assign(p.Book().entries.size(), -1.0);
    testing::internal::CaptureStdout();
    e.residualEnd = p.Residuals(e.residuals.data(), 0, 0);
    e.jacobianEnd = p.Jacobian(e.values.data(), 0, 0);
    e.printed = testing::internal::GetCapturedStdout();
    return e;
}

// Bit for bit, but a NaN may carry either sign (the compiler may write x * -1 as -x).
bool Same(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (!(std::isnan(a[k]) && std::isnan(b[k])) &&
            std::memcmp(&a[k], &b[k], sizeof(double)) != 0)
            return false;
    return true;
}

TEST(Kernels, WriteTheInterpretersValuesToTheLastBit) {
    const Point points[] = {
        {1.3, 0.7, 2.1, {0.4, 1.7, 2.9, 0.8}},
        {2.2, 1.9, -0.4, {3.1, 0.6, 2.2, 1.4}},
        // ties for fmax2, fmin2 and the maximum and minimum over the set
        {2.0, 1.0, 2.0, {2.0, 2.0, 0.5, 0.5}},
        // a negative base: the power's messages, printed from the row that meets them
        {1.5, 2.0, 1.0, {0.9, 1.2, 1.1, -1.2}},
        // a residual that is not finite, in a conditional row
        {0.0, 1.0, 1.0, {-0.5, 0.4, 0.7, 1.1}},
    };
    for (const Point& at : points) {
        SCOPED_TRACE(at.x);
        const Evaluation kernels = Evaluate(false, at), interpreter = Evaluate(true, at);
        EXPECT_EQ(kernels.residualEnd, interpreter.residualEnd);
        EXPECT_EQ(kernels.jacobianEnd, interpreter.jacobianEnd);
        EXPECT_TRUE(Same(kernels.residuals, interpreter.residuals));
        EXPECT_TRUE(Same(kernels.values, interpreter.values));
        EXPECT_EQ(kernels.printed, interpreter.printed);
    }
}

TEST(Kernels, MixedShapesMatchFiniteDifferences) {
    Probe p;
    p.UseSet({1, 2, 3, 4});
    p.SetDims();
    p.declare = [](Probe& t, Model& m) { Mixed(t, m, false); };
    support::SetUp(p);
    const auto at = [&](double x, double y, double z, std::vector<double> arr) {
        return [&p, x, y, z, arr] {
            p.Values(x, y, z);
            for (int i = 1; i <= 4; ++i) *p.ARR(i).RealCell() = arr[i - 1];
        };
    };
    support::CheckEquations(
        p, {at(1.3, 0.7, 2.1, {0.4, 1.7, 2.9, 0.8}), at(2.2, 1.9, -2.3, {3.1, 0.6, 2.35, 1.45})});
}

} // namespace
