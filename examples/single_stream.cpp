// The smallest driver program: one material stream from a component list, a temperature, a
// pressure and a feed, solved from the library's defaults and printed.
#include "sim/flowsheet.h"

#include <cstdio>
#include <set>

int main() {
    sim::Library library(TOLVANE_LIBRARY_PATH);
    sim::Flowsheet sheet(&library);
    const bool built = sheet.Add("MATERIALSTREAM", "S") &&
                       sheet.SetComponents("S", {"BENZENE", "TOLUENE"}) &&
                       sheet.SetText("S.VALIDPHASES", "Vapor-Liquid") &&
                       sheet.SetText("S.COMPBASIS", "Mole-Frac") && sheet.SetValue("S.T", 104.0) &&
                       sheet.SetValue("S.P", 1.2) && sheet.SetValue("S.FR", 100.0) &&
                       sheet.Build() && // the fractions exist once the structure is built
                       sheet.SetValue("S.ZR.BENZENE", 0.4) && sheet.SetValue("S.ZR.TOLUENE", 0.6);
    const sim::SolveReport report = built ? sheet.Solve() : sim::SolveReport{};
    if (!report.converged) {
        std::fprintf(stderr, "%s\n", built ? report.message.c_str() : sheet.Error().c_str());
        return 1;
    }
    const std::set<std::string> out = {"S.T", "S.P", "S.VF", "S.H", "S.X.BENZENE", "S.Y.BENZENE"};
    for (const sim::VariableReport& v : sheet.Variables())
        if (out.count(v.path))
            std::printf("%-12s %10.6g %s\n", v.path.c_str(), v.value, v.unit.c_str());
    std::printf("%ld Newton steps\n", report.iterations);
    return 0;
}
