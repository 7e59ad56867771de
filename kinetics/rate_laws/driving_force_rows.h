#pragma once
// What the power law, the LHHW law and the generalised LHHW law share: the externals through which
// a reaction model hands them its state, the reaction's record, and the rows of the driving force
// (rate constant, concentrations in the user's units, component powers, forward and reverse
// driving forces). Each law writes its own order of these blocks and its own rate row.
#include "frame/engine/model.h"
#include "frame/vocabulary/options.h"
#include "kinetics/rate_laws/standard_state.h"
#include "kinetics/submodels/equilibrium_constant.h"
#include "procedures/machinery/procedure_call_site.h"
#include "procedures/utility/utility_procedures.h"
#include "properties/common/external_members.h"

#include <algorithm>
#include <cmath>
#include <string>

// The externals of a driving-force law, in their registration order.
#define TOLVANE_RATE_LAW_EXTERNALS                                                                 \
    RK_External<RK_ARRAY_S<RK_FRACTION, RK_FRACTION>> CATEFF;                                      \
    RK_External<RK_ARRAY_I<RK_UVOCLSDISTUNION, RK_UVOCLSDISTUNION>> CLSDIST;                       \
    RK_External<RK_ARRAY_I<RK_MF2CONC, RK_MF2CONC>> DRVFORCE;                                      \
    RK_External<RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE>> DRVFORCETERM;                              \
    RK_External<RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE>> DRVFORCETERMREV;                           \
    RK_External<RK_ARRAY_S<RK_FRACTION, RK_FRACTION>> HOLDUP;                                      \
    RK_External<RK_INTEGERPARAMETER> ICFG;                                                         \
    RK_External<RK_INTEGERPARAMETER> ICLS;                                                         \
    RK_External<RK_STRINGPARAMETER> IRXN;                                                          \
    RK_External<RK_ARRAY_I<RK_UVORXNCFGMODEL, RK_UVORXNCFGMODEL>> IRXNCFGMODEL;                    \
    RK_External<RK_INTEGERPARAMETER> IRXNCONCTYPE;                                                 \
    RK_External<RK_INTEGERPARAMETER> ISUBCLS;                                                      \
    RK_External<RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE>> K;                                         \
    RK_External<RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE>> KEQ;                                             \
    RK_External<RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE>> KREV;                                      \
    RK_External<RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE>> LNKEQ;                                           \
    RK_External<RK_ARRAY_S<RK_MOLWEIGHT, RK_MOLWEIGHT>> MW;                                        \
    RK_External<RK_PRESSURE> P;                                                                    \
    RK_External<RK_ARRAY_S<RK_REACTION, RK_REACTION>> RATE;                                        \
    RK_External<RK_ARRAY_S<RK_DENS_MOL, RK_DENS_MOL>> RHO;                                         \
    RK_External<RK_TEMPERATURE> T;                                                                 \
    RK_External<RK_ARRAY_SS<RK_MOLEFRACTION, RK_MOLEFRACTION>> Z;                                  \
    RK_GLOBALSTRUCTUREREFNAME<RK_UVORXNCFG> IRXNCFG

