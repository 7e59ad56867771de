/*
 * Gives the rate of a reaction that runs towards chemical equilibrium. The reacting species'
 * concentrations, or their activities under the rigorous method, are raised to their coefficients
 * and multiplied into CONCPROD, and the rate is proportional to the gap between the equilibrium
 * constant and that product. Dims sizes the arrays, Assignments sets first values and decides
 * which variables are free, and Equations writes the rows. Assignments and Equations test the same
 * record settings separately, so a change to a branch in one needs the matching change in the
 * other, or variables and rows no longer balance.
 */
#include "kinetics/rate_laws/equilibrium_rate.h"

#include "frame/vocabulary/components.h"
#include "kinetics/rate_laws/standard_state.h"
#include "procedures/equilibrium/equilibrium_procedures.h"
#include "properties/common/property_method.h"

#include <string>

using namespace tolvane;
using namespace tolvane::kinetics;

namespace {
// The two power calls carry different identifiers although the rows of only one equilibrium method
// are built at a time.
constexpr int kEquilibriumSolutionModeCall = 178240001;
constexpr int kConcentrationPowerCall = 178240002;
constexpr int kFugacityVapourCall = 178240003;
constexpr int kFugacityLiquidCall = 178240004;
constexpr int kActivityCoefficientCall = 178240005;
constexpr int kActivityPowerCall = 178240006;
// The smallest equilibrium constant the rate divides by.
constexpr double kSmallestConstant = 1e-5;
// The solution mode within this of 1 is the steady state.
constexpr double kSteadyStateTolerance = 1e-5;

// The reacting species: the reactants and the products.
TXValue Species(RK_UVORXNPARAMUNION& p) {
    // Assignments fills ACTIVECOMPS from this set, while Equations loops over the set itself and
    // indexes arrays dimensioned by ACTIVECOMPS, so both must take it from here.
    TXValue s = p.REACTANTS.Value();
    s += p.PRODUCTS.Value();
    return s;
}
} // namespace

// Unlike the driving-force laws, this one registers no external K, KREV or reverse driving force:
// a single rate covers both directions through its sign, and its rate constant comes from the
// class parameters.
void RK_EQUILRXNRATE::Members(tolvane::Members& m) {
    TOLVANE_ADD(CLSDIST);
    TOLVANE_ADD(DRVFORCE);
    TOLVANE_ADD(ICFG);
    TOLVANE_ADD(ICLS);
    TOLVANE_ADD(IRXN);
    TOLVANE_ADD(IRXNCFGMODEL);
    TOLVANE_ADD(IRXNCONCTYPE);
    TOLVANE_ADD(ISUBCLS);
    TOLVANE_ADD(KEQ);
    TOLVANE_ADD(LNKEQ);
    TOLVANE_ADD(MW);
    TOLVANE_ADD(P);
    TOLVANE_ADD(RATE);
    TOLVANE_ADD(T);
    TOLVANE_ADD(Z);
    TOLVANE_ADD(IRXNCFG);
    TOLVANE_ADD(P_REF);
    TOLVANE_ADD(EPS);
    TOLVANE_ADD(ZEQ);
    TOLVANE_ADD(FUGA_COEFF_VAP);
    TOLVANE_ADD(FUGA_COEFF_LIQ);
    TOLVANE_ADD(A);
    TOLVANE_ADD(GAMMA);
    TOLVANE_ADD(ACTIVECOMPS);
    TOLVANE_ADD(COMPDRVFORCETERM, "Driving force contribution of a component");
    TOLVANE_ADD(CONCUSER, "Concentration in user-specified units");
    TOLVANE_ADD(EQUILCALC);
    TOLVANE_ADD(CONCPROD);
    TOLVANE_ADD(SOLMODE);
}

// The property procedures take arrays over the full component list, so the mole fractions and
// coefficients are sized by it; the power factors and user concentrations exist for the reacting
// species alone.
void RK_EQUILRXNRATE::Dims() {
    BindToComponents(ZEQ, *this);
    BindToComponents(FUGA_COEFF_VAP, *this);
    BindToComponents(FUGA_COEFF_LIQ, *this);
    BindToComponents(A, *this);
    BindToComponents(GAMMA, *this);
    COMPDRVFORCETERM.SetDim(ACTIVECOMPS);
    CONCUSER.SetDim(ACTIVECOMPS);
}

