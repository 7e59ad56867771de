// On the driver: a chemistry created by name among the globals and an electrolyte flash that
// names it. Without reactions the electrolyte flash is the two-phase flash; with one reaction
// that splits a molecule into two ions the reaction is at equilibrium at the solution and the
// ions are formed in equal amounts.
#include "electrolyte/package_equilibrium.h"
#include "props/component_set.h"
#include "props/phase_properties.h"
#include "props/units.h"
#include "sim/flowsheet.h"
#include "zebexp/equilibrium.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr double kAtmosphere = 1.01325;

// A flowsheet with globals of its own.
class Sheet {
public:
    void Ok(bool done) { EXPECT_TRUE(done) << m_sheet.Error(); }
    sim::Flowsheet& operator*() { return m_sheet; }
    sim::Flowsheet* operator->() { return &m_sheet; }
    // Each element of an array over the components, fixed at its value or where it stands.
    void FixEach(const std::string& array, const std::vector<std::string>& components,
                 const std::vector<double>& values = {}) {
        for (size_t i = 0; i < components.size(); ++i) {
            const std::string element = array + "." + components[i];
            if (!values.empty()) Ok(m_sheet.SetValue(element, values[i]));
            Ok(m_sheet.SetSpec(element, RK_FIXED));
        }
    }
    void Fix(const std::vector<std::string>& members) {
        for (const std::string& m : members) Ok(m_sheet.SetSpec(m, RK_FIXED));
    }
    void Start(const std::string& array, const std::vector<std::string>& components,
               const std::vector<double>& values) {
        for (size_t i = 0; i < components.size(); ++i)
            Ok(m_sheet.SetValue(array + "." + components[i], values[i]));
    }
    double operator[](const std::string& path) const {
        auto* v = dynamic_cast<RK_VarParam*>(m_sheet.Find(path));
        return v ? v->Real() : std::nan("");
    }
    bool Solve() {
        if (!m_sheet.Build()) {
            ADD_FAILURE() << m_sheet.Error();
            return false;
        }
        sim::SolveOptions options;
        options.tolerance = 1e-12;
        const auto report = m_sheet.Solve(options);
        EXPECT_TRUE(report.converged) << report.message;
        return report.converged;
    }

private:
    RK_GlobalRegistry m_registry;
    sim::Library m_library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet m_sheet{&m_library};
};

// An electrolyte flash "E" on the sheet, naming the chemistry "CHEM1" of the same components, at
// T and P with its feed fixed, its options set and every member that no row of them reads
// fixed.
void AddElectrolyteFlash(Sheet& s, const std::vector<std::string>& components,
                         const std::vector<double>& feed, double t,
                         const std::vector<std::pair<std::string, std::string>>& options,
                         const std::vector<std::string>& unused) {
    s.Ok(s->Add("PROPS_EFLASH", "E"));
    s.Ok(s->SetComponents("E", components));
    s.Ok(s->SetText("E.CHEMISTRYNAME", "CHEM1"));
    for (const auto& [option, value] : options) s.Ok(s->SetText("E." + option, value));
    s.Ok(s->Build());
    s.Ok(s->SetValue("E.T", t));
    s.Ok(s->SetValue("E.P", kAtmosphere));
    s.Fix({"E.T", "E.P", "E.SLS", "E.SL", "E.SV", "E.ST", "E.PT"});
    s.FixEach("E.ZF", components, feed);
    for (const char* array : {"XT", "XLOG", "YIN"})
        s.FixEach(std::string("E.") + array, components);
    for (const std::string& member : unused) s.Fix({"E." + member});
}

void AddChemistry(Sheet& s, const std::vector<std::string>& components) {
    s.Ok(s->AddGlobal("CHEMISTRY", "CHEM1"));
    s.Ok(s->SetComponents("CHEM1", components));
    s.Ok(s->Build());
}

const std::vector<std::string> kBenzeneToluene = {"BENZENE", "TOLUENE"};

TEST(ElectrolyteFlashOnDriver, TypesAreCreatedByName) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    for (const char* type : {"CHEMISTRY", "PROPS_EFLASH", "PROPS_EFLASH_EXT"}) {
        RK_Type* object = library.Create(type);
        ASSERT_NE(object, nullptr) << type;
        EXPECT_EQ(object->RefCount(), 1);
        object->Release();
    }
}