namespace tolvane::kinetics {

// The floor of a concentration raised to a power.
inline constexpr double kSmallestConcentration = 1e-35;
// Added to a divisor of a first value that may be zero.
inline constexpr double kSmallDivisor = 1e-5;

template <class H> void RegisterRateLawExternals(H& h, Members& m) {
    m.add(h.CATEFF, "CATEFF");
    m.add(h.CLSDIST, "CLSDIST");
    m.add(h.DRVFORCE, "DRVFORCE");
    m.add(h.DRVFORCETERM, "DRVFORCETERM");
    m.add(h.DRVFORCETERMREV, "DRVFORCETERMREV");
    m.add(h.HOLDUP, "HOLDUP");
    m.add(h.ICFG, "ICFG");
    m.add(h.ICLS, "ICLS");
    m.add(h.IRXN, "IRXN");
    m.add(h.IRXNCFGMODEL, "IRXNCFGMODEL");
    m.add(h.IRXNCONCTYPE, "IRXNCONCTYPE");
    m.add(h.ISUBCLS, "ISUBCLS");
    m.add(h.K, "K");
    m.add(h.KEQ, "KEQ");
    m.add(h.KREV, "KREV");
    m.add(h.LNKEQ, "LNKEQ");
    m.add(h.MW, "MW");
    m.add(h.P, "P");
    m.add(h.RATE, "RATE");
    m.add(h.RHO, "RHO");
    m.add(h.T, "T");
    m.add(h.Z, "Z");
    m.add(h.IRXNCFG, "IRXNCFG");
}

// The reaction's record for dimensioning, which runs outside any pass that could report a
// failure: null while the reaction or its configuration names nothing.
template <class H> RK_UVORXNPARAMUNION* FindRecord(H& h) {
    if (!h.IRXN.ExternalLink()) return nullptr;
    RK_UVORXNCFG* cfg = h.IRXNCFG.Get();
    return cfg ? cfg->RXNPARAM.Lookup((*h.IRXN).String()) : nullptr;
}

// Dimensions the component factors over the record's sets and the concentrations over the law's
// own set; without a record they stay unbound.
template <class H> void BindDrivingForce(H& h) {
    if (RK_UVORXNPARAMUNION* p = FindRecord(h)) {
        h.COMPDRVFORCETERM.SetDim(p->ACTIVECOMPS);
        h.COMPDRVFORCETERMREV.SetDim(p->ACTIVECOMPSREV);
    }
    h.CONCUSER.SetDim(h.ACTIVECOMPS);
}

// The reverse parameters follow from the equilibrium constant, which the law's own sub-model
// then computes.
inline bool AutomaticReverse(RK_UVORXNPARAMUNION& p) {
    return is(p.REVERSIBLE, "Yes") && is(p.REVPARAMCALC, "Automatic");
}
inline bool Reversible(RK_UVORXNPARAMUNION& p) {
    return is(p.REVERSIBLE, "Yes");
}
// Partial pressures in N/sqm scale the driving force by its value at 1 bar.
inline bool PressureScaled(RK_UVORXNPARAMUNION& p) {
    return is(p.CBASIS, "Partial pressure") && is(p.PRESUNIT, "N/sqm");
}

// A concentration's factor at the floor the rows take: a zero or negative concentration never
// makes an infinite or undefined first value, whatever the sign of its exponent.
inline double FloorPower(double concentration, double exponent) {
    return std::pow(std::max(concentration, kSmallestConcentration), exponent);
}

// What one pass of a law reads, found once: the reaction, its record and the configuration model.
struct LawScope {
    std::string reaction;
    RK_UVORXNCFG& cfg;
    RK_UVORXNPARAMUNION& p;
    RK_UVORXNCFGMODEL& model;
    const char* r() const { return reaction.c_str(); }
};
template <class H> LawScope Scope(H& h) {
    std::string reaction = (*h.IRXN).String();
    RK_UVORXNCFG& cfg = *h.IRXNCFG;
    RK_UVORXNPARAMUNION& p = cfg.RXNPARAM(reaction.c_str());
    return {std::move(reaction), cfg, p, (*h.IRXNCFGMODEL)((*h.ICFG).Integer())};
}

// The rate-constant row of the record's method; the scaled form divides K by the
// pre-exponential factor where partial pressures in N/sqm make it very large or small.
template <class H> void RateConstantRow(Model& m, H& h, LawScope& s) {
    RK_UVORXNPARAMUNION& p = s.p;
    auto& constant = (*h.K)(s.r());
    auto& t = *h.T;
    auto& toKelvin = *h.C_TO_K;
    auto& gas = *h.R;
    const auto tk = [&] { return t + toKelvin; };
    const auto trk = [&] { return p.TREF + toKelvin; };
    const bool scaled = PressureScaled(p);
    const auto row = [&](auto&& power, auto&& arrhenius) {
        m.when(
            scaled,
            [&] {
                m.eq("RateConstantP", constant / (1e-35 + p.PRE_EXP), power() * exp(arrhenius()));
            },
            [&] { m.eq("RateConstant", constant, (p.PRE_EXP * power()) * exp(arrhenius())); });
    };
    m.when(
        is(p.KMETHOD, "Standard"),
        [&] {
            row([&] { return pow(tk(), p.TEMP_EXP); },
                [&] { return (-1000000.0 * p.ACT_ENERGY) / (gas * tk()); });
        },
        [&] {
            m.when(
                is(p.KMETHOD, "Reference"),
                [&] {
                    row([&] { return pow(tk() / trk(), p.TEMP_EXP); },
                        [&] {
                            return -(((1000000.0 * p.ACT_ENERGY) / gas) *
                                     ((k(1) / tk()) - (k(1) / trk())));
                        });
                },
                [&] { m.eq0("RateConstant", constant); });
        });
}

// One row per component of the law's set: its concentration in the user's units.
template <class H> void ConcentrationRows(Model& m, H& h, LawScope& s, const char* label) {
    m.each(h.ACTIVECOMPS, [&](const char* c) {
        m.each(TXValue::IntegerSet({(*h.IRXNCONCTYPE).Integer()}), [&](int j) {
            m.eq(label, h.CONCUSER(c),
                 ((*h.DRVFORCE)(j).CONC(c) - s.p.CONCUNITCONV2) / s.p.CONCUNITCONV1);
        });
    });
}

// One row per component of a set: its factor, the concentration raised to its exponent, by the
// explicit power or by the power procedure.
template <class H, class E, class F>
void PowerRows(Model& m, H& h, LawScope& s, const RK_SetBase& set, E& exponent, F& factor,
               int call) {
    m.each(set, [&](const char* c) {
        m.when(
            is(s.model.POWMETHOD, "Standard"),
            [&] {
                m.eq(1, factor(c) / pow(fmax2(h.CONCUSER(c), kSmallestConcentration), exponent(c)));
            },
            [&] {
                m.call(Procedure<RKProc_PPOW>(0,
                                              [&](auto& args) {
                                                  args.Argument(h.CONCUSER(c));
                                                  args.Argument(exponent(c));
                                                  args.Argument(s.model.EPSPOW);
                                                  args.Argument(factor(c));
                                              }),
                       call, 0);
            });
    });
}

// A driving force: its constant over the fixed scale, times the factors of its components.
template <class H, class F>
void DrivingForceRow(Model& m, H& h, const char* label, RK_VarParam& force, RK_VarParam& constant,
                     const RK_SetBase& set, F& factor) {
    m.eq(label, force,
         ((k(1.0) / h.DRVSCALE) * constant) *
             product(
                 set, [&](const char* c) -> auto& { return factor(c); }));
}

// Call identifiers of the power procedure of the forward and reverse factors.
struct PowerCalls {
    int forward;
    int reverse;
};

// The reverse block of a reversible reaction: its constants (the user's correlations, or unit
// constants and KREV from the equilibrium constant), its factors and its driving force. An
// irreversible reaction gets `irreversible` instead.
template <class H, class C, class I>
void ReverseRows(Model& m, H& h, LawScope& s, C& coefficients, PowerCalls calls, I&& irreversible) {
    RK_UVORXNPARAMUNION& p = s.p;
    const char* r = s.r();
    auto& t = *h.T;
    auto& toKelvin = *h.C_TO_K;
    const auto tk = [&] { return t + toKelvin; };
    const auto correlation = [&](auto& a, auto& b, auto& c, auto& d) {
        return exp((a + (b / tk())) + ((c * log(tk())) + (d * tk())));
    };
    m.when(
        Reversible(p),
        [&] {
            m.when(
                is(p.REVPARAMCALC, "User-Specified"),
                [&] {
                    C& f = coefficients;
                    m.eq("DFConst", h.DFC, correlation(f.AF, f.BF, f.CF, f.DF));
                    m.eq("DFConstRev", h.DFCREV, correlation(f.AR, f.BR, f.CR, f.DR));
                    m.eq("RateConstantRev", (*h.KREV)(r), (*h.K)(r));
                },
                [&] {
                    m.res(-1.0 + h.DFC);
                    m.res(-1.0 + h.DFCREV);
                    // Concentrations on the "Activity" basis are fugacities over the
                    // concentration model's P_REF.
                    RK_MF2CONC& conc = (*h.DRVFORCE)((*h.IRXNCONCTYPE).Integer());
                    auto& keq = (*h.KEQ)(r);
                    if (FromGibbsEnergies(p) && is(conc.CBASIS, "Activity"))
                        m.eq((*h.KREV)(r)*OnActivities(keq, conc.P_REF, s.cfg, r), (*h.K)(r));
                    else
                        m.eq((*h.KREV)(r)*keq, (*h.K)(r));
                });
            PowerRows(m, h, s, p.ACTIVECOMPSREV, p.EXPONENTREV, h.COMPDRVFORCETERMREV,
                      calls.reverse);
            DrivingForceRow(m, h, "DFTermrev", (*h.DRVFORCETERMREV)(r), h.DFCREV, p.ACTIVECOMPSREV,
                            h.COMPDRVFORCETERMREV);
        },
        irreversible);
}

// The irreversible rows of the power law and the generalised law: unit forward constant, no
// reverse force and no reverse rate constant.
template <class H> auto WithoutReverse(Model& m, H& h, const char* r) {
    return [&m, &h, r] {
        m.res(-1.0 + h.DFC);
        m.eq0((*h.DRVFORCETERMREV)(r));
        m.eq0((*h.KREV)(r));
    };
}

// K DFT - KREV DFTREV.
template <class H> Expr NetForceOf(H& h, const char* r) {
    return (*h.K)(r) * (*h.DRVFORCETERM)(r) - (*h.KREV)(r) * (*h.DRVFORCETERMREV)(r);
}

// The rate row of a law whose rate the adsorption expression `ads` (scaled by `scale`) divides:
// the rate times the expression, on the reactor volume or on the catalyst weight.
template <class H>
void AdsorbedRateRow(Model& m, H& h, LawScope& s, RK_VarParam& ads, RK_VarParam& scale) {
    RK_UVORXNPARAMUNION& p = s.p;
    const char* r = s.r();
    const std::string phase = p.PHASE.String();
    auto& rate = (*h.RATE)(r);
    auto& seconds = *h.HR_TO_S;
    m.when(
        is(p.RBASIS, "Reac-Vol"),
        [&] {
            m.eq("ReactionRate", rate * ads,
                 ((h.DRVSCALE / scale) * seconds) * (p.RATEUNITCONV * NetForceOf(h, r)));
        },
        [&] {
            m.when(is(p.RBASIS, "Cat-Wt"), [&] {
                m.eq("ReactionRate", (rate * ads) * (*h.HOLDUP)(phase.c_str()),
                     ((h.DRVSCALE / scale) * seconds) *
                         ((p.RATEUNITCONV * (1.0 - s.model.BEDVOIDAGE)) *
                          ((s.model.CATDENSITY * (*h.CATEFF)(phase.c_str())) * NetForceOf(h, r))));
            });
        });
}

} // namespace tolvane::kinetics