// First values: the concentrations or activities and their product; a method outside the two
// leaves the product at the equilibrium constant. The products start at the floor the rows take,
// also with the power procedure, whose factors a rigorous method leaves unassigned. The
// specifications that keep every free variable in a row come last, after the statements of the
// method.
void RK_EQUILRXNRATE::Assignments(tolvane::Assignments& a) {
    // The statements below dereference these externals, so nothing is assigned until they are
    // bound.
    if (!ExternalsBound(DRVFORCE, ICFG, IRXN, IRXNCFGMODEL, IRXNCONCTYPE, KEQ, Z)) return;
    const std::string reaction = (*IRXN).String();
    const char* r = reaction.c_str();
    RK_UVORXNCFG& cfg = *IRXNCFG;
    RK_UVORXNPARAMUNION& p = cfg.RXNPARAM(r);
    RK_UVORXNCFGMODEL& model = (*IRXNCFGMODEL)((*ICFG).Integer());
    const TXValue& components = Components(*this);
    const TXValue species = Species(p);
    const bool standard = is(model.POWMETHOD, "Standard");
    const bool correlation = is(p.KEQMETHOD, "Correlation");
    const bool rigorous = is(p.KEQMETHOD, "Rigorous");
    // Any value but "No" counts as having ions, and below any phase but "Vapor" counts as liquid,
    // which matches the else branches in Equations.
    const bool ions = !is(p.HASIONS, "No");
    const bool vapour = is(p.PHASE, "Vapor");
    // A negative coefficient puts its species in the denominator: coefficients -1, -1 and 1 at
    // values 2, 4 and 4 give 4 / (2 * 4) = 0.5. A zero value with coefficient -1 gives 1e35
    // through the floor instead of a division by zero.
    const auto product = [&](auto&& base) {
        return ProductOver(
            species, [&](const char* c) { return FloorPower(base(c), cfg.COEF(r, c).Real()); });
    };
    a(P_REF, 1.01325);
    a(EPS, 1e-8);
    a.each(components, [&](const char* c) { a(ZEQ(c), 0.0); });
    a.each(components, [&](const char* c) { a(FUGA_COEFF_VAP(c), 1.0); });
    a.each(components, [&](const char* c) { a(FUGA_COEFF_LIQ(c), 1.0); });
    a.each(components, [&](const char* c) { a(A(c), 0.0); });
    a.each(components, [&](const char* c) {
        // Only reacting species get an activity row, and only under the rigorous method; the other
        // activities stay fixed.
        a(A(c).SPEC(), rigorous && (species >= c) != 0 ? RK_FREE : RK_FIXED);
    });
    a.each(components, [&](const char* c) { a(GAMMA(c), 1.0); });
    a(ACTIVECOMPS, RK_StrSetValue(species));
    a.each(ACTIVECOMPS, [&](const char* c) { a(COMPDRVFORCETERM(c).LOWER(), 0); });
    a.each(ACTIVECOMPS, [&](const char* c) { a(CONCUSER(c).LOWER(), 0); });
    a(EQUILCALC.IRXNCFG, IRXNCFG.String());
    a(CONCPROD.LOWER(), 0);
    // Starting at the equilibrium constant makes the gap k - CONCPROD zero wherever the rate uses
    // that constant unconverted.
    a(CONCPROD, (*KEQ)(r).Real());
    // The three branches must use up the same eight statement numbers, so that the specifications
    // after them keep theirs. Correlation takes one for the concentrations, three for the product
    // with either power method, and skips four.
    if (correlation) {
        RK_MF2CONC& conc = (*DRVFORCE)((*IRXNCONCTYPE).Integer());
        a.each(ACTIVECOMPS, [&](const char* c) {
            a(CONCUSER(c), (conc.CONC(c).Real() - p.CONCUNITCONV2.Real()) / p.CONCUNITCONV1.Real());
        });
        if (standard) {
            a(CONCPROD, product([&](const char* c) { return CONCUSER(c).Real(); }));
            Skip(a, 2);
        } else {
            Skip(a, 1);
            a.each(ACTIVECOMPS, [&](const char* c) {
                a(COMPDRVFORCETERM(c), FloorPower(CONCUSER(c).Real(), cfg.COEF(r, c).Real()));
            });
            a(CONCPROD, product([&](const char* c) { return CONCUSER(c).Real(); }));
        }
        Skip(a, 4);
    } else if (rigorous) {
        // Four numbers stand for the correlation branch; the component loop then takes two and the
        // product two, one of them skipped, which again makes eight.
        Skip(a, 4);
        const std::string phase = p.PHASE.String();
        EachWithStatements(a, components, 2, [&](const char* c) {
            // The start is the bare mole fraction, without the coefficient or the pressure ratio
            // that the activity rows apply.
            a(A(c), (*Z)(phase.c_str(), c).Real());
            a(ZEQ(c), (*Z)(phase.c_str(), c).Real());
        });
        if (!standard) Skip(a, 1);
        a(CONCPROD, product([&](const char* c) { return A(c).Real(); }));
        if (standard) Skip(a, 1);
    } else {
        Skip(a, 8);
    }
    // What the rows of the method leave out is fixed, so that no free variable stands in no row.
    const auto spec = [](bool free) { return free ? RK_FREE : RK_FIXED; };
    // For example, a rigorous vapour without ions, with five components of which three react and
    // the "Standard" power, frees 5 mole fractions, 5 vapour coefficients, 3 activities and the
    // product. Against them stand 5 mole fraction rows, the coefficient procedure, 3 activity rows
    // and 1 product row.
    a.each(components, [&](const char* c) { a(ZEQ(c).SPEC(), spec(rigorous)); });
    a.each(components,
           [&](const char* c) { a(FUGA_COEFF_VAP(c).SPEC(), spec(rigorous && !ions && vapour)); });
    a.each(components,
           [&](const char* c) { a(FUGA_COEFF_LIQ(c).SPEC(), spec(rigorous && !ions && !vapour)); });
    a.each(components, [&](const char* c) { a(GAMMA(c).SPEC(), spec(rigorous && ions)); });
    // The factors appear only in the rows of the power procedure; the "Standard" power is written
    // straight into the product row.
    a.each(ACTIVECOMPS, [&](const char* c) {
        a(COMPDRVFORCETERM(c).SPEC(), spec(!standard && (correlation || rigorous)));
    });
    a.each(ACTIVECOMPS, [&](const char* c) { a(CONCUSER(c).SPEC(), spec(correlation)); });
    a(CONCPROD.SPEC(), spec(correlation || rigorous));
}

