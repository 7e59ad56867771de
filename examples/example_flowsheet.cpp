// A small flowsheet on the stand-in host: a motor's shaft power passed through three work
// streams, and a heater duty passed through two heat streams. The first stream of each chain has
// fixed inputs; the rest are connected and follow. The library is opened by path and every
// object is created by name through its exported factory, as a simulation host does.
#include "sim/flowsheet.h"

#include <cstdio>

namespace {

bool check(bool ok, const sim::Flowsheet& sheet) {
    if (!ok) std::fprintf(stderr, "error: %s\n", sheet.Error().c_str());
    return ok;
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
    std::printf("%-20s %14s  %-8s %s\n", "variable", "value", "unit", "spec");
    for (const auto& v : sheet.Variables())
        std::printf("%-20s %14.6g  %-8s %s\n", v.path.c_str(), v.value, v.unit.c_str(),
                    v.spec == 4 ? "fixed" : "free");
    std::printf("\nequations %d, unknowns %d, degrees of freedom %d\n", sheet.Rows(),
                sheet.Unknowns(), sheet.Unknowns() - sheet.Rows());
    std::printf("Newton iterations %ld, residual max-norm %.3g: %s\n", report.iterations,
                report.residualNorm, report.converged ? "converged" : report.message.c_str());
    return report.converged ? 0 : 1;
}
