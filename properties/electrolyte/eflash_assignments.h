#pragma once
// The assignments of both electrolyte flash models over the model `h`: the chemistry bound by
// name, the options, starting values and bounds, the model's own reaction sets from the
// chemistry, and the salt phases' starting compositions and slacks. The variant with external
// state also starts its activity coefficients; its defaults for the twelve externals land on the
// enclosing model's members.
#include "frame/assignments.h"
#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"
#include "properties/common/external_members.h"
#include "properties/common/property_method.h"
#include "properties/electrolyte/eflash_members.h"
#include "properties/electrolyte/reaction_sets.h"
#include "properties/flash/common/flash_assignments.h"

#include <cmath>

namespace tolvane::eflash {

// Each element of `array` over the set given `value`, then for each its lower and upper bound
// (first the two bounds, then the value: three statements).
template <class A>
void AssignBounded(Assignments& a, A& array, const TXValue& set, double lower, double upper,
                   double value) {
    a.each(set, [&](int s) { a(array(s).LOWER(), lower); });
    a.each(set, [&](int s) { a(array(s).UPPER(), upper); });
    a.each(set, [&](int s) { a(array(s), value); });
}
inline void AssignBounded(Assignments& a, RK_REALVARIABLE& v, double lower, double upper,
                          double value) {
    a(v.LOWER(), lower);
    a(v.UPPER(), upper);
    a(v, value);
}

// The ion product of salt reaction s at the liquid composition: the product of X over the
// species of coefficient 1 times that of X squared over the species of coefficient 2.
template <class H> double IonProduct(H& h, RK_CHEMISTRY& chem, int s) {
    double product = 1.0;
    EachElement(chem.P1(s).Value(), [&](const char* p) { product *= h.X(p).v(); });
    EachElement(chem.P2(s).Value(), [&](const char* p) { product *= sqr(h.X(p).v()); });
    return product;
}

// The salt phases' starting values, by component: the salt's and dissolved molecules' liquid
// fractions 0, the vapour fractions of the non-volatile components 0, and each salt phase pure
// in its salt, whose slack starts at 0 while the salt is present, at 1 while the ions are
// absent, else at 0.1.
template <class H>
void AssignSaltStart(Assignments& a, H& h, RK_CHEMISTRY& chem, const TXValue& salts) {
    const bool vapourLiquid = is(h.VALIDPHASES, "Vapor-Liquid");
    const int first = a.Next();
    auto at = [&](int offset) { a.number(first + offset); };
    EachElement(Components(h), [&](const char* i) {
        const bool salt = is(chem.CTYPE(i), "Salt");
        if (salt || is(chem.CTYPE(i), "Dis")) {
            at(0);
            a(h.X(i), 0.0);
        }
        if (vapourLiquid && !is(chem.CTYPE(i), "VLE")) {
            at(1);
            a(Own(h.Y)(i), 0.0);
        }
        EachElement(salts, [&](int s) {
            if (!salt || chem.CSALT(i).Integer() != s) {
                at(7);
                a(h.W(s, i), 0.0);
                return;
            }
            at(2);
            a(h.W(s, i), 1.0);
            at(3);
            a(h.XSALT(s), Own(h.XS)(i).v());
            const double present = h.XSALT(s).Real(), ions = h.XIONPROD(s).Real();
            if (present > 0.00001) {
                at(4);
                a(h.SFACTOR(s), 0);
            } else if (ions < 1e-10) {
                at(5);
                a(h.SFACTOR(s), 1);
            } else {
                at(6);
                a(h.SFACTOR(s), 0.1);
            }
        });
    });
    a.number(first + 8);
}

template <class H> void Assignments(tolvane::Assignments& a, H& h) {
    const TXValue& c = Components(h);
    const int n = set_size(&c);
    a(h.CHEMISTRYNAME, "");
    a(h.CHEM, h.CHEMISTRYNAME.String());
    RK_CHEMISTRY* chem = NamedChemistry(h, c);
    if (!chem) return;
    // The arrays over the chemistry's sets follow the chemistry from the moment it is named, so
    // that the first pass already finds their elements.
    Dims(h);
    a(h.NRXN, TXValue::IntegerSet({}));
    a(h.NSRXN, TXValue::IntegerSet({}));
    a(h.FLASHSMOOTHTOL, (*h.GLOBALFLASHSMOOTHTOL).v());
    a(Own(h.EFFTYPE), "Vaporization");
    a(h.FLASHBASIS, (*h.GLOBALFLASHBASIS).String());
    a(h.METHOD.VALID(), TXValue::StringSet({"Log", "NoLog"}));
    a(h.METHOD, chem->METHOD.String());
    a(h.T_25, 25);
    a(h.P_1, 1.01325);
    for (RK_VarParamProp* option :
         {&h.APPROXSOLIDDEN, &h.ENTROPYCALCULATION, &h.MATERIALBALANCE, &h.ENERGYBALANCE})
        a(*option, "No");
    a(h.FF, 1.0);
    a(Own(h.LSF), 1.0);
    AssignEvenFractions(a, Own(h.XS), c);
    a(h.LF, 1.0);
    AssignEvenFractions(a, h.X, c);
    a.each(c, [&](const char* i) { a(h.XT(i), h.X(i).v()); });
    a.each(c, [&](const char* i) { a(h.XLOG(i), std::log(1.0 / n)); });
    if constexpr (kExternalState<H>) {
        a.each(c, [&](const char* i) { a(h.ACTC(i), 1.0); });
        a.each(c, [&](const char* i) { a(h.ACTC(i).UPPER(), 1e30); });
    }
    a(Own(h.VF), 1.0);
    flash::AssignWideVapourFractionBounds(a, h.VFR);
    a(h.TF, 1.0);
    AssignBounded(a, h.SF, chem->NSRXN.Value(), 0.0, 1.0, 0.0);
    AssignBounded(a, h.SFACTOR, chem->NSRXN.Value(), 0.0, 1.0, 0.0);
    AssignBounded(a, h.VF1, 0.0, 1.0, 0.5);
    AssignBounded(a, h.LF1, 0.0, 1.0, 0.5);
    AssignBounded(a, h.VFACTOR, 0.0, 1.0, 0.0);
    AssignBounded(a, h.LFACTOR, 0.0, 1.0, 0.0);
    a(h.ZFACTOR, 1.0);
    a.each(c, [&](const char* i) { a(Own(h.GEN)(i), 0.0); });
    flash::AssignFixedEach(a, h.KVLE, 1.0, c);
    flash::AssignFixedEach(a, h.EFF, 1.0, c);
    AssignEvenFractions(a, h.YIN, c);
    flash::AssignFixedEach(a, h.RESID, 0.0, c);
    a(h.KTOL, 1e-30);
    a.each(chem->NRXN, [&](int r) { a(h.EQRESID(r).SPEC(), RK_FIXED); });
    a.each(chem->NRXN, [&](int r) { a(h.EQRESID(r), 0.0); });
    a.each(chem->NRXN, [&](int r) { a(h.EXT(r), 0.0); });
    AssignStateBounds(a, h);
    a(h.PT, Own(h.P).v());
    a(h.PT.LOWER(), (*h.P_MIN).v());
    a(h.PT.UPPER(), (*h.P_MAX).v());
    const LocalReactions local = LocalReactionsOf(*chem, c);
    a(h.NRXN, local.all);
    a.number(a.Next() + 1);
    a(h.NSRXN, local.salt);
    a.number(a.Next() + 1);
    const Loops l = LoopSets(h, *chem);
    a.each(l.salts, [&](int s) { a(h.XIONPROD(s), IonProduct(h, *chem, s)); });
    AssignSaltStart(a, h, *chem, l.salts);
}

} // namespace tolvane::eflash
