#pragma once
// Judging a converged state against the property routine's reference, as the phase-space sweep
// judges it: the temperature, pressure and enthalpy, the phase fractions, the liquids in the
// routine's slots, the compositions of every phase, present or absent, and the unknowns the solve
// held, each within the tolerance of the point's flash basis, derived from what its rows move
// (wider on "SmoothEquation", whose rows hold a vanishing phase at a small fraction). The state
// is read through the member names of the stream's flash, from whatever holds it: a solved
// flowsheet or a row of a run's time table.
#include "support/phase_space_reference.h"

#include "sim/sparse_system.h"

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

// How far a property of the converged state of `p` may stand from the reference's, `ofEachPhase`
// holding it of each of the reference's phases and `ofState` of its state: as far as the phase
// fractions carry it, the fraction tolerance between the phases present, and on
// "SmoothEquation" into each phase the routine finds absent the most the smooth rows hold of it
// (s / (4 F), up to their ceiling at a boundary; a phase of components the feed lacks, none:
// free water beside a dry feed), twice over. The liquids with free water hold no vapour.
double Carried(const Point& p, const Reference& r, const std::vector<double>& ofEachPhase,
               double ofState);

// How far from the reference's the temperature may stand where it is not given.
double TemperatureTolerance(const Point& p);
// Whether the point's fraction tolerance stands at its ceiling on "SmoothEquation": a phase the
// routine finds absent at its boundary, whose fraction the smooth rows hold at up to 4 sqrt(s).
bool AtTheBoundaryCeiling(const Point& p, const Reference& r);

// The paths of `name` that the judging of a state of `system` on `phases` reads.
std::vector<std::string> JudgedPaths(const std::string& name, const System& system,
                                     const char* phases);

// Where the converged state of `name` stands apart from the reference `r` of `p`, or "".
std::string Apart(const Reader& value, const std::string& name, const Point& p, const Reference& r);

// Where an unknown the solve held where it stood (`held`, of the converged state of the object
// that `value` reads) stands apart from the reference `r` of `p`, or "": each a member the
// judging reads (T, P, H, VF, LF, LF1, LF2, or a component's fraction in Y, X, X1 or X2, its
// array normalised as the state's is judged), within the tolerance Apart judges it by; a held
// unknown of another member stands apart, unjudged.
std::string HeldApart(const std::vector<sim::HeldUnknown>& held, const Reader& value,
                      const Point& p, const Reference& r);

// Where a component's balance over the converged phases stands open beyond kComponentBalance of
// its feed, or its share of a phase (its flow in that phase over its feed flow, of a trace as of
// any component) stands further than 1e-6 from the reference's, or "". On "SmoothEquation", whose
// rows hold a vanishing phase at a small fraction (which a volatile trace fills: a vapour of 5e-4
// holds 0.98 of a 1e-9 trace of n-hexane beside water at its bubble point), the shares are those
// of the split of the feed at the converged phase fractions by the routine's K-values at the
// converged temperature, pressure and liquids: the fractions themselves are judged by Apart.
std::string SharesApart(const Reader& value, const std::string& name, const Point& p,
                        const Reference& r);

// On "SmoothEquation" a converged state may stand off the routine's state of what is given by
// more than the temperature's tolerance, and yet be a state the smooth rows hold. The routine's
// state it is then judged as, or none:
// - given the temperature, the routine's flash of its own enthalpy, at a temperature within as
//   far as the factors of that state's phases move it (each of fraction L at s / (4 L), up to
//   SmoothTemperature where a phase vanishes or one is present): beside a step of the routine's
//   split in the temperature (1 mK above the point where the three phases of heptane/water
//   coexist at 3 bar, the vapour fraction 0.986 there) the rows spread the step (0.973 there at
//   1e-6);
// - given a vapour fraction or the enthalpy, the routine's state at the temperature it converged
//   to, of the vapour fraction given (its wide one on three phases, as ReferenceOf reads it):
//   where the vapour fraction hardly fixes the temperature (a water-rich feed at its dry share,
//   some 1e-4 over 100 K), and where the enthalpy the smooth rows put into a vanishing phase
//   moves it (pure water given its dew point's enthalpy on two alike liquids, 0.157 K past it at
//   1e-6);
// - given the temperature and a vapour fraction that hardly fixes the pressure (the dry feed's
//   share at the hydrocarbon's boiling point, which every pressure up to it gives), the
//   routine's state at the pressure it converged to, of that vapour fraction.
std::optional<Reference> SmoothStateNear(const Reader& value, const std::string& name,
                                         const Point& p);

// `x` to eight figures, for an account of what stands apart.
std::string Figure(double x);

} // namespace phase_space
