// A small flowsheet on the stand-in host: a motor's shaft power passed through three work
// streams, and a heater duty passed through two heat streams. The first stream of each chain has
// fixed inputs; the rest are connected and follow. The library is opened by path and every
// object is created by name through its exported factory, as a simulation host does.
//
// Then material streams: a two-phase benzene/toluene feed, two streams downstream of it, each
// with a stream sensor, and a hexane/water/toluene stream in its vapour-liquid-liquid region,
// printed as a stream table: the bulk properties, then each stream's composition by phase.
//
// Then a short dynamic run: an on/off controller holds the temperature of a heated tank in its
// band, and the run prints its time table.
#include "heated_tank.h"
#include "sim/flowsheet.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

bool check(bool ok, const sim::Flowsheet& sheet) {
    if (!ok) std::fprintf(stderr, "error: %s\n", sheet.Error().c_str());
    return ok;
}

// The tank starts at 40 below its band of 49 to 51 around the set point 50; the controller heats
// at full power until the filtered temperature reaches 51, then switches off until it falls to 49.
bool TemperatureControl(sim::Library& library) {
    sim::Flowsheet sheet(&library);
    auto* tank = new HeatedTank;
    tank->AddRef();
    bool ok = check(sheet.Adopt(tank, "TANK"), sheet) &&
              check(sheet.Add("ONOFFCONTROL", "TC"), sheet) &&
              check(sheet.ConnectSignal("TANK.T", "TC.PV"), sheet) &&
              check(sheet.ConnectSignal("TC.OP", "TANK.Q"), sheet) &&
              check(sheet.SetText("TC.ACTION", "Reverse"), sheet) &&
              check(sheet.SetValue("TC.SP", 50.0), sheet) && check(sheet.Build(), sheet);
    if (!ok) return false;

    struct Column {
        const char* path;
        const char* heading;
        const char* unit;
    };
    const Column columns[] = {{"TANK.T", "tank T", "degC"},
                              {"TC.PVSF", "filtered PV", "degC"},
                              {"TC.OP", "heater OP", "%"}};
    sim::DynamicOptions options;
    options.endTime = 0.1;          // hours
    options.interval = 1.0 / 360.0; // 10 seconds
    for (const Column& c : columns) options.record.push_back(c.path);
    const sim::DynamicReport run = sheet.RunDynamic(options);
    std::printf(
        "\non/off temperature control of a heated tank, set point 50 degC, band 49 to 51\n");
    std::printf("%10s", "time");
    for (const Column& c : columns) std::printf(" %12s", c.heading);
    std::printf("\n%10s", "h");
    for (const Column& c : columns) std::printf(" %12s", c.unit);
    std::printf("\n");
    for (size_t r = 0; r < run.table.times.size(); ++r) {
        std::printf("%10.5f", run.table.times[r]);
        // A value that rounds to zero in the printed digits prints as 0, not -0.
        for (double v : run.table.values[r]) std::printf(" %12.3f", std::fabs(v) < 5e-4 ? 0.0 : v);
        std::printf("\n");
    }
    std::printf("integration steps %ld, events %zu, reached t = %g h: %s\n", run.steps,
                run.eventTimes.size(), run.reachedTime,
                run.completed ? "completed" : run.message.c_str());
    return run.completed;
}

void PrintSolve(const char* what, const sim::Flowsheet& sheet, const sim::SolveReport& report) {
    std::printf("%-42s %4d equations %3ld Newton steps  residual %.1e  %s%s\n", what, sheet.Rows(),
                report.iterations, report.residualNorm,
                report.converged ? "converged" : report.message.c_str(),
                report.byBlocks ? " (the blocks took over)" : "");
}

// A stream of the table: its components, and the model that splits it into phases, with the
// members that hold each phase's fraction and composition there.
struct Phase {
    const char* label;
    const char* fraction;
    const char* composition;
};
struct Stream {
    const char* name;
    std::vector<std::string> components;
    std::string split; // path of the model holding the split
    const char* splitBy;
    std::vector<Phase> phases;
};

const std::vector<Phase> kVapourLiquid = {{"vapour", "VF", "Y"}, {"liquid", "LF", "X"}};
const std::vector<Phase> kVapourLiquidLiquid = {
    {"vapour", "VF", "Y"}, {"liquid 1", "LF1", "X1"}, {"liquid 2", "LF2", "X2"}};

class Values {
public:
    explicit Values(const sim::Flowsheet& sheet) {
        for (const auto& v : sheet.Variables())
            if (v.computed) m_values[v.path] = v.value;
    }
    // NaN for a value no row computes.
    double operator()(const std::string& path) const {
        const auto it = m_values.find(path);
        return it == m_values.end() ? std::nan("") : it->second;
    }

private:
    std::map<std::string, double> m_values;
};

// Values below 1e-12 of the largest they are printed with are rounding, printed as 0.
std::string Cell(double v, double largest, int width) {
    char cell[32];
    if (std::isnan(v))
        std::snprintf(cell, sizeof cell, "%*s", width, "-");
    else
        std::snprintf(cell, sizeof cell, "%*.6g", width, std::fabs(v) < 1e-12 * largest ? 0.0 : v);
    return cell;
}

