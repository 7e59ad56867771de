// On the driver: a benzene/toluene feed given by concentrations solves to their shares, and its
// report warns where their sum is not the density of the state at the given temperature and
// pressure; a volume flow under reverse flow solves to the state the forward case mirrors. The
// references are the property package's own flash, densities and molar weights.
#include "props/phase_properties.h"
#include "props/two_phase_flash.h"
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace feed_checks {

const std::vector<std::string> kComponents = {"BENZENE", "TOLUENE"};
constexpr double kT = 95, kP = 1.01325, kF = 100;
const std::vector<double> kZ = {0.5, 0.5};

// The package's state at (t, p, z): its molar density (the phases' volumes added) and each
// component's molar weight.
struct PackageState {
    double rho = 0; // kmol/m3
    std::vector<double> mwc;
};

PackageState StateOf(double t, double p, const std::vector<double>& z) {
    const std::vector<std::string_view> names(kComponents.begin(), kComponents.end());
    const auto set = props::ComponentSet::resolve(names);
    EXPECT_TRUE(set.ok()) << set.message();
    const auto flash = props::flash_tp(*set, t, p, z);
    EXPECT_TRUE(flash.ok()) << flash.message();
    const double rhoV = props::vapour_molar_density(*set, t, p, flash->y).value;
    const double rhoL = props::liquid_molar_density(*set, t, p, flash->x).value;
    PackageState s;
    s.rho = 1 / (flash->vf / rhoV + (1 - flash->vf) / rhoL);
    for (size_t i = 0; i < set->size(); ++i) s.mwc.push_back((*set)[i].mw);
    return s;
}

struct Sheet {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};

    double operator[](const std::string& path) const {
        const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
        EXPECT_NE(v, nullptr) << path;
        return v ? v->fv() : std::nan("");
    }
};

void ExpectRelative(double actual, double expected, const std::string& what) {
    EXPECT_NEAR(actual, expected, 1e-8 * std::abs(expected)) << what;
}

// The warnings of a report that name the feed's given concentrations.
std::vector<sim::Message> ConcentrationWarnings(const sim::SolveReport& report) {
    std::vector<sim::Message> found;
    for (const sim::Message& m : report.messages) {
        EXPECT_GE(m.severity, 0) << m.Describe();
        if (m.severity == 1 && m.text.find("sum to") != std::string::npos) found.push_back(m);
    }
    return found;
}

// Concentrations at the state's density, and at a multiple of it: the composition is their
// shares and the density the state's either way; only the second draws a warning, naming the
// stream, its given values, their sum and the solved density.
TEST(MaterialStreamFeedChecks, ConcentrationsApartFromTheDensityOfTheStateDrawAWarning) {
    struct Case {
        const char* basis;
        const char* array;
        double scale;        // of the concentrations the state's density gives
        const char* density; // the solved density a warning names, or null
    };
    const Case cases[] = {
        {"Mole-Conc", "C", 1, nullptr},
        {"Mole-Conc", "C", 2, "RHO"},
        {"Mass-Conc", "CM", 1, nullptr},
        {"Mass-Conc", "CM", 0.5, "RHOM"},
    };
    const PackageState state = StateOf(kT, kP, kZ);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.basis) + " x " + std::to_string(c.scale));
        Sheet s;
        sim::Flowsheet& sheet = s.sheet;
        ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "FEED")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("FEED", kComponents)) << sheet.Error();
        ASSERT_TRUE(sheet.SetText("FEED.COMPBASIS", c.basis)) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("FEED.T", kT));
        ASSERT_TRUE(sheet.SetValue("FEED.P", kP));
        ASSERT_TRUE(sheet.SetValue("FEED.FR", kF));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        const bool mass = std::string(c.array) == "CM";
        double sum = 0;
        for (size_t i = 0; i < kComponents.size(); ++i) {
            const double given = c.scale * kZ[i] * state.rho * (mass ? state.mwc[i] : 1);
            sum += given;
            ASSERT_TRUE(
                sheet.SetValue(std::string("FEED.") + c.array + "." + kComponents[i], given));
        }
        const sim::SolveReport report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        ExpectRelative(s["FEED.RHO"], state.rho, "RHO");
        ExpectRelative(s["FEED.F"], kF, "F");
        for (size_t i = 0; i < kComponents.size(); ++i)
            ExpectRelative(s["FEED.ZN." + kComponents[i]], kZ[i], "ZN." + kComponents[i]);

        const std::vector<sim::Message> warnings = ConcentrationWarnings(report);
        if (!c.density) {
            EXPECT_TRUE(warnings.empty()) << warnings.front().Describe();
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        const sim::Message& w = warnings.front();
        EXPECT_EQ(w.path, "FEED");
        char numbers[96];
        std::snprintf(numbers, sizeof numbers, "sum to %.9g, not to %s = %.9g", sum, c.density,
                      s[std::string("FEED.") + c.density]);
        for (const std::string& text :
             {std::string("MATERIALSTREAM FEED"),
              std::string(c.array) + "(BENZENE) = ", std::string(numbers)})
            EXPECT_NE(w.text.find(text), std::string::npos) << text << " in " << w.text;
    }
}

