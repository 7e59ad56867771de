/*
 * Closes a feedback loop on the sheet, TANK.T into the controller and its output back into TANK.Q,
 * then applies the loop's settings and builds.
 */
#include "tank_loop.h"

#include "../../examples/heated_tank.h"
#include "sheet_helpers.h"

namespace dynamic_test {

// A failed ASSERT returns from this function only, so the caller must check for a fatal failure
// before running the sheet.
void TankLoop(sim::Flowsheet& s, const Loop& loop, double start) {
    Adopt<HeatedTank>(s, "TANK");
    ASSERT_TRUE(s.Add("ONOFFCONTROL", "TC")) << s.Error();
    ASSERT_TRUE(s.ConnectSignal("TANK.T", "TC.PV")) << s.Error();
    ASSERT_TRUE(s.ConnectSignal("TC.OP", "TANK.Q")) << s.Error();
    // Reverse gives OPMAX while the measurement is below the band.
    ASSERT_TRUE(s.SetText("TC.ACTION", loop.reverse ? "Reverse" : "Direct"));
    Set(s, {{"TC.SP", 50.0},
            {"TC.OPMIN", loop.opMin},
            {"TC.OPMAX", loop.opMax},
            {"TC.DBLOW", loop.dbLow},
            {"TC.DBHI", loop.dbHigh},
            {"TANK.T", start},
            {"TANK.TAMB", loop.ambient},
            {"TANK.GAIN", loop.gain}});
    ASSERT_TRUE(s.Build()) << s.Error();
}

} // namespace dynamic_test
