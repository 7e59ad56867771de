#pragma once
// What the reaction-rate entry model tests share: the power-law reaction R1, first order in
// METHANOL with k = 2.5 exp(-1e4 / (R T)) and a user-specified reference heat, configured for a
// row of options, and one entry model over it.
#include "kinetics/models/plug_flow_rate.h"
#include "kinetics/models/reaction_container.h"
#include "kinetics/models/single_point_rate.h"
#include "rate_law_fixture.h"

#include <set>
#include <string>

namespace kintest {

// The options of an entry model's case: the reaction's phase (also the entry model's PHASE and
// the concentration type's), solid catalyst, the configuration's heats of reaction, whether the
// entry model's component list holds every component of R1, and the plug-flow points.
struct EntryCase {
    const char* phase = "Vapor";
    const char* catalyst = "No";
    const char* heat = "Yes";
    bool allComponents = true;
    int points = 1;
};

inline std::string Describe(const EntryCase& c) {
    return std::string(c.phase) + " catalyst " + c.catalyst + " heat " + c.heat +
           (c.allComponents ? " all" : " partial") + " points " + std::to_string(c.points);
}

// The reference heat of R1 that the user gives, in GJ/kmol (-20 kJ/mol), within its bounds.
constexpr double kReferenceHeat = -0.02;

inline RateLawCase EntryLaw(const EntryCase& c) {
    return RateLawCase{.phase = c.phase};
}
inline ReactionChoice EntryChoice(const EntryCase& c) {
    ReactionChoice choice = LawChoice(EntryLaw(c));
    choice.concentrationPhase = c.phase;
    return choice;
}

// The configuration of the case and an entry model `E` over it, with the configuration's name,
// the phase, the catalyst option and, for a plug-flow model, the points set as the user sets
// them.
template <class E> class EntrySetup : public ReactionConfiguration {
public:
    explicit EntrySetup(const EntryCase& c)
        : ReactionConfiguration(
              EntryChoice(c),
              [&](RK_UVORXNCFG&, RK_UVORXNPARAMUNION& r) { LawRecord(EntryLaw(c), r); }),
          model(*owned) {
        owned->AddRef();
        LawParameters(*cfg, EntryLaw(c));
        RK_UVORXNPARAMUNION& r = cfg->RXNPARAM("R1");
        UserReal(r.EXPONENT("METHANOL"), 1.0);
        UserReal(r.TEMP_EXP, 0.0);
        UserText(r.DHOPT, "User-Specified");
        UserReal(r.DHRXNREF, kReferenceHeat);
        UserText(cfg->CALCHEATOFREACTION, c.heat);
        UserInt(cfg->RXNCONCTYPE("R1"), 1);
        UserInt(cfg->CLSCONCTYPE(1), 1);
        EXPECT_EQ(Settle(*cfg), 0);
        part.SetComponents({"METHANOL", "ETHANOL"});
        model.SetComponentList(c.allComponents ? &list : &part);
        UserText(model.IRXNCFG, "CFG");
        UserText(model.PHASE, c.phase);
        UserText(model.SOLIDCATALYSTPRESENT, c.catalyst);
        if constexpr (requires { model.NPOINTS; }) UserInt(model.NPOINTS, c.points);
    }
    ~EntrySetup() {
        if (!adopted) owned->Release();
    }
    EntrySetup(const EntrySetup&) = delete;
    EntrySetup& operator=(const EntrySetup&) = delete;

    long Assign() { return Settle(model); }

    bool AdoptInto(sim::Flowsheet& sheet) {
        adopted = sheet.Adopt(owned, "E");
        return adopted;
    }

    RK_COMPONENTLISTNAME part{"PART"};
    E* owned = new E;
    bool adopted = false;
    E& model;
};

// Every model of the tree under `root`, parent first.
inline std::vector<RK_ModelType*> ModelsOf(RK_ModelType& root) {
    std::vector<RK_ModelType*> models;
    Walk(&root, 0, [&](RK_Containable* c, int) {
        if (auto* m = dynamic_cast<RK_ModelType*>(c)) models.push_back(m);
    });
    return models;
}

// Fixes at their values the free variables of the tree that no row reads (the catalyst data
// without catalyst, the reverse constants of an irreversible reaction, and the like), so that
// the driver takes the rows as they stand.
inline void FixUnread(RK_ModelType& root) {
    std::set<const RK_VarParam*> read;
    for (RK_ModelType* m : ModelsOf(root))
        for (const auto& e : m->Book().entries) read.insert(e.operand);
    Walk(&root, 0, [&](RK_Containable* c, int) {
        auto* v = dynamic_cast<RK_REALVARIABLE*>(c);
        if (v && v->CurrSpec() != RK_FIXED && !read.count(v)) FixAtValue(*v);
    });
}

} // namespace kintest