// The same feed, temperature and pressure flashed by both models: the phases agree.
TEST(ElectrolyteFlashOnDriver, WithoutReactionsIsTheTwoPhaseFlash) {
    const std::vector<double> feed = {0.5, 0.5};
    for (const char* basis : {"Equation", "SmoothEquation"}) {
        SCOPED_TRACE(basis);
        Sheet s;
        AddChemistry(s, kBenzeneToluene);
        AddElectrolyteFlash(
            s, kBenzeneToluene, feed, 95,
            {{"FLASHBASIS", basis}, {"MATERIALBALANCE", "Yes"}, {"ENERGYBALANCE", "Yes"}}, {});
        if (std::string(basis) == "SmoothEquation") s.Fix({"E.ZFACTOR"});
        s.Ok(s->SetValue("E.FLASHSMOOTHTOL", 0.0));
        s.Ok(s->Add("PROPS_FLASH2", "F"));
        s.Ok(s->SetComponents("F", kBenzeneToluene));
        s.Ok(s->SetText("F.FLASHBASIS", basis));
        s.Ok(s->SetText("F.PROPMODE", "Rigorous"));
        s.Ok(s->Build());
        s.Ok(s->SetValue("F.T", 95));
        s.Ok(s->SetValue("F.P", kAtmosphere));
        s.Fix({"F.T", "F.P", "F.ZMOMC", "F.SMOMC", "F.DSID"});
        if (std::string(basis) == "SmoothEquation") s.Fix({"F.ZFACTOR"});
        s.Ok(s->SetValue("F.FLASHSMOOTHTOL", 0.0));
        s.FixEach("F.Z", kBenzeneToluene, feed);
        s.FixEach("F.YIN", kBenzeneToluene);
        s.FixEach("F.K", kBenzeneToluene);
        for (const char* m : {"E", "F"}) {
            s.Start(std::string(m) + ".X", kBenzeneToluene, {0.4, 0.6});
            s.Start(std::string(m) + ".Y", kBenzeneToluene, {0.6, 0.4});
        }
        for (const char* m : {"E.VF", "E.LF", "E.VF1", "E.LF1"}) s.Ok(s->SetValue(m, 0.5));
        ASSERT_TRUE(s.Solve());
        EXPECT_GT(s["F.VF"], 0.05);
        EXPECT_LT(s["F.VF"], 0.95);
        const std::vector<std::pair<std::string, std::string>> same = {
            {"VF", "VF"},           {"LF", "LF"},          {"HF", "H"},      {"HL", "HL"},
            {"HV", "HV"},           {"RHOL", "RHOL"},      {"RHOV", "RHOV"}, {"MWL", "MWL"},
            {"MWV", "MWV"},         {"RHOML", "RHOML"},    {"HLS", "HL"},    {"LSF", "LF"},
            {"VFACTOR", "VFACTOR"}, {"LFACTOR", "LFACTOR"}};
        for (const auto& [e, f] : same)
            EXPECT_NEAR(s["E." + e], s["F." + f], 1e-8 * std::fmax(1.0, std::fabs(s["F." + f])))
                << e;
        for (const std::string& c : kBenzeneToluene)
            for (const char* phase : {"X", "Y"}) {
                const std::string element = std::string(".") + phase + "." + c;
                EXPECT_NEAR(s["E" + element], s["F" + element], 1e-8) << element;
                EXPECT_NEAR(s["E.GEN." + c], 0.0, 1e-12);
            }
        EXPECT_NEAR(s["E.FF"], 1.0, 1e-12);
        EXPECT_NEAR(s["E.TF"], 1.0, 1e-12);
    }
}

