#pragma once
// The calls and the density tie that the liquid models share (the plain liquid model, its variant
// with external state and the liquid model with entropy), over the members of the model `h`
// (T, P, X, H, RHO, MW, RHOM, DSID and the polymer inputs). Each model gives its own call
// identifiers and its own order.
#include "procedures/caloric/caloric_procedures.h"
#include "procedures/equilibrium/equilibrium_procedures.h"
#include "procedures/local/local_procedures.h"
#include "procedures/transport/transport_procedures.h"
#include "properties/common/property_method.h"

namespace tolvane::liquid {

template <class Proc, class H, class Out>
void StateCall(Model& m, H& h, Out& out, int id, int mode, int flag, const char* label) {
    tolvane::StateCall<Proc>(m, h, h.X, out, id, mode, flag, label);
}

template <class Proc, class H, class Out> void PolymerCall(Model& m, H& h, Out& out, int id) {
    tolvane::PolymerCall<Proc>(m, h, h.X, out, id);
}

template <class H> void MolWeight(Model& m, H& h, int id) {
    MolWeightCall<RKProc_PMOLWEIGHT>(m, h, h.X, id);
}

// The local enthalpy (T, X, the data set and liquid number 1; no pressure).
template <class H> void LocalEnthalpy(Model& m, H& h, int id) {
    m.call(Procedure<RKProc_PENTH_MOL_LIQL>(0,
                                            [&](auto& p) {
                                                p.Argument(h.T);
                                                ArrayArgument(p, h.X, Components(h));
                                                p.Argument(h.DSID);
                                                p.Argument(1);
                                                p.Argument(h.H);
                                            }),
           id, 0, "Loc_enth_mol_liq");
}

// The local mass density (T, the data set and liquid number 1).
template <class H> void LocalMassDensity(Model& m, H& h, int id) {
    m.call(Procedure<RKProc_PDENS_MASS_LIQL>(0,
                                             [&](auto& p) {
                                                 p.Argument(h.T);
                                                 p.Argument(h.DSID);
                                                 p.Argument(1);
                                                 p.Argument(h.RHOM);
                                             }),
           id, 0, "Loc_dens_mass_liq");
}

template <class H> void LocalMolWeight(Model& m, H& h, int id) {
    m.call(Procedure<RKProc_PMOLWEIGHTL>(0,
                                         [&](auto& p) {
                                             ArrayArgument(p, h.X, Components(h));
                                             p.Argument(h.DSID);
                                             p.Argument(h.MW);
                                         }),
           id, 0, "Loc_molweight");
}

// The tie of mass to molar density, RHOM / MW = RHO, under its label.
template <class H> void DensityTie(Model& m, H& h, const char* label) {
    m.eq(label, h.RHOM / h.MW, h.RHO);
}

} // namespace tolvane::liquid
