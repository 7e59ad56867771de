#pragma once
// The four rate laws as the holder of one reaction keeps them: each in an array over an internal
// index set that holds the element 1 while the law is the reaction's, and nothing otherwise.
#include "frame/assignments.h"
#include "frame/members.h"
#include "kinetics/rate_laws/equilibrium_rate.h"
#include "kinetics/rate_laws/glhhw_rate.h"
#include "kinetics/rate_laws/lhhw_rate.h"
#include "kinetics/rate_laws/power_law.h"

#define TOLVANE_RATE_LAW_ARRAYS                                                                    \
    RK_INTEGERSET RK_POWERLAW_SET1;                                                                \
    RK_ARRAY_I<RK_POWERLAWRXNRATE, RK_POWERLAWRXNRATE> POWERLAW;                                   \
    RK_INTEGERSET RK_LHHW_SET1;                                                                    \
    RK_ARRAY_I<RK_LHHWRXNRATE, RK_LHHWRXNRATE> LHHW;                                               \
    RK_INTEGERSET RK_GLHHW_SET1;                                                                   \
    RK_ARRAY_I<RK_GLHHWRXNRATE, RK_GLHHWRXNRATE> GLHHW;                                            \
    RK_INTEGERSET RK_EQUIL_SET1;                                                                   \
    RK_ARRAY_I<RK_EQUILRXNRATE, RK_EQUILRXNRATE> EQUIL

namespace tolvane::kinetics {

template <class H> void RegisterRateLawArrays(H& h, Members& m) {
    m.add(h.RK_POWERLAW_SET1, "RK_POWERLAW_SET1");
    m.add(h.POWERLAW, "POWERLAW");
    m.add(h.RK_LHHW_SET1, "RK_LHHW_SET1");
    m.add(h.LHHW, "LHHW");
    m.add(h.RK_GLHHW_SET1, "RK_GLHHW_SET1");
    m.add(h.GLHHW, "GLHHW");
    m.add(h.RK_EQUIL_SET1, "RK_EQUIL_SET1");
    m.add(h.EQUIL, "EQUIL");
}

template <class H> void BindRateLawArrays(H& h) {
    h.POWERLAW.SetDim(h.RK_POWERLAW_SET1);
    h.LHHW.SetDim(h.RK_LHHW_SET1);
    h.GLHHW.SetDim(h.RK_GLHHW_SET1);
    h.EQUIL.SetDim(h.RK_EQUIL_SET1);
}

} // namespace tolvane::kinetics
