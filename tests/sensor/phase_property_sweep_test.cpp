// On the driver, from the library's defaults: a stream of each kind of component system (a
// hydrocarbon pair, an alcohol with water, a hydrocarbon with water, a light gas, a pure
// component, a pair beside a component at zero) on each phase configuration it can occupy, given
// a temperature below its bubble point, its bubble point, a vapour fraction of 0.5, its dew point
// and a temperature above its dew point, with its sensor computing the phase properties and every
// property of its list for the phase `PROPPHASE` names (each option in turn over the points, and
// every option where the configuration holds two liquids and the feed none), and on its first
// configuration without phase properties too, the sensor then at the stream's temperature and
// composition. Every point either solves to the routines' values or is refused by a rule of the
// test's own, computed with the routines called directly (phase_property_rules.h): the sensor's
// flash is the routine's P-H flash of the enthalpy the routine gives the stream for what the
// point gives it (on "Liquid-FreeWater" the three-phase routine's liquids with free water), its
// mixture and phase properties the routine's of those phases, its assay properties and pH the
// routines' of the phase named, its true composition the routine's T-P flash of the stream. A
// point is refused where "Liquid" names two liquids of a state that holds none, or where a
// property routine refuses the phase named; before a step, in words the rule names.
#include "phase_property_sweep.h"

#include "props/two_phase_flash.h"

#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace phase_property_sweep {

using namespace sensor_sweep;

const char* const kPropPhases[] = {"Total", "Vapor", "Liquid", "1st liquid", "2nd liquid"};

// Every property of the list but the cumulative flows, which integrate over time.
const std::vector<std::string> kListed = {
    "True Composition",    "Specific Gravity (60/60 F)", "Watson UOP K-factor",    "Cetane Number",
    "Reid Vapor Pressure", "ASTM D86 Temperature",       "ASTM D1160 Temperature", "pH"};

// The sensor's values that stand apart from the references.
class Judge {
public:
    Judge(const sim::Flowsheet& sheet, const System& system) : m_sheet(sheet), m_system(system) {}
    double operator()(const std::string& member) const {
        return Value(m_sheet, "S.SSENSOR.1." + member);
    }
    void Near(const std::string& member, double reference, double tolerance = 1e-6) {
        const double got = (*this)(member);
        if (!(std::fabs(got - reference) <= tolerance * std::max(1.0, std::fabs(reference))))
            m_apart += member + " = " + std::to_string(got) + " where the routine gives " +
                       std::to_string(reference) + "; ";
    }
    void Near(const std::string& array, const std::vector<double>& reference) {
        for (size_t i = 0; i < reference.size(); ++i)
            Near(array + "." + m_system.components[i], reference[i], 1e-5);
    }
    const std::string& Apart() const { return m_apart; }

private:
    const sim::Flowsheet& m_sheet;
    const System& m_system;
    std::string m_apart;
};

// Whether the routine's T-P flash of the stream steps at t (a feed that boils at one temperature,
// at it), where the temperature's last rounding decides the phase.
bool TrueCompositionSteps(const System& s, const props::ComponentSet& set, double t) {
    const auto at = [&](double dt) { return props::flash_tp(set, t + dt, s.p, s.z).value(); };
    return std::fabs(at(-1e-7).vf - at(1e-7).vf) > 1e-3;
}
// The true composition: the routine's T-P flash of the stream at the sensor's temperature; not
// judged where it steps there.
void JudgeTrueComposition(Judge& j, const System& s, const props::ComponentSet& set, double t) {
    if (TrueCompositionSteps(s, set, t)) return;
    const props::TwoPhaseState f = props::flash_tp(set, t, s.p, s.z).value();
    j.Near("TRUE_VF", f.vf);
    j.Near("TRUETOTALFLOW", 100);
    j.Near("TRUETOTALVAPORFLOW", 100 * f.vf);
    j.Near("TRUETOTALLIQUIDFLOW", 100 * (1 - f.vf));
    j.Near("TRUE_X", f.x);
    j.Near("TRUE_Y", f.y);
    std::vector<double> flows(s.z.size());
    for (size_t i = 0; i < flows.size(); ++i) flows[i] = 100 * s.z[i];
    j.Near("TRUEFLOW", flows);
}

std::vector<System> Systems() {
    const char* vl = "Vapor-Liquid";
    return {
        {"benzene/toluene",
         {"BENZENE", "TOLUENE"},
         {0.5, 0.5},
         1.01325,
         {vl, "Vapor-Only", "Liquid-Only", "Vapor-Liquid-Liquid"}},
        {"methanol/water", {"METHANOL", "WATER"}, {0.5, 0.5}, 1.01325, {vl, "Vapor-Liquid-Liquid"}},
        {"heptane/water",
         {"N-HEPTANE", "WATER"},
         {0.5, 0.5},
         1.0,
         {vl, "Liquid-FreeWater", "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid"}},
        {"nitrogen/oxygen", {"NITROGEN", "OXYGEN"}, {0.79, 0.21}, 1.0, {vl, "Vapor-Only"}},
        {"water", {"WATER"}, {1.0}, 1.01325, {vl, "Vapor-Only", "Liquid-Only"}},
        {"benzene/toluene, water at zero",
         {"BENZENE", "TOLUENE", "WATER"},
         {0.5, 0.5, 0.0},
         1.01325,
         {vl, "Vapor-Liquid-Liquid"}},
    };
}

