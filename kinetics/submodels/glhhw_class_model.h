#pragma once
// The adsorption expression of one subclass of a generalised-LHHW kinetic class: an adsorption
// constant per term from its temperature correlation, the concentrations of the active
// components in the user's units raised to their exponents, and the terms combined, raised to
// the adsorption power and scaled to be of order one.
#include "kinetics/submodels/mf2conc.h"

#include <type_traits>

// The reaction-rate model's state that a class model reads through its class union, declared
// alike on both, in this order; the class model takes its class number among them.
#define TOLVANE_CLASS_STATE_EXTERNALS(CLASS_NUMBER)                                                \
    RK_External<RK_ARRAY_S<RK_FRACTION, RK_FRACTION>> CATEFF;                                      \
    RK_External<RK_ARRAY_I<RK_MF2CONC, RK_MF2CONC>> DRVFORCE;                                      \
    RK_External<RK_ARRAY_S<RK_FRACTION, RK_FRACTION>> HOLDUP;                                      \
    RK_External<RK_INTEGERPARAMETER> ICFG;                                                         \
    CLASS_NUMBER                                                                                   \
    RK_External<RK_ARRAY_I<RK_UVORXNCFGMODEL, RK_UVORXNCFGMODEL>> IRXNCFGMODEL;                    \
    RK_External<RK_ARRAY_S<RK_MOLWEIGHT, RK_MOLWEIGHT>> MW;                                        \
    RK_External<RK_PRESSURE> P;                                                                    \
    RK_External<RK_ARRAY_S<RK_DENS_MOL, RK_DENS_MOL>> RHO;                                         \
    RK_External<RK_TEMPERATURE> T;                                                                 \
    RK_External<RK_ARRAY_SS<RK_MOLEFRACTION, RK_MOLEFRACTION>> Z

namespace tolvane::kinetics {
// Registers those externals in their order; the class number only where it is one of them.
template <class H> void RegisterClassState(H& h, Members& m) {
    m.add(h.CATEFF, "CATEFF");
    m.add(h.DRVFORCE, "DRVFORCE");
    m.add(h.HOLDUP, "HOLDUP");
    m.add(h.ICFG, "ICFG");
    if constexpr (std::is_base_of_v<RK_ExternalBase, decltype(h.ICLS)>) m.add(h.ICLS, "ICLS");
    m.add(h.IRXNCFGMODEL, "IRXNCFGMODEL");
    m.add(h.MW, "MW");
    m.add(h.P, "P");
    m.add(h.RHO, "RHO");
    m.add(h.T, "T");
    m.add(h.Z, "Z");
}
} // namespace tolvane::kinetics

class TOLVANE_EXPORT RK_GLHHWCLSDIST : public RK_GENERICMODEL {
    TOLVANE_GLOBAL_LINKS(TOLVANE_GLHHWCLSDIST_LINKS)
public:
    TOLVANE_CLASS_STATE_EXTERNALS(RK_External<RK_INTEGERPARAMETER> ICLS;);
    RK_GLOBALSTRUCTUREREFNAME<RK_UVORXNCFG> IRXNCFG;
    RK_INTEGERPARAMETER ISUBCLS;
    RK_INTEGERPARAMETER ICLSCONCTYPE;
    RK_INTEGERSET ADSTERMSET;
    RK_STRINGSET ACTIVECOMPS;
    RK_ARRAY_S<RK_REALVARIABLE, RK_REALVARIABLE> CONCUSER;
    RK_ARRAY_I<RK_REALVARIABLE, RK_REALVARIABLE> LNKADS;
    RK_ARRAY_I<RK_REALVARIABLE, RK_REALVARIABLE> KADS;
    RK_REALVARIABLE ADSEXPRESS;
    RK_REALVARIABLE ADSSCALE;
    RK_ARRAY_I<RK_REALVARIABLE, RK_REALVARIABLE> KADTERMSCALE;
    RK_ARRAY_IS<RK_REALVARIABLE, RK_REALVARIABLE> ADSCOMPDRVFORCETERM;

    // The parameters of this model's class and subclass in the configuration it names.
    RK_GLHHWCLSPARAM& Subclass();

    TOLVANE_TYPE(RK_GLHHWCLSDIST, RK_GENERICMODEL, "Model GLHHWCLSDIST\t2006.5", Members, Dims,
                 Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_GLHHWCLSDIST)
TOLVANE_EXTERN_ARRAY_OF(I, RK_GLHHWCLSDIST)