void PrintStreamTable(const std::vector<Stream>& streams, const Values& value) {
    struct Quantity {
        const char* label;
        const char* unit;
        const char* member;
        bool ofSplit;
    };
    const Quantity quantities[] = {
        {"temperature", "degC", "T", false},        {"pressure", "bar", "P", false},
        {"vapour fraction", "mol/mol", "VF", true}, {"molar flow", "kmol/hr", "F", false},
        {"mass flow", "kg/hr", "FM", false},        {"volume flow", "m3/hr", "FV", false},
        {"density", "kg/m3", "RHOM", false},        {"molar weight", "kg/kmol", "MW", false},
        {"molar enthalpy", "GJ/kmol", "H", false}};
    std::printf(
        "\nstream table; molar enthalpy relative to the elements at 25 degC and 1 bar (each "
        "component as\nideal gas at 25 degC has its enthalpy of formation)\n");
    std::printf("%-18s %-8s", "", "");
    for (const Stream& s : streams) std::printf(" %14s", s.name);
    std::printf("\n");
    for (const Quantity& q : quantities) {
        std::printf("%-18s %-8s", q.label, q.unit);
        double largest = 0;
        std::vector<double> row;
        for (const Stream& s : streams) {
            row.push_back(value((q.ofSplit ? s.split : std::string(s.name) + ".") + q.member));
            if (!std::isnan(row.back())) largest = std::fmax(largest, std::fabs(row.back()));
        }
        for (double v : row) std::printf(" %s", Cell(v, largest, 14).c_str());
        std::printf("\n");
    }
    std::printf("%-18s %-8s", "phases split by", "");
    for (const Stream& s : streams) std::printf(" %14s", s.splitBy);
    std::printf("\n");

    // Each stream's composition by phase. Of two liquids the one richer in water is named so.
    for (const Stream& s : streams) {
        std::vector<std::string> labels = {"overall"};
        std::string waterRich;
        double water = -1;
        for (const Phase& p : s.phases) {
            labels.push_back(p.label);
            const double w = value(s.split + p.composition + ".WATER");
            if (s.phases.size() == 3 && p.fraction[1] == 'F' && !std::isnan(w) && w > water) {
                water = w;
                waterRich = p.label;
            }
        }
        std::printf("\n%-30s", (std::string(s.name) + ", mole fractions").c_str());
        for (const std::string& l : labels) std::printf(" %12s", l.c_str());
        if (!waterRich.empty()) {
            std::printf("\n%-30s %12s", "", "");
            for (const Phase& p : s.phases)
                std::printf(" %12s", waterRich == p.label ? "water-rich" : "");
        }
        std::printf("\n%-30s %12s", "phase fraction", "1");
        for (const Phase& p : s.phases)
            std::printf(" %s", Cell(value(s.split + p.fraction), 1, 12).c_str());
        std::printf("\n");
        for (const std::string& c : s.components) {
            std::printf("%-30s %s", c.c_str(),
                        Cell(value(std::string(s.name) + ".ZN." + c), 1, 12).c_str());
            for (const Phase& p : s.phases)
                std::printf(" %s", Cell(value(s.split + p.composition + "." + c), 1, 12).c_str());
            std::printf("\n");
        }
    }
}

