// On the driver: a stream of water, pentane and heptane with its sensor. The sensor's phase and
// mixture properties are those of the property routines at the stream's state, and its assay
// properties and pH those of the assay and pH routines for the phase it is asked about.
#include "sensor_fixture.h"

#include "flash/model_sheet.h"

#include "props/assay.h"
#include "props/phase_properties.h"
#include "props/two_phase_flash.h"
#include "props/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace sensortest;

const std::vector<std::string> kDriverStream = {"WATER", "N-PENTANE", "N-HEPTANE"};
const std::vector<double> kDriverZ = {0.4, 0.35, 0.25};
constexpr double kDriverT = 45, kDriverP = 1.0;

props::ComponentSet DriverStreamSet() {
    const std::vector<std::string_view> names(kDriverStream.begin(), kDriverStream.end());
    auto set = props::ComponentSet::resolve(names);
    EXPECT_TRUE(set.ok());
    return *set;
}

double DriverRelative(double a, double b) {
    return std::fabs(a - b) / std::fmax(1.0, std::fabs(b));
}

// The stream "M" at the enthalpy of the routines' flash at kDriverT and kDriverP, its sensor
// computing the phase properties of "Vapor-Liquid", its property procedures taking the liquid, with
// every result of `PROPERTYLIST` but the cumulative flows. What no row reads is fixed, as a user
// fixes it.
class SensorSheet : public flashtest::ModelSheet {
public:
    explicit SensorSheet(const props::TwoPhaseState& flash) {
        auto* holder = new RK_SENSORHOLDER;
        holder->AddRef();
        EXPECT_TRUE(m_sheet.Adopt(holder, "M")) << m_sheet.Error();
        EXPECT_TRUE(m_sheet.SetComponents("M", kDriverStream));
        EXPECT_TRUE(m_sheet.Build()) << m_sheet.Error();
        EXPECT_TRUE(m_sheet.SetText("M.SSENSOR.1.CALCPHASEPROPS", "Yes"));
        EXPECT_TRUE(m_sheet.SetText("M.SSENSOR.1.PROPPHASE", "Liquid"));
        std::vector<std::string> listed = kProperties;
        std::erase(listed, "Cumulative flows");
        EXPECT_TRUE(m_sheet.SetSet("M.SSENSOR.1.PROPERTYLIST", TXValue::StringSet(listed)));
        EXPECT_TRUE(m_sheet.Build()) << m_sheet.Error();
        const props::ComponentSet set = DriverStreamSet();
        Fix("P", kDriverP);
        Fix("T", kDriverT);
        Fix("H", flash.enthalpy());
        Fix("F", 10);
        Fix("FV", 4);
        for (size_t i = 0; i < kDriverStream.size(); ++i) {
            std::vector<double> pure(kDriverStream.size(), 0.0);
            pure[i] = 1;
            Fix("ZN." + kDriverStream[i], kDriverZ[i]);
            Fix("MWC." + kDriverStream[i], props::molecular_weight(set, pure).value);
            for (const char* x : {"PFLASH2.1.X.", "X.", "ZPROPS."})
                Start(std::string("SSENSOR.1.") + x + kDriverStream[i], flash.x[i]);
            for (const char* y : {"PFLASH2.1.Y.", "Y."})
                Start(std::string("SSENSOR.1.") + y + kDriverStream[i], flash.y[i]);
        }
        // The phases start at the routines' split, as a sensor starts from its last solution.
        for (const char* t : {"PFLASH2.1.T", "TFLASH", "T"})
            Start(std::string("SSENSOR.1.") + t, kDriverT);
        for (const char* vf : {"PFLASH2.1.VF", "VF"})
            Start(std::string("SSENSOR.1.") + vf, flash.vf);
        Start("SSENSOR.1.PROPLVOLPCDIST", 50);
        Start("SSENSOR.1.PROPPRESSURE", 0.1);
        EXPECT_TRUE(m_sheet.Build()) << m_sheet.Error();
        FixUnread();
    }
    double operator[](const std::string& member) const {
        return ModelSheet::operator[]("SSENSOR.1." + member);
    }

private:
    // Every free variable of the sensor and its sub-model that no row of theirs reads.
    void FixUnread() {
        auto& sensor = dynamic_cast<RK_STRMSENSOR&>(*m_sheet.Find("M.SSENSOR.1"));
        std::set<const void*> read;
        for (RK_ModelType* model : {static_cast<RK_ModelType*>(&sensor), SubModel(sensor)})
            for (const auto& e : model->Book().entries) read.insert(e.operand);
        for (const sim::VariableReport& v : m_sheet.Variables())
            if (v.spec != RK_FIXED && !read.count(m_sheet.Find(v.path))) {
                EXPECT_TRUE(m_sheet.SetSpec(v.path, RK_FIXED)) << v.path;
            }
    }
};

