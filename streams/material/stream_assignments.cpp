#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"
#include "frame/vocabulary/ports.h"
#include "streams/material/stream_assignment_steps.h"
#include "streams/material/stream_selection.h"
#include "streams/material/stream_terms.h"

#include <string>

using namespace tolvane;
using namespace tolvane::stream;

namespace {

// The electrolyte chemistry is in force: the component list works on true components and names
// a chemistry.
bool ChemistryPresent(RK_MATERIALSTREAM& s) {
    const TXValue& chemistry = s.GLOBALCHEM.Value();
    return is(s.SSIMAPP, "Yes") && !(chemistry == TXValue::StringSet({"<none>"})) &&
           set_size(&chemistry) > 0;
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
    const bool inlet = Connected(IN_F);
    const bool outlet = Connected(OUT_P);
    const bool cut = is(PASSTHROUGH, "Cut");

    OptionDefaults(a, *this);
    a.number(42);
    if (PDRIVEN.Logical()) a(TOTFLOWSPEC, true);
    const bool reverse = ReverseFlow(*this);

    // Even port compositions; no fraction at all without components.
    a.number(43);
    EvenPortCompositions(a, *this);
    if (n > 0 && reverse) {
        EvenOver(a, IN_F.ZREV, Components(IN_F), n);
        EvenOver(a, OUT_P.ZREV, Components(OUT_P), n);
    }

    // The feed names: the stream specifies its own feed with nothing at the inlet, and also when
    // the inlet is cut off from it.
    if (!inlet || cut) FeedSets(a, *this, 47);
    // The phase component sets of the forward sub-model.
    if (!inlet) PhaseSets(a, *this, 50);
    a.number(62);
    if (inlet && !IN_F.AV.ISMATCHED().Logical()) {
        a(IN_F.AV.SPEC(), RK_FIXED);
        a(IN_F.AV, 1);
    }
    if (reverse && !outlet) FeedIndex(a, *this, 64);

    a.number(66);
    RecordsAndEvenCompositions(a, *this);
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
        Setting(a, array, Selects(*this, kind, rev), member, value);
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
    TotalFlowSpecification(a, *this, 125, TotalFlowFree(*this, inlet, cut));

    // The feed specification.
    if (!inlet || cut) {
        FeedSpecification(a, *this, 133);
        a.number(144);
        a(IN_F.AV, 1.0);
        a(IN_F.AV.SPEC(), RK_FIXED);
    }

    // A connected inlet: under reverse flow with nothing at the outlet, the stream gives the
    // outlet the composition and temperature it computes.
    a.number(146);
    if (inlet) {
        if (!cut && !outlet && reverse) {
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
        PressureSpecification(a, *this, 152, cut);
    }

    // The reverse-flow side of a connected port: fixed where the connection does not set it
    // (outlet, reverse flow) or where it does (inlet, no reverse flow).
    const auto fixMatched = [&](int number, auto& variable, bool matched) {
        a.number(number);
        if (variable.ISMATCHED().Logical() == matched) a(variable.SPEC(), RK_FIXED);
    };
    // Over the port's own components: a connected port's list need not hold all of the stream's.
    const auto fixMatchedEach = [&](int number, auto& port, auto& array, bool matched) {
        a.number(number);
        a.each(Components(port), [&](const char* i) {
            if (array(i).ISMATCHED().Logical() == matched) a(array(i).SPEC(), RK_FIXED);
        });
    };
    if (reverse && outlet) {
        fixMatched(156, OUT_P.TREV, false);
        fixMatchedEach(157, OUT_P, OUT_P.ZREV, false);
        fixMatched(158, OUT_P.HREV, false);
        fixMatched(159, OUT_P.AVREV, false);
    }
    if (!reverse && inlet) {
        fixMatched(160, IN_F.TREV, true);
        fixMatched(161, IN_F.HREV, true);
        fixMatchedEach(162, IN_F, IN_F.ZREV, true);
        fixMatched(163, IN_F.AVREV, true);
    }

    a.number(164);
    Setting(a, SSENSOR, SensorActive(*this), &RK_STRMSENSOR::VALIDPHASES, VALIDPHASES.String());

    ComponentConstants(a, *this, 179);
}
