#pragma once
// Procedure calls for one liquid phase of a model, over the phase's own members: its composition,
// its data set in the local method and the variable each call determines. The liquid, the
// liquid-free-water and the liquid-liquid models make them for each of their liquids under
// labels of their own. T and P are the model's (its own or, in a variant with external state,
// its enclosing model's).
#include "procedures/caloric/caloric_procedures.h"
#include "procedures/equilibrium/equilibrium_procedures.h"
#include "procedures/local/local_procedures.h"
#include "procedures/transport/transport_procedures.h"
#include "properties/common/property_method.h"

namespace tolvane {

// The local enthalpy of liquid number `liquid`: T, the composition, the data set and the liquid
// number in; no pressure.
template <class H, class C>
void LocalLiquidEnthalpy(Model& m, H& h, C& x, RK_VarParam& dataSet, int liquid, RK_VarParam& out,
                         int id, const char* label) {
    m.call(Procedure<RKProc_PENTH_MOL_LIQL>(0,
                                            [&](auto& p) {
                                                p.Argument(Own(h.T));
                                                ArrayArgument(p, x, Components(h));
                                                p.Argument(dataSet);
                                                p.Argument(liquid);
                                                p.Argument(out);
                                            }),
           id, 0, label);
}

// The local mass density of liquid number `liquid`: T, the data set and the liquid number in.
template <class H>
void LocalLiquidMassDensity(Model& m, H& h, RK_VarParam& dataSet, int liquid, RK_VarParam& out,
                            int id, const char* label) {
    m.call(Procedure<RKProc_PDENS_MASS_LIQL>(0,
                                             [&](auto& p) {
                                                 p.Argument(Own(h.T));
                                                 p.Argument(dataSet);
                                                 p.Argument(liquid);
                                                 p.Argument(out);
                                             }),
           id, 0, label);
}

// The local molecular weight of a composition read through the data set.
template <class H, class C>
void LocalMolWeightOf(Model& m, H& h, C& x, RK_VarParam& dataSet, RK_VarParam& out, int id,
                      const char* label) {
    m.call(Procedure<RKProc_PMOLWEIGHTL>(0,
                                         [&](auto& p) {
                                             ArrayArgument(p, x, Components(h));
                                             p.Argument(dataSet);
                                             p.Argument(out);
                                         }),
           id, 0, label);
}

// The rigorous molecular weight of a composition, of its fractions as given or, by `mode`,
// normalised.
template <class H, class C>
void MolWeightOf(Model& m, H& h, C& x, RK_VarParam& out, int id, const char* label,
                 int mode = RK_MOLWEIGHT_OF_FRACTIONS) {
    m.call(Procedure<RKProc_PMOLWEIGHT>(mode, h.ComponentList(),
                                        [&](auto& p) {
                                            ArrayArgument(p, x, Components(h));
                                            p.Argument(out);
                                        }),
           id, 0, label);
}

// A free-water property from T and P (the rigorous free-water calls).
template <class Proc, class H>
void WaterCall(Model& m, H& h, RK_VarParam& out, int id, const char* label) {
    m.call(Procedure<Proc>(0, h.ComponentList(),
                           [&](auto& p) {
                               p.Argument(Own(h.T));
                               p.Argument(Own(h.P));
                               p.Argument(out);
                           }),
           id, 0, label);
}

// A local property from T and the data set (the local free-water calls and K-values).
template <class Proc, class H>
void LocalTemperatureCall(Model& m, H& h, RK_VarParam& dataSet, RK_VarParam& out, int id,
                          const char* label) {
    m.call(Procedure<Proc>(0,
                           [&](auto& p) {
                               p.Argument(Own(h.T));
                               p.Argument(dataSet);
                               p.Argument(out);
                           }),
           id, 0, label);
}

} // namespace tolvane