TEST(SensorOnDriver, ReportsThePropertyRoutinesValuesAtTheStreamsState) {
    const props::ComponentSet set = DriverStreamSet();
    const auto flash = props::flash_tp(set, kDriverT, kDriverP, kDriverZ);
    ASSERT_TRUE(flash.ok()) << flash.message();
    ASSERT_GT(flash->vf, 0.05);
    ASSERT_LT(flash->vf, 0.95);
    SensorSheet s(*flash);
    ASSERT_TRUE(s.Solve());

    EXPECT_LT(DriverRelative(s["T"], kDriverT), 1e-7);
    EXPECT_LT(DriverRelative(s["VF"], flash->vf), 1e-7);
    for (size_t i = 0; i < kDriverStream.size(); ++i) {
        EXPECT_LT(DriverRelative(s["X." + kDriverStream[i]], flash->x[i]), 1e-7)
            << kDriverStream[i];
        EXPECT_LT(DriverRelative(s["Y." + kDriverStream[i]], flash->y[i]), 1e-7)
            << kDriverStream[i];
        EXPECT_LT(DriverRelative(s["ZPROPS." + kDriverStream[i]], flash->x[i]), 1e-7)
            << kDriverStream[i];
    }
    const double rhov = props::vapour_molar_density(set, kDriverT, kDriverP, flash->y).value;
    const double rhol = props::liquid_molar_density(set, kDriverT, kDriverP, flash->x).value;
    const double mwv = props::molecular_weight(set, flash->y).value;
    const double mwl = props::molecular_weight(set, flash->x).value;
    const double mw = props::molecular_weight(set, kDriverZ).value;
    const double rho = 1 / (flash->vf / rhov + (1 - flash->vf) / rhol);
    const std::vector<std::pair<const char*, double>> expected = {
        {"HV", flash->hv},  {"HL", flash->hl},     {"RHOV", rhov},       {"RHOL", rhol},
        {"MWV", mwv},       {"MWL", mwl},          {"MW", mw},           {"RHO", rho},
        {"RHOM", rho * mw}, {"RHOMV", rhov * mwv}, {"RHOML", rhol * mwl}};
    for (const auto& [member, value] : expected)
        EXPECT_LT(DriverRelative(s[member], value), 1e-6) << member;

    // The assay properties and the pH are those of the liquid, which PROPPHASE names.
    const std::vector<std::pair<const char*, double>> assays = {
        {"SG", *props::specific_gravity(set, flash->x)},
        {"WAT", *props::watson_k(set, flash->x)},
        {"CETANENO", *props::cetane_index(set, flash->x)},
        {"REIDVP", *props::reid_vapour_pressure(set, flash->x)},
        {"D86T", *props::d86_temperature(set, flash->x, 50)},
        {"D1160T", *props::d1160_temperature(set, flash->x, 0.1, 50)}};
    for (const auto& [member, value] : assays)
        EXPECT_LT(DriverRelative(s[member], value), 1e-6) << member;
    const double tk = props::to_kelvin(kDriverT);
    EXPECT_LT(DriverRelative(s["PH"], 0.5 * (4470.99 / tk - 6.0875 + 0.01706 * tk)), 1e-9);
    // The true composition of a package without chemistry is the apparent one.
    EXPECT_LT(DriverRelative(s["TRUETOTALFLOW"], 10), 1e-9);
    EXPECT_LT(DriverRelative(s["TRUETOTALVAPORFLOW"], 10 * flash->vf), 1e-6);
}

} // namespace
