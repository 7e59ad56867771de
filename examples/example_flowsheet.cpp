// A small flowsheet on the stand-in host: a motor's shaft power passed through three work
// streams, and a heater duty passed through two heat streams. The first stream of each chain has
// fixed inputs; the rest are connected and follow. The library is opened by path and every
// object is created by name through its exported factory, as a simulation host does.
//
// Then material streams: a two-phase benzene/toluene feed, two streams downstream of it and a
// stream sensor, and a hexane/water/toluene stream in its vapour-liquid-liquid region, printed as
// a stream table.
//
// Then a short dynamic run: an on/off controller holds the temperature of a heated tank in its
// band, and the run prints its time table.
#include "heated_tank.h"
#include "sim/flowsheet.h"

#include <cmath>
#include <cstdio>
#include <iostream>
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

    sim::DynamicOptions options;
    options.endTime = 0.1;          // hours
    options.interval = 1.0 / 360.0; // 10 seconds
    options.record = {"TANK.T", "TC.PVSF", "TC.OP"};
    const sim::DynamicReport run = sheet.RunDynamic(options);
    std::printf("\non/off temperature control of a heated tank, set point 50, band 49 to 51 "
                "(time in hours)\n");
    run.table.Print(std::cout);
    std::printf("integration steps %ld, reached t = %g h: %s\n", run.steps, run.reachedTime,
                run.completed ? "completed" : run.message.c_str());
    return run.completed;
}

double Value(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    return v ? v->fv() : std::nan("");
}

