/*
 * Computes what a sensor point should give by calling the property routines directly, and
 * separately builds and solves the flowsheet stream of the same point, so that the tests can
 * compare the two. ExpectedOf first finds the stream's temperature and enthalpy from the given
 * value; a helper chosen by the phase configuration then fills in the members, the liquids'
 * fraction and the composition of the named phase. The fraction goes to NoLiquid and the
 * composition to PropertyRoutines. NoLiquid has to be asked first, because a state it refuses
 * leaves that composition empty.
 */
#include "phase_property_sweep.h"

#include "wyl/routine_harness.h"

#include "props/phase_properties.h"
#include "props/three_phase_flash.h"
#include "props/two_phase_flash.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace sensor_sweep {

props::ComponentSet SetOf(const System& s) {
    const std::vector<std::string_view> names(s.components.begin(), s.components.end());
    return props::ComponentSet::resolve(names).value();
}

// The NaN is what makes a wrong path show up: the sweep's Judge tests for "not within tolerance",
// and a comparison with NaN is false, so the member is reported as apart.
double Value(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    return v ? v->fv() : std::nan("");
}

// The && chain stops at the first step that fails, so the error reported below belongs to that
// step. The sensor's own members, under S.SSENSOR.1, are set after the first Build, once
// SENSORACTIVE has been set to Yes.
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
    // Fixing the given member and freeing the temperature go together: one specification replaces
    // the other, and their number stays the same. A point given "T" needs no swap.
    if (built && given != "S.T") built = f.SetSpec(given, RK_FIXED) && f.SetSpec("S.T", RK_FREE);
    built = built && f.SetValue(given, p.given.value) && f.Build();
    for (size_t i = 0; built && i < s.components.size(); ++i)
        built = f.SetValue("S.ZR." + s.components[i], s.z[i]);
    // A failed build marks the test as failed but does not stop it: the caller still gets a sheet,
    // with a default report in place of a solve's.
    EXPECT_TRUE(built) << f.Error();
    report = built ? f.Solve() : sim::SolveReport{};
    return sheet;
}

// "Vapor-Liquid" is left out because it configures a single liquid, so "Liquid" names that liquid
// directly and not a mixture of two.
bool TwoLiquids(const std::string& phases) {
    return phases == "Vapor-Liquid-Liquid" || phases == "Vapor-Liquid-FreeWater" ||
           phases == "Liquid-FreeWater";
}