// A benzene/toluene feed at 104 degC and 1.2 bar, inside its two-phase region, and two streams
// downstream of it, each with a stream sensor, and apart from them a hexane/water/toluene stream
// at 74 degC and 1 bar, where it splits into a vapour and two liquids: solved from the library's
// defaults on the default flash basis ("Equation"), each flash started where the flash routine
// puts it, then with the sensors computing the phase split of the streams they sit on, and
// printed as a stream table.
bool StreamTable(sim::Library& library) {
    const std::vector<std::string> benzeneToluene = {"BENZENE", "TOLUENE"};
    // The feed's split is its flash's, S2's and S3's their sensors', MIX's its three-phase flash's.
    const std::vector<Stream> streams = {
        {"FEED", benzeneToluene, "FEED.", "its flash", kVapourLiquid},
        {"S2", benzeneToluene, "S2.SSENSOR.1.", "its sensor", kVapourLiquid},
        {"S3", benzeneToluene, "S3.SSENSOR.1.", "its sensor", kVapourLiquid},
        {"MIX", {"HEXANE", "WATER", "TOLUENE"}, "MIX.", "its flash", kVapourLiquidLiquid}};
    sim::Flowsheet sheet(&library);
    bool ok = true;
    for (const Stream& s : streams)
        ok = ok && check(sheet.Add("MATERIALSTREAM", s.name), sheet) &&
             check(sheet.SetComponents(s.name, s.components), sheet) &&
             check(sheet.SetText(std::string(s.name) + ".VALIDPHASES",
                                 s.phases.size() == 3 ? "Vapor-Liquid-Liquid" : "Vapor-Liquid"),
                   sheet);
    ok = ok && check(sheet.Connect("FEED.OUT_P", "S2.IN_F"), sheet) &&
         check(sheet.Connect("S2.OUT_P", "S3.IN_F"), sheet) &&
         check(sheet.SetText("S2.SENSORACTIVE", "Yes"), sheet) &&
         check(sheet.SetText("S3.SENSORACTIVE", "Yes"), sheet) &&
         check(sheet.SetText("FEED.COMPBASIS", "Mole-Frac"), sheet) &&
         check(sheet.SetValue("FEED.T", 104.0), sheet) &&
         check(sheet.SetValue("FEED.P", 1.2), sheet) &&
         check(sheet.SetValue("FEED.FR", 100.0), sheet) &&
         check(sheet.SetText("MIX.COMPBASIS", "Mole-Frac"), sheet) &&
         check(sheet.SetValue("MIX.T", 74.0), sheet) &&
         check(sheet.SetValue("MIX.P", 1.0), sheet) &&
         check(sheet.SetValue("MIX.FR", 50.0), sheet) && check(sheet.Build(), sheet) &&
         // The specified fractions exist once the structure is built.
         check(sheet.SetValue("FEED.ZR.BENZENE", 0.4), sheet) &&
         check(sheet.SetValue("FEED.ZR.TOLUENE", 0.6), sheet) &&
         check(sheet.SetValue("MIX.ZR.HEXANE", 0.4), sheet) &&
         check(sheet.SetValue("MIX.ZR.WATER", 0.4), sheet) &&
         check(sheet.SetValue("MIX.ZR.TOLUENE", 0.2), sheet);
    if (!ok) return false;
    std::printf("\nmaterial streams\n");
    const sim::SolveReport first = sheet.Solve();
    PrintSolve("solve from the library's defaults", sheet, first);
    // Then each sensor computes the phase split of the stream it sits on, starting from the state
    // the streams have reached.
    ok = first.converged && check(sheet.SetText("S2.SSENSOR.1.CALCPHASEPROPS", "Yes"), sheet) &&
         check(sheet.SetText("S3.SSENSOR.1.CALCPHASEPROPS", "Yes"), sheet) &&
         check(sheet.Build(), sheet);
    if (!ok) return false;
    const sim::SolveReport again = sheet.Solve();
    PrintSolve("re-solve, the sensors computing splits", sheet, again);
    if (!again.converged) return false;
    PrintStreamTable(streams, Values(sheet));
    return true;
}

} // namespace

int main() {
    sim::Library library(TOLVANE_LIBRARY_PATH);
    if (!library.IsOpen()) {
        std::fprintf(stderr, "cannot open the library: %s\n", library.Error().c_str());
        return 1;
    }
    sim::Flowsheet sheet(&library);
    bool ok = true;
    for (const char* name : {"SHAFT1", "SHAFT2", "SHAFT3"})
        ok = ok && check(sheet.Add("WORKSTREAM", name), sheet);
    for (const char* name : {"DUTY1", "DUTY2"})
        ok = ok && check(sheet.Add("HEATSTREAM", name), sheet);
    ok = ok && check(sheet.Connect("SHAFT1.OUT_WS", "SHAFT2.IN_WS"), sheet) &&
         check(sheet.Connect("SHAFT2.OUT_WS", "SHAFT3.IN_WS"), sheet) &&
         check(sheet.Connect("DUTY1.OUT_HS", "DUTY2.IN_HS"), sheet);
    // Fixed inputs of the first stream of each chain, in the host's base units.
    ok = ok && check(sheet.SetValue("SHAFT1.W", 750.0), sheet) &&
         check(sheet.SetValue("SHAFT1.SPEED", 1480.0), sheet) &&
         check(sheet.SetValue("DUTY1.Q", 2.4), sheet);
    ok = ok && check(sheet.Build(), sheet);
    if (!ok) return 1;

    sim::SolveReport report = sheet.Solve();
    // A variable that is neither fixed nor an unknown keeps where it was left: no value of it is
    // a result.
    std::printf("%-20s %14s  %-8s %s\n", "variable", "value", "unit", "spec");
    for (const auto& v : sheet.Variables()) {
        const char* spec = v.spec == 4 ? "fixed" : "free";
        if (v.computed)
            std::printf("%-20s %14.6g  %-8s %s\n", v.path.c_str(), v.value, v.unit.c_str(), spec);
        else
            std::printf("%-20s %14s  %-8s %s\n", v.path.c_str(), "not computed", v.unit.c_str(),
                        spec);
    }
    std::printf("\nequations %d, unknowns %d, degrees of freedom %d\n", sheet.Rows(),
                sheet.Unknowns(), sheet.Unknowns() - sheet.Rows());
    std::printf("Newton steps %ld, residual max-norm %.3g: %s\n", report.iterations,
                report.residualNorm, report.converged ? "converged" : report.message.c_str());
    return report.converged && StreamTable(library) && TemperatureControl(library) ? 0 : 1;
}
