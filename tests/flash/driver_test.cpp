// On the driver: one feed of benzene and toluene flashed by every basis lands on one state, the
// local property method agrees with the rigorous one at its fit point, and the bubble- and
// dew-point models agree with the flash at vapour fraction 0 and 1.
#include "flash_fixture.h"

#include "props/phase_properties.h"
#include "props/two_phase_flash.h"
#include "sim/flowsheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

using namespace flashtest;

namespace {

const std::vector<std::string> kComponents = {"BENZENE", "TOLUENE"};
const std::vector<double> kZ = {0.5, 0.5};
constexpr double kAtmosphere = 1.01325;

// One model "M" of a type on the driver, its members fixed or set by name.
class OnSheet {
public:
    OnSheet(const char* type, const std::map<std::string, std::string>& options) {
        EXPECT_TRUE(m_sheet.Add(type, "M")) << m_sheet.Error();
        EXPECT_TRUE(m_sheet.SetComponents("M", kComponents)) << m_sheet.Error();
        for (const auto& [option, value] : options)
            EXPECT_TRUE(m_sheet.SetText("M." + option, value)) << option;
        // The arrays have their elements once the driver has dimensioned the model.
        EXPECT_TRUE(m_sheet.Build()) << m_sheet.Error();
    }
    void Fix(const std::string& member, double value) {
        EXPECT_TRUE(m_sheet.SetValue("M." + member, value)) << member;
        Fix(member);
    }
    void Fix(const std::string& member) { EXPECT_TRUE(m_sheet.SetSpec("M." + member, RK_FIXED)); }
    // Each component's element of an array, fixed at its value (or where it stands).
    void FixEach(const std::string& array, const std::vector<double>& values = {}) {
        for (size_t i = 0; i < kComponents.size(); ++i) {
            const std::string element = array + "." + kComponents[i];
            if (values.empty())
                Fix(element);
            else
                Fix(element, values[i]);
        }
    }
    void Start(const std::string& member, double value) {
        EXPECT_TRUE(m_sheet.SetValue("M." + member, value)) << member;
    }
    void StartEach(const std::string& array, const std::vector<double>& values) {
        for (size_t i = 0; i < kComponents.size(); ++i)
            Start(array + "." + kComponents[i], values[i]);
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
    double operator[](const std::string& member) const {
        auto* v = dynamic_cast<RK_REALVARIABLE*>(m_sheet.Find("M." + member));
        return v ? v->v() : std::nan("");
    }

private:
    sim::Library m_library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet m_sheet{&m_library};
};

struct Feed {
    const char* name;
    double t;
    bool twoPhase;
};
// Inside the two-phase region (the mixture boils between about 92 and 98 C), all vapour, all
// liquid.
const Feed kFeeds[] = {{"two-phase", 95, true}, {"vapour", 125, false}, {"liquid", 60, false}};

// A two-phase flash of the feed by a basis, the members no row of the configuration reads fixed;
// the basis's given pair is fixed at `given`.
// Without `near` it starts with the phases apart (at equal compositions the split is
// undetermined); with it, at the phases of that state, as a stream starts from its last solution.
std::unique_ptr<OnSheet> Flash(const std::string& basis, const char* propmode,
                               const std::map<std::string, double>& given,
                               const OnSheet* near = nullptr, const std::vector<double>& z = kZ) {
    auto s = std::make_unique<OnSheet>(
        "PROPS_FLASH2",
        std::map<std::string, std::string>{{"FLASHBASIS", basis}, {"PROPMODE", propmode}});
    s->FixEach("Z", z);
    for (const auto& [member, value] : given) s->Fix(member, value);
    s->FixEach("YIN");
    s->Fix("ZMOMC");
    s->Fix("SMOMC");
    const bool procedure = basis.rfind("Procedure", 0) == 0;
    const bool rigorous = std::string(propmode) == "Rigorous";
    if (procedure || rigorous) s->Fix("DSID");
    if (!procedure && rigorous) s->FixEach("K");
    if (basis == "SmoothEquation") {
        s->Fix("ZFACTOR");
        s->Start("FLASHSMOOTHTOL", 0.0);
    }
    if (!given.count("T")) s->Start("T", near ? (*near)["T"] : 90);
    if (!near) {
        s->StartEach("X", {0.4, 0.6});
        s->StartEach("Y", {0.6, 0.4});
        return s;
    }
    // The absent phase at its equilibrium composition, not normalised: under the equation bases
    // its factor relaxes the closure by what it lacks of 1. (A procedure basis has no closure and
    // leaves the factor where it starts, at 0.)
    const bool vapour = (*near)["VF"] > 0.5;
    double sum = 0;
    for (const std::string& c : kComponents) {
        const double y = (*near)["Y." + c], x = (*near)["X." + c], k = (*near)["K." + c];
        s->Start("Y." + c, vapour ? y : k * x);
        s->Start("X." + c, vapour ? y / k : x);
        sum += vapour ? y / k : k * x;
    }
    if (!procedure) s->Start(vapour ? "LFACTOR" : "VFACTOR", 1 - sum);
    for (const char* fraction : {"VF", "LF"}) s->Start(fraction, (*near)[fraction]);
    return s;
}

const std::vector<std::string> kStateMembers = {"T", "P", "VF", "LF", "H"};
const std::vector<std::string> kPhaseMembers = {"HL", "HV", "RHOL", "RHOV", "MWL", "MWV", "RHOML"};

// The state of `s` equals that of `reference`: the state variables, and the present phases'
// compositions and properties (an absent phase's composition is the incipient one, which the
// equations leave unnormalised and a procedure normalises).
void ExpectSameState(const OnSheet& s, const OnSheet& reference, bool twoPhase) {
    for (const std::string& m : kStateMembers)
        EXPECT_LT(Relative(s[m], reference[m]), 1e-8) << m << ": " << s[m] << " " << reference[m];
    const bool vapour = reference["VF"] > 0.5;
    for (const std::string& c : kComponents)
        for (const char* array : {"X", "Y"}) {
            if (!twoPhase && (std::string(array) == "Y") != vapour) continue;
            const std::string m = std::string(array) + "." + c;
            EXPECT_LT(Relative(s[m], reference[m]), 1e-8) << m;
        }
    for (const std::string& m : kPhaseMembers) {
        if (!twoPhase && (m.back() == 'V') != vapour) continue;
        EXPECT_LT(Relative(s[m], reference[m]), 1e-8) << m << ": " << s[m] << " " << reference[m];
    }
}

TEST(FlashOnDriver, EveryBasisLandsOnTheSameState) {
    for (const Feed& f : kFeeds) {
        SCOPED_TRACE(f.name);
        auto reference = Flash("Procedure", "Rigorous", {{"T", f.t}, {"P", kAtmosphere}});
        ASSERT_TRUE(reference->Solve());
        const OnSheet& r = *reference;
        EXPECT_EQ(r["VF"] > 0 && r["VF"] < 1, f.twoPhase) << r["VF"];
        std::vector<std::pair<std::string, std::map<std::string, double>>> runs = {
            {"Equation", {{"T", f.t}, {"P", kAtmosphere}}},
            {"SmoothEquation", {{"T", f.t}, {"P", kAtmosphere}}},
            {"ProcedurePH", {{"P", kAtmosphere}, {"H", r["H"]}}},
        };
        // Outside the two-phase region a vapour fraction of 0 or 1 holds over a range of
        // temperatures and pressures: it fixes the state only inside it.
        if (f.twoPhase) {
            runs.push_back({"ProcedurePV", {{"P", kAtmosphere}, {"VF", r["VF"]}}});
            runs.push_back({"ProcedureTV", {{"T", f.t}, {"VF", r["VF"]}}});
        }
        for (const auto& [basis, given] : runs) {
            SCOPED_TRACE(basis);
            auto s = Flash(basis, "Rigorous", given, f.twoPhase ? nullptr : &r);
            if (!s->Solve()) continue;
            ExpectSameState(*s, r, f.twoPhase);
        }
    }
}

// Benzene alone (toluene at 0) boils at one temperature, where an enthalpy between its liquid's
// and its vapour's fixes the split by the enthalpy balance: the P-H procedure lands there, and the
// check after the solve takes the state as the routine's P-H flash of the enthalpy given.
TEST(FlashOnDriver, ProcedurePHSplitsAPureComponentAtItsBoilingPoint) {
    const std::vector<double> pure = {1.0, 0.0};
    const auto set =
        props::ComponentSet::resolve(std::vector<std::string_view>{"BENZENE", "TOLUENE"}).value();
    const double tb = props::flash_pv(set, kAtmosphere, 0.0, pure).value().t;
    const double hl = props::liquid_enthalpy(set, tb, kAtmosphere, pure).value;
    const double hv = props::vapour_enthalpy(set, tb, kAtmosphere, pure).value;
    for (const double vf : {0.001, 0.3, 0.95}) {
        SCOPED_TRACE(vf);
        auto s = Flash("ProcedurePH", "Rigorous", {{"P", kAtmosphere}, {"H", hl + vf * (hv - hl)}},
                       nullptr, pure);
        ASSERT_TRUE(s->Solve());
        EXPECT_NEAR((*s)["T"], tb, 1e-8);
        EXPECT_NEAR((*s)["VF"], vf, 1e-8);
    }
}

// The local data set is fitted at the state it is read at: the local flash lands where the
// rigorous one does.
TEST(FlashOnDriver, LocalAgreesWithRigorousAtTheFitPoint) {
    for (const char* basis : {"Equation", "SmoothEquation"}) {
        SCOPED_TRACE(basis);
        auto rigorous = Flash(basis, "Rigorous", {{"T", 95}, {"P", kAtmosphere}});
        auto local = Flash(basis, "Local", {{"T", 95}, {"P", kAtmosphere}});
        ASSERT_TRUE(rigorous->Solve());
        ASSERT_TRUE(local->Solve());
        ExpectSameState(*local, *rigorous, true);
    }
}

// The bubble point of a liquid of the feed's composition is the flash at vapour fraction 0, the
// dew point of a vapour of it the flash at 1, by either property method.
TEST(FlashOnDriver, BubbleAndDewPointsAreTheFlashAtNoAndAllVapour) {
    for (const char* propmode : {"Rigorous", "Local"}) {
        for (const auto& [type, vf, given, found] :
             {std::tuple{"PROPS_BUB2", 0.0, "X", "Y"}, {"PROPS_DEW2", 1.0, "Y", "X"}}) {
            SCOPED_TRACE(std::string(type) + " " + propmode);
            auto flash = Flash("ProcedurePV", "Rigorous", {{"P", kAtmosphere}, {"VF", vf}});
            ASSERT_TRUE(flash->Solve());
            OnSheet point(type, {{"PROPMODE", propmode}});
            point.Fix("P", kAtmosphere);
            point.FixEach(given, kZ);
            point.Start("T", 90);
            if (std::string(propmode) == "Rigorous") point.Fix("DSID");
            ASSERT_TRUE(point.Solve());
            EXPECT_LT(Relative(point["T"], (*flash)["T"]), 1e-8) << point["T"];
            for (const std::string& c : kComponents) {
                const std::string m = std::string(found) + "." + c;
                EXPECT_LT(Relative(point[m], (*flash)[m]), 1e-8) << m;
            }
            for (const char* m : {"HL", "HV", "RHOL", "RHOV", "MWL", "MWV"})
                EXPECT_LT(Relative(point[m], (*flash)[m]), 1e-8) << m;
        }
    }
}

} // namespace
