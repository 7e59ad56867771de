// On the driver, from the library's defaults: a stream of each kind of component system (a
// hydrocarbon pair, an alcohol with water, a hydrocarbon with water, a light gas, a pure
// component, a pair beside a component at zero) on each phase configuration it can occupy, given
// a temperature below its bubble point, its bubble point, a vapour fraction of 0.5, its dew point
// and a temperature above its dew point, with its sensor computing the phase properties and every
// property of its list for the phase `PROPPHASE` names (each option in turn over the points, and
// every option where the configuration holds two liquids and the feed none), and on its first
// configuration without phase properties too, the sensor then at the stream's temperature and
// composition. Each solved value is
// judged against the routines called directly: the sensor's flash is the routine's P-H flash of
// the stream's enthalpy, its mixture and phase properties the routine's of those phases, its
// assay properties and pH the routine's of the phase named, its true composition the routine's
// T-P flash of the stream. Where no value exists (an assay routine or the pH refuses the phase,
// or the liquid of a state with no liquid, which the sensor's row weighs by the liquids'
// fractions), the solve must be refused, saying why.
#include "props/assay.h"
#include "props/phase_properties.h"
#include "props/three_phase_flash.h"
#include "props/two_phase_flash.h"
#include "props/units.h"

#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace phase_property_sweep {

struct Sheet {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};
};

struct System {
    const char* name;
    std::vector<std::string> components;
    std::vector<double> z;
    double p;
    std::vector<const char*> phases;
};

const char* const kPropPhases[] = {"Total", "Vapor", "Liquid", "1st liquid", "2nd liquid"};

// Every property of the list but the cumulative flows, which integrate over time.
const std::vector<std::string> kListed = {
    "True Composition",    "Specific Gravity (60/60 F)", "Watson UOP K-factor",    "Cetane Number",
    "Reid Vapor Pressure", "ASTM D86 Temperature",       "ASTM D1160 Temperature", "pH"};

bool TwoLiquids(const std::string& phases) {
    return phases == "Vapor-Liquid-Liquid" || phases == "Vapor-Liquid-FreeWater" ||
           phases == "Liquid-FreeWater";
}

// What a point gives the stream besides its pressure, flow and composition.
struct Given {
    const char* member; // "T" or "VFR"
    double value;
};

struct Point {
    const System* system;
    const char* phases;
    Given given;
    const char* propPhase;
    std::vector<std::string> listed;
    bool phaseProperties = true; // CALCPHASEPROPS
};

props::ComponentSet SetOf(const System& s) {
    const std::vector<std::string_view> names(s.components.begin(), s.components.end());
    return props::ComponentSet::resolve(names).value();
}

double Value(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    return v ? v->fv() : std::nan("");
}

