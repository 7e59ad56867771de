// How a run with a material stream starts and goes on, beside models of the user's own: the
// initialisation starts the stream where a steady solve starts it (its states held, in the run's
// solution mode), whatever else the flowsheet holds; a point the routine refuses within a step
// shortens the step, and leaves no message behind once the run goes on; a run stops only where
// the state it reaches is refused, and says so in the routine's words. Each state is compared with
// the property routine's flash, called directly.
#include "first_order_models.h"
#include "sheet_helpers.h"
#include "switch_events.h"

#include "props/two_phase_flash.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace run_start {

using dynamic_test::Adopt;
using dynamic_test::Feed;
using dynamic_test::RunOptions;
using dynamic_test::Set;

// Benzene/toluene 0.5/0.5 at 1.01325 bar: bubble point 92.2 degC, dew point 98.8 degC.
constexpr double kP = 1.01325;
const std::array<double, 2> kZ = {0.5, 0.5};

const props::ComponentSet& Components() {
    static const props::ComponentSet set = [] {
        const std::array<std::string_view, 2> names = {"BENZENE", "TOLUENE"};
        return *props::ComponentSet::resolve(names);
    }();
    return set;
}

double EnthalpyAt(double t) {
    return props::flash_tp(Components(), t, kP, kZ)->enthalpy();
}

// What the stream is given at rest, and its value: a temperature, a vapour fraction, or the
// enthalpy of the routine's state at a temperature.
enum class Given { kTemperature, kVapourFraction, kEnthalpyAt };

struct Point {
    Given given;
    double value;
};

// The routine's state for what is given.
props::TwoPhaseState Reference(const Point& p) {
    switch (p.given) {
    case Given::kTemperature:
        return *props::flash_tp(Components(), p.value, kP, kZ);
    case Given::kVapourFraction:
        return *props::flash_pv(Components(), kP, p.value, kZ);
    case Given::kEnthalpyAt:
        break;
    }
    return *props::flash_ph(Components(), kP, EnthalpyAt(p.value), kZ);
}

// Within this of the routine's T and vapour fraction: on "SmoothEquation" the smooth rows' own
// state stands off the routine's by up to the square root of their tolerance (1e-6) in the
// fraction beside a boundary, some hundredths of a kelvin in T.
struct Closeness {
    double t, vf;
};
Closeness CloseTo(std::string_view basis) {
    return basis == "SmoothEquation" ? Closeness{0.05, 2e-3} : Closeness{1e-6, 1e-8};
}

// The stream S on `basis`, given P, flow and composition; what the caller gives besides is set
// after the first build. `sensor` makes the stream's sensor count its cumulative flows, states
// whose rows switch with the solution mode.
void Stream(sim::Flowsheet& s, const char* basis, bool sensor) {
    ASSERT_TRUE(s.Add("MATERIALSTREAM", "S")) << s.Error();
    ASSERT_TRUE(s.SetComponents("S", {"BENZENE", "TOLUENE"}));
    ASSERT_TRUE(s.SetText("S.VALIDPHASES", "Vapor-Liquid"));
    ASSERT_TRUE(s.SetText("S.COMPBASIS", "Mole-Frac"));
    ASSERT_TRUE(s.SetText("S.PFLASH2.1.FLASHBASIS", basis));
    if (sensor) {
        ASSERT_TRUE(s.SetText("S.SENSORACTIVE", "Yes"));
    }
    Set(s, {{"S.P", kP}, {"S.FR", 100.0}});
    ASSERT_TRUE(s.SetSpec("S.P", RK_FIXED));
    ASSERT_TRUE(s.Build()) << s.Error();
    if (sensor) {
        ASSERT_TRUE(s.SetSet("S.SSENSOR.1.PROPERTYLIST", TXValue::StringSet({"Cumulative flows"})));
    }
}

void Give(sim::Flowsheet& s, const Point& p) {
    const char* path = p.given == Given::kTemperature      ? "S.T"
                       : p.given == Given::kVapourFraction ? "S.VFR"
                                                           : "S.H";
    ASSERT_TRUE(s.SetValue(path, p.given == Given::kEnthalpyAt ? EnthalpyAt(p.value) : p.value));
    ASSERT_TRUE(s.SetSpec(path, RK_FIXED));
    if (p.given != Given::kTemperature) {
        ASSERT_TRUE(s.SetSpec("S.T", RK_FREE));
    }
}

