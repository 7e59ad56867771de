#pragma once
// The first values of the rate laws, statement by statement. Each helper is one or a few
// assignment statements and takes exactly its own running numbers, also for the branches it does
// not take, so that a law lists its statements in its own order and the numbers follow.
#include "kinetics/rate_laws/driving_force_rows.h"

#include <cmath>
#include <type_traits>

namespace tolvane::kinetics {

// Statements of a branch not taken use up their numbers.
inline void Skip(Assignments& a, int statements) {
    a.number(a.Next() + statements);
}

// A loop whose body holds `statements` assignment statements, each with a number of its own, the
// same for every element (Assignments::each gives a whole loop one number). Loops nest.
template <class F>
void EachWithStatements(Assignments& a, const TXValue& set, int statements, F&& body) {
    const int first = a.Next();
    EachElement(
        set, [&]<class E>(E element) requires std::is_invocable_v<F&, E> {
            a.number(first);
            body(element);
        });
    a.number(first + statements);
}

// The product over a set of a factor of each component.
template <class F> double ProductOver(const TXValue& set, F&& factor) {
    double product = 1.0;
    EachElement(set, [&](const char* c) { product *= factor(c); });
    return product;
}

// exp(A + B/T + C ln T + D T) of four coefficients at T in K.
inline double DriveConstant(double a, double b, double c, double d, double tk) {
    return std::exp(a + b / tk + c * std::log(tk) + d * tk);
}

// Two statements: the unit forward and the zero reverse driving-force constant.
template <class H> void AssignStartConstants(H& h, Assignments& a) {
    a(h.DFC, 1.0);
    a(h.DFCREV, 0.0);
}

// One statement: the law's equilibrium-constant model reads the law's configuration.
template <class H> void AssignEquilibriumConfiguration(H& h, Assignments& a) {
    a.each(h.RK_EQUILCALC_SET1, [&](int i) { a(h.EQUILCALC(i).IRXNCFG, h.IRXNCFG.String()); });
}

// Two statements: the forward and the reverse factors are not negative.
template <class H> void AssignFactorFloors(H& h, Assignments& a, RK_UVORXNPARAMUNION& p) {
    a.each(p.ACTIVECOMPS, [&](const char* c) { a(h.COMPDRVFORCETERM(c).LOWER(), 0); });
    a.each(p.ACTIVECOMPSREV, [&](const char* c) { a(h.COMPDRVFORCETERMREV(c).LOWER(), 0); });
}

// One statement: the law's components, those of its driving forces and `more`.
template <class H>
void AssignComponents(H& h, Assignments& a, RK_UVORXNPARAMUNION& p, const TXValue& more) {
    TXValue all = p.ACTIVECOMPS.Value();
    all += p.ACTIVECOMPSREV.Value();
    all += more;
    a(h.ACTIVECOMPS, RK_StrSetValue(all));
}

// One statement: the concentrations are not negative.
template <class H> void AssignConcentrationFloors(H& h, Assignments& a) {
    a.each(h.ACTIVECOMPS, [&](const char* c) { a(h.CONCUSER(c).LOWER(), 0); });
}

// Two statements: the driving-force scale is fixed, at 1.
template <class H> void AssignUnitScale(H& h, Assignments& a) {
    a(h.DRVSCALE.SPEC(), RK_FIXED);
    a(h.DRVSCALE, 1.0);
}

// Three statements, one per method ("Standard", "Reference", another): the forward rate constant
// from the record's correlation.
template <class H> void AssignRateConstant(H& h, Assignments& a, LawScope& s) {
    RK_UVORXNPARAMUNION& p = s.p;
    auto& constant = (*h.K)(s.r());
    const double toKelvin = (*h.C_TO_K).Real();
    const double tk = (*h.T).Real() + toKelvin;
    const double trk = p.TREF.Real() + toKelvin;
    const double energy = 1e6 * p.ACT_ENERGY.Real() / (*h.R).Real();
    if (is(p.KMETHOD, "Standard")) {
        a(constant, p.PRE_EXP.Real() * std::pow(tk, p.TEMP_EXP.Real()) * std::exp(-energy / tk));
        Skip(a, 2);
    } else if (is(p.KMETHOD, "Reference")) {
        Skip(a, 1);
        a(constant, p.PRE_EXP.Real() * std::pow(tk / trk, p.TEMP_EXP.Real()) *
                        std::exp(-(1.0 / tk - 1.0 / trk) * energy));
        Skip(a, 1);
    } else {
        Skip(a, 2);
        a(constant, 0);
    }
}

// One statement: the concentrations in the user's units.
template <class H> void AssignConcentrations(H& h, Assignments& a, RK_UVORXNPARAMUNION& p) {
    RK_MF2CONC& model = (*h.DRVFORCE)((*h.IRXNCONCTYPE).Integer());
    a.each(h.ACTIVECOMPS, [&](const char* c) {
        a(h.CONCUSER(c), (model.CONC(c).Real() - p.CONCUNITCONV2.Real()) / p.CONCUNITCONV1.Real());
    });
}

// A driving force at the first values: its constant over the scale, times its factors.
template <class H, class F>
double ForceValue(H& h, RK_REALVARIABLE& constant, const TXValue& set, F& factor) {
    return constant.Real() / h.DRVSCALE.Real() *
           ProductOver(set, [&](const char* c) { return factor(c).Real(); });
}

// The forward factors (one statement), the scale by partial pressures in N/sqm (one statement,
// with a second for the unit scale otherwise where `unitScaleStatement`, the fixed 1 kept where
// not) and the forward driving force (one statement).
template <class H>
void AssignForwardForce(H& h, Assignments& a, LawScope& s, bool unitScaleStatement) {
    RK_UVORXNPARAMUNION& p = s.p;
    a.each(p.ACTIVECOMPS, [&](const char* c) {
        a(h.COMPDRVFORCETERM(c), FloorPower(h.CONCUSER(c).Real(), p.EXPONENT(c).Real()));
    });
    const double bar = (*h.BAR_TO_N_M2).Real();
    if (PressureScaled(p)) {
        a(h.DRVSCALE, ProductOver(p.ACTIVECOMPS.Value(), [&](const char* c) {
              return std::pow(bar, p.EXPONENT(c).Real());
          }));
        if (unitScaleStatement) Skip(a, 1);
    } else {
        Skip(a, 1);
        if (unitScaleStatement) a(h.DRVSCALE, 1.0);
    }
    a((*h.DRVFORCETERM)(s.r()), ForceValue(h, h.DFC, p.ACTIVECOMPS.Value(), h.COMPDRVFORCETERM));
}

// The reverse block, eight statements: the user's driving-force constants with KREV = K (three),
// or unit constants with KREV from the equilibrium constant (three), then the reverse factors and
// the reverse driving force. Where `irreversibleStatements`, three more: for an irreversible
// reaction the unit forward constant and no reverse force or rate constant.
template <class H, class C>
void AssignReverseForce(H& h, Assignments& a, LawScope& s, C& coefficients,
                        bool irreversibleStatements) {
    RK_UVORXNPARAMUNION& p = s.p;
    const char* r = s.r();
    if (!Reversible(p)) {
        Skip(a, 8);
        if (irreversibleStatements) {
            a(h.DFC, 1.0);
            a((*h.DRVFORCETERMREV)(r), 0.0);
            a((*h.KREV)(r), 0.0);
        }
        return;
    }
    const double tk = (*h.T).Real() + (*h.C_TO_K).Real();
    const double k = (*h.K)(r).Real();
    if (is(p.REVPARAMCALC, "User-Specified")) {
        C& f = coefficients;
        a(h.DFC, DriveConstant(f.AF.Real(), f.BF.Real(), f.CF.Real(), f.DF.Real(), tk));
        a(h.DFCREV, DriveConstant(f.AR.Real(), f.BR.Real(), f.CR.Real(), f.DR.Real(), tk));
        a((*h.KREV)(r), k);
        Skip(a, 3);
    } else {
        Skip(a, 3);
        a(h.DFC, 1.0);
        a(h.DFCREV, 1.0);
        a((*h.KREV)(r), k / ((*h.KEQ)(r).Real() + kSmallDivisor));
    }
    a.each(p.ACTIVECOMPSREV, [&](const char* c) {
        a(h.COMPDRVFORCETERMREV(c), FloorPower(h.CONCUSER(c).Real(), p.EXPONENTREV(c).Real()));
    });
    a((*h.DRVFORCETERMREV)(r),
      ForceValue(h, h.DFCREV, p.ACTIVECOMPSREV.Value(), h.COMPDRVFORCETERMREV));
    if (irreversibleStatements) Skip(a, 3);
}

// The net driving force K DFT - KREV DFTREV at the first values.
template <class H> double NetForce(H& h, const char* r) {
    return (*h.K)(r).Real() * (*h.DRVFORCETERM)(r).Real() -
           (*h.KREV)(r).Real() * (*h.DRVFORCETERMREV)(r).Real();
}

// Two statements, one per rate basis ("Reac-Vol", "Cat-Wt"): the first rate, `factor` times the
// net driving force, the rate conversion and the scale; on the catalyst weight also its
// effectiveness, density and the bed's solid fraction, over `holdupDivisor` of the holdup.
template <class H, class D>
void AssignRate(H& h, Assignments& a, LawScope& s, double factor, D&& holdupDivisor) {
    RK_UVORXNPARAMUNION& p = s.p;
    const char* r = s.r();
    const std::string phase = p.PHASE.String();
    const double rate =
        NetForce(h, r) * p.RATEUNITCONV.Real() * (*h.HR_TO_S).Real() * h.DRVSCALE.Real() * factor;
    if (is(p.RBASIS, "Reac-Vol")) {
        a((*h.RATE)(r), rate * holdupDivisor(nullptr));
        Skip(a, 1);
    } else if (is(p.RBASIS, "Cat-Wt")) {
        Skip(a, 1);
        a((*h.RATE)(r), rate * (*h.CATEFF)(phase.c_str()).Real() * s.model.CATDENSITY.Real() *
                            (1.0 - s.model.BEDVOIDAGE.Real()) *
                            holdupDivisor(&(*h.HOLDUP)(phase.c_str())));
    } else {
        Skip(a, 2);
    }
}

// Two statements: the first rate of a law whose rate the adsorption expression `ads`, scaled by
// `scale`, divides; the divisor takes 1e-5 more, so that a zero expression gives a finite start.
template <class H>
void AssignAdsorbedRate(H& h, Assignments& a, LawScope& s, double ads, double scale) {
    AssignRate(h, a, s, 1.0 / scale, [&](RK_FRACTION* holdup) {
        return 1.0 / ((holdup ? holdup->Real() : 1.0) * ads + kSmallDivisor);
    });
}

// For a law whose irreversible rows leave the reverse driving-force constant out: fixed then, so
// that no free variable stands in no row, and free again when the reaction turns reversible.
template <class H> void FixUnreadReverseConstant(H& h, Assignments& a, RK_UVORXNPARAMUNION& p) {
    a(h.DFCREV.SPEC(), Reversible(p) ? RK_FREE : RK_FIXED);
}

} // namespace tolvane::kinetics
