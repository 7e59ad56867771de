// The equilibrium law where its constant is small: each reaction held at its equilibrium (its rate
// fixed at 0) by one component it is given free, from 0, from the library's default and from near
// the answer, the others fixed present or with one of them absent. Each point is solved from the
// library's defaults and compared with mass action worked by hand, every concentration or
// activity floored at 1e-35 as the law floors it: where the floor leaves no value of the free
// fraction that holds the law, or the law's value lies beyond a fraction's range, the solve must
// be refused.
#include "props/phase_properties.h"
#include "reaction_equilibria.h"
#include "reaction_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kinsheet;

// The law's floor of each concentration and activity.
constexpr double kFloor = 1e-35;
// Every k-th point of the sweep runs in the sanitized build.
constexpr size_t kSanitizedSlice = 7;

struct Reaction {
    const char* name;
    std::vector<std::string> components; // the reacting ones first, in the order of `reaction`
    Coefficients reaction;
    std::vector<double> present; // each component's fixed fraction where present
    double celsius;
    double bar;
    bool rigorous; // its constant from the Gibbs energies, else ln K given to the correlation
};

const Reaction kReactions[] = {
    {"A = B",
     {"N-HEXANE", "N-HEPTANE", "NITROGEN"},
     {{"N-HEXANE", -1.0}, {"N-HEPTANE", 1.0}},
     {0.5, 0.5, 0.5},
     350.0 - 273.15,
     1.0,
     false},
    {"2 METHANOL = ETHANOL + WATER",
     {"METHANOL", "ETHANOL", "WATER"},
     kMethanolCoupling,
     {0.3, 1e-3, 0.2},
     150.0,
     2.0,
     false},
    {"2 METHANE = ETHANE + HYDROGEN",
     {"METHANE", "ETHANE", "HYDROGEN", "PROPANE"},
     {{"METHANE", -2.0}, {"ETHANE", 1.0}, {"HYDROGEN", 1.0}},
     {0.85, 0.1, 1e-3, 0.05},
     25.0,
     30.0,
     true},
};

// The temperature at which the Gibbs energies give `reaction` the constant e^lnK: ln K rises with
// the temperature of an endothermic reaction.
double CelsiusOfLnK(const Coefficients& reaction, double lnK) {
    return RisingRoot([&](double t) { return GibbsLnK(reaction, t) - lnK; }, -100.0, 1200.0);
}

// The factor of each component's fraction in the law's concentration or activity: the molar
// density of the vapour (molarity), or phi P / P_REF on the rigorous constant's activities, from
// the routine called directly.
std::vector<double> Factors(const Reaction& r, double celsius, const std::vector<double>& z) {
    const props::ComponentSet set = PackageSet(r.components);
    if (!r.rigorous)
        return std::vector<double>(z.size(),
                                   props::vapour_molar_density(set, celsius, r.bar, z).value);
    const std::vector<double> lnPhi =
        props::vapour_ln_fugacity_coefficients(set, celsius, r.bar, z).value;
    std::vector<double> f;
    for (double l : lnPhi) f.push_back(std::exp(l) * r.bar / 1.01325);
    return f;
}

// The free fraction at which mass action holds with every concentration floored, or none where
// the floor leaves no fraction that holds it.
std::optional<double> MassAction(const Reaction& r, double lnK, size_t free,
                                 const std::vector<double>& z, const std::vector<double>& f) {
    double lnRest = 0.0;
    for (size_t i = 0; i < r.reaction.size(); ++i)
        if (i != free) lnRest += r.reaction[i].second * std::log(std::max(f[i] * z[i], kFloor));
    const double c = std::exp((lnK - lnRest) / r.reaction[free].second);
    if (!(c > kFloor * (1 + 1e-9))) return std::nullopt;
    return c / f[free];
}

