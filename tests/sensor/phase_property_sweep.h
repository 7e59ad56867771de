#pragma once
// What the sensor's property sweep judges a point by, computed with the routines called directly:
// the routines' state of the sensor's flash for what the point gives the stream, and the rules
// by which a point must be refused, each with the words its refusal must hold.
#include "props/component_set.h"
#include "sim/flowsheet.h"
#include "zebexp/globals.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sensor_sweep {

struct System {
    const char* name;
    std::vector<std::string> components;
    std::vector<double> z;
    double p;
    std::vector<const char*> phases;
};

// What a point gives the stream besides its pressure, flow and composition.
struct Given {
    const char* member; // "T" or "VFR"
    double value;
};

// A point of the sweep: the stream's system, phases and given value, the sensor's PROPPHASE, its
// list of properties and whether it computes the phase properties.
struct Point {
    const System* system;
    const char* phases;
    Given given;
    const char* propPhase;
    std::vector<std::string> listed;
    bool phaseProperties = true; // CALCPHASEPROPS
};

struct Sheet {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};
};

// The stream "S" of the point, 100 kmol/h, its sensor on, built from the defaults and solved.
std::unique_ptr<Sheet> Solved(const Point& p, sim::SolveReport& report);
// The value at `path`, NaN where it names no value.
double Value(const sim::Flowsheet& sheet, const std::string& path);

props::ComponentSet SetOf(const System& s);
bool TwoLiquids(const std::string& phases);

// The routines' state of the sensor: its temperature, the stream's enthalpy, the members the
// sensor's flash computes (with phase properties), the liquids' fraction of its flash's state (1
// on a configuration without two liquids) and the composition `PROPPHASE` names there.
struct Expected {
    double t = 0.0, h = 0.0;
    std::vector<std::pair<std::string, double>> scalars;
    std::vector<std::pair<std::string, std::vector<double>>> arrays;
    double liquid = 1.0;
    std::vector<double> named;
};

// The stream's temperature and enthalpy as the routine gives them for `given` on `phases` (the
// two-phase routine on "Vapor-Liquid", the three-phase one with the denser liquid second or with
// free water, the phase's own properties on a single-phase configuration; on "Liquid-FreeWater"
// the three-phase routine's liquids with free water), and the sensor's flash at that enthalpy.
Expected ExpectedOf(const System& s, const std::string& phases, const Given& given,
                    const std::string& propPhase, bool phaseProperties);

// A rule's refusal: which rule, and the words the solve's message must hold.
struct Refusal {
    std::string rule;
    std::vector<std::string> words;
};

// The liquids' fractions summing to at most this, the row (LF1 + LF2) ZPROPS = LF1 X1 + LF2 X2
// holds within the solve's absolute tolerance, 1e-9, for every ZPROPS from 0 to 1.
inline constexpr double kNoLiquid = 1e-9;

// "Liquid" names the mixture of two configured liquids, and the routine's state holds none of
// them (a vapour, or one at its dew point): the row leaves ZPROPS undetermined.
std::optional<Refusal> NoLiquid(const std::string& phases, const std::string& propPhase,
                                double liquid);

// The assay and pH routines of the properties `listed`, in the sensor's order, each called
// directly on the composition `x` at `t` and `p`: the first refusal in the routine's words, or
// the value of each.
struct PropertyValues {
    std::optional<Refusal> refusal;
    std::vector<std::pair<std::string, double>> values;
};
PropertyValues PropertyRoutines(const System& s, const std::vector<std::string>& listed,
                                const std::vector<double>& x, double t, double percent,
                                double pressure);

} // namespace sensor_sweep
