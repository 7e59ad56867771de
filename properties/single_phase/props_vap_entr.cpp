#include "properties/single_phase/props_vap_entr.h"

#include "procedures/caloric/caloric_procedures.h"
#include "procedures/local/local_procedures.h"
#include "properties/common/property_method.h"

using namespace tolvane;

namespace {
// The call identifiers of this level's statements.
enum : int { kRigEntropy = 110401, kLocEntropyParameters, kLocEntropy };
} // namespace

void RK_PROPS_VAP_ENTR::Members(tolvane::Members& m) {
    TOLVANE_ADD(S);
    TOLVANE_ADD(DSID_ENTR);
}

// No polymer branch: a polymer system has PROPMODE "Rigorous" from the base's assignments, so its
// entropy comes from the rigorous call.
void RK_PROPS_VAP_ENTR::Equations(Model& m) {
    RigorousOrLocal(
        m, *this,
        [&] {
            StateCall<RKProc_PENTR_MOL_VAP>(m, *this, Y, S, kRigEntropy, 0, 0, "Rig_entr_mol_vap");
        },
        [&] {
            StateCall<RKProc_PVAP_ENTR_PAR>(m, *this, Y, DSID_ENTR, kLocEntropyParameters, 5, 1,
                                            "Loc_entr_par");
            m.call(Procedure<RKProc_PENTR_MOL_VAPL>(0,
                                                    [&](auto& p) {
                                                        StateArguments(p, *this, Y);
                                                        p.Argument(DSID_ENTR);
                                                        p.Argument(S);
                                                    }),
                   kLocEntropy, 0, "Loc_entr_mol_vap");
        });
}

TOLVANE_DEFINE_ROOT(PROPS_VAP_ENTR);
