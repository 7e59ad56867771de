// Petroleum-assay properties of a mixture, chosen by a property code (case ignored); an unknown
// code fails the call.
#include "phase_adapters.h"

#include "common/routine_args.h"
#include "props/assay.h"
#include "props/routine_support/failure.h"
#include "props/routine_support/options.h"

#include <algorithm>
#include <string>

namespace wyl {
namespace {

using props::ComponentSet;
using props::Result;

template <class T> T checked(const Result<T>& r) {
    if (!r) throw routine::Failure(r.message());
    return *r;
}

// Fails unless the call's code (input 0) is `known`.
void expect_code(const routine::Call& c, const char* known) {
    if (!routine::same_text(c.text(0), known))
        throw routine::Failure("unknown property code \"" + c.text(0) + "\" (known: " + known +
                               ")");
}

using CompositionFn = Result<double> (*)(const ComponentSet&, std::span<const double>);

struct CompositionProperty {
    const char* code;
    CompositionFn fn;
};

constexpr CompositionProperty kCompositionProperties[] = {
    {"SG", props::specific_gravity},
    {"WAT", props::watson_k},
    {"CETANENO", props::cetane_index},
    {"REIDVP", props::reid_vapour_pressure},
};

// Code and composition -> the property: "SG", "WAT", "CETANENO" or "REIDVP" (bar).
const routine::Routine kProperty{
    {{kText, kVector}, {0}}, [](routine::Call& c) {
        const ComponentSet set = c.components();
        const std::string code = c.text(0);
        const std::vector<double> z = c.composition(1, set);
        const auto it = std::find_if(
            std::begin(kCompositionProperties), std::end(kCompositionProperties),
            [&](const CompositionProperty& p) { return routine::same_text(code, p.code); });
        if (it == std::end(kCompositionProperties))
            throw routine::Failure("unknown property code \"" + code +
                                   "\" (known: SG, WAT, CETANENO, REIDVP)");
        c.set(0, 0, checked(it->fn(set, z)));
    }};

// Code "D86T", composition and liquid volume percentage distilled -> the D86 temperature (C).
const routine::Routine kPercentProperty{
    {{kText, kVector, kScalar}, {0}}, [](routine::Call& c) {
        const ComponentSet set = c.components();
        expect_code(c, "D86T");
        c.set(0, 0, checked(props::d86_temperature(set, c.composition(1, set), c.real(2))));
    }};

// Code "D1160T", composition, pressure (bar) and liquid volume percentage distilled -> the D1160
// temperature (C) at that pressure.
const routine::Routine kPressurePercentProperty{
    {{kText, kVector, kScalar, kScalar}, {0}}, [](routine::Call& c) {
        const ComponentSet set = c.components();
        expect_code(c, "D1160T");
        c.set(0, 0,
              checked(props::d1160_temperature(set, c.composition(1, set), c.real(2), c.real(3))));
    }};

// Code "LVFRAC", composition, T and P -> the liquid volume fraction of each component at T (the
// package's liquid volumes do not depend on P), one per component.
const routine::Routine kStateProperty{
    {{kText, kVector, kScalar, kScalar}, {1}}, [](routine::Call& c) {
        const ComponentSet set = c.components();
        expect_code(c, "LVFRAC");
        const std::vector<double> z = c.composition(1, set);
        check_state(set, c.real(2), c.real(3), z);
        c.set(0, checked(props::liquid_volume_fractions(set, z, c.real(2))));
    }};

} // namespace
} // namespace wyl

RK_DEFINE_ROUTINE(TX55IF_gpipz, wyl::kProperty);
RK_DEFINE_ROUTINE(TX55IF_gpipzu, wyl::kPercentProperty);
RK_DEFINE_ROUTINE(TX55IF_gpipzpu, wyl::kPressurePercentProperty);
RK_DEFINE_ROUTINE(TX55IF_gpipztp, wyl::kStateProperty);
