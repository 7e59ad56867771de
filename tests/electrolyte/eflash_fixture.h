#pragma once
// What the electrolyte tests share: a chemistry described as data and filled in as the user
// fills it, an electrolyte flash model bound to it, the enclosing model of the variant with
// external state, and the option cases.
#include "properties/electrolyte/props_eflash.h"
#include "properties/electrolyte/props_eflash_ext.h"
#include "properties/property_model_fixture.h"

#include "frame/vocabulary/components.h"
#include "properties/common/external_members.h"

#include <string>
#include <utility>
#include <vector>

// An enclosing model that holds the electrolyte flash with external state as its member F, with
// every member F stands for.
class RK_EFLASHHOLDER : public RK_GENERICMODEL {
public:
    RK_EFFICTYPE EFFTYPE;
    RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE> GEN;
    RK_ENTH_MOL HLS;
    RK_ENTH_MOL_VAP HV;
    RK_LIQFRACTION LSF;
    RK_MOLWEIGHT MWV;
    RK_PRESSURE P;
    RK_DENS_MOL_VAP RHOV;
    RK_TEMPERATURE T;
    RK_VAPFRACTION VF;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> XS;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> Y;
    RK_PROPS_EFLASH_EXT F;

    TOLVANE_TYPE(RK_EFLASHHOLDER, RK_GENERICMODEL, "Model EFLASHHOLDER\t2006.5", Members, Dims);
};

