// On the driver: one benzene/toluene feed state given on every flow basis and composition basis
// the stream offers, and by vapour fraction or enthalpy in place of the temperature, solves to
// that state. Each case's inputs are converted from the state with the property package's own
// molar weights, densities and standard liquid volumes, not with the stream's rows.
#include "props/phase_properties.h"
#include "props/pure_component.h"
#include "props/two_phase_flash.h"
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::vector<std::string> kBasesComponents = {"BENZENE", "TOLUENE"};
constexpr double kBasesT = 95, kBasesP = 1.01325, kBasesF = 100;
const std::vector<double> kBasesZ = {0.5, 0.5};

// The reference state by the package: its split, its mixture molar density (the phases' volumes
// added), and each component's molar weight and standard liquid molar volume.
struct BasesReference {
    props::TwoPhaseState flash;
    double rho = 0; // kmol/m3
    double mw = 0;  // kg/kmol
    double mwV = 0; // the vapour's, kg/kmol
    std::vector<double> mwc, vlstd;

    double MassFraction(size_t i) const { return kBasesZ[i] * mwc[i] / mw; }
    double StdVolume() const { // m3/kmol of the mixture
        double v = 0;
        for (size_t i = 0; i < mwc.size(); ++i) v += kBasesZ[i] * vlstd[i];
        return v;
    }
    double StdVolFraction(size_t i) const { return kBasesZ[i] * vlstd[i] / StdVolume(); }
};

BasesReference Reference() {
    const std::vector<std::string_view> names(kBasesComponents.begin(), kBasesComponents.end());
    const auto set = props::ComponentSet::resolve(names);
    EXPECT_TRUE(set.ok()) << set.message();
    BasesReference r;
    const auto flash = props::flash_tp(*set, kBasesT, kBasesP, kBasesZ);
    EXPECT_TRUE(flash.ok()) << flash.message();
    r.flash = *flash;
    const double rhoV = props::vapour_molar_density(*set, kBasesT, kBasesP, r.flash.y).value;
    const double rhoL = props::liquid_molar_density(*set, kBasesT, kBasesP, r.flash.x).value;
    r.rho = 1 / (r.flash.vf / rhoV + (1 - r.flash.vf) / rhoL);
    r.mw = props::molecular_weight(*set, kBasesZ).value;
    r.mwV = props::molecular_weight(*set, r.flash.y).value;
    for (size_t i = 0; i < set->size(); ++i) {
        r.mwc.push_back((*set)[i].mw);
        r.vlstd.push_back(props::standard_liquid_volume((*set)[i]));
    }
    return r;
}

struct BasesSheet {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};
};

double BasesValue(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->fv() : std::nan("");
}

// The given total of a flow basis, from the reference state.
struct FlowBasisCase {
    const char* basis;
    const char* total;
    std::function<double(const BasesReference&)> value;
};
const FlowBasisCase kFlowBases[] = {
    {"Mole", "FR", [](const BasesReference&) { return kBasesF; }},
    {"Mass", "FMR", [](const BasesReference& r) { return kBasesF * r.mw; }},
    {"Volume", "FVR", [](const BasesReference& r) { return kBasesF / r.rho; }},
    {"StdVol", "FVLSTDR", [](const BasesReference& r) { return kBasesF * r.StdVolume(); }},
};