// Methanol splits into ethanol and heptane, treated as ions, in a liquid of methanol alone.
TEST(ElectrolyteFlashOnDriver, DissociationReachesEquilibriumWithBalancedIons) {
    const std::vector<std::string> c = {"METHANOL", "ETHANOL", "N-HEPTANE"};
    constexpr double kT = 60;
    Sheet s;
    AddChemistry(s, c);
    s.Ok(s->SetSet("CHEM1.NRXN", TXValue::IntegerSet({1})));
    s.Ok(s->Build());
    s.Ok(s->SetText("CHEM1.CTYPE.ETHANOL", "Ion"));
    s.Ok(s->SetText("CHEM1.CTYPE.N-HEPTANE", "Ion"));
    s.Ok(s->SetText("CHEM1.RXN_TYPE.1", "Equil"));
    s.Ok(s->SetSet("CHEM1.REAC.1", TXValue::StringSet({"METHANOL"})));
    s.Ok(s->SetSet("CHEM1.PROD.1", TXValue::StringSet({"ETHANOL", "N-HEPTANE"})));
    const std::vector<double> nu = {-1, 1, 1};
    for (size_t i = 0; i < c.size(); ++i) s.Ok(s->SetValue("CHEM1.STOIC.1," + c[i], nu[i]));
    AddElectrolyteFlash(
        s, c, {1, 0, 0}, kT,
        {{"VALIDPHASES", "Liquid-Only"}, {"MATERIALBALANCE", "Yes"}, {"ENERGYBALANCE", "Yes"}},
        {"VF", "HV", "RHOV", "MWV", "VFR", "VF1", "LF1", "VFACTOR", "LFACTOR"});
    s.FixEach("E.Y", c);
    // The solve starts from the package's own equilibrium, found along the extent a, which makes
    // the liquid (1 - 2a, a, a) from one part of methanol fed as 1 - a.
    const std::vector<std::string_view> names(c.begin(), c.end());
    auto set = props::ComponentSet::resolve(names);
    ASSERT_TRUE(set.ok());
    auto residual = [&](const std::vector<double>& x) {
        const auto lnGamma = props::ln_activity_coefficients(*set, kT, x).value;
        const auto lnPsat = props::ln_vapour_pressures(*set, kT).value;
        const auto g = props::ideal_gas_gibbs_energies(*set, kT).value;
        double sum = 0;
        for (size_t i = 0; i < c.size(); ++i)
            sum += nu[i] * (std::log(x[i]) + lnGamma[i] + lnPsat[i] +
                            g[i] / (props::kGasConstantGJ * props::to_kelvin(kT)));
        return sum;
    };
    auto liquid = [](double a) { return std::vector<double>{1 - 2 * a, a, a}; };
    double low = 1e-9, high = 0.5 - 1e-9;
    ASSERT_LT(residual(liquid(low)) * residual(liquid(high)), 0.0);
    for (int i = 0; i < 100; ++i) {
        const double mid = 0.5 * (low + high);
        (residual(liquid(mid)) < 0) == (residual(liquid(low)) < 0) ? low = mid : high = mid;
    }
    const double a = 0.5 * (low + high);
    // Away from the solution, so that the solve has its way to go.
    const std::vector<double> start = liquid(0.9 * a);
    for (const char* array : {"E.X", "E.XS", "E.ZT"}) s.Start(array, c, start);
    s.Start("E.GEN", c, {-0.9 * a, 0.9 * a, 0.9 * a});
    s.Ok(s->SetValue("E.EXT.1", 0.9 * a));
    s.Ok(s->SetValue("E.FF", 1 - 0.9 * a));
    for (const char* m : {"E.LF", "E.LSF"}) s.Ok(s->SetValue(m, 1.0));
    ASSERT_TRUE(s.Solve());

    std::vector<double> x;
    for (const std::string& name : c) x.push_back(s["E.X." + name]);
    // The ions formed together, and all the methanol is accounted for.
    EXPECT_NEAR(x[1], x[2], 1e-10);
    EXPECT_GT(x[1], 1e-3);
    EXPECT_NEAR(s["E.EXT.1"], s["E.GEN.ETHANOL"], 1e-12);
    EXPECT_NEAR(s["E.GEN.METHANOL"], -s["E.EXT.1"], 1e-12);
    EXPECT_NEAR(s["E.FF"] + s["E.EXT.1"], 1.0, 1e-10);
    EXPECT_NEAR(x[0] + x[1] + x[2], 1.0, 1e-10);

    // The package's equilibrium at that liquid: sum nu ln(x gamma Psat) = ln K.
    EXPECT_NEAR(residual(x), 0.0, 1e-8);
    EXPECT_NEAR(x[1], a, 1e-8);
}

// ---- Solved from the library's own defaults ----

// A reaction of the chemistry "CHEM1" as the user enters it on the sheet, with the types of its
// species.
struct SheetReaction {
    int number;
    const char* type;
    std::vector<double> nu; // over the flash's components
    std::vector<std::pair<std::string, const char*>> types;
    int salt = 0; // the reaction whose salt phase holds the salt species, if any
};

