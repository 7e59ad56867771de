#include "kinetics/submodels/mf2conc.h"

#include "frame/vocabulary/options.h"
#include "procedures/equilibrium/equilibrium_procedures.h"
#include "properties/common/external_members.h"
#include "properties/common/property_method.h"

#include <functional>
#include <string>
#include <vector>

using namespace tolvane;

namespace {

// The call identifiers of the property calls.
enum : int {
    kMoleGamma = 177109896,
    kMolalGamma = 177111208,
    kVapourFugacity = 177113144,
    kLiquidFugacity = 177114560,
    kVapourActivity = 177116312,
    kLiquidActivity = 177117720,
};

// One block of rows, taken when its test holds and every earlier block's fails.
struct Block {
    bool test;
    std::function<void()> rows;
};

void Chain(Model& m, const std::vector<Block>& blocks, size_t k) {
    if (k == blocks.size()) return;
    m.when(blocks[k].test, blocks[k].rows, [&] { Chain(m, blocks, k + 1); });
}

// Whether the model's component list holds the water component.
bool HoldsWater(RK_MF2CONC& m) {
    return (Components(m) >= (*m.WATERID).String()) != 0;
}

} // namespace

void RK_MF2CONC::Members(tolvane::Members& m) {
    TOLVANE_ADD(ICFG);
    TOLVANE_ADD(IRXNCFGMODEL);
    TOLVANE_ADD(P);
    TOLVANE_ADD(T);
    TOLVANE_ADD(P_REF);
    TOLVANE_ADD(PHASE, "Phase of Conc");
    TOLVANE_ADD(CBASIS, "Concentration basis used in Conc");
    TOLVANE_ADD(Z);
    TOLVANE_ADD(CONC);
    TOLVANE_ADD(RHO);
    TOLVANE_ADD(MW);
    TOLVANE_ADD(FUGA_COEFF_VAP);
    TOLVANE_ADD(FUGA_COEFF_LIQ);
    TOLVANE_ADD(GAMMA);
}

void RK_MF2CONC::Dims() {
    BindToComponents(Z, *this);
    BindToComponents(CONC, *this);
    BindToComponents(FUGA_COEFF_VAP, *this);
    BindToComponents(FUGA_COEFF_LIQ, *this);
    BindToComponents(GAMMA, *this);
}

// The coefficient arrays that the basis's rows leave undetermined are fixed, so that no free
// variable stands in no row: the activity coefficients outside the two gamma bases, the fugacity
// coefficients of a phase outside the fugacity and activity bases of that phase.
void RK_MF2CONC::Assignments(tolvane::Assignments& a) {
    const TXValue& components = Components(*this);
    const auto basis = [&](const char* name) { return is(CBASIS, name); };
    const bool fugacity = basis("Fugacity") || basis("Activity");
    const bool vapour = is(PHASE, "Vapor");
    const auto spec = [](bool determined) { return determined ? RK_FREE : RK_FIXED; };
    const RK_SpecType gamma =
        spec(basis("Mole gamma") || (basis("Molal gamma") && HoldsWater(*this)));
    a(P_REF, 1.01325);
    a.each(components, [&](const char* c) { a(GAMMA(c).SPEC(), gamma); });
    a.each(components,
           [&](const char* c) { a(FUGA_COEFF_VAP(c).SPEC(), spec(fugacity && vapour)); });
    a.each(components,
           [&](const char* c) { a(FUGA_COEFF_LIQ(c).SPEC(), spec(fugacity && !vapour)); });
    // Concentrations start where the state the model starts at puts them: a power of a
    // concentration taken far from its value (a negative power of a molarity near zero, from a
    // start near one) sends the first steps astray.
    if (basis("Molarity") || basis("Mole fraction"))
        a.each(components, [&](const char* c) {
            a(CONC(c), Z(c).Real() * (basis("Molarity") ? RHO.Real() : 1.0));
        });
}