// The given composition of a composition basis: each component's element of `array`.
struct CompBasisCase {
    const char* basis;
    const char* array;
    std::function<double(const BasesReference&, size_t)> value;
};
const CompBasisCase kCompBases[] = {
    {"Mole-Frac", "ZR", [](const BasesReference&, size_t i) { return kBasesZ[i]; }},
    {"Mass-Frac", "ZMR", [](const BasesReference& r, size_t i) { return r.MassFraction(i); }},
    {"StdVol-Frac", "ZVLSTDR",
     [](const BasesReference& r, size_t i) { return r.StdVolFraction(i); }},
    {"Mole-Flow", "FCR", [](const BasesReference&, size_t i) { return kBasesF * kBasesZ[i]; }},
    {"Mass-Flow", "FMCR",
     [](const BasesReference& r, size_t i) { return kBasesF * kBasesZ[i] * r.mwc[i]; }},
    {"StdVol-Flow", "FVLSTDCR",
     [](const BasesReference& r, size_t i) { return kBasesF * kBasesZ[i] * r.vlstd[i]; }},
    {"Mole-Conc", "C", [](const BasesReference& r, size_t i) { return kBasesZ[i] * r.rho; }},
    {"Mass-Conc", "CM",
     [](const BasesReference& r, size_t i) { return kBasesZ[i] * r.mwc[i] * r.rho; }},
};

void ExpectNearRelative(double actual, double expected, const std::string& what) {
    EXPECT_NEAR(actual, expected, 1e-8 * std::abs(expected)) << what;
}

// The feed lands on the reference state: its temperature, pressure, flow, composition and split.
void ExpectReferenceState(const sim::Flowsheet& sheet, const BasesReference& r) {
    ExpectNearRelative(BasesValue(sheet, "FEED.T"), kBasesT, "T");
    ExpectNearRelative(BasesValue(sheet, "FEED.P"), kBasesP, "P");
    ExpectNearRelative(BasesValue(sheet, "FEED.F"), kBasesF, "F");
    ExpectNearRelative(BasesValue(sheet, "FEED.VF"), r.flash.vf, "VF");
    for (size_t i = 0; i < kBasesComponents.size(); ++i)
        ExpectNearRelative(BasesValue(sheet, "FEED.ZN." + kBasesComponents[i]), kBasesZ[i],
                           "ZN." + kBasesComponents[i]);
}

// A feed of the library's defaults but its components, phases and bases.
void Feed(sim::Flowsheet& sheet, const char* flowBasis, const char* compBasis) {
    ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "FEED")) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents("FEED", kBasesComponents)) << sheet.Error();
    ASSERT_TRUE(sheet.SetText("FEED.VALIDPHASES", "Vapor-Liquid")) << sheet.Error();
    ASSERT_TRUE(sheet.SetText("FEED.FLOWBASIS", flowBasis)) << sheet.Error();
    ASSERT_TRUE(sheet.SetText("FEED.COMPBASIS", compBasis)) << sheet.Error();
}

void Composition(sim::Flowsheet& sheet, const BasesReference& r, const CompBasisCase& c) {
    for (size_t i = 0; i < kBasesComponents.size(); ++i) {
        const std::string path = std::string("FEED.") + c.array + "." + kBasesComponents[i];
        ASSERT_TRUE(sheet.SetValue(path, c.value(r, i))) << sheet.Error();
    }
}

// The feed at the reference temperature and pressure on the two bases, given the total of the
// flow basis (normalised component flows need it) or not (absolute ones give it), lands on the
// reference state.
void SolvesToTheReference(const BasesReference& r, const FlowBasisCase& flow,
                          const CompBasisCase& comp, bool total) {
    SCOPED_TRACE(std::string(flow.basis) + " x " + comp.basis);
    BasesSheet b;
    ASSERT_TRUE(b.library.IsOpen()) << b.library.Error();
    sim::Flowsheet& sheet = b.sheet;
    Feed(sheet, flow.basis, comp.basis);
    ASSERT_TRUE(sheet.SetValue("FEED.T", kBasesT));
    ASSERT_TRUE(sheet.SetValue("FEED.P", kBasesP));
    if (total) {
        ASSERT_TRUE(sheet.SetValue(std::string("FEED.") + flow.total, flow.value(r)));
    } else {
        ASSERT_TRUE(sheet.SetValue("FEED.TOTFLOWSPEC", 0)) << sheet.Error();
    }
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    Composition(sheet, r, comp);
    const sim::SolveReport report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    ExpectReferenceState(sheet, r);
}

