#pragma once
// The property-method switch that every property and flash model carries: rigorous properties
// from the routines "wyl", local models fitted into a data set by "RKPropMod", or the polymer
// forms of the rigorous routines.
//
// A model declares the members by their usual names (GLOBALPROPMODE and the four limits through
// its global links, PROPMODE, T, P, its composition, DSID, POLYMERPROP, SEGMENTS, ZMOMC, SFLOWC,
// SMOMC; T and P its own or, in a variant with external state, externals) in its own order; this
// header gives it the assignments that set them, the one test that picks a branch, and the argument
// blocks the calls of each branch share. Each model states its own calls per branch.
#include "frame/assignments.h"
#include "frame/engine/model.h"
#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"
#include "procedures/machinery/procedure_call_site.h"
#include "properties/common/external_members.h"

namespace tolvane {

enum class PropertyMethod { kRigorous, kPolymer, kLocal };

// Local unless PROPMODE is "Rigorous"; on the rigorous side polymer unless POLYMERPROP is "No".
// A value outside the lists falls to the last alternative of its test.
inline PropertyMethod SelectedMethod(const RK_VarParamProp& propmode,
                                     const RK_VarParamProp& polymerprop) {
    if (!is(propmode, "Rigorous")) return PropertyMethod::kLocal;
    return is(polymerprop, "No") ? PropertyMethod::kRigorous : PropertyMethod::kPolymer;
}

// The switch as one statement (one group): `rigorousSide` holds the statements of the rigorous
// side, among them the inner test of `RigorousOrPolymer`; `local` the local statements.
template <class Holder, class R, class L>
void RigorousOrLocal(Model& m, const Holder& h, R&& rigorousSide, L&& local) {
    m.when(is(h.PROPMODE, "Rigorous"), rigorousSide, local);
}

// The inner test of the rigorous side.
template <class Holder, class R, class P>
void RigorousOrPolymer(Model& m, const Holder& h, R&& rigorous, P&& polymer) {
    m.when(is(h.POLYMERPROP, "No"), rigorous, polymer);
}

// The whole switch of a model with nothing on the rigorous side besides the inner test.
template <class Holder, class R, class P, class L>
void PropertyMethodSwitch(Model& m, const Holder& h, R&& rigorous, P&& polymer, L&& local) {
    RigorousOrLocal(
        m, h, [&] { RigorousOrPolymer(m, h, rigorous, polymer); }, local);
}

// The bounds of T and P from the global limits: lower and upper of T, then of P.
template <class Holder> void AssignStateBounds(Assignments& a, Holder& h) {
    a(Own(h.T).LOWER(), (*h.T_MIN).v());
    a(Own(h.T).UPPER(), (*h.T_MAX).v());
    a(Own(h.P).LOWER(), (*h.P_MIN).v());
    a(Own(h.P).UPPER(), (*h.P_MAX).v());
}

// PROPMODE "Rigorous" for a polymer system (POLYMERPROP "Yes" as it stands now); one number
// either way.
template <class Holder> void ForceRigorousForPolymers(Assignments& a, Holder& h) {
    if (is(h.POLYMERPROP, "Yes")) {
        a(h.PROPMODE, "Rigorous");
    } else {
        a.number(a.Next() + 1);
    }
}

// The model's options and bounds after its global links (numbered from there on): PROPMODE from
// the global, the bounds of T and P from the global limits, the composition at 1/n, POLYMERPROP
// "No", SEGMENTS from the component list's option, and PROPMODE "Rigorous" for polymer systems.
// A value set by the user or an enclosing model outranks each of these, as the host decides.
template <class Holder, class Composition>
void AssignPropertyMethod(Assignments& a, Holder& h, Composition& composition) {
    a(h.PROPMODE, (*h.GLOBALPROPMODE).String());
    AssignStateBounds(a, h);
    AssignEvenFractions(a, composition, Components(h));
    a(h.POLYMERPROP, "No");
    a(h.SEGMENTS, Option(h, "SEGMENTS"));
    ForceRigorousForPolymers(a, h);
}

// An array argument over a set, element by element in the set's order.
template <class Args, class Array> void ArrayArgument(Args& p, Array& array, const TXValue& set) {
    p.Argument();
    p.SetDimensionSize(set_size(&set));
    EachElement(set, [&](const char* e) { p.Element(array(e)); });
}

// T, P and the composition: the inputs of the rigorous calls and the parameter update.
template <class Args, class Holder, class Composition>
void StateArguments(Args& p, Holder& h, Composition& composition) {
    p.Argument(Own(h.T));
    p.Argument(Own(h.P));
    ArrayArgument(p, composition, Components(h));
}

// The state and the polymer's moments and segment flows: the inputs of the polymer calls.
template <class Args, class Holder, class Composition>
void PolymerArguments(Args& p, Holder& h, Composition& composition) {
    StateArguments(p, h, composition);
    p.Argument(Own(h.ZMOMC));
    ArrayArgument(p, Own(h.SFLOWC), h.SEGMENTS.Value());
    p.Argument(Own(h.SMOMC));
}

// A call whose inputs are the state (T, P, composition) and whose output is `out`, constructed
// with the model's component list: the rigorous calls and the parameter updates.
template <class Proc, class H, class C, class Out>
void StateCall(Model& m, H& h, C& composition, Out& out, int id, int mode, int flag,
               const char* label) {
    m.call(Procedure<Proc>(mode, h.ComponentList(),
                           [&](auto& p) {
                               StateArguments(p, h, composition);
                               p.Argument(out);
                           }),
           id, flag, label);
}

// A polymer call: the state, the moments and the segment flows in, `out` out; unlabelled unless
// a label is given.
template <class Proc, class H, class C, class Out>
void PolymerCall(Model& m, H& h, C& composition, Out& out, int id, const char* label = nullptr) {
    m.call(Procedure<Proc>(0, h.ComponentList(),
                           [&](auto& p) {
                               PolymerArguments(p, h, composition);
                               p.Argument(out);
                           }),
           id, 0, label);
}

// The rigorous molecular weight of the composition into MW.
template <class Proc, class H, class C> void MolWeightCall(Model& m, H& h, C& composition, int id) {
    m.call(Procedure<Proc>(0, h.ComponentList(),
                           [&](auto& p) {
                               ArrayArgument(p, composition, Components(h));
                               p.Argument(h.MW);
                           }),
           id, 0, "Rig_molweight");
}

} // namespace tolvane
