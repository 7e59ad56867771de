#pragma once
// The four-phase flash's enclosing model as the driver tests use it: the flash's feed Z (the
// flash's own member, which its rows leave to the model around it) balanced over the vapour and
// the two liquids, as a stream holding the flash balances it.
#include "props_flash4_fixture.h"

#include "model_sheet.h"
#include "properties/flash/common/flash_rows.h"

class RK_FLASH4BALANCE : public RK_FLASH4HOLDER {
public:
    TOLVANE_TYPE(RK_FLASH4BALANCE, RK_FLASH4HOLDER, "Model FLASH4BALANCE\t2006.5", Equations);
};

inline void RK_FLASH4BALANCE::Equations(tolvane::Model& m) {
    using tolvane::flash::CompositionShare;
    tolvane::flash::ComponentBalances(m, tolvane::Components(*this), F.Z, CompositionShare{VF, Y},
                                      CompositionShare{LF1, X1}, CompositionShare{LF2, X2});
}

namespace flash4test {

// The components of the driver cases: a vapour, an organic liquid and a watery one at kFeedT.
inline const std::vector<std::string>& kFlash4Components = kHexaneWaterToluene;

// What no row determines in the balancing model "M" on a sheet, fixed where it stands: the
// partition coefficients but the water's (which the polymer phase's closure determines, unless
// a component of MONSET leaves its share to that closure), the vapour pressures and interaction
// coefficients at values of a Flory-Huggins relation, the polymer volume fraction unless MONSET
// determines it, and the members no row reads.
inline void FixUndetermined(flashtest::ModelSheet& s, bool monomers) {
    for (const std::string& component : kFlash4Components) {
        const std::string& c = "." + component;
        if (c != ".WATER" || monomers) s.Fix("KP2" + c);
        for (const char* unused : {"MWC", "XMA", "XMM", "XMP", "F.YIN", "F.KPC"}) s.Fix(unused + c);
        s.Fix("PSAT" + c, 1.5);
        s.Fix("CHI" + c, 0.4);
    }
    for (const char* unused :
         {"LFP", "RHOLP", "RHOL1", "SMOMC", "ZMOMC", "F.VFR", "F.H", "F.PFACTOR"})
        s.Fix(unused);
    if (!monomers) s.Fix("PHIP");
}

} // namespace flash4test