namespace etest {

using namespace proptest;

// A reaction as the user enters it: its number, type and each species with its coefficient
// (negative for a reactant).
struct Reaction {
    int number;
    const char* type;
    std::vector<std::pair<std::string, double>> species;
    const char* status = "On";
};

// A chemistry as the user enters it: its components with their types (and the salt reaction of
// each salt), its reactions, and the reactions it lists as salt reactions.
struct ChemistryData {
    std::vector<std::pair<std::string, const char*>> types;
    std::vector<std::pair<std::string, int>> salts;
    std::vector<Reaction> reactions;
    std::vector<int> saltReactions;
};

inline std::vector<std::string> ComponentsOf(const ChemistryData& d) {
    std::vector<std::string> names;
    for (const auto& [name, type] : d.types) names.push_back(name);
    return names;
}

inline void UserSet(RK_VarParamProp& target, const TXValue& value) {
    RK_Value v(value, RK_Value::kUserFlag);
    ASSERT_GE(target.Assign(&v), 0);
}
inline void UserInteger(RK_VarParamProp& target, int value) {
    RK_Value v(value, RK_Value::kUserFlag);
    ASSERT_GE(target.Assign(&v), 0);
}

// Fills in the chemistry as the user does (sets first, so that the arrays have their elements),
// then runs its assignments.
inline void FillIn(RK_CHEMISTRY& chem, const ChemistryData& d) {
    chem.SetDims();
    std::vector<int> numbers;
    for (const Reaction& r : d.reactions) numbers.push_back(r.number);
    UserSet(chem.NRXN, TXValue::IntegerSet(numbers));
    UserSet(chem.NSRXN, TXValue::IntegerSet(d.saltReactions));
    chem.SetDims();
    for (const auto& [name, type] : d.types) SetOption(chem.CTYPE(name.c_str()), type);
    for (const auto& [name, reaction] : d.salts) UserInteger(chem.CSALT(name.c_str()), reaction);
    for (const Reaction& r : d.reactions) {
        SetOption(chem.RXN_TYPE(r.number), r.type);
        User(chem.RXN_STATUS(r.number), r.status);
        std::vector<std::string> reactants, products;
        for (const auto& [name, coefficient] : r.species) {
            (coefficient < 0 ? reactants : products).push_back(name);
            RK_Value v = RK_Value::User(coefficient);
            ASSERT_GE(chem.STOIC(r.number, name.c_str()).Assign(&v), 0);
        }
        UserSet(chem.REAC(r.number), TXValue::StringSet(reactants));
        UserSet(chem.PROD(r.number), TXValue::StringSet(products));
    }
}

// A component list that outlives the chemistry whose components it holds.
struct ChemistryList {
    RK_COMPONENTLISTNAME chemistryList{"CHEMISTRYLIST"};
};

// A model of type M with the given components and the chemistry "CHEM1" among its globals.
template <class M> struct Electrolyte : ChemistryList, Attached<M> {
    Electrolyte(const ChemistryData& d, const std::vector<std::string>& components)
        : Attached<M>(components) {
        chemistryList.SetComponents(ComponentsOf(d));
        chem = new RK_CHEMISTRY(true);
        chem->SetComponentList(&chemistryList);
        FillIn(*chem, d);
        EXPECT_EQ(chem->ExecuteAssignments(50, 0), 0);
        EXPECT_EQ(this->registry.Define("CHEM1", chem), 0);
    }
    explicit Electrolyte(const ChemistryData& d) : Electrolyte(d, ComponentsOf(d)) {}
    RK_CHEMISTRY* chem = nullptr;
};

// The model's structure as the host reaches it: dimensioned and assigned until its arrays over
// the chemistry's sets stand, named by the user to the chemistry first. Answers the assignments'
// status.
template <class M> long Assign(M& model, const char* chemistry = "CHEM1") {
    User(model.CHEMISTRYNAME, chemistry);
    long status = 0;
    for (int pass = 0; pass < 2; ++pass) {
        model.SetDims();
        status = model.ExecuteAssignments(7, 3);
    }
    return status;
}

// Water and three species its dissociation, salt and dissolution reactions form: water (VLE)
// gives methanol and ethanol (ions, reaction 1, at equilibrium); hexane, the salt of reaction 2,
// dissolves into the same ions; benzene, dissolved, dissociates into them too (reaction 3).
inline ChemistryData FullChemistry() {
    return {{{"WATER", "VLE"},
             {"METHANOL", "Ion"},
             {"ETHANOL", "Ion"},
             {"N-HEXANE", "Salt"},
             {"BENZENE", "Dis"}},
            {{"N-HEXANE", 2}},
            {{1, "Equil", {{"WATER", -1}, {"METHANOL", 1}, {"ETHANOL", 1}}},
             {2, "Salt", {{"N-HEXANE", -1}, {"METHANOL", 1}, {"ETHANOL", 1}}},
             {3, "Dis", {{"BENZENE", -1}, {"METHANOL", 1}, {"ETHANOL", 1}}}},
            {2}};
}

// The options of the models that select their equations.
struct Options {
    const char* phases;
    const char* basis;
    const char* entropy;
    const char* balances;
    const char* solidDensity;
    const char* reactions;
    const char* efftype;
};

inline std::string Text(const Options& o) {
    return std::string(o.phases) + "/" + o.basis + "/" + o.entropy + "/" + o.balances + "/" +
           o.solidDensity + "/" + o.reactions + "/" + o.efftype;
}

// Every phase choice (and one no choice names), flash basis and entropy option, each with the
// balances, the approximate solid density, the reactions and the Murphree form in turn changed
// from the base case.
inline std::vector<Options> OptionTable() {
    std::vector<Options> all;
    for (const char* phases : {"Vapor-Liquid", "Liquid-Only", "Vapor-Only", "Solid-Only"})
        for (const char* basis : {"Equation", "SmoothEquation"})
            for (const char* entropy : {"Yes", "No"}) {
                all.push_back({phases, basis, entropy, "Yes", "No", "YES", "Vaporization"});
                all.push_back({phases, basis, entropy, "No", "Yes", "no", "Murphree"});
            }
    return all;
}

template <class M> void SetOptions(M& model, const Options& o) {
    SetOption(model.VALIDPHASES, o.phases);
    SetOption(model.FLASHBASIS, o.basis);
    SetOption(model.ENTROPYCALCULATION, o.entropy);
    SetOption(model.MATERIALBALANCE, o.balances);
    SetOption(model.ENERGYBALANCE, o.balances);
    SetOption(model.APPROXSOLIDDEN, o.solidDensity);
    SetOption(model.TCRXNS, o.reactions);
    SetOption(tolvane::Own(model.EFFTYPE), o.efftype);
}

} // namespace etest