TEST(MaterialStreamBases, EveryFlowAndCompositionBasisSolvesToTheStateItIsGiven) {
    const BasesReference r = Reference();
    ASSERT_GT(r.flash.vf, 0.05);
    ASSERT_LT(r.flash.vf, 0.95);
    for (const FlowBasisCase& flow : kFlowBases)
        for (const CompBasisCase& comp : kCompBases) SolvesToTheReference(r, flow, comp, true);
}

// The component molar weights and standard volumes come from the package through the component
// list, so that a user need not type them; a value the user sets outranks them.
TEST(MaterialStreamBases, TakeTheComponentDataFromTheListAndTheUsersValueFirst) {
    const BasesReference r = Reference();
    BasesSheet b;
    sim::Flowsheet& sheet = b.sheet;
    Feed(sheet, "StdVol", "StdVol-Frac");
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue("FEED.VLSTDC.TOLUENE", 0.1)) << sheet.Error();
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    EXPECT_EQ(BasesValue(sheet, "FEED.MWC.BENZENE"), r.mwc[0]);
    EXPECT_EQ(BasesValue(sheet, "FEED.MWC.TOLUENE"), r.mwc[1]);
    EXPECT_EQ(BasesValue(sheet, "FEED.VLSTDC.BENZENE"), r.vlstd[0]);
    EXPECT_EQ(BasesValue(sheet, "FEED.VLSTDC.TOLUENE"), 0.1);
}

// The driver's variable table tells a value that a row computes or that is fixed from one that
// nothing computes: on the mole basis no row states the standard liquid volume flow.
TEST(MaterialStreamBases, TheVariableTableMarksWhatNoRowComputes) {
    BasesSheet b;
    sim::Flowsheet& sheet = b.sheet;
    Feed(sheet, "Mole", "Mole-Frac");
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    const std::vector<sim::VariableReport> table = sheet.Variables();
    const auto computed = [&](const std::string& path) {
        for (const sim::VariableReport& v : table)
            if (v.path == path) return v.computed;
        ADD_FAILURE() << "no variable " << path;
        return false;
    };
    EXPECT_TRUE(computed("FEED.T")); // fixed
    EXPECT_TRUE(computed("FEED.F")); // an unknown
    EXPECT_FALSE(computed("FEED.FVLSTD"));
}

// The simulation's reverse-flow global alone does not let a stream flow backwards (it must be
// pressure driven too): a given volume flow gives the reference state, and a negative one is
// refused by the flow's bound, never solved to a backward flow.
TEST(MaterialStreamBases, UnderReverseFlowAVolumeFlowCarriesItsSign) {
    const BasesReference r = Reference();
    for (const double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        BasesSheet b;
        sim::Flowsheet& sheet = b.sheet;
        Feed(sheet, "Volume", "Mole-Frac");
        ASSERT_TRUE(sheet.SetValue("FEED.GLOBALRFLOW", 1)) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("FEED.T", kBasesT));
        ASSERT_TRUE(sheet.SetValue("FEED.P", kBasesP));
        ASSERT_TRUE(sheet.SetValue("FEED.FVR", sign * kBasesF / r.rho));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        Composition(sheet, r, kCompBases[0]);
        const sim::SolveReport report = sheet.Solve();
        if (sign < 0) {
            EXPECT_FALSE(report.converged);
            EXPECT_NE(report.message.find("FEED.FVR is -"), std::string::npos) << report.message;
            EXPECT_NE(report.message.find("below its lower bound 0"), std::string::npos)
                << report.message;
            continue;
        }
        ASSERT_TRUE(report.converged) << report.message;
        ExpectNearRelative(BasesValue(sheet, "FEED.F"), sign * kBasesF, "F");
        ExpectNearRelative(BasesValue(sheet, "FEED.FV"), sign * kBasesF / r.rho, "FV");
        ExpectNearRelative(BasesValue(sheet, "FEED.VF"), r.flash.vf, "VF");
        for (size_t i = 0; i < kBasesComponents.size(); ++i)
            ExpectNearRelative(BasesValue(sheet, "FEED.ZN." + kBasesComponents[i]), kBasesZ[i],
                               "ZN." + kBasesComponents[i]);
    }
}

