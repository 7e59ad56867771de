#pragma once
// The property calls of the vapour-liquid models (the two-phase flashes and the bubble- and
// dew-point models), over the members of the model `h`: T, P, X, Y, K, HL, HV, RHOL, RHOV, RHOML,
// MWL, MWV and DSID, each through `Own` so that a variant may take them from its enclosing
// model; the liquid's own calls are those of liquid_phase_calls.h. Each model gives its own
// labels and call identifiers.
#include "procedures/caloric/caloric_procedures.h"
#include "procedures/equilibrium/equilibrium_procedures.h"
#include "procedures/local/local_procedures.h"
#include "procedures/transport/transport_procedures.h"
#include "properties/common/external_members.h"
#include "properties/common/liquid_phase_calls.h"
#include "properties/common/property_method.h"

namespace tolvane::flash {

// The local two-phase data set fitted at the current state and properties; `fraction` is the
// liquid fraction the fit weighs the phases by, `damping` the routine's damping switch.
template <class H>
void LocalParameters(Model& m, H& h, RK_VarParam& fraction, int damping, int id,
                     const char* label) {
    m.call(Procedure<RKProc_PFLASH2_PAR>(10, h.ComponentList(),
                                         [&](auto& p) {
                                             StateArguments(p, h, Own(h.X));
                                             ArrayArgument(p, Own(h.Y), Components(h));
                                             p.Argument(fraction);
                                             ArrayArgument(p, h.K, Components(h));
                                             p.Argument(Own(h.HL));
                                             p.Argument(Own(h.HV));
                                             p.Argument(h.RHOML);
                                             p.Argument(Own(h.RHOV));
                                             p.Argument(h.MWL);
                                             p.Argument(Own(h.MWV));
                                             p.Argument(damping);
                                             p.Argument(h.DSID);
                                         }),
           id, 1, label);
}

// The local vapour enthalpy (T, P, Y and the data set).
template <class H> void LocalVapourEnthalpy(Model& m, H& h, int id, const char* label) {
    m.call(Procedure<RKProc_PENTH_MOL_VAPL>(0,
                                            [&](auto& p) {
                                                StateArguments(p, h, Own(h.Y));
                                                p.Argument(h.DSID);
                                                p.Argument(Own(h.HV));
                                            }),
           id, 0, label);
}

// The local vapour molar density (T, P and the data set).
template <class H> void LocalVapourDensity(Model& m, H& h, int id, const char* label) {
    m.call(Procedure<RKProc_PDENS_MOL_VAPL>(0,
                                            [&](auto& p) {
                                                p.Argument(Own(h.T));
                                                p.Argument(Own(h.P));
                                                p.Argument(h.DSID);
                                                p.Argument(Own(h.RHOV));
                                            }),
           id, 0, label);
}

// The local K-values (T, P, the data set and liquid number 1; no composition).
template <class H> void LocalKValues(Model& m, H& h, int id, const char* label) {
    m.call(Procedure<RKProc_PKVALUESL>(0,
                                       [&](auto& p) {
                                           p.Argument(Own(h.T));
                                           p.Argument(Own(h.P));
                                           p.Argument(h.DSID);
                                           p.Argument(1);
                                           ArrayArgument(p, h.K, Components(h));
                                       }),
           id, 0, label);
}

// The rigorous K-values (T, P, X, Y).
template <class H> void KValues(Model& m, H& h, int id, const char* label) {
    m.call(Procedure<RKProc_PKVALUES>(0, h.ComponentList(),
                                      [&](auto& p) {
                                          StateArguments(p, h, Own(h.X));
                                          ArrayArgument(p, Own(h.Y), Components(h));
                                          ArrayArgument(p, h.K, Components(h));
                                      }),
           id, 0, label);
}

} // namespace tolvane::flash
