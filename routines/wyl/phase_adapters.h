#pragma once

#include "props/component_set.h"
#include "props/phase_properties.h"
#include "props/routine_support/dispatch.h"

#include <span>

// Routines of one shape, made from one property function each.
namespace wyl {

using routine::kScalar;
using routine::kText;
using routine::kTexts;
using routine::kVector;

using ScalarFn = props::ScalarProperty (*)(const props::ComponentSet&, double, double,
                                           std::span<const double>);
using VectorFn = props::VectorProperty (*)(const props::ComponentSet&, double, double,
                                           std::span<const double>);

// Fails with the package's message when (t, p, x) cannot be evaluated.
void check_state(const props::ComponentSet& set, double t, double p, std::span<const double> x);

// T, P and a composition over the active components -> one value, with its derivatives by T, P
// and each mole fraction.
routine::Routine phase_scalar(ScalarFn fn);

// T, P and a composition -> one value per component, with the derivatives of each by T, P and
// each mole fraction.
routine::Routine phase_vector(VectorFn fn);

// T, P -> the value of the free-water phase (pure water liquid), with its derivatives by T and P.
// Reads no component list.
routine::Routine free_water_scalar(ScalarFn liquid_fn);

} // namespace wyl
