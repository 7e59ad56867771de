#pragma once
// The reaction models on the driver as a user meets them: the configuration CFG and an entry
// model E created by name in a flowsheet with globals of its own, every setting made by path.
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/values.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kinsheet {

inline const std::vector<std::string> kComponents = {"WATER", "METHANOL", "ETHANOL"};

// One setting a user makes by path.
struct Setting {
    std::string path;
    std::function<bool(sim::Flowsheet&, const std::string&)> make;
};

inline Setting Text(const std::string& path, const std::string& text) {
    return {path, [text](sim::Flowsheet& s, const std::string& p) { return s.SetText(p, text); }};
}
inline Setting Number(const std::string& path, double value) {
    return {path,
            [value](sim::Flowsheet& s, const std::string& p) { return s.SetValue(p, value); }};
}
inline Setting Names(const std::string& path, std::vector<std::string> names) {
    return {path, [names](sim::Flowsheet& s, const std::string& p) {
                return s.SetSet(p, TXValue::StringSet(names));
            }};
}

// The configuration CFG of the one reaction R1 in the phase `phase` with these coefficients
// (reactants negative), first order in each reactant with k = 2.5 exp(-1e4 / (R T)), its class's
// law `law`, as a user enters it: the sets and counts first, then every element the structure
// derives from them.
inline std::vector<Setting>
ConfigurationOf(const std::string& law,
                const std::vector<std::pair<std::string, double>>& coefficients,
                const std::string& phase = "Vapor") {
    std::vector<std::string> reactants, products;
    for (const auto& [c, nu] : coefficients) (nu < 0 ? reactants : products).push_back(c);
    std::vector<Setting> settings = {
        Names("CFG.RXNSET", {"R1"}),
        Number("CFG.NCLS", 1),
        Number("CFG.NCONCTYPE", 1),
        Text("CFG.RXNLIST.1", "R1"),
        Text("CFG.ACTIVECLS.1", law),
        Number("CFG.RXNCLS.R1,1", 1),
        Number("CFG.RXNCLS.R1,2", 1),
        Text("CFG.ACTIVECONCTYPE.1,1", phase),
        Text("CFG.ACTIVECONCTYPE.1,2", "Molarity"),
        Number("CFG.RXNCONCTYPE.R1", 1),
        Number("CFG.CLSCONCTYPE.1", 1),
        Text("CFG.RXNPARAM.R1.PHASE", phase),
        Names("CFG.RXNPARAM.R1.REACTANTS", reactants),
        Names("CFG.RXNPARAM.R1.PRODUCTS", products),
        Names("CFG.RXNPARAM.R1.ACTIVECOMPS", reactants),
        Number("CFG.RXNPARAM.R1.PRE_EXP", 2.5),
        Number("CFG.RXNPARAM.R1.ACT_ENERGY", 0.01),
        Number("CFG.RXNPARAM.R1.TEMP_EXP", 0.0),
    };
    for (const std::string& c : reactants)
        settings.push_back(Number("CFG.RXNPARAM.R1.EXPONENT." + c, 1.0));
    for (const auto& [c, nu] : coefficients)
        settings.push_back(Names("CFG.CSTOICH." + phase + "," + c + ".ACTIVERXN", {"R1"}));
    for (const auto& [c, nu] : coefficients)
        settings.push_back(Number("CFG.CSTOICH." + phase + "," + c + ".COEF.R1", nu));
    return settings;
}

// R1 as 2 METHANOL -> ETHANOL + WATER.
inline const std::vector<std::pair<std::string, double>> kMethanolCoupling = {
    {"METHANOL", -2.0}, {"ETHANOL", 1.0}, {"WATER", 1.0}};
inline std::vector<Setting> ConfigurationOfR1(const std::string& law) {
    return ConfigurationOf(law, kMethanolCoupling);
}

// A flowsheet with globals of its own, the configuration CFG among them.
class ReactionSheet {
public:
    explicit ReactionSheet(std::vector<std::string> names = kComponents)
        : components(std::move(names)) {
        EXPECT_TRUE(sheet.AddGlobal("UVORXNCFG", "CFG")) << sheet.Error();
        EXPECT_TRUE(sheet.SetComponents("CFG", components)) << sheet.Error();
    }
    // Each setting made as the user makes it: none may be refused.
    void Make(const std::vector<Setting>& settings) {
        for (const Setting& s : settings) EXPECT_TRUE(s.make(sheet, s.path)) << sheet.Error();
    }
    // The entry model E of type `type` over CFG, in the phase `phase`.
    void AddEntry(const std::string& type, const std::string& phase = "Vapor") {
        ASSERT_TRUE(sheet.Add(type, "E")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("E", components)) << sheet.Error();
        if (type == "UVORXNCONTAINER") return;
        ASSERT_TRUE(sheet.SetText("E.IRXNCFG", "CFG")) << sheet.Error();
        ASSERT_TRUE(sheet.SetText("E.PHASE", phase)) << sheet.Error();
    }
    bool Has(const std::string& path) const { return sheet.Find(path) != nullptr; }

    std::vector<std::string> components;
    RK_GlobalRegistry registry;
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
};

// The state of E, a single-point model, at 150 C and 2 bar with the mole fractions given, fixed.
inline void FixState(ReactionSheet& s, const std::vector<std::pair<std::string, double>>& z) {
    std::vector<Setting> state = {Number("E.T", 150.0), Number("E.P", 2.0)};
    for (const auto& [c, x] : z) state.push_back(Number("E.Z." + c, x));
    s.Make(state);
    for (const Setting& v : state) EXPECT_TRUE(s.sheet.SetSpec(v.path, RK_FIXED)) << v.path;
}

inline double Value(const ReactionSheet& s, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(s.sheet.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->Real() : std::nan("");
}

// `s` built and solved as it stands: false (with a failure) unless it solves in at most 10 steps
// without the block fallback.
inline bool BuildsAndSolvesInAFewSteps(ReactionSheet& s) {
    if (!s.sheet.Build()) {
        ADD_FAILURE() << s.sheet.Error();
        return false;
    }
    const sim::SolveReport report = s.sheet.Solve();
    EXPECT_TRUE(report.converged) << report.message;
    EXPECT_LE(report.iterations, 10);
    EXPECT_FALSE(report.byBlocks);
    return report.converged;
}

// E held at its equilibrium (R1's rate fixed at 0) by the methanol it is given, built and solved
// from there: false (with a failure) unless it solves in at most 10 steps without the block
// fallback.
inline bool SolveForMethanolAtEquilibrium(ReactionSheet& s) {
    s.Make({Number("E.IRXNMODEL.RATE.R1", 0.0)});
    EXPECT_TRUE(s.sheet.SetSpec("E.Z.METHANOL", RK_FREE));
    EXPECT_TRUE(s.sheet.SetSpec("E.IRXNMODEL.RATE.R1", RK_FIXED));
    return BuildsAndSolvesInAFewSteps(s);
}

} // namespace kinsheet