void AddReaction(Sheet& s, const std::vector<std::string>& c, const SheetReaction& r) {
    s.Ok(s->SetSet("CHEM1.NRXN", TXValue::IntegerSet({r.number})));
    if (r.salt) s.Ok(s->SetSet("CHEM1.NSRXN", TXValue::IntegerSet({r.salt})));
    s.Ok(s->Build());
    s.Ok(s->SetText("CHEM1.RXN_TYPE." + std::to_string(r.number), r.type));
    std::vector<std::string> reactants, products;
    for (size_t i = 0; i < c.size(); ++i) {
        if (r.nu[i] == 0) continue;
        (r.nu[i] < 0 ? reactants : products).push_back(c[i]);
        s.Ok(s->SetValue("CHEM1.STOIC." + std::to_string(r.number) + "," + c[i], r.nu[i]));
    }
    s.Ok(s->SetSet("CHEM1.REAC." + std::to_string(r.number), TXValue::StringSet(reactants)));
    s.Ok(s->SetSet("CHEM1.PROD." + std::to_string(r.number), TXValue::StringSet(products)));
    for (const auto& [component, type] : r.types) {
        s.Ok(s->SetText("CHEM1.CTYPE." + component, type));
        if (std::string(type) == "Salt") s.Ok(s->SetValue("CHEM1.CSALT." + component, r.salt));
    }
}

struct FlashCase {
    const char* name;
    std::vector<std::string> components;
    std::vector<double> feed;
    double t;
    const char* phases;
    std::vector<SheetReaction> reactions;
};

const std::vector<double> kDisproportionation = {1, -2, 1};

// Benzene and toluene liquid, boiling and vapour; the same with hexane present at exactly zero;
// hexane disproportionating into pentane and heptane while it boils.
const FlashCase kFlashCases[] = {
    {"liquid", kBenzeneToluene, {0.5, 0.5}, 85, "Vapor-Liquid", {}},
    {"boiling", kBenzeneToluene, {0.5, 0.5}, 95, "Vapor-Liquid", {}},
    {"vapour", kBenzeneToluene, {0.5, 0.5}, 105, "Vapor-Liquid", {}},
    {"a component at zero",
     {"BENZENE", "TOLUENE", "N-HEXANE"},
     {0.5, 0.5, 0.0},
     95,
     "Vapor-Liquid",
     {}},
    {"a molecular reaction",
     {"N-PENTANE", "N-HEXANE", "N-HEPTANE"},
     {0.0, 1.0, 0.0},
     70,
     "Vapor-Liquid",
     {{1, "Equil", kDisproportionation, {}}}},
};

// The electrolyte flash of the case from the library's defaults: the user's feed, T, P and
// options, nothing started near the answer. Answers the solve's report.
sim::SolveReport SolveFromDefaults(Sheet& s, const FlashCase& f, const char* basis) {
    AddChemistry(s, f.components);
    for (const SheetReaction& r : f.reactions) AddReaction(s, f.components, r);
    std::vector<std::string> unused;
    if (std::string(f.phases) == "Liquid-Only")
        unused = {"VF", "HV", "RHOV", "MWV", "VFR", "VF1", "LF1", "VFACTOR", "LFACTOR"};
    AddElectrolyteFlash(s, f.components, f.feed, f.t,
                        {{"FLASHBASIS", basis},
                         {"VALIDPHASES", f.phases},
                         {"MATERIALBALANCE", "Yes"},
                         {"ENERGYBALANCE", "Yes"}},
                        unused);
    if (std::string(f.phases) == "Liquid-Only") s.FixEach("E.Y", f.components);
    if (!s->Build()) {
        ADD_FAILURE() << s->Error();
        return {};
    }
    return s->Solve();
}

std::vector<double> Composition(Sheet& s, const std::string& array,
                                const std::vector<std::string>& components) {
    std::vector<double> x;
    for (const std::string& c : components) x.push_back(s[array + c]);
    return x;
}

