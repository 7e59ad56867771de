#include "properties/single_phase/props_entr.h"

#include "procedures/caloric/caloric_procedures.h"
#include "procedures/local/local_procedures.h"
#include "properties/common/property_method.h"

#include <string>
#include <vector>

using namespace tolvane;

namespace {

using MoleFractions = RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION>;
enum class Phase { kVapour, kLiquid, kFreeWater };

// One phase of a phase set: its composition (none for free water), the variable its entropy
// goes to, its data set in the local method, and the labels of its calls.
struct PhaseEntropy {
    Phase phase;
    MoleFractions* composition;
    RK_VarParam* entropy;
    RK_NOTYPE* dataSet;
    const char* rigorous;
    const char* parameters;
    const char* local;
};

// A phase set: its phases and, with more than one, their fractions in the order of its phases.
struct PhaseSet {
    const char* name;
    std::vector<PhaseEntropy> phases;
    std::vector<RK_FRACTION*> fractions;
};

std::vector<PhaseSet> PhaseSets(RK_PROPS_ENTR& h) {
    return {
        {"Vapor-Only",
         {{Phase::kVapour, &h.Y, &h.S, &h.DSIDV, "Rig_entr_mol_vap", "Local_Property_Params",
           "Local_Entropy"}},
         {}},
        {"Liquid-Only",
         {{Phase::kLiquid, &h.X, &h.S, &h.DSIDL1, "Rig_entr_mol_liq", "Local_Property_Params",
           "Local_Entropy"}},
         {}},
        {"Vapor-Liquid",
         {{Phase::kVapour, &h.Y, &h.SV, &h.DSIDV, "Rig_entr_mol_vap", "Local_Property_Params_v",
           "Local_Entropy_v"},
          {Phase::kLiquid, &h.X, &h.SL, &h.DSIDL1, "Rig_entr_mol_liq", "Local_Property_Params_l",
           "Local_Entropy_l"}},
         {&h.VF, &h.LF}},
        {"Vapor-Liquid-FreeWater",
         {{Phase::kVapour, &h.Y, &h.SV, &h.DSIDV, "Rig_entr_mol_vap", "Local_Property_Params_v",
           "Local_Entropy_v"},
          {Phase::kLiquid, &h.X1, &h.SL1, &h.DSIDL1, "Rig_entr_mol_liq1",
           "Local_Property_Params_l1", "Local_Entropy_l1"},
          {Phase::kFreeWater, nullptr, &h.SL2, &h.DSIDL2, "Rig_entr_mol_liq2",
           "Local_Property_Params_l2", "Local_Entropy_l2"}},
         {&h.VF, &h.LF1, &h.LF2}},
        {"Vapor-Liquid-Liquid",
         {{Phase::kVapour, &h.Y, &h.SV, &h.DSIDV, "Rig_entr_mol_vap", "Local_Property_Params_v",
           "Local_Entropy_v"},
          {Phase::kLiquid, &h.X1, &h.SL1, &h.DSIDL1, "Rig_entr_mol_liq1",
           "Local_Property_Params_l1", "Local_Entropy_l1"},
          {Phase::kLiquid, &h.X2, &h.SL2, &h.DSIDL2, "Rig_entr_mol_liq2",
           "Local_Property_Params_l2", "Local_Entropy_l2"}},
         {&h.VF, &h.LF1, &h.LF2}},
    };
}

// Call identifiers: the phase set's place, the phase's and the call's (rigorous, parameter
// update, local).
int CallId(int set, int phase, int call) {
    return 110701 + 10 * set + 3 * phase + call;
}

// The rigorous entropy: T, P and the composition (free water: T and P) in.
template <class Proc>
void RigorousEntropy(Model& m, RK_PROPS_ENTR& h, const PhaseEntropy& e, int id) {
    m.call(Procedure<Proc>(0, h.ComponentList(),
                           [&](auto& p) {
                               p.Argument(h.T);
                               p.Argument(h.P);
                               if (e.composition) ArrayArgument(p, *e.composition, Components(h));
                               p.Argument(*e.entropy);
                           }),
           id, 0, e.rigorous);
}

// The local method: the parameter update fits the phase's data set at T, P and the
// composition, then the local entropy reads it (from T, the composition and the data set; a
// vapour's also from P).
template <class Update, class Local>
void LocalEntropy(Model& m, RK_PROPS_ENTR& h, const PhaseEntropy& e, int id) {
    m.call(Procedure<Update>(5, h.ComponentList(),
                             [&](auto& p) {
                                 p.Argument(h.T);
                                 p.Argument(h.P);
                                 if (e.composition) ArrayArgument(p, *e.composition, Components(h));
                                 p.Argument(*e.dataSet);
                             }),
           id, 1, e.parameters);
    m.call(Procedure<Local>(0,
                            [&](auto& p) {
                                p.Argument(h.T);
                                if (e.phase == Phase::kVapour) p.Argument(h.P);
                                if (e.composition) ArrayArgument(p, *e.composition, Components(h));
                                p.Argument(*e.dataSet);
                                p.Argument(*e.entropy);
                            }),
           id + 1, 0, e.local);
}

void Entropy(Model& m, RK_PROPS_ENTR& h, const PhaseEntropy& e, int set, int phase) {
    RigorousOrLocal(
        m, h,
        [&] {
            const int id = CallId(set, phase, 0);
            switch (e.phase) {
            case Phase::kVapour:
                return RigorousEntropy<RKProc_PENTR_MOL_VAP>(m, h, e, id);
            case Phase::kLiquid:
                return RigorousEntropy<RKProc_PENTR_MOL_LIQ>(m, h, e, id);
            case Phase::kFreeWater:
                return RigorousEntropy<RKProc_PENTR_MOL_WAT>(m, h, e, id);
            }
        },
        [&] {
            const int id = CallId(set, phase, 1);
            switch (e.phase) {
            case Phase::kVapour:
                return LocalEntropy<RKProc_PVAP_ENTR_PAR, RKProc_PENTR_MOL_VAPL>(m, h, e, id);
            case Phase::kLiquid:
                return LocalEntropy<RKProc_PLIQ_ENTR_PAR, RKProc_PENTR_MOL_LIQL>(m, h, e, id);
            case Phase::kFreeWater:
                return LocalEntropy<RKProc_PWAT_ENTR_PAR, RKProc_PENTR_MOL_WATL>(m, h, e, id);
            }
        });
}

// The sum of fraction times entropy over the phases, added left to right.
Expr Mixture(const PhaseSet& s) {
    Expr sum = *s.fractions[0] * *s.phases[0].entropy;
    for (size_t k = 1; k < s.phases.size(); ++k) sum = sum + *s.fractions[k] * *s.phases[k].entropy;
    return sum;
}

} // namespace

