#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"
#include "frame/vocabulary/ports.h"
#include "streams/material/stream_selection.h"
#include "streams/material/stream_terms.h"

#include <string>

using namespace tolvane;
using namespace tolvane::stream;

namespace {

bool OneOf(const RK_VarParamProp& option, std::initializer_list<const char*> values) {
    for (const char* v : values)
        if (is(option, v)) return true;
    return false;
}

// The composition bases of the feed specification that work on the standard liquid volume, or
// that need it (a concentration).
bool OnStdVolBasis(RK_MATERIALSTREAM& s) {
    return is(s.FLOWBASIS, "StdVol") ||
           OneOf(s.COMPBASIS, {"Mass-Conc", "Mole-Conc", "StdVol-Flow", "StdVol-Frac"});
}

// The electrolyte chemistry is in force: the component list works on true components and names
// a chemistry.
bool ChemistryPresent(RK_MATERIALSTREAM& s) {
    const TXValue& chemistry = s.GLOBALCHEM.Value();
    return is(s.SSIMAPP, "Yes") && !(chemistry == TXValue::StringSet({"<none>"})) &&
           set_size(&chemistry) > 0;
}

// The element indices 1..1 of a sub-model array that both the options select and that exists
// already, else none: a sub-model made by this call's second pass gets its settings at the next.
template <class A> TXValue Existing(A& array, bool selected) {
    return RK_IntSetValue(1, selected && array.Find(1) ? 1 : 0).Value();
}

} // namespace