double At(const sim::DynamicReport& r, const char* path, size_t row) {
    const std::vector<double> column = r.table.Column(path);
    return row < column.size() ? column[row] : std::nan("");
}

// A completed run's messages hold no error: what a refused trial point said is withdrawn.
void NoErrorLeft(const sim::DynamicReport& r, const sim::Flowsheet& s) {
    for (const sim::Message& m : s.Messages()) EXPECT_GE(m.severity, 0) << m.Describe();
    EXPECT_TRUE(r.initialisation.converged);
}

// The state a run's first and last rows show at rest, against the routine's.
void AtTheRoutinesState(const sim::DynamicReport& r, const Point& p, const char* basis) {
    const props::TwoPhaseState ref = Reference(p);
    const Closeness close = CloseTo(basis);
    for (const size_t row : {size_t{0}, r.table.times.size() - 1}) {
        EXPECT_NEAR(At(r, "S.T", row), ref.t, close.t) << "row " << row;
        EXPECT_NEAR(At(r, "S.VF", row), ref.vf, close.vf) << "row " << row;
    }
}

const char* const kBases[] = {"Equation", "SmoothEquation", "Procedure"};

// A stream at rest beside a model whose state the rows name only through its derivative (a
// running total connected to nothing), or beside its sensor's cumulative flows: the run's rows
// are not the steady solve's, yet the stream starts at the routine's state and the
// initialisation holds it within a few iterations. Given T from the liquid to the vapour, the
// bubble and dew points and a vapour fraction between, and the enthalpies of the liquid, of a
// two-phase state and of the vapour.
TEST(RunStart, AStreamAtRestStartsAtTheRoutinesStateBesideAnyModel) {
    const Point points[] = {
        {Given::kTemperature, 25.0},   {Given::kTemperature, 70.0},   {Given::kTemperature, 91.0},
        {Given::kTemperature, 95.0},   {Given::kTemperature, 110.0},  {Given::kVapourFraction, 0.0},
        {Given::kVapourFraction, 0.5}, {Given::kVapourFraction, 1.0}, {Given::kEnthalpyAt, 70.0},
        {Given::kEnthalpyAt, 95.0},    {Given::kEnthalpyAt, 110.0},
    };
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    int point = 0;
    for (const char* basis : kBases)
        for (const bool sensor : {false, true})
            for (const Point& p : points) {
                if (!dynamic_test::Runs(point)) continue;
                SCOPED_TRACE(testing::Message()
                             << basis << (sensor ? ", the sensor's cumulative flows" : ", a total")
                             << ", given " << static_cast<int>(p.given) << " " << p.value);
                sim::Flowsheet s{&library};
                if (!sensor) Adopt<dynamic_test::Total>(s, "TOTAL");
                ASSERT_NO_FATAL_FAILURE(Stream(s, basis, sensor));
                ASSERT_NO_FATAL_FAILURE(Give(s, p));
                ASSERT_TRUE(s.Build()) << s.Error();
                Set(s, {{"S.ZR.BENZENE", kZ[0]}, {"S.ZR.TOLUENE", kZ[1]}});
                if (!sensor) Set(s, {{"TOTAL.V", 0.0}, {"TOTAL.RATE", 1.0}});
                const sim::DynamicReport r =
                    s.RunDynamic(RunOptions(0.5, 0.25, 1e-7, {"S.T", "S.VF"}));
                if (!r.completed) {
                    ADD_FAILURE() << r.message;
                    continue;
                }
                EXPECT_LE(r.initialisation.iterations, 10);
                NoErrorLeft(r, s);
                AtTheRoutinesState(r, p, basis);
            }
}

