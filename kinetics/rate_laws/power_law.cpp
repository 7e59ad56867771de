/*
 * Rates one reaction by its driving force alone, with no adsorption expression. Assignments sets
 * start values, concentrations before the forces that depend on them and the rate after both;
 * Equations then states the matching rows. The rate has two forms, chosen by RBASIS: per reactor
 * volume, or per catalyst weight, where bed voidage, catalyst density, effectiveness and phase
 * holdup also enter.
 */
#include "kinetics/rate_laws/power_law.h"

using namespace tolvane;
using namespace tolvane::kinetics;

namespace {
constexpr PowerCalls kPowerLawCalls{178210001, 178210002};
} // namespace

void RK_POWERLAWRXNRATE::Members(tolvane::Members& m) {
    RegisterRateLawExternals(*this, m);
    TOLVANE_ADD(DFC, "Driving force constant for forward reaction");
    TOLVANE_ADD(DFCREV, "Driving force constant for reverse reaction");
    TOLVANE_ADD(RK_EQUILCALC_SET1);
    TOLVANE_ADD(EQUILCALC);
    TOLVANE_ADD(COMPDRVFORCETERM, "Driving force contribution for a component");
    TOLVANE_ADD(COMPDRVFORCETERMREV, "Reverse driving force contribution for a component");
    TOLVANE_ADD(ACTIVECOMPS);
    TOLVANE_ADD(CONCUSER, "Concentration in user-specified units");
    TOLVANE_ADD(DRVSCALE, "Scaling factor for driving force");
}

void RK_POWERLAWRXNRATE::Dims() {
    EQUILCALC.SetDim(RK_EQUILCALC_SET1);
    BindDrivingForce(*this);
}

void RK_POWERLAWRXNRATE::IndexSets(tolvane::Assignments& a) {
    RK_UVORXNPARAMUNION* p = FindRecord(*this);
    // The set is 1 to 1 with an automatic reverse and empty without one or without a record, which
    // decides whether EQUILCALC has an element.
    a.indexSet(RK_EQUILCALC_SET1, RK_IntSetValue(1, p && AutomaticReverse(*p) ? 1 : 0));
}

// The statements in their order; the catalyst-weight rate takes 1e-5 more holdup, so that a zero
// holdup gives a finite start.
void RK_POWERLAWRXNRATE::Assignments(tolvane::Assignments& a) {
    if (!ExternalsBound(DRVFORCE, ICFG, IRXN, IRXNCFGMODEL, IRXNCONCTYPE, K, KEQ, KREV, RATE, T,
                        DRVFORCETERM, DRVFORCETERMREV))
        return;
    LawScope s = Scope(*this);
    RK_UVORXNPARAMUNION& p = s.p;
    AssignStartConstants(*this, a);
    AssignEquilibriumConfiguration(*this, a);
    AssignFactorFloors(*this, a, p);
    AssignComponents(*this, a, p, TXValue::StringSet({}));
    AssignConcentrationFloors(*this, a);
    AssignUnitScale(*this, a);
    AssignRateConstant(*this, a, s);
    AssignConcentrations(*this, a, p);
    AssignForwardForce(*this, a, s, true);
    AssignReverseForce(*this, a, s, p.POWERLAW(1), true);
    // The callback turns the holdup into a factor: no holdup gives 1, a holdup of 0.5 gives 1 /
    // 0.50001, about 1.99996, and a holdup of 0 gives 100000 instead of a division by zero.
    AssignRate(*this, a, s, 1.0, [](RK_FRACTION* holdup) {
        return holdup ? 1.0 / (holdup->Real() + kSmallDivisor) : 1.0;
    });
    FixUnreadReverseConstant(*this, a, p);
}

// Six groups: the rate constant, the concentrations, the forward factors, the forward driving
// force, the reverse block and the rate.
void RK_POWERLAWRXNRATE::Equations(Model& m) {
    if (!ExternalsBound(DRVFORCE, ICFG, IRXN, IRXNCFGMODEL, IRXNCONCTYPE, K, KEQ, KREV, RATE, T,
                        DRVFORCETERM, DRVFORCETERMREV, HOLDUP, CATEFF))
        return;
    LawScope s = Scope(*this);
    RK_UVORXNPARAMUNION& p = s.p;
    const char* r = s.r();
    RateConstantRow(m, *this, s);
    ConcentrationRows(m, *this, s, nullptr);
    PowerRows(m, *this, s, p.ACTIVECOMPS, p.EXPONENT, COMPDRVFORCETERM, kPowerLawCalls.forward);
    DrivingForceRow(m, *this, "DFTerm", (*DRVFORCETERM)(r), DFC, p.ACTIVECOMPS, COMPDRVFORCETERM);
    ReverseRows(m, *this, s, p.POWERLAW(1), kPowerLawCalls, WithoutReverse(m, *this, r));
    // Kept in a local string because the row below takes c_str() from it, and that pointer is
    // valid only while the string lives.
    const std::string phase = p.PHASE.String();
    auto& rate = (*RATE)(r);
    auto& seconds = *HR_TO_S;
    m.when(
        is(p.RBASIS, "Reac-Vol"),
        [&] {
            m.eq("ReactionRate", rate,
                 (seconds * p.RATEUNITCONV) * (DRVSCALE * NetForceOf(*this, r)));
        },
        [&] {
            m.when(is(p.RBASIS, "Cat-Wt"), [&] {
                // The holdup multiplies the rate instead of dividing the right side, so the row
                // stays finite at zero holdup and needs no small addition as the start value does.
                // With voidage 0.4, density 2500 and effectiveness 1, the net force is multiplied
                // by 0.6 * 2500 = 1500 besides the unit and scale factors; at a holdup of 0.5 the
                // rate is twice that.
                m.eq(
                    "ReactionRate", rate * (*HOLDUP)(phase.c_str()),
                    (seconds * p.RATEUNITCONV) *
                        ((DRVSCALE * (1.0 - s.model.BEDVOIDAGE)) *
                         ((s.model.CATDENSITY * (*CATEFF)(phase.c_str())) * NetForceOf(*this, r))));
            });
        });
}

TOLVANE_DEFINE_ROOT(POWERLAWRXNRATE);
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_POWERLAWRXNRATE);