void RK_MATERIALSTREAM::IndexSets(tolvane::Assignments& a) {
#define TOLVANE_MATERIALSTREAM_FORWARD_SET(NAME, ARRAY, PHASE, SWITCH)                             \
    a.indexSet(RK_##NAME##_SET1, RK_IntSetValue(1, Selects(*this, submodel::NAME, false)));
#define TOLVANE_MATERIALSTREAM_REVERSE_SET(NAME, ARRAY, PHASE, SWITCH)                             \
    a.indexSet(RK_##NAME##_REV_SET1, RK_IntSetValue(1, Selects(*this, submodel::NAME, true)));
    TOLVANE_MATERIALSTREAM_SUBMODELS(TOLVANE_MATERIALSTREAM_FORWARD_SET)
    TOLVANE_MATERIALSTREAM_SUBMODELS(TOLVANE_MATERIALSTREAM_REVERSE_SET)
#undef TOLVANE_MATERIALSTREAM_FORWARD_SET
#undef TOLVANE_MATERIALSTREAM_REVERSE_SET
    a.indexSet(RK_SSENSOR_SET1, RK_IntSetValue(1, SensorActive(*this)));
}

void RK_MATERIALSTREAM::Assignments(tolvane::Assignments& a) {
    const TXValue& c = Components(*this);
    const int n = set_size(&c);
    const TXValue none = TXValue::StringSet({});
    const bool inlet = Connected(IN_F);
    const bool outlet = Connected(OUT_P);
    const bool cut = is(PASSTHROUGH, "Cut");
    // 1/n to each element of a set; callers pass no set to divide over without components.
    const auto even = [&](auto& fractions, const TXValue& set) {
        a.each(set, [&](const char* i) { a(fractions(i), 1.0 / n); });
    };

    a(VALIDPHASES, "Vapor-Liquid");
    a(FLOWBASIS, "Mole");
    a(COMPBASIS, "Mole-Flow");
    a(TOTFLOWSPEC, true);
    a(PDRIVEN, (*GLOBALPDRIVEN).Logical());
    a(SOLVENT.VALID(), c);
    a(ASSAYBLEND, false);
    for (RK_STRINGSET* set : {&FEEDCOMPS, &FEEDINDEX, &FEEDINDEX1, &VCOMPS, &LCOMPS, &L1COMPS,
                              &L2COMPS, &ASSAYNAMES, &BLENDNAMES})
        a(*set, none);
    a(SENSORACTIVE, "No");
    a(FLASHBASIS, (*GLOBALFLASHBASIS).String());
    a.number(42);
    if (PDRIVEN.Logical()) a(TOTFLOWSPEC, true);
    const bool reverse = ReverseFlow(*this);

    // Even port compositions; no fraction at all without components.
    a.number(43);
    if (n > 0) {
        even(IN_F.Z, Components(IN_F));
        even(OUT_P.Z, Components(OUT_P));
        if (reverse) {
            even(IN_F.ZREV, Components(IN_F));
            even(OUT_P.ZREV, Components(OUT_P));
        }
    }

    // The feed names: the stream specifies its own feed with nothing at the inlet, and also when
    // the inlet is cut off from it.
    const auto feedIndex = [&](int number) {
        a.number(number);
        if (ASSAYBLEND.Logical())
            a(FEEDINDEX, FEEDCOMPS.Value());
        else {
            a.number(number + 1);
            a(FEEDINDEX, c);
        }
    };
    if (!inlet || cut) {
        feedIndex(47);
        a.number(49);
        if (OnStdVolBasis(*this)) a(FEEDINDEX1, c);
    }
    // The phase component sets of the forward sub-model.
    if (!inlet) {
        struct PhaseSets {
            int number;
            const char* phase;
            RK_STRINGSET* sets[3]; // the phase sets, ended by null when fewer
        };
        const PhaseSets phaseSets[] = {{50, kVaporOnly, {&VCOMPS}},
                                       {51, kLiquidOnly, {&LCOMPS}},
                                       {52, kLiquidFreeWater, {&L1COMPS, &L2COMPS}},
                                       {54, kVaporLiquid, {&VCOMPS, &LCOMPS}},
                                       {56, kVaporLiquidFreeWater, {&VCOMPS, &L1COMPS, &L2COMPS}},
                                       {59, kVaporLiquidLiquid, {&VCOMPS, &L1COMPS, &L2COMPS}}};
        for (const PhaseSets& p : phaseSets) {
            a.number(p.number);
            if (!is(VALIDPHASES, p.phase)) continue;
            for (RK_STRINGSET* set : p.sets)
                if (set) a(*set, c);
        }
    }
    a.number(62);
    if (inlet && !IN_F.AV.ISMATCHED().Logical()) {
        a(IN_F.AV.SPEC(), RK_FIXED);
        a(IN_F.AV, 1);
    }
    if (reverse && !outlet) feedIndex(64);

    a.number(66);
    a(F.RECORD(), true);
    a(FM.RECORD(), true);
    const TXValue& feed = n > 0 ? FEEDINDEX.Value() : none;
    const TXValue& feed1 = n > 0 ? FEEDINDEX1.Value() : none;
    even(ZR, feed);
    even(ZMR, feed);
    even(ZVLSTDR, feed);
    even(ZN, c);
    even(ZMN, c);
    even(ZVLSTDN, feed1);
    a(T.RECORD(), true);
    a(P.RECORD(), true);
    a(VF.RECORD(), true);
    a.each(c, [&](const char* i) { a(GEN(i), 0.0); });
    a(GLOBALCHEM, OptionNames(Option(*this, "CHEMISTRY")));
    a(SIMAPP, OptionNames(Option(*this, "TRUE-COMP")));
    a.each(SIMAPP, [&](const char* s) { a(SSIMAPP, s); });

    // The electrolyte switches.
    if (ChemistryPresent(*this)) {
        a(EFLASH, "Yes");
        if (OneOf(VALIDPHASES, {kLiquidOnly, kVaporLiquid}))
            a(TRUECOMPS, "Yes");
        else {
            a.number(83);
            a(TRUECOMPS, "No");
        }
    } else {
        a.number(84);
        a(EFLASH, "No");
        a(TRUECOMPS, "No");
    }
    // The chemistry's name; none without a chemistry, so that no earlier name stays behind.
    a.number(86);
    if (set_size(&GLOBALCHEM.Value()) == 0)
        a(CHEMID, "");
    else
        a.each(GLOBALCHEM,
               [&](const char* g) { a(CHEMID, ("Chemistry." + std::string(g)).c_str()); });
    a(CHEMISTRYNAME, CHEMID.String());

    // The settings of the sub-models that exist.
    const auto setting = [&](auto& array, const SubModel& kind, bool rev, auto member,
                             const char* value) {
        a.each(Existing(array, Selects(*this, kind, rev)),
               [&](int i) { a(array(i).*member, value); });
    };
    const char* phases = VALIDPHASES.String();
    const char* chemistry = CHEMISTRYNAME.String();
    const char* basis = FLASHBASIS.String();
    for (bool rev : {false, true}) {
        setting(rev ? PEVAP_REV : PEVAP, submodel::PEVAP, rev, &RK_PROPS_EFLASH::VALIDPHASES,
                phases);
        setting(rev ? PEVAP_REV : PEVAP, submodel::PEVAP, rev, &RK_PROPS_EFLASH::CHEMISTRYNAME,
                chemistry);
        setting(rev ? PELIQ_REV : PELIQ, submodel::PELIQ, rev, &RK_PROPS_EFLASH::CHEMISTRYNAME,
                chemistry);
        setting(rev ? PELIQ_REV : PELIQ, submodel::PELIQ, rev, &RK_PROPS_EFLASH::VALIDPHASES,
                phases);
        setting(rev ? PLIQW_REV : PLIQW, submodel::PLIQW, rev, &RK_PROPS_LWE::FLASHBASIS, basis);
        setting(rev ? PFLASH2_REV : PFLASH2, submodel::PFLASH2, rev, &RK_PROPS_FLASH2::FLASHBASIS,
                basis);
        setting(rev ? PEFLASH2_REV : PEFLASH2, submodel::PEFLASH2, rev,
                &RK_PROPS_EFLASH::CHEMISTRYNAME, chemistry);
        setting(rev ? PEFLASH2_REV : PEFLASH2, submodel::PEFLASH2, rev,
                &RK_PROPS_EFLASH::VALIDPHASES, phases);
        setting(rev ? PFLASH2W_REV : PFLASH2W, submodel::PFLASH2W, rev,
                &RK_PROPS_FLASH2W::FLASHBASIS, basis);
        setting(rev ? PFLASH3_REV : PFLASH3, submodel::PFLASH3, rev, &RK_PROPS_FLASH3::FLASHBASIS,
                basis);
    }

    // Without reverse flow no flow turns negative.
    a.number(108);
    if (!reverse) {
        for (RK_REALVARIABLE* flow : std::initializer_list<RK_REALVARIABLE*>{
                 &F, &FM, &FV, &FVLSTD, &FR, &FMR, &FVR, &FVLSTDR})
            a(flow->LOWER(), 0);
        const auto nonNegative = [&](auto& flows, const TXValue& set) {
            a.each(set, [&](const char* i) { a(flows(i).LOWER(), 0); });
        };
        nonNegative(FC, c);
        nonNegative(FMC, c);
        nonNegative(FVLSTDC, FEEDINDEX1.Value());
        nonNegative(FCN, c);
        nonNegative(FMCN, c);
        nonNegative(FVLSTDCN, FEEDINDEX1.Value());
        nonNegative(FCR, FEEDINDEX.Value());
        nonNegative(FMCR, FEEDINDEX.Value());
        nonNegative(FVLSTDCR, FEEDINDEX.Value());
    }

    // The specified total flow of the flow basis: free where something else sets the flow.
    const bool totalFree =
        inlet || PDRIVEN.Logical() ||
        (!TOTFLOWSPEC.Logical() && OneOf(COMPBASIS, {"Mass-Flow", "Mole-Flow", "StdVol-Flow"})) ||
        cut;
    struct TotalFlow {
        const char* basis;
        RK_REALVARIABLE* flow;
        int free;
    };
    for (const TotalFlow& t : {TotalFlow{"Mole", &FR, 125}, TotalFlow{"Mass", &FMR, 126},
                               TotalFlow{"Volume", &FVR, 127}, TotalFlow{"StdVol", &FVLSTDR, 128}})
        if (is(FLOWBASIS, t.basis)) {
            a.number(totalFree ? t.free : t.free + 4);
            a(t.flow->SPEC(), totalFree ? RK_FREE : RK_FIXED);
        }

    // The feed specification.
    a.number(133);
    if (!inlet || cut) {
        const bool vapourFraction = VFR.CurrSpec() == RK_FIXED || VFMR.CurrSpec() == RK_FIXED;
        if (!vapourFraction) {
            a(T.SPEC(), RK_FIXED);
            a(P.SPEC(), RK_FIXED);
        }
        // One basis of the chain fixes its specified composition.
        const auto fix = [&](int number, const char* basis, auto& array) {
            if (!is(COMPBASIS, basis)) return false;
            a.number(number);
            a.each(FEEDINDEX, [&](const char* i) { a(array(i).SPEC(), RK_FIXED); });
            return true;
        };
        fix(135, "Mole-Frac", ZR) || fix(136, "Mass-Frac", ZMR) ||
            fix(137, "StdVol-Frac", ZVLSTDR) || fix(138, "Mole-Flow", FCR) ||
            fix(139, "Mass-Flow", FMCR) || fix(140, "StdVol-Flow", FVLSTDCR) ||
            fix(141, "Mole-Conc", C) || fix(142, "Mass-Conc", CM);
        a.number(143);
        if (is(FLOWBASIS, "StdVol") || OneOf(COMPBASIS, {"StdVol-Flow", "StdVol-Frac"}))
            a.each(c, [&](const char* i) { a(VLSTDC(i).SPEC(), RK_FIXED); });
        a.number(144);
        a(IN_F.AV, 1.0);
        a(IN_F.AV.SPEC(), RK_FIXED);
    }

    // A connected inlet: under reverse flow with nothing at the outlet, the stream gives the
    // outlet the composition and temperature it computes.
    a.number(146);
    if (inlet) {
        if (!cut) {
            if (!outlet && reverse) {
                const TXValue shared = FeedComponents(*this);
                if (OneOf(COMPBASIS, {"Mass-Conc", "Mass-Flow", "Mass-Frac"})) {
                    a.each(FEEDINDEX, [&](const char* i) { a(ZMR(i).SPEC(), RK_FIXED); });
                    a.each(shared, [&](const char* i) { a(ZMR(i), ZMN(i).v()); });
                } else {
                    a.number(148);
                    a.each(FEEDINDEX, [&](const char* i) { a(ZR(i).SPEC(), RK_FIXED); });
                    a.each(shared, [&](const char* i) { a(ZR(i), ZN(i).v()); });
                }
                a.number(150);
                a(OUT_P.TREV.SPEC(), RK_FIXED);
                a(OUT_P.TREV, T.v());
            }
            a.number(PDRIVEN.Logical() && !outlet ? 152 : 153);
            a(P.SPEC(), PDRIVEN.Logical() && !outlet ? RK_FIXED : RK_FREE);
        } else {
            a.number(PDRIVEN.Logical() ? 154 : 155);
            a(IN_F.P.SPEC(), PDRIVEN.Logical() ? RK_FIXED : RK_FREE);
        }
    }

    // The reverse-flow side of a connected port: fixed where the connection does not set it
    // (outlet, reverse flow) or where it does (inlet, no reverse flow).
    const auto fixMatched = [&](int number, auto& variable, bool matched) {
        a.number(number);
        if (variable.ISMATCHED().Logical() == matched) a(variable.SPEC(), RK_FIXED);
    };
    const auto fixMatchedEach = [&](int number, auto& array, bool matched) {
        a.number(number);
        a.each(c, [&](const char* i) {
            if (array(i).ISMATCHED().Logical() == matched) a(array(i).SPEC(), RK_FIXED);
        });
    };
    if (reverse && outlet) {
        fixMatched(156, OUT_P.TREV, false);
        fixMatchedEach(157, OUT_P.ZREV, false);
        fixMatched(158, OUT_P.HREV, false);
        fixMatched(159, OUT_P.AVREV, false);
    }
    if (!reverse && inlet) {
        fixMatched(160, IN_F.TREV, true);
        fixMatched(161, IN_F.HREV, true);
        fixMatchedEach(162, IN_F.ZREV, true);
        fixMatched(163, IN_F.AVREV, true);
    }

    a.number(164);
    a.each(Existing(SSENSOR, SensorActive(*this)),
           [&](int i) { a(SSENSOR(i).VALIDPHASES, VALIDPHASES.String()); });
}