// A stream given the enthalpy that a ramp of the user's own holds: at rest (rate 0), where the
// initialisation starts from the routine's P-H flash of it, and rising from the liquid at 70 degC
// through the bubble and dew points to the vapour at 110 degC in an hour, and falling back. Every
// point an iteration within a step hands the routine beyond the phases it has (a vapour of
// negative fractions across the bubble point) shortens the step, and its message is withdrawn;
// each row's T and vapour fraction are the routine's P-H flash of the ramp's enthalpy at its time.
TEST(RunStart, AStreamFollowsARampOfItsEnthalpyThroughItsPhaseChanges) {
    struct Ramp {
        double from, to;
    };
    const Ramp ramps[] = {{70.0, 70.0}, {70.0, 110.0}, {110.0, 70.0}};
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    int point = 0;
    for (const char* basis : kBases)
        for (const Ramp& ramp : ramps)
            for (const double rtol : {1e-7, 1e-10}) {
                if (!dynamic_test::Runs(point)) continue;
                SCOPED_TRACE(testing::Message() << basis << ", " << ramp.from << " to " << ramp.to
                                                << " degC, rtol " << rtol);
                const double h0 = EnthalpyAt(ramp.from), h1 = EnthalpyAt(ramp.to);
                sim::Flowsheet s{&library};
                Adopt<dynamic_test::Total>(s, "RAMP");
                ASSERT_NO_FATAL_FAILURE(Stream(s, basis, false));
                Feed(s, "RAMP.V", "S.H");
                ASSERT_TRUE(s.SetSpec("S.T", RK_FREE));
                ASSERT_TRUE(s.Build()) << s.Error();
                Set(s, {{"S.ZR.BENZENE", kZ[0]},
                        {"S.ZR.TOLUENE", kZ[1]},
                        {"RAMP.V", h0},
                        {"RAMP.RATE", h1 - h0}});
                const sim::DynamicReport r =
                    s.RunDynamic(RunOptions(1.0, 0.05, rtol, {"S.T", "S.VF"}));
                ASSERT_TRUE(r.completed) << r.message;
                EXPECT_LE(r.initialisation.iterations, 10);
                NoErrorLeft(r, s);
                const Closeness close = CloseTo(basis);
                for (size_t row = 0; row < r.table.times.size(); ++row) {
                    const double t = r.table.times[row];
                    const props::TwoPhaseState ref =
                        *props::flash_ph(Components(), kP, h0 + (h1 - h0) * t, kZ);
                    // The rows hold the state to the run's tolerance: a kelvin's share of it.
                    EXPECT_NEAR(At(r, "S.T", row), ref.t, close.t + 1e3 * rtol * ref.t) << t;
                    EXPECT_NEAR(At(r, "S.VF", row), ref.vf, close.vf + 1e3 * rtol) << t;
                }
            }
}

// A ramp that takes the stream's benzene from half of the feed to none at 0.5 h and on below
// it: past that the routine refuses the composition it is handed, at every step the integrator
// tries, and the run stops there, in the routine's words, the integrator's reason after them.
TEST(RunStart, ARunStopsWhereTheStateItReachesIsRefusedAndSaysWhy) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    for (const char* basis : kBases) {
        SCOPED_TRACE(basis);
        sim::Flowsheet s{&library};
        Adopt<dynamic_test::Total>(s, "RAMP");
        ASSERT_NO_FATAL_FAILURE(Stream(s, basis, false));
        Set(s, {{"S.T", 70.0}});
        ASSERT_TRUE(s.Build()) << s.Error();
        Feed(s, "RAMP.V", "S.ZR.BENZENE");
        ASSERT_TRUE(s.Build()) << s.Error();
        Set(s, {{"S.ZR.TOLUENE", kZ[1]}, {"RAMP.V", kZ[0]}, {"RAMP.RATE", -1.0}});
        const sim::DynamicReport r = s.RunDynamic(RunOptions(1.0, 0.1, 1e-7, {"S.T"}));
        EXPECT_FALSE(r.completed);
        EXPECT_NEAR(r.reachedTime, 0.5, 1e-3);
        EXPECT_NE(r.message.find("the integration stopped at time 0.5"), std::string::npos)
            << r.message;
        EXPECT_NE(r.message.find("negative or invalid fraction"), std::string::npos) << r.message;
        EXPECT_EQ(s.Error().find(r.message), 0u) << s.Error();
    }
}

} // namespace run_start