namespace {

// Whatever is not "Vapor-Liquid-Liquid" becomes free water, so this is meant for the
// configurations with two liquids; a misspelt name would not be caught here.
props::LiquidSplit SplitOf(const std::string& phases) {
    props::LiquidSplit split;
    split.kind = phases == "Vapor-Liquid-Liquid" ? props::SecondLiquid::Density
                                                 : props::SecondLiquid::FreeWater;
    return split;
}

// The organic liquid and its free water at t: the routine's liquids at the stream's pressure or,
// where the feed boils there, at the pressure where it starts to boil (the liquids' equilibrium
// does not depend on the pressure; the configuration holds no vapour).
props::ThreePhaseState LiquidsWithFreeWater(const props::ComponentSet& set, const System& s,
                                            double t) {
    const props::LiquidSplit split = SplitOf("Liquid-FreeWater");
    props::Result<props::ThreePhaseState> r = props::flash3_tp(set, t, s.p, s.z, split);
    // A vapour fraction above zero means the feed boils at s.p. The second flash keeps t, fixes
    // the vapour fraction at 0 and lets the pressure follow. A failed first flash skips this step
    // and goes straight to value().
    if (r && r->vf > 0.0) r = props::flash3_tv(set, t, 0.0, s.z, split);
    return r.value();
}

// The enthalpy is taken at the stream's pressure, even where LiquidsWithFreeWater found the
// compositions at another one.
double LiquidEnthalpy(const props::ComponentSet& set, const System& s, double t,
                      const std::vector<double>& x) {
    return props::liquid_enthalpy(set, t, s.p, x).value;
}

// The stream's temperature and enthalpy for what the point gives.
std::pair<double, double> StreamState(const props::ComponentSet& set, const System& s,
                                      const std::string& phases, const Given& given) {
    const bool threePhase = phases == "Vapor-Liquid-Liquid" || phases == "Vapor-Liquid-FreeWater";
    // With a vapour fraction given, pressure and fraction fix the state and the temperature is a
    // result. Configurations that are not three-phase go to the two-phase flash here, so a "VFR"
    // belongs on one that holds a vapour and a liquid.
    if (given.member == std::string("VFR")) {
        if (threePhase) {
            const props::ThreePhaseState f =
                props::flash3_pv(set, s.p, given.value, s.z, SplitOf(phases)).value();
            return {f.t, f.enthalpy()};
        }
        const props::TwoPhaseState f = props::flash_pv(set, s.p, given.value, s.z).value();
        return {f.t, f.enthalpy()};
    }
    // From here on the given value is read as a temperature, whatever the member is called.
    const double t = given.value;
    if (threePhase) return {t, props::flash3_tp(set, t, s.p, s.z, SplitOf(phases))->enthalpy()};
    if (phases == "Vapor-Liquid") return {t, props::flash_tp(set, t, s.p, s.z)->enthalpy()};
    if (phases == "Vapor-Only") return {t, props::vapour_enthalpy(set, t, s.p, s.z).value};
    if (phases == "Liquid-Only") return {t, LiquidEnthalpy(set, s, t, s.z)};
    // What remains is "Liquid-FreeWater". Its enthalpy is the sum of the two liquids' enthalpies
    // weighted by their fractions, with no vapour term.
    const props::ThreePhaseState l = LiquidsWithFreeWater(set, s, t);
    return {t, l.lf1() * LiquidEnthalpy(set, s, t, l.x1) + l.lf2 * LiquidEnthalpy(set, s, t, l.x2)};
}

// The mixture of two liquids by their fractions; empty where they hold none.
std::vector<double> Mixture(double lf1, const std::vector<double>& x1, double lf2,
                            const std::vector<double>& x2) {
    // Written as a negation so that a NaN sum also gives the empty result. The bound is the one
    // NoLiquid uses, so a mixture is empty exactly where that rule finds no liquid.
    if (!(lf1 + lf2 > kNoLiquid)) return {};
    std::vector<double> x(x1.size());
    // Dividing by the sum makes this the composition of the liquids alone, without the vapour.
    // With fractions 0.3 and 0.1 and a component at 0.9 and 0.1 in them, it is (0.27 + 0.01) / 0.4
    // = 0.7.
    for (size_t i = 0; i < x.size(); ++i) x[i] = (lf1 * x1[i] + lf2 * x2[i]) / (lf1 + lf2);
    return x;
}

// A phase's molar density and molar weight.
struct Phase {
    // Their product is the phase's mass density, as in RHOMV and RHOML below.
    double rho, mw;
};
Phase VapourOf(const props::ComponentSet& set, const System& s, double t,
               const std::vector<double>& y) {
    return {props::vapour_molar_density(set, t, s.p, y).value,
            props::molecular_weight(set, y).value};
}
Phase LiquidOf(const props::ComponentSet& set, const System& s, double t,
               const std::vector<double>& x) {
    return {props::liquid_molar_density(set, t, s.p, x).value,
            props::molecular_weight(set, x).value};
}

// Flashes at the stream's pressure and enthalpy, so e.h must be set already and the temperature
// compared is the flash's own, f.t. e.liquid keeps its default of 1, since this configuration has
// one liquid.
void TwoPhaseFlash(Expected& e, const props::ComponentSet& set, const System& s,
                   const std::string& named, double mw) {
    const props::TwoPhaseState f = props::flash_ph(set, s.p, e.h, s.z).value();
    const Phase v = VapourOf(set, s, f.t, f.y), l = LiquidOf(set, s, f.t, f.x);
    // Molar volumes add, not densities. With half vapour at 0.04 and half liquid at 10, the volume
    // is 12.5 + 0.05 = 12.55 and the density about 0.0797, close to twice the vapour's.
    const double rho = 1 / (f.vf / v.rho + (1 - f.vf) / l.rho);
    e.scalars = {{"T", f.t},
                 {"VF", f.vf},
                 {"LF", 1 - f.vf},
                 {"HV", f.hv},
                 {"HL", f.hl},
                 {"RHOV", v.rho},
                 {"RHOL", l.rho},
                 {"MWV", v.mw},
                 {"MWL", l.mw},
                 {"RHO", rho},
                 {"RHOM", rho * mw},
                 {"MW", mw},
                 {"RHOMV", v.rho * v.mw},
                 {"RHOML", l.rho * l.mw}};
    e.arrays = {{"X", f.x}, {"Y", f.y}};
    // A liquid of two it does not compute: the stream's composition.
    e.named = named == "Vapor" ? f.y : named == "Liquid" ? f.x : s.z;
}

// Unlike the other two helpers it runs no flash on enthalpy: the temperature is already known, so
// the liquids are found again at e.t. The second liquid is always free water here, and its molar
// weight and mass density are not among the members compared.
void LiquidsFlash(Expected& e, const props::ComponentSet& set, const System& s,
                  const std::string& named, double mw) {
    const props::ThreePhaseState l = LiquidsWithFreeWater(set, s, e.t);
    const Phase l1 = LiquidOf(set, s, e.t, l.x1), l2 = LiquidOf(set, s, e.t, l.x2);
    e.scalars = {{"T", e.t},
                 {"LF1", l.lf1()},
                 {"LF2", l.lf2},
                 {"HL1", LiquidEnthalpy(set, s, e.t, l.x1)},
                 {"HL2", LiquidEnthalpy(set, s, e.t, l.x2)},
                 {"RHOL1", l1.rho},
                 {"RHOL2", l2.rho},
                 {"MWL1", l1.mw},
                 {"RHOML1", l1.rho * l1.mw},
                 {"RHO", 1 / (l.lf1() / l1.rho + l.lf2 / l2.rho)},
                 {"MW", mw}};
    e.arrays = {{"X1", l.x1}, {"X2", l.x2}};
    e.liquid = l.lf1() + l.lf2;
    // "Vapor" falls through to the stream's composition along with "Total", because this
    // configuration holds no vapour.
    e.named = named == "1st liquid"   ? l.x1
              : named == "2nd liquid" ? l.x2
              : named == "Liquid"     ? Mixture(l.lf1(), l.x1, l.lf2, l.x2)
                                      : s.z;
}

// Like TwoPhaseFlash it starts from e.h, but it also sets e.liquid, which decides whether "Liquid"
// can be named. In a state that is all vapour the fractions sum to 0, and the mixture for "Liquid"
// comes out empty.
void ThreePhaseFlash(Expected& e, const props::ComponentSet& set, const System& s,
                     const std::string& phases, const std::string& named, double mw) {
    const props::LiquidSplit split = SplitOf(phases);
    const props::ThreePhaseState f = props::flash3_ph(set, s.p, e.h, s.z, split).value();
    const Phase v = VapourOf(set, s, f.t, f.y), l1 = LiquidOf(set, s, f.t, f.x1),
                l2 = LiquidOf(set, s, f.t, f.x2);
    const double rho = 1 / (f.vf / v.rho + f.lf1() / l1.rho + f.lf2 / l2.rho);
    e.scalars = {{"T", f.t},
                 {"VF", f.vf},
                 {"LF1", f.lf1()},
                 {"LF2", f.lf2},
                 {"HV", f.hv},
                 {"HL1", f.hl1},
                 {"HL2", f.hl2},
                 {"RHOV", v.rho},
                 {"RHOL1", l1.rho},
                 {"RHOL2", l2.rho},
                 {"MWV", v.mw},
                 {"MWL1", l1.mw},
                 {"RHOMV", v.rho * v.mw},
                 {"RHOML1", l1.rho * l1.mw},
                 {"RHO", rho},
                 {"RHOM", rho * mw},
                 {"MW", mw}};
    // The free water's molar weight is the simulation's global MWW, not the package's water.
    if (split.kind != props::SecondLiquid::FreeWater) {
        e.scalars.push_back({"MWL2", l2.mw});
        e.scalars.push_back({"RHOML2", l2.rho * l2.mw});
    }
    e.arrays = {{"Y", f.y}, {"X1", f.x1}, {"X2", f.x2}};
    e.liquid = f.lf1() + f.lf2;
    e.named = named == "Vapor"        ? f.y
              : named == "1st liquid" ? f.x1
              : named == "2nd liquid" ? f.x2
              : named == "Liquid"     ? Mixture(f.lf1(), f.x1, f.lf2, f.x2)
                                      : s.z;
}

} // namespace