// Reverse flow on and the streams pressure driven: FEED -> PROD, the feed's volume flow given
// (pressure-driven streams leave the flow free) and PROD's pressure following its inlet's (an
// open outlet would fix it). Forward, the feed's state (95 C, 50/50) passes to PROD; backward,
// what enters at PROD's open outlet (90 C, 70/30) passes back to the feed's inlet. Either way the
// molar flow is the volume flow times the density of the feed's state, with the volume flow's
// sign.
TEST(MaterialStreamFeedChecks, AVolumeFlowUnderReverseFlowMirrorsTheForwardCase) {
    const std::vector<double> back = {0.7, 0.3};
    constexpr double kBackT = 90;
    const double volume = kF / StateOf(kT, kP, kZ).rho;
    for (const double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        Sheet s;
        sim::Flowsheet& sheet = s.sheet;
        for (const std::string name : {"FEED", "PROD"}) {
            ASSERT_TRUE(sheet.Add("MATERIALSTREAM", name)) << sheet.Error();
            ASSERT_TRUE(sheet.SetComponents(name, kComponents)) << sheet.Error();
        }
        ASSERT_TRUE(sheet.SetValue("FEED.GLOBALRFLOW", 1)) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("FEED.GLOBALPDRIVEN", 1)) << sheet.Error();
        ASSERT_TRUE(sheet.Connect("FEED.OUT_P", "PROD.IN_F")) << sheet.Error();
        ASSERT_TRUE(sheet.SetText("FEED.FLOWBASIS", "Volume")) << sheet.Error();
        ASSERT_TRUE(sheet.SetText("FEED.COMPBASIS", "Mole-Frac")) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("FEED.T", kT));
        ASSERT_TRUE(sheet.SetValue("FEED.P", kP));
        ASSERT_TRUE(sheet.SetValue("FEED.FVR", sign * volume));
        ASSERT_TRUE(sheet.SetSpec("FEED.FVR", RK_FIXED)) << sheet.Error();
        ASSERT_TRUE(sheet.SetSpec("PROD.P", RK_FREE)) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("PROD.OUT_P.TREV", kBackT));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        for (size_t i = 0; i < kComponents.size(); ++i) {
            ASSERT_TRUE(sheet.SetValue("FEED.ZR." + kComponents[i], kZ[i]));
            ASSERT_TRUE(sheet.SetValue("PROD.ZR." + kComponents[i], back[i]));
        }
        const sim::SolveReport report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;

        for (const std::string name : {"FEED", "PROD"}) {
            ExpectRelative(s[name + ".F"], sign * kF, name + ".F");
            ExpectRelative(s[name + ".P"], kP, name + ".P");
        }
        ExpectRelative(s["FEED.FV"], sign * volume, "FEED.FV");
        // Downstream in the flow's direction each stream holds what comes in.
        if (sign > 0) {
            ExpectRelative(s["PROD.T"], kT, "PROD.T");
            for (size_t i = 0; i < kComponents.size(); ++i)
                ExpectRelative(s["PROD.ZN." + kComponents[i]], kZ[i], "PROD.ZN");
        } else {
            ExpectRelative(s["PROD.T"], kBackT, "PROD.T");
            ExpectRelative(s["FEED.IN_F.TREV"], kBackT, "FEED.IN_F.TREV");
            for (size_t i = 0; i < kComponents.size(); ++i)
                ExpectRelative(s["FEED.IN_F.ZREV." + kComponents[i]], back[i], "FEED.IN_F.ZREV");
        }
    }
}

} // namespace feed_checks
