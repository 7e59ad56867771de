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

// A local property from T, P and the data set into `out` (no composition).
template <class Proc, class H>
void LocalStateCall(Model& m, H& h, RK_VarParam& out, int id, const char* label) {
    m.call(Procedure<Proc>(0,
                           [&](auto& p) {
                               p.Argument(Own(h.T));
                               p.Argument(Own(h.P));
                               p.Argument(h.DSID);
                               p.Argument(out);
                           }),
           id, 0, label);
}

// The local vapour molar density (T, P and the data set).
template <class H> void LocalVapourDensity(Model& m, H& h, int id, const char* label) {
    LocalStateCall<RKProc_PDENS_MOL_VAPL>(m, h, Own(h.RHOV), id, label);
}

// The local K-values into `k` (T, P, the data set and the liquid's number, 1 unless given; no
// composition).
template <class H, class K>
void LocalKValues(Model& m, H& h, K& k, int id, const char* label, int liquid = 1) {
    m.call(Procedure<RKProc_PKVALUESL>(0,
                                       [&](auto& p) {
                                           p.Argument(Own(h.T));
                                           p.Argument(Own(h.P));
                                           p.Argument(h.DSID);
                                           p.Argument(liquid);
                                           ArrayArgument(p, k, Components(h));
                                       }),
           id, 0, label);
}

// The local K-values into K.
template <class H> void LocalKValues(Model& m, H& h, int id, const char* label) {
    LocalKValues(m, h, h.K, id, label);
}

// The rigorous K-values of the liquid `x` against the vapour `y` into `k` (T, P, x, y).
template <class H, class X, class Y, class K>
void KValues(Model& m, H& h, X& x, Y& y, K& k, int id, const char* label) {
    m.call(Procedure<RKProc_PKVALUES>(0, h.ComponentList(),
                                      [&](auto& p) {
                                          StateArguments(p, h, x);
                                          ArrayArgument(p, y, Components(h));
                                          ArrayArgument(p, k, Components(h));
                                      }),
           id, 0, label);
}

// The rigorous K-values of X against Y into K.
template <class H> void KValues(Model& m, H& h, int id, const char* label) {
    KValues(m, h, Own(h.X), Own(h.Y), h.K, id, label);
}

// The local equilibrium relation of the liquid `x` and the vapour `y`, one call per component
// from the data set, each naming its component (with the equilibrium efficiency `eff`, the
// residual into `resid`); the Murphree form also takes the entering vapour `yin`.
template <class Proc, class H, class X, class Y, class E, class R, class In>
void LocalRelation(Model& m, H& h, X& x, Y& y, E& eff, R& resid, In& yin, bool murphree, int id,
                   const char* label) {
    m.each(Components(h), [&](const char* i) {
        m.call(Procedure<Proc>(0, h.ComponentList(),
                               [&](auto& p) {
                                   p.Argument(y(i));
                                   p.Argument(x(i));
                                   p.Argument(eff(i));
                                   p.Argument(0.0);
                                   if (murphree) p.Argument(yin(i));
                                   p.Argument(Own(h.T));
                                   p.Argument(Own(h.P));
                                   p.Argument(i);
                                   p.Argument(h.DSID);
                                   p.Argument(1);
                                   p.Argument(resid(i));
                               }),
               id, 0, label);
    });
}

} // namespace tolvane::flash