Expected ExpectedOf(const System& s, const std::string& phases, const Given& given,
                    const std::string& propPhase, bool phaseProperties) {
    const props::ComponentSet set = SetOf(s);
    Expected e;
    // This comes before the helpers because they read e.h or e.t from the result they fill in.
    std::tie(e.t, e.h) = StreamState(set, s, phases, given);
    e.named = s.z;
    // e.liquid stays at 1 on this path, so NoLiquid lets such a point pass even where "Liquid" is
    // named on two configured liquids.
    if (!phaseProperties) {
        // No flash of its own: the stream's temperature and composition.
        e.scalars = {{"T", e.t}};
        return e;
    }
    const double mw = props::molecular_weight(set, s.z).value;
    // A single configured phase has the stream's composition whatever PROPPHASE names, so no flash
    // is needed and e.named stays at s.z.
    if (phases == "Vapor-Only" || phases == "Liquid-Only") {
        const Phase m =
            phases == "Vapor-Only" ? VapourOf(set, s, e.t, s.z) : LiquidOf(set, s, e.t, s.z);
        e.scalars = {{"T", e.t}, {"RHO", m.rho}, {"RHOM", m.rho * mw}, {"MW", mw}};
    } else if (phases == "Vapor-Liquid") {
        TwoPhaseFlash(e, set, s, propPhase, mw);
    } else if (phases == "Liquid-FreeWater") {
        LiquidsFlash(e, set, s, propPhase, mw);
    } else {
        // The last branch takes any other name, so a new configuration needs its own branch above
        // or it is flashed as three-phase with free water.
        ThreePhaseFlash(e, set, s, phases, propPhase, mw);
    }
    return e;
}

