#include "kinetics/submodels/equilibrium_constant.h"

#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"
#include "procedures/caloric/caloric_procedures.h"
#include "procedures/transport/transport_procedures.h"
#include "properties/common/external_members.h"
#include "properties/common/property_method.h"

#include <string>

using namespace tolvane;
using tolvane::kinetics::kLargestConstant;

namespace {
constexpr int kGibbsCall = 177150001;
constexpr int kElectrolyteCall = 177150002;
} // namespace

void RK_CALCKEQ::Members(tolvane::Members& m) {
    TOLVANE_ADD(CLSDIST);
    TOLVANE_ADD(ICFG);
    TOLVANE_ADD(ICLS);
    TOLVANE_ADD(IRXN);
    TOLVANE_ADD(IRXNCFGMODEL);
    TOLVANE_ADD(IRXNCONCTYPE);
    TOLVANE_ADD(ISUBCLS);
    TOLVANE_ADD(KEQ);
    TOLVANE_ADD(LNKEQ);
    TOLVANE_ADD(T);
    TOLVANE_ADD(IRXNCFG);
    TOLVANE_ADD(P_REF);
    TOLVANE_ADD(EPS);
    TOLVANE_ADD(G_0);
    TOLVANE_ADD(DG_0);
    TOLVANE_ADD(ZEQ);
    TOLVANE_ADD(TEQ, "Temperature at which equilibrium constant is computed");
    TOLVANE_ADD(STOIC_COEF);
}

void RK_CALCKEQ::Dims() {
    BindToComponents(G_0, *this);
    BindToComponents(ZEQ, *this);
    BindToComponents(STOIC_COEF, *this);
}

// The variables of the model's own that the method's rows leave undetermined are fixed, so that
// no free variable stands in no row: the coefficients outside the electrolyte method, and the
// Gibbs energies outside the ideal-gas one.
void RK_CALCKEQ::Assignments(tolvane::Assignments& a) {
    if (!ExternalsBound(IRXN, T)) return;
    const TXValue& components = Components(*this);
    RK_UVORXNPARAMUNION& p = (*IRXNCFG).RXNPARAM((*IRXN).String());
    const bool rigorous = is(p.KEQMETHOD, "Rigorous");
    const bool ions = !is(p.HASIONS, "No");
    const RK_SpecType coefficients = rigorous && ions ? RK_FREE : RK_FIXED;
    const RK_SpecType gibbs = rigorous && !ions ? RK_FREE : RK_FIXED;
    a(P_REF, 1.01325);
    a(EPS, 1e-8);
    a.each(components, [&](const char* c) { a(ZEQ(c).SPEC(), RK_FIXED); });
    a.each(components, [&](const char* c) { a(STOIC_COEF(c).SPEC(), coefficients); });
    a.each(components, [&](const char* c) { a(STOIC_COEF(c), 0); });
    a(TEQ, (*T).Real());
    if (rigorous) AssignEvenFractions(a, ZEQ, components);
    a.number(12);
    a.each(components, [&](const char* c) { a(G_0(c).SPEC(), gibbs); });
    a(DG_0.SPEC(), gibbs);
}

// Group 1 the equilibrium temperature, group 2 the constant by the reaction's method. With ions
// the routine gives the constant itself, which may exceed the cap: its logarithm is then taken of
// the capped constant, so that the row stays solvable (a cap on exp(LNKEQ) could never meet a
// larger constant). A constant that is not positive makes that logarithm fail at evaluation,
// where the engine reports the row.
void RK_CALCKEQ::Equations(Model& m) {
    if (!ExternalsBound(IRXN, KEQ, LNKEQ, T)) return;
    RK_UVORXNCFG& cfg = *IRXNCFG;
    const std::string reaction = (*IRXN).String();
    const char* r = reaction.c_str();
    RK_UVORXNPARAMUNION& p = cfg.RXNPARAM(r);
    const TXValue& components = Components(*this);
    TXValue stoichiometric = p.REACTANTS.Value();
    stoichiometric += p.PRODUCTS.Value();
    auto& keq = (*KEQ)(r);
    auto& lnkeq = (*LNKEQ)(r);
    auto& toKelvin = *C_TO_K;
    const auto kelvin = [&] { return TEQ + toKelvin; };
    const bool ions = !is(p.HASIONS, "No");

    m.eq(TEQ, *T + p.DTEQ(1));
    m.when(
        is(p.KEQMETHOD, "Correlation"),
        [&] {
            m.eq("LnKeqTermCorr", lnkeq,
                 (p.KEQCOEF(1, 1) + p.KEQCOEF(1, 2) / kelvin()) +
                     (p.KEQCOEF(1, 3) * log(kelvin()) + p.KEQCOEF(1, 4) * kelvin()));
            m.eq("KeqTermCorr", keq, fmin2(exp(lnkeq), kLargestConstant));
        },
        [&] {
            m.when(is(p.KEQMETHOD, "Rigorous"), [&] {
                m.when(
                    !ions,
                    [&] {
                        m.call(Procedure<RKProc_PGIBBS_MOL_IDLGAS>(
                                   0, ComponentList(),
                                   [&](auto& args) {
                                       args.Argument(TEQ);
                                       ArrayArgument(args, ZEQ, components);
                                       ArrayArgument(args, G_0, components);
                                   }),
                               kGibbsCall, 0);
                        m.eq(DG_0, sum(stoichiometric,
                                       [&](const char* c) { return G_0(c) * cfg.COEF(r, c); }));
                        m.res("LnKeqTermRig", lnkeq + DG_0 * *GJ_TO_KJ / (*R * kelvin()));
                    },
                    [&] {
                        m.each(components, [&](const char* c) {
                            m.when((stoichiometric >= c) != 0,
                                   [&] { m.eq(STOIC_COEF(c), cfg.COEF(r, c)); },
                                   [&] { m.eq0(STOIC_COEF(c)); });
                        });
                        m.call(Procedure<RKProc_PKEQ_ELEC>(0, ComponentList(),
                                                           [&](auto& args) {
                                                               args.Argument(TEQ);
                                                               ArrayArgument(args, STOIC_COEF,
                                                                             components);
                                                               args.Argument(keq);
                                                           }),
                               kElectrolyteCall, 0, "LnKeqTermRigElec");
                    });
                if (ions)
                    m.eq(lnkeq, log(fmin2(keq, kLargestConstant)));
                else
                    m.eq(keq, fmin2(exp(lnkeq), kLargestConstant));
            });
        });
}

TOLVANE_DEFINE_ROOT(CALCKEQ);
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_CALCKEQ);
