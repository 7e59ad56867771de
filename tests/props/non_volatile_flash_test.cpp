// Styrene with polystyrene, which has no vapour pressure: the vapour is pure styrene, so a vapour
// fraction vf leaves the liquid x_STYRENE = (z_STYRENE - vf) / (1 - vf), and the state is where
// that liquid's styrene K-value is 1 / x_STYRENE. Fractions below the styrene's share are met by
// each flash by vapour fraction, two- and three-phase; at or above it none can be, and each says
// so, naming the polymer.
#include "props/phase_properties.h"
#include "props/three_phase_flash.h"
#include "props/two_phase_flash.h"

#include "mixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace props {
namespace {

constexpr double kPressure = 1.0;      // bar, given to the flashes by temperature
constexpr double kTemperature = 160.0; // C, given to the flashes by pressure

// A flash by vapour fraction reduced to what the checks read: the state's T and P, its vapour
// fraction, vapour and the liquid present (for the three-phase flashes, the second where the first
// is absent), or why not.
struct Found {
    double t = 0.0, p = 0.0, vf = 0.0;
    std::vector<double> y, x;
};
using Flash = std::function<std::optional<Found>(const ComponentSet&, double vf,
                                                 const std::vector<double>& z, std::string&)>;

template <class R> std::optional<Found> FoundOf(const Result<R>& r, std::string& why) {
    if (!r) {
        why = r.message();
        return std::nullopt;
    }
    if constexpr (requires { r->x1; })
        return Found{r->t, r->p, r->vf, r->y, r->lf1() > 0.0 || r->lf2 <= 0.0 ? r->x1 : r->x2};
    else
        return Found{r->t, r->p, r->vf, r->y, r->x};
}

// The polymer's index, as the rigorous three-phase flash's key component.
LiquidSplit ByThePolymer() {
    return {SecondLiquid::KeyComponents, {1}};
}

struct Kind {
    const char* name;
    Flash flash;
};
const Kind kFlashes[] = {
    {"P-VF", [](const ComponentSet& set, double vf, const std::vector<double>& z,
                std::string& why) { return FoundOf(flash_pv(set, kPressure, vf, z), why); }},
    {"T-VF", [](const ComponentSet& set, double vf, const std::vector<double>& z,
                std::string& why) { return FoundOf(flash_tv(set, kTemperature, vf, z), why); }},
    {"three-phase P-VF",
     [](const ComponentSet& set, double vf, const std::vector<double>& z, std::string& why) {
         return FoundOf(flash3_pv(set, kPressure, vf, z, ByThePolymer()), why);
     }},
    {"three-phase T-VF",
     [](const ComponentSet& set, double vf, const std::vector<double>& z, std::string& why) {
         return FoundOf(flash3_tv(set, kTemperature, vf, z, ByThePolymer()), why);
     }},
    {"three-phase P-VF by density",
     [](const ComponentSet& set, double vf, const std::vector<double>& z, std::string& why) {
         return FoundOf(flash3_pv(set, kPressure, vf, z, {SecondLiquid::Density, {}}), why);
     }},
};

const double kPolymer[] = {0.05, 0.3, 0.6};

Mixture Solution(double polymer) {
    return {{"STYRENE", "PS"}, {1.0 - polymer, polymer}, kTemperature, kPressure};
}

TEST(NonVolatileFlash, EveryVapourFractionBelowTheStyrenesShareIsMet) {
    for (const Kind& k : kFlashes)
        for (const double polymer : kPolymer)
            for (const double part : {0.0, 0.25, 0.5, 0.9, 0.99}) {
                const Mixture m = Solution(polymer);
                const ComponentSet set = set_of(m);
                const double share = m.z[0], vf = part * share;
                SCOPED_TRACE(std::string(k.name) + ", PS " + std::to_string(polymer) +
                             ", vapour fraction " + std::to_string(vf));
                std::string why;
                const std::optional<Found> s = k.flash(set, vf, m.z, why);
                ASSERT_TRUE(s) << why;
                const double styrene = (share - vf) / (1.0 - vf);
                const std::vector<double> liquid{styrene, 1.0 - styrene};
                std::vector<double> lnk(2);
                ln_k_values(set, s->t, s->p, liquid, lnk);
                EXPECT_NEAR(lnk[0] + std::log(styrene), 0.0, 1e-9);
                EXPECT_NEAR(s->vf, vf, 1e-12);
                EXPECT_NEAR(s->x[0], styrene, 1e-10);
                EXPECT_NEAR(s->y[0], 1.0, 1e-12);
            }
}

TEST(NonVolatileFlash, AVapourFractionAtOrAboveTheStyrenesShareIsRefusedNamingThePolymer) {
    for (const Kind& k : kFlashes)
        for (const double polymer : kPolymer)
            for (const double part : {0.0, 0.5, 1.0}) {
                const Mixture m = Solution(polymer);
                const ComponentSet set = set_of(m);
                const double share = m.z[0], vf = share + part * polymer;
                SCOPED_TRACE(std::string(k.name) + ", PS " + std::to_string(polymer) +
                             ", vapour fraction " + std::to_string(vf));
                std::string why;
                EXPECT_FALSE(k.flash(set, vf, m.z, why));
                EXPECT_NE(why.find("PS has no vapour pressure"), std::string::npos) << why;
                char bound[32];
                std::snprintf(bound, sizeof bound, "not below %.6g", share);
                EXPECT_NE(why.find(bound), std::string::npos) << why;
            }
}

// The searches by enthalpy start from the feed's boiling point too: the state of each T-P flash's
// enthalpy, below and above the bubble point, is found at that flash's temperature.
TEST(NonVolatileFlash, AnEnthalpyIsMetAtItsTemperature) {
    for (const double polymer : kPolymer)
        for (const double t : {60.0, kTemperature}) {
            const Mixture m = Solution(polymer);
            const ComponentSet set = set_of(m);
            SCOPED_TRACE("PS " + std::to_string(polymer) + " at " + std::to_string(t) + " C");
            const TwoPhaseState tp = flash_tp(set, t, kPressure, m.z).value();
            const auto ph = flash_ph(set, kPressure, tp.enthalpy(), m.z);
            ASSERT_TRUE(ph) << ph.message();
            EXPECT_NEAR(ph->t, t, 1e-6);
            EXPECT_NEAR(ph->vf, tp.vf, 1e-9);
            const ThreePhaseState tp3 = flash3_tp(set, t, kPressure, m.z, ByThePolymer()).value();
            const auto ph3 = flash3_ph(set, kPressure, tp3.enthalpy(), m.z, ByThePolymer());
            ASSERT_TRUE(ph3) << ph3.message();
            EXPECT_NEAR(ph3->t, t, 1e-6);
            EXPECT_NEAR(ph3->vf, tp3.vf, 1e-9);
        }
}

} // namespace
} // namespace props