// Each case solves in a few steps to the state the package gives: the reaction at the
// equilibrium of the package's Gibbs energies, the true mixture split as the package's flash
// splits it.
TEST(ElectrolyteFlashOnDriver, EachCaseSolvesFromTheDefaultsToThePackagesState) {
    for (const auto& [basis, tolerance] :
         {std::pair{"Equation", 1e-7}, std::pair{"SmoothEquation", 1e-4}})
        for (const FlashCase& f : kFlashCases) {
            SCOPED_TRACE(std::string(f.name) + " on " + basis);
            Sheet s;
            const sim::SolveReport report = SolveFromDefaults(s, f, basis);
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_LE(report.iterations, 10);
            for (const sim::Message& m : report.messages) EXPECT_GE(m.severity, 0) << m.Describe();
            const std::vector<std::string>& c = f.components;
            const std::vector<double> z = Composition(s, "E.ZT.", c);
            const std::vector<double> x = Composition(s, "E.X.", c);
            const std::vector<double> y = Composition(s, "E.Y.", c);
            for (const SheetReaction& r : f.reactions)
                EXPECT_NEAR(package::LnActivityProduct(c, r.nu, f.t, x), package::LnK(c, r.nu, f.t),
                            1e-7);
            if (f.reactions.empty()) {
                for (size_t i = 0; i < c.size(); ++i) EXPECT_NEAR(z[i], f.feed[i], 1e-12);
            }
            const props::TwoPhaseState flash = package::Flash(c, f.t, kAtmosphere, z);
            EXPECT_NEAR(s["E.VF"], flash.vf, tolerance);
            EXPECT_NEAR(s["E.VF"] + s["E.LF"], 1.0, 1e-10);
            for (size_t i = 0; i < c.size(); ++i) {
                const double liquid = x[i] / (1 - s["E.LFACTOR"]);
                const double vapour = y[i] / (1 - s["E.VFACTOR"]);
                EXPECT_NEAR(liquid, flash.x[i], tolerance) << "X." << c[i];
                EXPECT_NEAR(vapour, flash.y[i], tolerance) << "Y." << c[i];
            }
            auto* model = dynamic_cast<RK_EquilibriumModel*>(s->Find("E"));
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->DisagreementWithRoutine(), "");
        }
}

// Hexane as a salt that dissolves into pentane and heptane (2 C6 = C5 + C7) beside benzene, in
// the liquid alone at 100 degC, fed at twice its solubility down to a hundredth of it: at twice
// the liquid saturates and the rest of the hexane stays solid; below it all dissolves, its slack
// 1 - IP / K within [0, 1] however little there is. The solubility and states are the ones the
// package's Gibbs energies give, found here along the extent.
TEST(ElectrolyteFlashOnDriver, ASaltSaturatesTheLiquidOrDissolvesAsThePackageSays) {
    const std::vector<std::string> c = {"N-PENTANE", "N-HEXANE", "N-HEPTANE", "BENZENE"};
    const std::vector<double> nu = {1, -2, 1, 0}, products = {1, 0, 1, 0};
    constexpr double kT = 100;
    const double lnK = package::LnK(c, nu, kT);
    const SheetReaction salt{
        2, "Salt", nu, {{"N-PENTANE", "Ion"}, {"N-HEXANE", "Salt"}, {"N-HEPTANE", "Ion"}}, 2};
    // The liquid of the extent a beside benzene b: pentane and heptane a each.
    const auto liquid = [&](double a, double b) {
        const double total = 2 * a + b;
        return std::vector<double>{a / total, 0, a / total, b / total};
    };
    const auto residual = [&](double a, double b) {
        return package::LnActivityProduct(c, products, kT, liquid(a, b)) - lnK;
    };
    // The solubility: the extent that saturates a mole of benzene.
    double low = 1e-9, high = 10;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (low + high);
        (residual(mid, 1) < 0 ? low : high) = mid;
    }
    const double soluble = 0.5 * (low + high);
    for (const double fraction : {2.0, 0.5, 0.1, 0.01}) {
        // Per mole of feed: hexane h, benzene b, the extent a.
        const double hexane = 2 * soluble * fraction;
        const double h = hexane / (1 + hexane), b = 1 / (1 + hexane);
        const bool saturated = fraction > 1;
        const double a = std::min(h / 2, soluble * b);
        for (const auto& [basis, tolerance] :
             {std::pair{"Equation", 1e-7}, std::pair{"SmoothEquation", 1e-4}}) {
            SCOPED_TRACE(std::to_string(fraction) + " of the solubility on " + basis);
            const FlashCase f{"salt", c, {0, h, 0, b}, kT, "Liquid-Only", {salt}};
            Sheet s;
            const sim::SolveReport report = SolveFromDefaults(s, f, basis);
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_LE(report.iterations, 10);
            for (const sim::Message& m : report.messages) EXPECT_GE(m.severity, 0) << m.Describe();
            // The solid is the hexane left undissolved, per mole of the true mixture.
            const double sf = (h - 2 * a) * s["E.FF"];
            EXPECT_NEAR(s["E.SF.2"], sf, tolerance);
            EXPECT_NEAR(s["E.EXT.2"], a * s["E.FF"], tolerance);
            const std::vector<double> x = Composition(s, "E.X.", c), expected = liquid(a, b);
            for (size_t i = 0; i < c.size(); ++i) EXPECT_NEAR(x[i], expected[i], tolerance) << c[i];
            EXPECT_NEAR(s["E.SFACTOR.2"], saturated ? 0.0 : -std::expm1(residual(a, b)), tolerance);
        }
    }
}

} // namespace
