// True components and pH. The package has no chemistry: no component dissociates or reacts, so
// the true species are the apparent components, a true composition equals the apparent one, the
// ratio of true to apparent moles is 1 and no salt precipitates (the solid fraction is 0 and the
// solid's fractions are all 0). The phase split is the package's two-phase flash at T and P.
#include "phase_adapters.h"

#include "props/routine_support/failure.h"
#include "props/two_phase_flash.h"
#include "props/units.h"

#include <cmath>

namespace wyl {
namespace {

using props::ComponentSet;

props::TwoPhaseState split(const routine::Call& c, const ComponentSet& set) {
    const double t = c.real(0), p = c.real(1);
    const std::vector<double> z = c.composition(2, set);
    check_state(set, t, p, z);
    auto s = props::flash_tp(set, t, p, z);
    if (!s) throw routine::Failure(s.message());
    return std::move(s.value());
}

// T, P, Z -> the true composition of the mixture, the true vapour fraction and the ratio of true
// to apparent moles.
const routine::Routine kTrueComposition{{{kScalar, kScalar, kVector}, {1, 0, 0}},
                                        [](routine::Call& c) {
                                            const ComponentSet set = c.components();
                                            const props::TwoPhaseState s = split(c, set);
                                            std::vector<double> z(set.size());
                                            for (std::size_t i = 0; i < z.size(); ++i)
                                                z[i] = s.vf * s.y[i] + (1.0 - s.vf) * s.x[i];
                                            c.set(0, z);
                                            c.set(1, 0, s.vf);
                                            c.set(2, 0, 1.0);
                                        }};

// T, P, Z -> the true vapour, liquid and solid fractions, the true vapour fraction and the true
// solid fraction; with the ratio of true to apparent moles as a sixth output when `with_ratio`.
routine::Routine true_phases(bool with_ratio) {
    std::vector<int> outputs{1, 1, 1, 0, 0};
    if (with_ratio) outputs.push_back(0);
    return {{{kScalar, kScalar, kVector}, outputs}, [with_ratio](routine::Call& c) {
                const ComponentSet set = c.components();
                const props::TwoPhaseState s = split(c, set);
                c.set(0, s.y);
                c.set(1, s.x);
                c.set(2, std::vector<double>(set.size(), 0.0));
                c.set(3, 0, s.vf);
                c.set(4, 0, 0.0);
                if (with_ratio) c.set(5, 0, 1.0);
            }};
}

// pK_w = 4470.99 / T - 6.0875 + 0.01706 T (T in K): H.S. Harned, R.A. Robinson, Trans. Faraday
// Soc. 36 (1940) 973.
double pkw(double tk) {
    return 4470.99 / tk - 6.0875 + 0.01706 * tk;
}

// T, P and a phase's composition -> its pH. With no electrolyte in the package the only source of
// ions is the self-dissociation of water, H2O = H+ + OH-, so [H+] = [OH-] = sqrt(K_w) and the pH
// is pK_w / 2 whatever the phase holds besides water; a phase without water has no pH.
const routine::Routine kPh{{{kScalar, kScalar, kVector}, {0}}, [](routine::Call& c) {
                               const ComponentSet set = c.components();
                               const double t = c.real(0), p = c.real(1);
                               const std::vector<double> x = c.composition(2, set);
                               check_state(set, t, p, x);
                               if (!set.water() || !(x[*set.water()] > 0.0))
                                   throw routine::Failure("the phase holds no water: no pH");
                               c.set(0, 0, 0.5 * pkw(props::to_kelvin(t)));
                           }};

const routine::Routine kTruePhases = true_phases(false);
const routine::Routine kTruePhasesAndRatio = true_phases(true);

} // namespace
} // namespace wyl

RK_DEFINE_ROUTINE(TX55IF_gpitru, wyl::kTrueComposition);
RK_DEFINE_ROUTINE(TX55IF_gpitr2, wyl::kTruePhases);
RK_DEFINE_ROUTINE(TX55IF_gpitrvls, wyl::kTruePhasesAndRatio);
RK_DEFINE_ROUTINE(TX55IF_gpiph, wyl::kPh);
