#pragma once
// The benchmarks' flowsheet: a chain of N material streams of benzene and toluene on
// "Vapor-Liquid", S1 to SN, each connected to the one before it; and the library the driver opens.
#include "sim/flowsheet.h"

#include <cstdio>
#include <string>

namespace bench {

inline std::string StreamName(int k) {
    return "S" + std::to_string(k + 1);
}

// The streams, their connections, components and phases; the feed S1 is left to the caller.
inline bool AddChain(sim::Flowsheet& sheet, int n) {
    bool ok = true;
    for (int k = 0; k < n; ++k) ok = ok && sheet.Add("MATERIALSTREAM", StreamName(k));
    for (int k = 0; k + 1 < n; ++k)
        ok = ok && sheet.Connect(StreamName(k) + ".OUT_P", StreamName(k + 1) + ".IN_F");
    for (int k = 0; k < n; ++k)
        ok = ok && sheet.SetComponents(StreamName(k), {"BENZENE", "TOLUENE"});
    for (int k = 0; k < n; ++k)
        ok = ok && sheet.SetText(StreamName(k) + ".VALIDPHASES", "Vapor-Liquid");
    return ok;
}

// The chain with its feed: 100 kmol/h of 40 % benzene at 104 degC and 1.2 bar, inside its
// two-phase region, built (the feed's specified fractions exist once the structure is built).
inline bool TwoPhaseChain(sim::Flowsheet& sheet, int n) {
    return AddChain(sheet, n) && sheet.SetValue("S1.T", 104.0) && sheet.SetValue("S1.P", 1.2) &&
           sheet.SetText("S1.COMPBASIS", "Mole-Frac") && sheet.SetValue("S1.FR", 100.0) &&
           sheet.Build() && sheet.SetValue("S1.ZR.BENZENE", 0.4) &&
           sheet.SetValue("S1.ZR.TOLUENE", 0.6);
}

// Whether the library opened, saying why not where it did not.
inline bool Opened(const sim::Library& library) {
    if (!library.IsOpen())
        std::fprintf(stderr, "cannot open the library: %s\n", library.Error().c_str());
    return library.IsOpen();
}

} // namespace bench