// Component flows that are not normalised give the total themselves, on every flow basis.
TEST(MaterialStreamBases, AbsoluteComponentFlowsGiveTheTotalOnEveryFlowBasis) {
    const BasesReference r = Reference();
    for (const FlowBasisCase& flow : kFlowBases)
        for (const CompBasisCase& comp : kCompBases)
            if (std::string(comp.basis).find("-Flow") != std::string::npos)
                SolvesToTheReference(r, flow, comp, false);
}

// The state given by its pressure and its vapour fraction (molar or by mass) or its enthalpy in
// place of the temperature, on the mole basis, the temperature starting at the default of 25 degC
// (given the enthalpy, below the bubble point it has to cross).
TEST(MaterialStreamBases, APressureWithAVapourFractionOrAnEnthalpySolvesToTheState) {
    const BasesReference r = Reference();
    struct Case {
        const char* name;
        const char* given;
        double value;
    };
    const Case cases[] = {{"VF-P", "VFR", r.flash.vf},
                          {"mass VF-P", "VFMR", r.flash.vf * r.mwV / r.mw},
                          {"P-H", "H", r.flash.enthalpy()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BasesSheet b;
        sim::Flowsheet& sheet = b.sheet;
        Feed(sheet, "Mole", "Mole-Frac");
        ASSERT_TRUE(sheet.SetValue("FEED.P", kBasesP));
        ASSERT_TRUE(sheet.SetSpec("FEED.P", RK_FIXED));
        ASSERT_TRUE(sheet.SetValue(std::string("FEED.") + c.given, c.value)) << sheet.Error();
        ASSERT_TRUE(sheet.SetSpec(std::string("FEED.") + c.given, RK_FIXED)) << sheet.Error();
        ASSERT_TRUE(sheet.SetSpec("FEED.T", RK_FREE)) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("FEED.FR", kBasesF));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        Composition(sheet, r, kCompBases[0]);
        const sim::SolveReport report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        // The flash starts at the temperature that gives what the stream is given.
        EXPECT_LE(report.iterations, 10);
        EXPECT_FALSE(report.byBlocks);
        ExpectReferenceState(sheet, r);
    }
}

} // namespace

namespace {

// A stream built and solved on one composition basis, then given another and built again, solves
// on the new one: the array the old basis fixed is fixed no longer (the library's specifications
// are those its assignments make at the latest build), and the user's own stay as they were set.
TEST(MaterialStreamBases, AChangeOfCompositionBasisAfterABuildSolvesOnTheNewOne) {
    const BasesReference r = Reference();
    for (const CompBasisCase& comp : kCompBases) {
        SCOPED_TRACE(std::string("Mole-Frac, then ") + comp.basis);
        BasesSheet b;
        sim::Flowsheet& sheet = b.sheet;
        Feed(sheet, "Mole", "Mole-Frac");
        ASSERT_TRUE(sheet.SetValue("FEED.T", kBasesT));
        ASSERT_TRUE(sheet.SetValue("FEED.P", kBasesP));
        ASSERT_TRUE(sheet.SetValue("FEED.FR", kBasesF));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        Composition(sheet, r, kCompBases[0]);
        ASSERT_TRUE(sheet.Solve().converged);
        ASSERT_TRUE(sheet.SetText("FEED.COMPBASIS", comp.basis));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        Composition(sheet, r, comp);
        const sim::SolveReport report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        ExpectReferenceState(sheet, r);
        EXPECT_TRUE(sheet.SetSpec("FEED.T", RK_FREE));
        ASSERT_TRUE(sheet.SetText("FEED.COMPBASIS", "Mole-Frac"));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        EXPECT_FALSE(sheet.Solve().converged) << "T, freed by the user, stays free";
    }
}

} // namespace