void RK_PROPS_ENTR::Members(tolvane::Members& m) {
    TOLVANE_ADD(VALIDPHASES);
    TOLVANE_ADD(PROPMODE, "Physical property calculation method");
    TOLVANE_ADD(T);
    TOLVANE_ADD(P);
    TOLVANE_ADD(Y);
    TOLVANE_ADD(X);
    TOLVANE_ADD(X1);
    TOLVANE_ADD(X2);
    TOLVANE_ADD(VF);
    TOLVANE_ADD(LF);
    TOLVANE_ADD(LF1);
    TOLVANE_ADD(LF2);
    TOLVANE_ADD(SV);
    TOLVANE_ADD(SL);
    TOLVANE_ADD(SL1);
    TOLVANE_ADD(SL2);
    TOLVANE_ADD(S);
    TOLVANE_ADD(DSIDV);
    TOLVANE_ADD(DSIDL1);
    TOLVANE_ADD(DSIDL2);
}

void RK_PROPS_ENTR::Dims() {
    for (MoleFractions* c : {&Y, &X, &X1, &X2}) BindToComponents(*c, *this);
}

// No polymer switch; the four compositions start even whatever VALIDPHASES says.
void RK_PROPS_ENTR::Assignments(tolvane::Assignments& a) {
    a(PROPMODE, (*GLOBALPROPMODE).String());
    AssignStateBounds(a, *this);
    for (MoleFractions* c : {&Y, &X, &X1, &X2}) AssignEvenFractions(a, *c, Components(*this));
}

// One group. A VALIDPHASES that names no phase set would leave the model without equations and
// its variables undetermined: it fails the set-up instead, naming the value.
void RK_PROPS_ENTR::Equations(Model& m) {
    const std::vector<PhaseSet> sets = PhaseSets(*this);
    for (size_t k = 0; k < sets.size(); ++k) {
        const PhaseSet& s = sets[k];
        if (!is(VALIDPHASES, s.name)) continue;
        m.group([&] {
            for (size_t phase = 0; phase < s.phases.size(); ++phase)
                Entropy(m, *this, s.phases[phase], static_cast<int>(k), static_cast<int>(phase));
            if (!s.fractions.empty()) m.eq("Molar_Entropy", S, Mixture(s));
        });
        return;
    }
    FailureSink::Report(std::string("VALIDPHASES \"") + VALIDPHASES.String() +
                        "\" names no phase set (\"Vapor-Only\", \"Liquid-Only\", \"Vapor-Liquid\", "
                        "\"Vapor-Liquid-FreeWater\", \"Vapor-Liquid-Liquid\")");
}

TOLVANE_DEFINE_ROOT(PROPS_ENTR);