// Three groups: the solution mode; the concentrations or activities and their product; the rate,
// or in the steady state, where the class asks for it, the equilibrium itself.
void RK_EQUILRXNRATE::Equations(Model& m) {
    // The list is longer than in Assignments because the rows also read the class, pressure,
    // temperature and rate.
    if (!ExternalsBound(DRVFORCE, ICFG, ICLS, IRXN, IRXNCFGMODEL, IRXNCONCTYPE, KEQ, P, RATE, T, Z))
        return;
    const std::string reaction = (*IRXN).String();
    const char* r = reaction.c_str();
    RK_UVORXNCFG& cfg = *IRXNCFG;
    RK_UVORXNPARAMUNION& p = cfg.RXNPARAM(r);
    RK_UVORXNCFGMODEL& model = (*IRXNCFGMODEL)((*ICFG).Integer());
    RK_EQUILCLSPARAM& cls = cfg.CLSPARAM((*ICLS).Integer()).EQUIL(1);
    const TXValue& components = Components(*this);
    const TXValue species = Species(p);
    const std::string phase = p.PHASE.String();
    const bool standard = is(model.POWMETHOD, "Standard");
    auto& keq = (*KEQ)(r);

    // Ties CONCPROD to `base`, either CONCUSER or A, in one row with explicit powers or through
    // one procedure call per species and a product of the factors.
    const auto powerRows = [&](auto& base, int call) {
        m.when(
            standard,
            [&] {
                // The floor keeps a zero concentration with a negative coefficient from dividing
                // by zero.
                m.eq(CONCPROD, product(species, [&](const char* c) {
                         return pow(fmax2(base(c), kSmallestConcentration), cfg.COEF(r, c));
                     }));
            },
            [&] {
                m.each(species, [&](const char* c) {
                    m.call(Procedure<RKProc_PPOW>(0,
                                                  [&](auto& args) {
                                                      args.Argument(base(c));
                                                      args.Argument(cfg.COEF(r, c));
                                                      args.Argument(model.EPSPOW);
                                                      args.Argument(COMPDRVFORCETERM(c));
                                                  }),
                           call, 0);
                });
                m.eq(CONCPROD,
                     product(
                         species, [&](const char* c) -> auto& { return COMPDRVFORCETERM(c); }));
            });
    };
    const auto coefficients = [&](auto& coefficient, int call, const char* label) {
        // The argument is a null pointer whose type alone selects the procedure; it is never read.
        // `call` and `label` are captured by copy because the returned lambda outlives them.
        return [&, call, label]<class Proc>(Proc*) {
            m.call(Procedure<Proc>(0, ComponentList(),
                                   [&](auto& args) {
                                       args.Argument(*T);
                                       args.Argument(*P);
                                       ArrayArgument(args, ZEQ, components);
                                       ArrayArgument(args, coefficient, components);
                                   }),
                   call, 0, label);
        };
    };

    // Called whatever the class setting, so SOLMODE is computed even where the rate row does not
    // consult it.
    m.call(Procedure<RKProc_PSOLMODE>(0, [&](auto& args) { args.Argument(SOLMODE); }),
           kEquilibriumSolutionModeCall, 0);
    m.when(
        is(p.KEQMETHOD, "Correlation"),
        [&] {
            m.each(ACTIVECOMPS, [&](const char* c) {
                // The inner set holds just the concentration type in use, so a component gets one
                // row.
                m.each(TXValue::IntegerSet({(*IRXNCONCTYPE).Integer()}), [&](int j) {
                    m.eq(CONCUSER(c), ((*DRVFORCE)(j).CONC(c) - p.CONCUNITCONV2) / p.CONCUNITCONV1);
                });
            });
            powerRows(CONCUSER, kConcentrationPowerCall);
        },
        [&] {
            m.when(is(p.KEQMETHOD, "Rigorous"), [&] {
                m.each(components, [&](const char* c) { m.eq(ZEQ(c), (*Z)(phase.c_str(), c)); });
                m.when(
                    is(p.HASIONS, "No"),
                    [&] {
                        m.when(
                            is(p.PHASE, "Vapor"),
                            [&] {
                                coefficients(FUGA_COEFF_VAP, kFugacityVapourCall,
                                             "VapFugCoef")(static_cast<RKProc_PFUGA_VAP*>(nullptr));
                                m.each(species, [&](const char* c) {
                                    // P and P_REF must share a unit. A coefficient of 0.9, a
                                    // pressure of 10.1325 and a mole fraction of 0.5 give 0.9 * 10
                                    // * 0.5 = 4.5.
                                    m.eq("VapAct", A(c),
                                         ((FUGA_COEFF_VAP(c) * *P) * ZEQ(c)) / P_REF);
                                });
                            },
                            [&] {
                                coefficients(FUGA_COEFF_LIQ, kFugacityLiquidCall,
                                             "LiqFugCoef")(static_cast<RKProc_PFUGA_LIQ*>(nullptr));
                                m.each(species, [&](const char* c) {
                                    m.eq("LiqAct", A(c),
                                         ((FUGA_COEFF_LIQ(c) * ZEQ(c)) * *P) / P_REF);
                                });
                            });
                    },
                    [&] {
                        coefficients(GAMMA, kActivityCoefficientCall,
                                     "ActCoeff")(static_cast<RKProc_PACT_COEFF_LIQ*>(nullptr));
                        // With ions the activity is coefficient times mole fraction, with no
                        // pressure ratio.
                        m.each(species,
                               [&](const char* c) { m.eq("ElecAct", A(c), GAMMA(c) * ZEQ(c)); });
                    });
                powerRows(A, kActivityPowerCall);
            });
        });
    // The rate, or the equilibrium itself, against the constant `k` on the activities' standard
    // state.
    const auto rateRows = [&](auto&& k) {
        const auto rate = [&](const char* label) {
            // With K = 10, k = 4 and a product of 3 the rate is 10 * 1 / 4 = 2.5; it is zero at
            // equilibrium and negative once the product exceeds k. Below k = 1e-5 the divisor
            // stays at 1e-5, so the rate fades with k instead of dividing by almost nothing.
            m.eq(label, (*RATE)(r), (cls.K * (k - CONCPROD)) / fmax2(k, kSmallestConstant));
        };
        m.when(
            is(cls.USEDISTINCTSSRATEEQN, "Yes"),
            [&] {
                // Either side supplies exactly one row, so the count holds when the mode changes.
                // The steady-state row does not contain RATE, which must then follow from the
                // equations around this model, and the class constant K no longer matters.
                m.conditional(
                    fabs(-1.0 + SOLMODE) < kSteadyStateTolerance,
                    [&] { m.eq("SSEquilRate", k, CONCPROD); }, [&] { rate("DynEquilRate"); });
            },
            [&] { rate("EquilRate"); });
    };
    // The activities here are fugacities over P_REF.
    if (FromGibbsEnergies(p))
        rateRows(OnActivities(keq, P_REF, cfg, r));
    else
        rateRows(keq);
}

TOLVANE_DEFINE_ROOT(EQUILRXNRATE);
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_EQUILRXNRATE);
