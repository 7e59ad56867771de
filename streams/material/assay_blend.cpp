#include "streams/material/assay_blend.h"

#include "frame/engine/model.h"
#include "frame/vocabulary/components.h"
#include "frame/vocabulary/helper_members.h"
#include "frame/vocabulary/options.h"
#include "properties/common/external_types.h"

#include <initializer_list>

using namespace tolvane;

namespace {

// The terms of the sums, by component j, each written once for the equations and the sum
// members: MWC(j) * ZN(j), ZN(j), ZN(j) * VLSTDC(j).
template <class T> auto MolarMass(T& t) {
    return [&t](auto read, const char* j) -> decltype(auto) {
        return read((*t.MWC)(j)) * read(t.ZN(j));
    };
}
template <class T> auto Moles(T& t) {
    return [&t](auto read, const char* j) -> decltype(auto) { return read(t.ZN(j)); };
}
template <class T> auto StdVolume(T& t) {
    return [&t](auto read, const char* j) -> decltype(auto) {
        return read(t.ZN(j)) * read((*t.VLSTDC)(j));
    };
}

// The enclosing stream works on a standard-liquid-volume basis.
template <class T> bool StdVolBasis(T& t) {
    return is(*t.FLOWBASIS, "StdVol") || is(*t.COMPBASIS, "StdVol-Flow") ||
           is(*t.COMPBASIS, "StdVol-Frac");
}

} // namespace

template <class Mixture> void RK_ASSAYBLEND<Mixture>::Members(tolvane::Members& m) {
    TOLVANE_ADD(COMPBASIS);
    TOLVANE_ADD(FLOWBASIS);
    TOLVANE_ADD(MWC);
    TOLVANE_ADD(VLSTDC);
    TOLVANE_ADD(ZN);
    TOLVANE_ADD(ZMN);
    TOLVANE_ADD(ZVLSTDN);
}

template <class Mixture> void RK_ASSAYBLEND<Mixture>::Dims() {
    for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{&ZN, &ZMN, &ZVLSTDN})
        BindToComponents(*a, *this);
}

// The user gives the mole fractions.
template <class Mixture> void RK_ASSAYBLEND<Mixture>::Assignments(tolvane::Assignments& a) {
    const TXValue& c = Components(*this);
    a.each(c, [&](const char* i) { a(ZN(i), 0.0); });
    a.each(c, [&](const char* i) { a(ZN(i).SPEC(), RK_FIXED); });
}

// Where the mole fractions sum to one, ZMN(i) is the mass fraction MWC(i) ZN(i) / sum MWC ZN, and
// ZVLSTDN(i) the standard-liquid-volume fraction likewise. Nothing is read through an external
// that stands for nothing (the model created as a root) or for a member of another type.
template <class Mixture> void RK_ASSAYBLEND<Mixture>::Equations(Model& m) {
    if (!ExternalsOfTheirTypes(COMPBASIS, FLOWBASIS, MWC, VLSTDC)) return;
    const TXValue& c = Components(*this);
    m.each(c, [&](const char* i) {
        m.eq(ZMN(i) * helper::Sum(c, MolarMass(*this)),
             helper::Sum(c, Moles(*this)) * ZN(i) * (*MWC)(i));
    });
    m.when(StdVolBasis(*this), [&] {
        m.each(c, [&](const char* i) {
            m.eq(ZVLSTDN(i) * helper::Sum(c, StdVolume(*this)),
                 helper::Sum(c, Moles(*this)) * ZN(i) * (*VLSTDC)(i));
        });
    });
}

// Each sum member belongs to one of the two types only.
#define TOLVANE_ASSAYBLEND_SUM(NUMBER, OWNER, TERM)                                                \
    template <class Mixture>                                                                       \
    double RK_ASSAYBLEND<Mixture>::Sigma##NUMBER(RK_StringSetIter&) requires OWNER {               \
        return helper::Sigma(Components(*this), TERM(*this));                                      \
    }
TOLVANE_ASSAYBLEND_SUM(180508776, kAssay, MolarMass)
TOLVANE_ASSAYBLEND_SUM(180509576, kAssay, Moles)
TOLVANE_ASSAYBLEND_SUM(180511024, kAssay, StdVolume)
TOLVANE_ASSAYBLEND_SUM(180511824, kAssay, Moles)
TOLVANE_ASSAYBLEND_SUM(180524616, (!kAssay), MolarMass)
TOLVANE_ASSAYBLEND_SUM(180525416, (!kAssay), Moles)
TOLVANE_ASSAYBLEND_SUM(180526856, (!kAssay), StdVolume)
TOLVANE_ASSAYBLEND_SUM(180527656, (!kAssay), Moles)
#undef TOLVANE_ASSAYBLEND_SUM

template class RK_ASSAYBLEND<RK_AssayKind>;
template class RK_ASSAYBLEND<RK_BlendKind>;
TOLVANE_DEFINE_ROOT(ASSAY);
TOLVANE_DEFINE_ROOT(BLEND);

template class RK_ARRAY_S<RK_ASSAY, RK_ASSAY>;
template class RK_ARRAY_S<RK_BLEND, RK_BLEND>;
TOLVANE_INSTANTIATE_WRAPPERS(RK_ARRAY_S<RK_ASSAY, RK_ASSAY>)
TOLVANE_INSTANTIATE_WRAPPERS(RK_ARRAY_S<RK_BLEND, RK_BLEND>)