std::optional<Refusal> NoLiquid(const std::string& phases, const std::string& propPhase,
                                double liquid) {
    // The bound itself counts as no liquid: a fraction of 0 or 1e-9 is refused, 0.5 is not. The
    // words returned are looked for one by one in the solve's message.
    if (propPhase != "Liquid" || !TwoLiquids(phases) || liquid > kNoLiquid) return std::nullopt;
    return Refusal{"no liquid", {"S.SSENSOR.1", "LF1 + LF2", "holds no liquid", "ZPROPS"}};
}

namespace {

// A property routine as the sensor calls it: its name in the list, the sensor's member, the
// procedure, the routine, its property code and what it takes besides the composition.
struct PropertyRoutine {
    const char* listed;
    // Also the key of the value returned, which the sweep looks up under S.SSENSOR.1.
    const char* member;
    const char* procedure;
    const char* routine;
    // Null where the routine takes no code, as for pH; the call then starts with its numbers.
    const char* code;
    // Chooses the arguments around the composition: none, a percent after it, a pressure and then
    // a percent after it, or temperature and pressure before it.
    enum class Takes { kComposition, kPercent, kPressurePercent, kState } takes;
};

// In the order of the sensor's groups, which its residuals evaluate in turn.
constexpr PropertyRoutine kPropertyRoutines[] = {
    {"Specific Gravity (60/60 F)", "SG", "RKProc_PPROPZ", "TX55IF_gpipz", "SG",
     PropertyRoutine::Takes::kComposition},
    {"Watson UOP K-factor", "WAT", "RKProc_PPROPZ", "TX55IF_gpipz", "WAT",
     PropertyRoutine::Takes::kComposition},
    {"Cetane Number", "CETANENO", "RKProc_PPROPZ", "TX55IF_gpipz", "CETANENO",
     PropertyRoutine::Takes::kComposition},
    {"Reid Vapor Pressure", "REIDVP", "RKProc_PPROPZ", "TX55IF_gpipz", "REIDVP",
     PropertyRoutine::Takes::kComposition},
    {"ASTM D86 Temperature", "D86T", "RKProc_PPROPZPCT", "TX55IF_gpipzu", "D86T",
     PropertyRoutine::Takes::kPercent},
    {"ASTM D1160 Temperature", "D1160T", "RKProc_PPROPZPPCT", "TX55IF_gpipzpu", "D1160T",
     PropertyRoutine::Takes::kPressurePercent},
    {"pH", "PH", "RKProc_PPH", "TX55IF_gpiph", nullptr, PropertyRoutine::Takes::kState},
};

} // namespace

PropertyValues PropertyRoutines(const System& s, const std::vector<std::string>& listed,
                                const std::vector<double>& x, double t, double percent,
                                double pressure) {
    using Takes = PropertyRoutine::Takes;
    const routine_test::Library wyl("wyl");
    // Nothing reads this variable again; it matters by being constructed from the system's
    // components and staying in scope while the routines are called.
    const routine_test::ActiveComponents list(s.components);
    PropertyValues out;
    // The table sets the order, not the caller's list, so the refusal found first does not depend
    // on how the list is written. For nitrogen/oxygen with "pH" listed before "Cetane Number", the
    // cetane refusal is still the one returned.
    for (const PropertyRoutine& r : kPropertyRoutines) {
        // A listed name without a row, such as "True Composition", is passed over silently, and a
        // name listed twice is evaluated once.
        if (std::find(listed.begin(), listed.end(), r.listed) == listed.end()) continue;
        routine_test::Block b;
        if (r.code) b.text(r.code);
        // The pH is taken at the system's own pressure; the pressure parameter goes to the D1160
        // routine.
        if (r.takes == Takes::kState) b.real(t).real(s.p);
        b.reals(x);
        if (r.takes == Takes::kPressurePercent) b.real(pressure);
        if (r.takes == Takes::kPercent || r.takes == Takes::kPressurePercent) b.real(percent);
        b.out();
        wyl.reset();
        const routine_test::Block::Result result = b.call(wyl.routine(r.routine));
        if (result.ifail != RK_IFAIL_SUCCESS) {
            out.refusal =
                Refusal{std::string("the routine refuses ") + r.member,
                        {std::string("S.SSENSOR.1 (") + r.procedure + "): " + wyl.last_failure()}};
            // Values gathered before the refusal stay in the result, so a caller has to look at
            // the refusal before using them.
            return out;
        }
        out.values.push_back({r.member, result.outputs[0]});
    }
    return out;
}

} // namespace sensor_sweep