// One group, holding the rows of the one basis that applies. A molality needs the water
// component: a molality basis without it is reported rather than left without rows. A zero water
// fraction makes the molality rows divide by zero at evaluation, where the engine reports the
// row that is not finite.
void RK_MF2CONC::Equations(Model& m) {
    if (!ExternalsBound(ICFG, IRXNCFGMODEL, P, T)) return;
    const TXValue& components = Components(*this);
    const std::string waterId = (*WATERID).String();
    const bool water = HoldsWater(*this);
    const auto basis = [&](const char* name) { return is(CBASIS, name); };
    if ((basis("Molality") || basis("Molal gamma")) && !water)
        FailureSink::Report("the basis \"" + std::string(CBASIS.String()) +
                            "\" needs the water component \"" + waterId +
                            "\", which the component list does not hold");

    auto& bar = *BAR_TO_N_M2;
    auto& mole = *KMOLE_TO_MOLE;
    auto& p = *P;
    auto& t = *T;
    const char* w = waterId.c_str();
    const auto mws = [&](const char* c) -> RK_MOLWEIGHT& {
        return (*IRXNCFGMODEL)((*ICFG).Integer()).MWS(c);
    };
    const auto rows = [&](auto&& right) {
        m.each(components, [&](const char* c) { m.eq(CONC(c), right(c)); });
    };
    // The coefficients of one phase from the routine, with the mole fractions as they stand.
    const auto coefficients = [&]<class Proc>(Proc*, auto& out, int id) {
        m.call(Procedure<Proc>(0, ComponentList(),
                               [&](auto& args) {
                                   args.Argument(t);
                                   args.Argument(p);
                                   ArrayArgument(args, Z, components);
                                   ArrayArgument(args, out, components);
                               }),
               id, 0);
    };
    const auto byPhase = [&](std::function<void()> vapour, std::function<void()> liquid) {
        m.when(is(PHASE, "Vapor"), vapour, liquid);
    };

    const std::vector<Block> blocks = {
        {basis("Mole fraction"), [&] { rows([&](const char* c) -> auto& { return Z(c); }); }},
        {basis("Mass fraction"), [&] { rows([&](const char* c) { return Z(c) * mws(c) / MW; }); }},
        {basis("Molarity"), [&] { rows([&](const char* c) { return Z(c) * RHO; }); }},
        {basis("Molality") && water,
         [&] { rows([&](const char* c) { return Z(c) * mole / (Z(w) * mws(w)); }); }},
        {basis("Partial pressure"), [&] { rows([&](const char* c) { return Z(c) * p * bar; }); }},
        {basis("Mass concentration"),
         [&] { rows([&](const char* c) { return Z(c) * RHO * mws(c); }); }},
        {basis("Mole gamma"),
         [&] {
             coefficients(static_cast<RKProc_PACT_COEFF_LIQ*>(nullptr), GAMMA, kMoleGamma);
             rows([&](const char* c) { return Z(c) * GAMMA(c); });
         }},
        {basis("Molal gamma") && water,
         [&] {
             coefficients(static_cast<RKProc_PACT_COEFF_LIQ*>(nullptr), GAMMA, kMolalGamma);
             rows([&](const char* c) { return GAMMA(c) * (Z(c) * mole) / (Z(w) * mws(w)); });
         }},
        {basis("Fugacity"),
         [&] {
             byPhase(
                 [&] {
                     coefficients(static_cast<RKProc_PFUGA_VAP*>(nullptr), FUGA_COEFF_VAP,
                                  kVapourFugacity);
                     rows([&](const char* c) { return FUGA_COEFF_VAP(c) * p * (Z(c) * bar); });
                 },
                 [&] {
                     coefficients(static_cast<RKProc_PFUGA_LIQ*>(nullptr), FUGA_COEFF_LIQ,
                                  kLiquidFugacity);
                     rows([&](const char* c) { return FUGA_COEFF_LIQ(c) * Z(c) * (p * bar); });
                 });
         }},
        {basis("Activity"),
         [&] {
             byPhase(
                 [&] {
                     coefficients(static_cast<RKProc_PFUGA_VAP*>(nullptr), FUGA_COEFF_VAP,
                                  kVapourActivity);
                     rows([&](const char* c) { return FUGA_COEFF_VAP(c) * p * Z(c) / P_REF; });
                 },
                 [&] {
                     coefficients(static_cast<RKProc_PFUGA_LIQ*>(nullptr), FUGA_COEFF_LIQ,
                                  kLiquidActivity);
                     rows([&](const char* c) { return FUGA_COEFF_LIQ(c) * Z(c) * p / P_REF; });
                 });
         }},
    };
    Chain(m, blocks, 0);
}

TOLVANE_DEFINE_ROOT(MF2CONC);
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_MF2CONC);
