#pragma once
// Judging a converged state against the property routine's reference, as the phase-space sweep
// judges it: the temperature, pressure and enthalpy, the phase fractions and the compositions of
// the phases present, each within the tolerance of the point's flash basis (wider on
// "SmoothEquation", whose rows hold a vanishing phase at a small fraction). The state is read
// through the member names of the stream's flash, from whatever holds it: a solved flowsheet or a
// row of a run's time table.
#include "support/phase_space_reference.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace phase_space {

// A value of the state judged, by its path ("S.T"); NaN where it holds none.
using Reader = std::function<double(const std::string& path)>;

// The smoothing the point's reference takes: the smooth rows' tolerance on "SmoothEquation",
// else none.
double SmoothingOf(const Point& p);

// How far from the reference's the temperature may stand where it is not given.
double TemperatureTolerance(const Point& p);
// Whether the point's fraction tolerance stands at its ceiling on "SmoothEquation": a phase the
// routine finds absent at its boundary, whose fraction the smooth rows hold at up to 4 sqrt(s).
bool AtTheBoundaryCeiling(const Point& p, const Reference& r);

// The paths of `name` that the judging of a state of `system` on `phases` reads.
std::vector<std::string> JudgedPaths(const std::string& name, const System& system,
                                     const char* phases);

// The reference of a value given beside the point's, where the judging widens its tolerances by
// the states either side; none where the routine has none.
using Neighbour = std::function<std::optional<Reference>(double value)>;

// Where the converged state of `name` stands apart from the reference `r` of `p`, or "". The
// states either side are `neighbour`'s, by default the routine's flash of their values
// (ReferenceOf).
std::string Apart(const Reader& value, const std::string& name, const Point& p, const Reference& r,
                  const Neighbour& neighbour = {});

// Where a component's balance over the converged phases stands open beyond kComponentBalance of
// its feed, or its share of a phase (its flow in that phase over its feed flow, of a trace as of
// any component) stands further than 1e-6 from the reference's, or "". On "SmoothEquation", whose
// rows hold a vanishing phase at a small fraction (which a volatile trace fills: a vapour of 5e-4
// holds 0.98 of a 1e-9 trace of n-hexane beside water at its bubble point), the shares are those
// of the split of the feed at the converged phase fractions by the routine's K-values at the
// converged temperature, pressure and liquids: the fractions themselves are judged by Apart.
std::string SharesApart(const Reader& value, const std::string& name, const Point& p,
                        const Reference& r);

// On "SmoothEquation" the temperature stands off the routine's by up to SmoothTemperature where
// it is not given; given, the smooth rows' state is the routine's at a temperature within as
// much of it: beside a step of the routine's split in the temperature (1 mK above the point where
// the three phases of heptane/water coexist at 3 bar, the vapour fraction 0.986 there) they spread
// the step over that reach (0.973 there at 1e-6). Given the temperature and a vapour fraction
// that hardly fixes the pressure (the dry feed's share at the hydrocarbon's boiling point, which
// every pressure up to it gives), the smooth rows' state is the routine's at the pressure they
// find. Whether the converged state of `name` is the routine's flash of its own enthalpy, judged
// as given that enthalpy, at a temperature that near; or, given the temperature and the vapour
// fraction, the routine's state at the temperature and the pressure it converged to, of that
// vapour fraction.
bool SmoothStateNear(const Reader& value, const std::string& name, const Point& p);

// `x` to eight figures, for an account of what stands apart.
std::string Figure(double x);

} // namespace phase_space
