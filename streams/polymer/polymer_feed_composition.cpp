// The feed's composition on its basis: specified fractions or component flows, taken directly or
// mixed from pure components, assays and blends, and brought to fractions, to component flows
// normalised to the total, or to component flows whose sum is the total; or concentrations.
#include "streams/material/stream_shared_rows.h"
#include "streams/polymer/polymer_feed_rows.h"

using namespace tolvane;
using namespace tolvane::stream;

namespace {

// One composition basis: the specified array, the array mixed from it, the resulting array, the
// assays' and blends' composition member, the total (none for fractions), the set the mixed
// values are brought over and the set of the specified values taken directly.
template <class R, class X, class N, class MA, class MB> struct BasisArrays {
    R& spec;
    X& mixed;
    N& result;
    MA assay;
    MB blend;
    RK_VarParam& total;
    TXValue over;
    TXValue direct;
};

// result(c) times the sum of the values equals `side` of the value of c: the mixed values with
// assays and blends, else the specified ones over all feed names.
template <class B, class Side>
void Shares(RK_POLYMERSTREAM& s, Model& m, const B& b, const Side& side) {
    m.when(
        s.ASSAYBLEND.Logical(),
        [&] {
            AssembledRows(s, m, b.mixed, b.spec, b.assay, b.blend);
            m.each(b.over, [&](const char* c) {
                m.eq(b.result(c) * helper::Sum(b.over, Of(b.mixed)), side(b.mixed, c));
            });
        },
        [&] {
            m.each(b.direct, [&](const char* c) {
                m.eq(b.result(c) * helper::Sum(FeedIndex(s), Of(b.spec)), side(b.spec, c));
            });
        });
}

// The values themselves: fractions.
template <class B> void Fractions(RK_POLYMERSTREAM& s, Model& m, const B& b) {
    Shares(s, m, b, [](auto& a, const char* c) -> decltype(auto) { return a(c); });
}

// Component flows in proportion to the values, scaled to the total's magnitude.
template <class B> void NormalisedFlows(RK_POLYMERSTREAM& s, Model& m, const B& b) {
    Shares(s, m, b, [&](auto& a, const char* c) { return a(c) * fabs(b.total); });
}

// Component flows that are the values themselves; their sum is the total.
template <class B> void AbsoluteFlows(RK_POLYMERSTREAM& s, Model& m, const B& b) {
    m.when(
        s.ASSAYBLEND.Logical(),
        [&] {
            AssembledRows(s, m, b.mixed, b.spec, b.assay, b.blend);
            m.each(b.over, [&](const char* c) { m.eq(b.result(c), b.mixed(c)); });
        },
        [&] { m.each(b.direct, [&](const char* c) { m.eq(b.result(c), b.spec(c)); }); });
    m.eq(b.total, helper::Sum(b.over, Of(b.result)));
}

} // namespace

void polymer::FeedComposition(RK_POLYMERSTREAM& s, Model& m) {
    const TXValue& k = Components(s);
    const TXValue& fi1 = FeedIndex1(s);
    const TXValue kFi = FeedComponents(s);
    const TXValue fi1Fi = Intersection(fi1, FeedIndex(s));
    const BasisArrays moleFrac{s.ZR, s.Z, s.ZN, &RK_ASSAY::ZN, &RK_BLEND::ZN, s.F, k, kFi};
    const BasisArrays massFrac{s.ZMR, s.ZM, s.ZMN, &RK_ASSAY::ZMN, &RK_BLEND::ZMN, s.FM, k, kFi};
    const BasisArrays volumeFrac{s.ZVLSTDR,          s.ZVLSTD, s.ZVLSTDN, &RK_ASSAY::ZVLSTDN,
                                 &RK_BLEND::ZVLSTDN, s.FVLSTD, fi1,       fi1Fi};
    const BasisArrays moleFlow{s.FCR, s.FC, s.FCN, &RK_ASSAY::ZN, &RK_BLEND::ZN, s.F, k, kFi};
    const BasisArrays massFlow{s.FMCR, s.FMC, s.FMCN, &RK_ASSAY::ZMN, &RK_BLEND::ZMN, s.FM, k, kFi};
    const BasisArrays volumeFlow{s.FVLSTDCR,         s.FVLSTDC, s.FVLSTDCN, &RK_ASSAY::ZVLSTDN,
                                 &RK_BLEND::ZVLSTDN, s.FVLSTD,  fi1,        fi1Fi};
    const bool normalised = s.TOTFLOWSPEC.Logical();
    const auto basis = [&](const char* value) { return is(s.COMPBASIS, value); };
    // Given concentrations make each component flow its share of the total (z = C / sum C), so
    // that the fractions sum to one whatever the density of the state, which the state then sets.
    const TXValue given = Intersection(fi1, k);
    const auto moleConcentrations = [&] {
        m.each(given,
               [&](const char* c) { m.eq(s.FCN(c) * helper::Sum(given, Of(s.C)), s.C(c) * s.F); });
    };
    const auto massConcentrations = [&] {
        m.each(given, [&](const char* c) {
            m.eq(s.FCN(c) * helper::Sum(given, Over(s.CM, s.MWC)) * s.MWC(c), s.CM(c) * s.F);
        });
    };
    m.number(126);
    FirstCase(m, {{basis("Mole-Frac"), [&] { Fractions(s, m, moleFrac); }},
                  {basis("Mass-Frac"), [&] { Fractions(s, m, massFrac); }},
                  {basis("StdVol-Frac"), [&] { Fractions(s, m, volumeFrac); }},
                  {basis("Mole-Flow") && normalised, [&] { NormalisedFlows(s, m, moleFlow); }},
                  {basis("Mole-Flow") && !normalised, [&] { AbsoluteFlows(s, m, moleFlow); }},
                  {basis("Mass-Flow") && normalised, [&] { NormalisedFlows(s, m, massFlow); }},
                  {basis("Mass-Flow") && !normalised, [&] { AbsoluteFlows(s, m, massFlow); }},
                  {basis("StdVol-Flow") && normalised, [&] { NormalisedFlows(s, m, volumeFlow); }},
                  {basis("StdVol-Flow") && !normalised, [&] { AbsoluteFlows(s, m, volumeFlow); }},
                  {basis("Mole-Conc"), moleConcentrations},
                  {basis("Mass-Conc"), massConcentrations}});
    m.number(158);
}