struct Point {
    const Reaction* reaction;
    double lnK;
    size_t free;        // the free component's place
    bool othersPresent; // else the first component across the reaction from it is absent
    enum Start { kZero, kDefault, kNear } start;
};

std::string Describe(const Point& p) {
    static const char* const kStarts[] = {"0", "the default", "near the answer"};
    return std::string(p.reaction->name) + ", ln K " + std::to_string(p.lnK) + ", " +
           p.reaction->components[p.free] + " free from " + kStarts[p.start] +
           (p.othersPresent ? ", the others present" : ", one across absent");
}

void SolvePoint(const Point& p) {
    const Reaction& r = *p.reaction;
    const double celsius = r.rigorous ? CelsiusOfLnK(r.reaction, p.lnK) : r.celsius;
    const double lnK = r.rigorous ? GibbsLnK(r.reaction, celsius) : p.lnK;
    std::vector<double> z = r.present;
    const double across = r.reaction[p.free].second;
    if (!p.othersPresent)
        for (size_t i = 0; i < r.reaction.size(); ++i)
            if (r.reaction[i].second * across < 0) {
                z[i] = 0.0;
                break;
            }
    z[p.free] = 0.0;
    const std::vector<double> f = Factors(r, celsius, z);
    std::optional<double> answer = MassAction(r, lnK, p.free, z, f);
    // A fraction lies within 0 and 1.
    if (answer && *answer > 1.0) answer.reset();
    if (p.start == Point::kNear && !answer) return;

    ReactionSheet s(r.components);
    std::vector<Setting> settings = ConfigurationOf("Equil", r.reaction);
    settings.push_back(Text("CFG.RXNPARAM.R1.KEQMETHOD", r.rigorous ? "Rigorous" : "Correlation"));
    if (!r.rigorous) settings.push_back(Number("CFG.RXNPARAM.R1.KEQCOEF.1,1", lnK));
    s.Make(settings);
    s.AddEntry("UVORXNRATE");
    std::vector<std::pair<std::string, double>> fixed;
    for (size_t i = 0; i < z.size(); ++i)
        if (i != p.free) fixed.emplace_back(r.components[i], z[i]);
    FixState(s, fixed);
    s.Make({Number("E.T", celsius), Number("E.P", r.bar), Number("E.IRXNMODEL.RATE.R1", 0.0)});
    const std::string freed = "E.Z." + r.components[p.free];
    if (p.start != Point::kDefault)
        s.Make({Number(freed, p.start == Point::kZero ? 0.0 : *answer * 1.01)});
    EXPECT_TRUE(s.sheet.SetSpec("E.IRXNMODEL.RATE.R1", RK_FIXED));
    ASSERT_TRUE(s.sheet.Build()) << s.sheet.Error();
    const sim::SolveReport report = s.sheet.Solve();
    if (!answer) {
        EXPECT_FALSE(report.converged) << "at " << Value(s, freed);
        return;
    }
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_LE(report.iterations, 10);
    EXPECT_FALSE(report.byBlocks);
    EXPECT_NEAR(Value(s, freed), *answer, 1e-7 * *answer);
}

std::vector<Point> Points() {
    std::vector<Point> points;
    for (const Reaction& r : kReactions)
        for (int lnK = -35; lnK <= -10; lnK += 5)
            for (size_t free = 0; free < 2; ++free)
                for (const bool present : {true, false})
                    for (const Point::Start start : {Point::kZero, Point::kDefault, Point::kNear})
                        points.push_back({&r, static_cast<double>(lnK), free, present, start});
    return points;
}

TEST(SmallEquilibria, ReachTheStateTheFlooredLawDetermines) {
    const std::vector<Point> points = Points();
    for (size_t k = 0; k < points.size(); ++k) {
#ifdef TOLVANE_SANITIZED_SLICE
        if (k % kSanitizedSlice != 0) continue;
#endif
        SCOPED_TRACE(Describe(points[k]));
        SolvePoint(points[k]);
    }
}

} // namespace