// The points: the two temperatures on every configuration, the vapour fractions where a
// configuration holds a vapour and a liquid; PROPPHASE turning one place further at each point.
std::vector<Point> Points(const std::vector<System>& systems) {
    std::vector<Point> points;
    size_t turn = 0;
    for (const System& s : systems) {
        const props::ComponentSet set = SetOf(s);
        const double bubble = props::flash_pv(set, s.p, 0.0, s.z).value().t;
        const double dew = props::flash_pv(set, s.p, 1.0, s.z).value().t;
        const std::vector<Given> temperatures = {{"T", std::max(bubble - 15.0, -210.0)},
                                                 {"T", dew + 20.0}};
        for (const char* phases : s.phases) {
            std::vector<Given> given = temperatures;
            if (std::string(phases).rfind("Vapor-Liquid", 0) == 0)
                for (const double vf : {0.0, 0.5, 1.0}) given.push_back({"VFR", vf});
            for (const Given& g : given) {
                const bool vapourAlone = g.member == std::string("T") && g.value > dew;
                // The pH of a system without water, and the cetane index of the light gas, are
                // refused: asked for on the system's first point only.
                std::vector<std::string> listed = kListed;
                if (!points.empty() && points.back().system == &s) {
                    if (!set.water()) std::erase(listed, "pH");
                    if (bubble < 0.0) std::erase(listed, "Cetane Number");
                }
                if (vapourAlone && TwoLiquids(phases) && phases != std::string("Liquid-FreeWater"))
                    for (const char* named : kPropPhases)
                        points.push_back({&s, phases, g, named, listed});
                else
                    points.push_back({&s, phases, g, kPropPhases[turn++ % 5], listed});
                // Without phase properties, on the system's first configuration.
                if (phases == s.phases.front())
                    points.push_back({&s, phases, g, kPropPhases[turn % 5], listed, false});
            }
        }
    }
    return points;
}

std::string Describe(const Point& p) {
    return std::string(p.system->name) + " on " + p.phases + " given " + p.given.member + " " +
           std::to_string(p.given.value) + ", PROPPHASE " + p.propPhase +
           (p.phaseProperties ? "" : ", no phase properties");
}

// The rule that refuses the point, where one does; else the property routines' values.
std::optional<Refusal> RuleOf(const Point& p, const Expected& e, const sim::Flowsheet& f,
                              PropertyValues& properties) {
    if (std::optional<Refusal> r = NoLiquid(p.phases, p.propPhase, e.liquid)) return r;
    const auto parameter = [&](const char* member) {
        return Value(f, std::string("S.SSENSOR.1.") + member);
    };
    properties = PropertyRoutines(*p.system, p.listed, e.named, e.t, parameter("PROPLVOLPCDIST"),
                                  parameter("PROPPRESSURE"));
    return properties.refusal;
}

// Every point solves to the routines' values or is refused by its rule, before a step, in the
// words the rule names. The sanitized build takes every third point.
TEST(SensorPhaseProperties, EachPropertyOfEachPhaseIsTheRoutinesOrRefusedByARule) {
    const std::vector<System> systems = Systems();
    std::vector<Point> points = Points(systems);
#ifdef TOLVANE_SANITIZED_SLICE
    constexpr size_t kSlice = 3;
#else
    constexpr size_t kSlice = 1;
#endif
    for (size_t k = 0; k < points.size(); k += kSlice) {
        const Point& p = points[k];
        SCOPED_TRACE(Describe(p));
        const Expected e = ExpectedOf(*p.system, p.phases, p.given, p.propPhase, p.phaseProperties);
        sim::SolveReport report;
        const auto sheet = Solved(p, report);
        const sim::Flowsheet& f = sheet->sheet;
        PropertyValues properties;
        if (const std::optional<Refusal> rule = RuleOf(p, e, f, properties)) {
            EXPECT_FALSE(report.converged) << "converged where " << rule->rule;
            EXPECT_EQ(report.iterations, 0) << rule->rule << ": " << report.message;
            for (const std::string& words : rule->words)
                EXPECT_NE(report.message.find(words), std::string::npos)
                    << rule->rule << ", not in its words (" << words << "): " << report.message;
            continue;
        }
        ASSERT_TRUE(report.converged) << report.message;
        const props::ComponentSet set = SetOf(*p.system);
        Judge j(f, *p.system);
        // Where the true composition's T-P flash steps at the temperature (a feed that boils at
        // one temperature, at it), the temperature's last roundings move its phase, and the steps
        // follow them. Without phase properties the sensor's temperature is not started: the true
        // composition's flash is first asked at its default, and a stream with a vapour takes
        // some 30 steps.
        if (p.phaseProperties && !TrueCompositionSteps(*p.system, set, e.t)) {
            EXPECT_LE(report.iterations, 10);
        }
        for (const auto& [member, value] : e.scalars) j.Near(member, value);
        for (const auto& [array, value] : e.arrays) j.Near(array, value);
        for (const auto& [member, value] : properties.values) j.Near(member, value);
        JudgeTrueComposition(j, *p.system, set, e.t);
        EXPECT_EQ(j.Apart(), "");
    }
}

} // namespace phase_property_sweep