// A benzene/toluene feed at 104 degC and 1.2 bar, inside its two-phase region, and two streams
// downstream of it, the last with a stream sensor, and apart from them a hexane/water/toluene
// stream at 74 degC and 1 bar, where it splits into a vapour and two liquids: solved from the
// library's defaults on the default flash basis ("Equation"), each flash started where the flash
// routine puts it, then printed as a stream table.
bool StreamTable(sim::Library& library) {
    sim::Flowsheet sheet(&library);
    const std::vector<std::string> streams = {"FEED", "S2", "S3"};
    bool ok = true;
    for (const std::string& s : streams)
        ok = ok && check(sheet.Add("MATERIALSTREAM", s), sheet) &&
             check(sheet.SetComponents(s, {"BENZENE", "TOLUENE"}), sheet) &&
             check(sheet.SetText(s + ".VALIDPHASES", "Vapor-Liquid"), sheet);
    ok = ok && check(sheet.Add("MATERIALSTREAM", "MIX"), sheet) &&
         check(sheet.SetComponents("MIX", {"HEXANE", "WATER", "TOLUENE"}), sheet) &&
         check(sheet.SetText("MIX.VALIDPHASES", "Vapor-Liquid-Liquid"), sheet) &&
         check(sheet.SetText("MIX.COMPBASIS", "Mole-Frac"), sheet) &&
         check(sheet.SetValue("MIX.T", 74.0), sheet) &&
         check(sheet.SetValue("MIX.P", 1.0), sheet) && check(sheet.SetValue("MIX.FR", 50.0), sheet);
    ok = ok && check(sheet.Connect("FEED.OUT_P", "S2.IN_F"), sheet) &&
         check(sheet.Connect("S2.OUT_P", "S3.IN_F"), sheet) &&
         check(sheet.SetText("S3.SENSORACTIVE", "Yes"), sheet) &&
         check(sheet.SetText("FEED.COMPBASIS", "Mole-Frac"), sheet) &&
         check(sheet.SetValue("FEED.T", 104.0), sheet) &&
         check(sheet.SetValue("FEED.P", 1.2), sheet) &&
         check(sheet.SetValue("FEED.FR", 100.0), sheet) && check(sheet.Build(), sheet) &&
         // The specified fractions exist once the structure is built.
         check(sheet.SetValue("FEED.ZR.BENZENE", 0.4), sheet) &&
         check(sheet.SetValue("FEED.ZR.TOLUENE", 0.6), sheet) &&
         check(sheet.SetValue("MIX.ZR.HEXANE", 0.4), sheet) &&
         check(sheet.SetValue("MIX.ZR.WATER", 0.4), sheet) &&
         check(sheet.SetValue("MIX.ZR.TOLUENE", 0.2), sheet);
    if (!ok) return false;
    sim::SolveReport report = sheet.Solve();
    // Then the sensor on S3 computes the phase split of the stream it sits on, starting from the
    // state the streams have reached.
    ok = report.converged && check(sheet.SetText("S3.SSENSOR.1.CALCPHASEPROPS", "Yes"), sheet) &&
         check(sheet.Build(), sheet);
    // Whether either solve needed the blocks after the whole system's iteration stopped short.
    bool byBlocks = report.byBlocks;
    if (ok) {
        report = sheet.Solve();
        byBlocks = byBlocks || report.byBlocks;
    }
    std::printf("\nmaterial streams: %d equations, Newton iterations %ld (%s), residual "
                "max-norm %.3g: %s\n",
                sheet.Rows(), report.iterations,
                byBlocks ? "the blocks took over" : "the whole system at once", report.residualNorm,
                report.converged ? "converged" : report.message.c_str());
    // The feed's split is its flash's, S3's its sensor's, MIX's its three-phase flash's; S2
    // passes the state on. An empty path is a column the stream does not have.
    struct Column {
        const char* heading;
        const char* unit;
        const char* member;
        int split; // 0: the stream's own member, 2: of its two-phase split, 3: of its three-phase
        bool benzene;
    };
    const Column columns[] = {{"T", "degC", "T", 0, false},
                              {"P", "bar", "P", 0, false},
                              {"F", "kmol/hr", "F", 0, false},
                              {"z benz", "mol/mol", "ZN.BENZENE", 0, true},
                              {"H", "GJ/kmol", "H", 0, false},
                              {"vap frac", "mol/mol", "VF", 2, false},
                              {"x benz", "mol/mol", "X.BENZENE", 2, true},
                              {"y benz", "mol/mol", "Y.BENZENE", 2, true},
                              {"liq1 frac", "mol/mol", "LF1", 3, false},
                              {"liq2 frac", "mol/mol", "LF2", 3, false}};
    struct Row {
        std::string name;
        std::string split;
        int phases;
        bool benzene;
    };
    const std::vector<Row> rows = {{"FEED", "FEED.", 2, true},
                                   {"S2", "", 2, true},
                                   {"S3", "S3.SSENSOR.1.", 2, true},
                                   {"MIX", "MIX.PFLASH3.1.", 3, false}};
    const auto path = [](const Row& row, const Column& c) {
        if (c.benzene && !row.benzene) return std::string();
        if (c.split == 0) return row.name + "." + c.member;
        if (row.split.empty() || (c.split == 3 && row.phases != 3)) return std::string();
        return row.split + c.member;
    };
    std::printf("%-8s", "stream");
    for (const Column& c : columns) std::printf(" %12s", c.heading);
    std::printf("\n%-8s", "");
    for (const Column& c : columns) std::printf(" %12s", c.unit);
    std::printf("\n");
    for (const Row& row : rows) {
        std::printf("%-8s", row.name.c_str());
        for (const Column& c : columns) {
            const std::string p = path(row, c);
            if (p.empty()) {
                std::printf(" %12s", "-");
                continue;
            }
            // A value below 1e-12 of its column's largest is rounding, printed as 0.
            double scale = 0;
            for (const Row& other : rows)
                if (const std::string q = path(other, c); !q.empty())
                    scale = std::fmax(scale, std::fabs(Value(sheet, q)));
            const double v = Value(sheet, p);
            std::printf(" %12.6g", std::fabs(v) < 1e-12 * scale ? 0.0 : v);
        }
        std::printf("\n");
    }
    return report.converged;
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
    std::printf("Newton iterations %ld, residual max-norm %.3g: %s\n", report.iterations,
                report.residualNorm, report.converged ? "converged" : report.message.c_str());
    return report.converged && StreamTable(library) && TemperatureControl(library) ? 0 : 1;
}