// The sensor's values that stand apart from the references, or what refused.
class Judge {
public:
    Judge(const sim::Flowsheet& sheet, const System& system) : m_sheet(sheet), m_system(system) {}
    double operator()(const std::string& member) const {
        return Value(m_sheet, "S.SSENSOR.1." + member);
    }
    std::vector<double> Fractions(const std::string& array) const {
        std::vector<double> v;
        for (const std::string& c : m_system.components) v.push_back((*this)(array + "." + c));
        return v;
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

// The phases of the sensor's flash as the routine gives them, and the composition PROPPHASE
// names; nothing where the state holds no phase of that name.
struct Phases {
    std::optional<std::vector<double>> named;
};

// Judges the sensor's flash and phase properties against the routine's P-H flash of the
// stream's enthalpy h (or, on the single-phase configurations, the phase of the stream's
// temperature t), and answers the composition the property procedures take.
Phases JudgeFlash(Judge& j, const Point& p, const props::ComponentSet& set, double t, double h) {
    const System& s = *p.system;
    const std::string phases = p.phases, named = p.propPhase;
    if (!p.phaseProperties) {
        // No flash of its own: the stream's temperature and composition.
        j.Near("T", t);
        return {s.z};
    }
    const double mw = props::molecular_weight(set, s.z).value;
    j.Near("MW", mw);
    if (phases == "Vapor-Only" || phases == "Liquid-Only") {
        const bool vapour = phases == "Vapor-Only";
        const double rho = vapour ? props::vapour_molar_density(set, t, s.p, s.z).value
                                  : props::liquid_molar_density(set, t, s.p, s.z).value;
        j.Near("T", t);
        j.Near("RHO", rho);
        j.Near("RHOM", rho * mw);
        return {s.z};
    }
    if (phases == "Vapor-Liquid") {
        const props::TwoPhaseState f = props::flash_ph(set, s.p, h, s.z).value();
        const double rhov = props::vapour_molar_density(set, f.t, s.p, f.y).value;
        const double rhol = props::liquid_molar_density(set, f.t, s.p, f.x).value;
        const double mwv = props::molecular_weight(set, f.y).value;
        const double mwl = props::molecular_weight(set, f.x).value;
        const double rho = 1 / (f.vf / rhov + (1 - f.vf) / rhol);
        for (const auto& [member, value] :
             std::vector<std::pair<const char*, double>>{{"T", f.t},
                                                         {"VF", f.vf},
                                                         {"LF", 1 - f.vf},
                                                         {"HV", f.hv},
                                                         {"HL", f.hl},
                                                         {"RHOV", rhov},
                                                         {"RHOL", rhol},
                                                         {"MWV", mwv},
                                                         {"MWL", mwl},
                                                         {"RHO", rho},
                                                         {"RHOM", rho * mw},
                                                         {"RHOMV", rhov * mwv},
                                                         {"RHOML", rhol * mwl}})
            j.Near(member, value);
        j.Near("X", f.x);
        j.Near("Y", f.y);
        if (named == "Vapor") return {f.y};
        if (named == "Liquid") return {f.x};
        // A liquid of two it does not compute: the stream's composition.
        return {s.z};
    }
    if (phases == "Liquid-FreeWater") {
        // The liquids at the stream's temperature, each the routine's liquid of its composition,
        // together the feed and its enthalpy.
        const std::vector<double> x1 = j.Fractions("X1"), x2 = j.Fractions("X2");
        const double lf1 = j("LF1"), lf2 = j("LF2");
        j.Near("T", t);
        for (size_t i = 0; i < x1.size(); ++i)
            if (!(std::fabs(lf1 * x1[i] + lf2 * x2[i] - s.z[i]) <= 1e-6))
                j.Near("X1." + s.components[i], (s.z[i] - lf2 * x2[i]) / lf1);
        const double hl1 = props::liquid_enthalpy(set, t, s.p, x1).value;
        const double hl2 = props::liquid_enthalpy(set, t, s.p, x2).value;
        const double rhol1 = props::liquid_molar_density(set, t, s.p, x1).value;
        const double rhol2 = props::liquid_molar_density(set, t, s.p, x2).value;
        j.Near("LF1", 1 - lf2);
        j.Near("HL1", hl1);
        j.Near("HL2", hl2);
        j.Near("LF2", (h - hl1) / (hl2 - hl1));
        j.Near("RHOL1", rhol1);
        j.Near("RHOL2", rhol2);
        j.Near("RHO", 1 / (lf1 / rhol1 + lf2 / rhol2));
        if (named == "1st liquid") return {x1};
        if (named == "2nd liquid") return {x2};
        return {s.z};
    }
    props::LiquidSplit split;
    split.kind = phases == "Vapor-Liquid-Liquid" ? props::SecondLiquid::Density
                                                 : props::SecondLiquid::FreeWater;
    const props::ThreePhaseState f = props::flash3_ph(set, s.p, h, s.z, split).value();
    const double rhov = props::vapour_molar_density(set, f.t, s.p, f.y).value;
    const double rhol1 = props::liquid_molar_density(set, f.t, s.p, f.x1).value;
    const double rhol2 = props::liquid_molar_density(set, f.t, s.p, f.x2).value;
    const double mwv = props::molecular_weight(set, f.y).value;
    const double mwl1 = props::molecular_weight(set, f.x1).value;
    const double rho = 1 / (f.vf / rhov + f.lf1() / rhol1 + f.lf2 / rhol2);
    for (const auto& [member, value] :
         std::vector<std::pair<const char*, double>>{{"T", f.t},
                                                     {"VF", f.vf},
                                                     {"LF1", f.lf1()},
                                                     {"LF2", f.lf2},
                                                     {"HV", f.hv},
                                                     {"HL1", f.hl1},
                                                     {"HL2", f.hl2},
                                                     {"RHOV", rhov},
                                                     {"RHOL1", rhol1},
                                                     {"RHOL2", rhol2},
                                                     {"MWV", mwv},
                                                     {"MWL1", mwl1},
                                                     {"RHOMV", rhov * mwv},
                                                     {"RHOML1", rhol1 * mwl1},
                                                     {"RHO", rho},
                                                     {"RHOM", rho * mw}})
        j.Near(member, value);
    // The free water's molar weight is the simulation's global MWW, not the package's water.
    if (split.kind != props::SecondLiquid::FreeWater) {
        const double mwl2 = props::molecular_weight(set, f.x2).value;
        j.Near("MWL2", mwl2);
        j.Near("RHOML2", rhol2 * mwl2);
    }
    j.Near("Y", f.y);
    j.Near("X1", f.x1);
    j.Near("X2", f.x2);
    if (named == "Vapor") return {f.y};
    if (named == "1st liquid") return {f.x1};
    if (named == "2nd liquid") return {f.x2};
    if (named == "Liquid") {
        // At a dew point the sensor may hold a liquid of some roundings where the routine holds
        // none: the liquid is then the one it holds, in the limit the incipient one.
        double lf1 = f.lf1(), lf2 = f.lf2;
        if (!(lf1 + lf2 > 0.0) && j("LF1") + j("LF2") <= 1e-12) {
            lf1 = j("LF1");
            lf2 = j("LF2");
        }
        const double liquid = lf1 + lf2;
        if (!(liquid > 0.0)) return {};
        std::vector<double> x(s.z.size());
        for (size_t i = 0; i < x.size(); ++i) x[i] = (lf1 * f.x1[i] + lf2 * f.x2[i]) / liquid;
        return {x};
    }
    return {s.z};
}

// What the routines refuse of the composition named, in their words; "" where they refuse
// nothing. An assay property or pH that exists is judged.
std::string JudgeProperties(Judge& j, const props::ComponentSet& set, const std::vector<double>& x,
                            double t, const std::vector<std::string>& listed) {
    const auto asked = [&](const char* name) {
        return std::find(listed.begin(), listed.end(), name) != listed.end();
    };
    const double percent = j("PROPLVOLPCDIST"), pressure = j("PROPPRESSURE");
    std::vector<std::pair<const char*, props::Result<double>>> assays = {
        {"SG", props::specific_gravity(set, x)},
        {"WAT", props::watson_k(set, x)},
        {"REIDVP", props::reid_vapour_pressure(set, x)},
        {"D86T", props::d86_temperature(set, x, percent)},
        {"D1160T", props::d1160_temperature(set, x, pressure, percent)}};
    if (asked("Cetane Number")) assays.push_back({"CETANENO", props::cetane_index(set, x)});
    for (const auto& [member, value] : assays)
        if (!value) return value.message();
    const bool ph = asked("pH");
    if (ph && (!set.water() || !(x[*set.water()] > 0.0))) return "no pH";
    for (const auto& [member, value] : assays) j.Near(member, *value);
    const double tk = props::to_kelvin(t);
    if (ph) j.Near("PH", 0.5 * (4470.99 / tk - 6.0875 + 0.01706 * tk));
    return "";
}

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

// The stream "S" of the point, 100 kmol/h, its sensor on, built from the defaults and solved.
std::unique_ptr<Sheet> Solved(const Point& p, sim::SolveReport& report) {
    auto sheet = std::make_unique<Sheet>();
    sim::Flowsheet& f = sheet->sheet;
    const System& s = *p.system;
    const std::string given = std::string("S.") + p.given.member;
    bool built = f.Add("MATERIALSTREAM", "S") && f.SetComponents("S", s.components) &&
                 f.SetText("S.VALIDPHASES", p.phases) && f.SetText("S.COMPBASIS", "Mole-Frac") &&
                 f.SetValue("S.P", s.p) && f.SetSpec("S.P", RK_FIXED) && f.SetValue("S.FR", 100) &&
                 f.SetText("S.SENSORACTIVE", "Yes") && f.Build() &&
                 f.SetText("S.SSENSOR.1.CALCPHASEPROPS", p.phaseProperties ? "Yes" : "No") &&
                 f.SetText("S.SSENSOR.1.PROPPHASE", p.propPhase) &&
                 f.SetSet("S.SSENSOR.1.PROPERTYLIST", TXValue::StringSet(p.listed));
    if (built && given != "S.T") built = f.SetSpec(given, RK_FIXED) && f.SetSpec("S.T", RK_FREE);
    built = built && f.SetValue(given, p.given.value) && f.Build();
    for (size_t i = 0; built && i < s.components.size(); ++i)
        built = f.SetValue("S.ZR." + s.components[i], s.z[i]);
    EXPECT_TRUE(built) << f.Error();
    report = built ? f.Solve() : sim::SolveReport{};
    return sheet;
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

TEST(SensorPhaseProperties, EachPropertyOfEachPhaseIsTheRoutinesOrRefusedWithItsReason) {
    const std::vector<System> systems = Systems();
    int solved = 0, refused = 0;
    std::vector<Point> points = Points(systems);
#ifdef TOLVANE_SANITIZED_SLICE
    // The sanitized build takes every fifth point (every third would meet the phases refused
    // their liquid more often than the whole sweep does).
    std::vector<Point> slice;
    for (size_t k = 0; k < points.size(); k += 5) slice.push_back(points[k]);
    points = slice;
#endif
    for (const Point& p : points) {
        SCOPED_TRACE(Describe(p));
        sim::SolveReport report;
        const auto sheet = Solved(p, report);
        const sim::Flowsheet& f = sheet->sheet;
        const props::ComponentSet set = SetOf(*p.system);
        Judge j(f, *p.system);
        const double t = Value(f, "S.T");
        // The stream itself solves on every point (the stream sweeps judge its state).
        const Phases phases =
            report.converged ? JudgeFlash(j, p, set, t, Value(f, "S.H")) : Phases{};
        if (report.converged && !phases.named) {
            ADD_FAILURE() << "converged where the state holds no phase \"" << p.propPhase
                          << "\": ZPROPS stands at an arbitrary composition";
            continue;
        }
        if (!report.converged) {
            // Where the sensor's row weighs the liquids by fractions that are both zero, or where
            // a routine refuses the phase named, the refusal says so.
            ++refused;
            const bool weighed = std::string(p.propPhase) == "Liquid" && TwoLiquids(p.phases);
            EXPECT_TRUE(weighed || report.message.find("TX55IF_gpiph") != std::string::npos ||
                        report.message.find("TX55IF_gpipz") != std::string::npos)
                << report.message;
            if (weighed && report.message.find("TX55IF_gpi") == std::string::npos) {
                EXPECT_NE(report.message.find("ZPROPS"), std::string::npos) << report.message;
                EXPECT_NE(report.message.find("undetermined"), std::string::npos) << report.message;
            }
            continue;
        }
        ++solved;
        // Where the true composition's T-P flash steps at the temperature (a feed that boils at
        // one temperature, at it), the temperature's last roundings move its phase, and the steps
        // follow them. Without phase properties the sensor's temperature is not started: the true
        // composition's flash is first asked at its default, and a stream with a vapour takes
        // some 30 steps.
        if (p.phaseProperties && !TrueCompositionSteps(*p.system, set, j("T"))) {
            EXPECT_LE(report.iterations, 10);
        }
        const std::string why = JudgeProperties(j, set, *phases.named, j("T"), p.listed);
        EXPECT_EQ(why, "") << "converged where the routine refuses the phase named";
        JudgeTrueComposition(j, *p.system, set, j("T"));
        EXPECT_EQ(j.Apart(), "");
    }
    EXPECT_GT(solved, 3 * refused);
}

} // namespace phase_property_sweep
