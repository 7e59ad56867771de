#pragma once
// The steps of a stream's assignments that the material and the polymer stream share, each
// written once over any stream S with the material stream's option and feed members. Each step
// takes the running number of its first assignment where the two streams number it differently.
#include "frame/assignments.h"
#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"
#include "frame/vocabulary/ports.h"
#include "sensor/sensor_terms.h"

#include <cmath>
#include <initializer_list>

namespace tolvane::stream {

inline bool OneOf(const RK_VarParamProp& option, std::initializer_list<const char*> values) {
    for (const char* v : values)
        if (is(option, v)) return true;
    return false;
}

// The composition bases of the feed specification that work on the standard liquid volume, or
// that need it (a concentration).
template <class S> bool OnStdVolBasis(S& s) {
    return is(s.FLOWBASIS, "StdVol") ||
           OneOf(s.COMPBASIS, {"Mass-Conc", "Mole-Conc", "StdVol-Flow", "StdVol-Frac"});
}

// The element indices 1..1 of a sub-model array that both the options select and that exists
// already, else none: a sub-model made by this call's second pass gets its settings at the next.
template <class A> TXValue Existing(A& array, bool selected) {
    return RK_IntSetValue(1, selected && array.Find(1) ? 1 : 0).Value();
}

// One assignment statement: `member` of the existing selected sub-model := value.
template <class A, class M, class V>
void Setting(Assignments& a, A& array, bool selected, M member, V value) {
    a.each(Existing(array, selected), [&](int i) { a(array(i).*member, value); });
}

// The option defaults, the emptied feed, phase, assay and blend sets, and the sensor off.
template <class S> void OptionDefaults(Assignments& a, S& s) {
    a(s.VALIDPHASES, "Vapor-Liquid");
    a(s.FLOWBASIS, "Mole");
    a(s.COMPBASIS, "Mole-Flow");
    a(s.TOTFLOWSPEC, true);
    a(s.PDRIVEN, (*s.GLOBALPDRIVEN).Logical());
    a(s.SOLVENT.VALID(), Components(s));
    a(s.ASSAYBLEND, false);
    const TXValue none = TXValue::StringSet({});
    for (RK_STRINGSET* set : {&s.FEEDCOMPS, &s.FEEDINDEX, &s.FEEDINDEX1, &s.VCOMPS, &s.LCOMPS,
                              &s.L1COMPS, &s.L2COMPS, &s.ASSAYNAMES, &s.BLENDNAMES})
        a(*set, none);
    a(s.SENSORACTIVE, "No");
    a(s.FLASHBASIS, (*s.GLOBALFLASHBASIS).String());
}

// The feed names (numbers first, first + 1): those of the assays and blends, else the components.
template <class S> void FeedIndex(Assignments& a, S& s, int first) {
    a.number(first);
    if (s.ASSAYBLEND.Logical())
        a(s.FEEDINDEX, s.FEEDCOMPS.Value());
    else {
        a.number(first + 1);
        a(s.FEEDINDEX, Components(s));
    }
}

// The feed names, then the components of the standard-liquid-volume arrays (first + 2).
template <class S> void FeedSets(Assignments& a, S& s, int first) {
    FeedIndex(a, s, first);
    a.number(first + 2);
    if (OnStdVolBasis(s)) a(s.FEEDINDEX1, Components(s));
}

// The phase component sets of the forward sub-model, by the phase option (first to first + 11).
template <class S> void PhaseSets(Assignments& a, S& s, int first) {
    struct Phase {
        int offset;
        const char* phase;
        RK_STRINGSET S::*sets[3]; // the phase sets, ended by null when fewer
    };
    const Phase phases[] = {
        {0, sensor::kVaporOnly, {&S::VCOMPS}},
        {1, sensor::kLiquidOnly, {&S::LCOMPS}},
        {2, sensor::kLiquidFreeWater, {&S::L1COMPS, &S::L2COMPS}},
        {4, sensor::kVaporLiquid, {&S::VCOMPS, &S::LCOMPS}},
        {6, sensor::kVaporLiquidFreeWater, {&S::VCOMPS, &S::L1COMPS, &S::L2COMPS}},
        {9, sensor::kVaporLiquidLiquid, {&S::VCOMPS, &S::L1COMPS, &S::L2COMPS}}};
    for (const Phase& p : phases) {
        a.number(first + p.offset);
        if (!is(s.VALIDPHASES, p.phase)) continue;
        for (RK_STRINGSET S::*set : p.sets)
            if (set) a(s.*set, Components(s));
    }
}

// One assignment statement: each element of `fractions` over `set` := 1/n, n the number of the
// stream's components; callers pass no set to divide over without components.
template <class A> void EvenOver(Assignments& a, A& fractions, const TXValue& set, int n) {
    a.each(set, [&](const char* i) { a(fractions(i), 1.0 / n); });
}

// The ports' compositions started even; no fraction at all without components.
template <class S> void EvenPortCompositions(Assignments& a, S& s) {
    const int n = set_size(&Components(s));
    if (n == 0) return;
    EvenOver(a, s.IN_F.Z, Components(s.IN_F), n);
    EvenOver(a, s.OUT_P.Z, Components(s.OUT_P), n);
}

// The flows recorded and the compositions started even: the specified ones over the feed names,
// the normalised ones over the components. Without components no fraction is assigned.
template <class S> void RecordsAndEvenCompositions(Assignments& a, S& s) {
    const TXValue& c = Components(s);
    const int n = set_size(&c);
    const TXValue none = TXValue::StringSet({});
    a(s.F.RECORD(), true);
    a(s.FM.RECORD(), true);
    const TXValue& feed = n > 0 ? s.FEEDINDEX.Value() : none;
    const TXValue& feed1 = n > 0 ? s.FEEDINDEX1.Value() : none;
    EvenOver(a, s.ZR, feed, n);
    EvenOver(a, s.ZMR, feed, n);
    EvenOver(a, s.ZVLSTDR, feed, n);
    EvenOver(a, s.ZN, c, n);
    EvenOver(a, s.ZMN, c, n);
    EvenOver(a, s.ZVLSTDN, feed1, n);
    a(s.T.RECORD(), true);
    a(s.P.RECORD(), true);
}

// Statements first and first + 1: the component molar weights and standard liquid molar volumes
// from the data the host holds for the component list, where it has them. A value the user set
// outranks these, as it outranks every assignment.
template <class S> void ComponentConstants(Assignments& a, S& s, int first) {
    const RK_COMPONENTLISTNAME* list = s.ComponentList();
    if (!list) return;
    const auto known = [&](auto& array, double RK_ComponentConstants::*value, int number) {
        a.number(number);
        a.each(Components(s), [&](const char* c) {
            const double x = list->Constants(c).*value;
            if (std::isfinite(x)) a(array(c), x);
        });
    };
    known(s.MWC, &RK_ComponentConstants::molarWeight, first);
    known(s.VLSTDC, &RK_ComponentConstants::standardLiquidVolume, first + 1);
}

// Whether something other than the stream's specification sets its total flow.
template <class S> bool TotalFlowFree(S& s, bool inlet, bool cut) {
    return inlet || s.PDRIVEN.Logical() ||
           (!s.TOTFLOWSPEC.Logical() &&
            OneOf(s.COMPBASIS, {"Mass-Flow", "Mole-Flow", "StdVol-Flow"})) ||
           cut;
}

// The specified total flow of the flow basis: free (first to first + 3) or fixed (first + 4 to
// first + 7).
template <class S> void TotalFlowSpecification(Assignments& a, S& s, int first, bool free) {
    struct TotalFlow {
        const char* basis;
        RK_REALVARIABLE* flow;
    };
    const TotalFlow flows[] = {
        {"Mole", &s.FR}, {"Mass", &s.FMR}, {"Volume", &s.FVR}, {"StdVol", &s.FVLSTDR}};
    for (int k = 0; k < 4; ++k)
        if (is(s.FLOWBASIS, flows[k].basis)) {
            a.number(first + k + (free ? 0 : 4));
            a(flows[k].flow->SPEC(), free ? RK_FREE : RK_FIXED);
        }
}

// The feed's state (first, first + 1) unless a vapour fraction is specified, its composition on
// the composition basis (first + 2 to first + 9) and the standard liquid volumes it needs
// (first + 10).
template <class S> void FeedSpecification(Assignments& a, S& s, int first) {
    a.number(first);
    if (s.VFR.CurrSpec() != RK_FIXED && s.VFMR.CurrSpec() != RK_FIXED) {
        a(s.T.SPEC(), RK_FIXED);
        a(s.P.SPEC(), RK_FIXED);
    }
    // One basis of the chain fixes its specified composition, over the feed names its array
    // holds: a stream whose concentrations run over its components alone leaves the assays and
    // blends that the feed names to the other bases.
    const auto fix = [&](int offset, const char* basis, auto& array) {
        if (!is(s.COMPBASIS, basis)) return false;
        a.number(first + offset);
        a.each(s.FEEDINDEX, [&](const char* i) {
            if (array.Find(i)) a(array(i).SPEC(), RK_FIXED);
        });
        return true;
    };
    fix(2, "Mole-Frac", s.ZR) || fix(3, "Mass-Frac", s.ZMR) || fix(4, "StdVol-Frac", s.ZVLSTDR) ||
        fix(5, "Mole-Flow", s.FCR) || fix(6, "Mass-Flow", s.FMCR) ||
        fix(7, "StdVol-Flow", s.FVLSTDCR) || fix(8, "Mole-Conc", s.C) || fix(9, "Mass-Conc", s.CM);
    a.number(first + 10);
    if (is(s.FLOWBASIS, "StdVol") || OneOf(s.COMPBASIS, {"StdVol-Flow", "StdVol-Frac"}))
        a.each(Components(s), [&](const char* i) { a(s.VLSTDC(i).SPEC(), RK_FIXED); });
}

// The pressure of a stream with a connected inlet: the stream's own (first, first + 1), fixed
// when it drives an open outlet; with the connection cut, the inlet's (first + 2, first + 3),
// fixed when the stream is pressure driven.
template <class S> void PressureSpecification(Assignments& a, S& s, int first, bool cut) {
    const bool driven = s.PDRIVEN.Logical();
    if (!cut) {
        const bool fixed = driven && !Connected(s.OUT_P);
        a.number(fixed ? first : first + 1);
        a(s.P.SPEC(), fixed ? RK_FIXED : RK_FREE);
    } else {
        a.number(driven ? first + 2 : first + 3);
        a(s.IN_F.P.SPEC(), driven ? RK_FIXED : RK_FREE);
    }
}

} // namespace tolvane::stream
