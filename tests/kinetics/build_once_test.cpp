// The reaction models on the driver as a user meets them: the configuration and an entry model
// created by name, every setting made by path before anything is built and in any order, and
// one Build, however many points the entry model has and after a reaction's class changes.
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kComponents = {"WATER", "METHANOL", "ETHANOL"};

// One setting a user makes by path.
struct Setting {
    std::string path;
    std::function<bool(sim::Flowsheet&, const std::string&)> make;
};

Setting Text(const std::string& path, const std::string& text) {
    return {path, [text](sim::Flowsheet& s, const std::string& p) { return s.SetText(p, text); }};
}
Setting Number(const std::string& path, double value) {
    return {path,
            [value](sim::Flowsheet& s, const std::string& p) { return s.SetValue(p, value); }};
}
Setting Names(const std::string& path, std::vector<std::string> names) {
    return {path, [names](sim::Flowsheet& s, const std::string& p) {
                return s.SetSet(p, TXValue::StringSet(names));
            }};
}

// The configuration CFG of R1, 2 METHANOL -> ETHANOL + WATER in the vapour, first order in
// METHANOL with k = 2.5 exp(-1e4 / (R T)), its class's law `law`, as a user enters it: the
// sets and counts first, then every element the structure derives from them.
std::vector<Setting> ConfigurationOfR1(const std::string& law) {
    return {
        Names("CFG.RXNSET", {"R1"}),
        Number("CFG.NCLS", 1),
        Number("CFG.NCONCTYPE", 1),
        Text("CFG.RXNLIST.1", "R1"),
        Text("CFG.ACTIVECLS.1", law),
        Number("CFG.RXNCLS.R1,1", 1),
        Number("CFG.RXNCLS.R1,2", 1),
        Text("CFG.ACTIVECONCTYPE.1,1", "Vapor"),
        Text("CFG.ACTIVECONCTYPE.1,2", "Molarity"),
        Number("CFG.RXNCONCTYPE.R1", 1),
        Number("CFG.CLSCONCTYPE.1", 1),
        Text("CFG.RXNPARAM.R1.PHASE", "Vapor"),
        Names("CFG.RXNPARAM.R1.REACTANTS", {"METHANOL"}),
        Names("CFG.RXNPARAM.R1.PRODUCTS", {"ETHANOL", "WATER"}),
        Names("CFG.RXNPARAM.R1.ACTIVECOMPS", {"METHANOL"}),
        Number("CFG.RXNPARAM.R1.PRE_EXP", 2.5),
        Number("CFG.RXNPARAM.R1.ACT_ENERGY", 0.01),
        Number("CFG.RXNPARAM.R1.TEMP_EXP", 0.0),
        Number("CFG.RXNPARAM.R1.EXPONENT.METHANOL", 1.0),
        Names("CFG.CSTOICH.Vapor,METHANOL.ACTIVERXN", {"R1"}),
        Names("CFG.CSTOICH.Vapor,ETHANOL.ACTIVERXN", {"R1"}),
        Names("CFG.CSTOICH.Vapor,WATER.ACTIVERXN", {"R1"}),
        Number("CFG.CSTOICH.Vapor,METHANOL.COEF.R1", -2.0),
        Number("CFG.CSTOICH.Vapor,ETHANOL.COEF.R1", 1.0),
        Number("CFG.CSTOICH.Vapor,WATER.COEF.R1", 1.0),
    };
}

// A flowsheet with globals of its own, the configuration CFG among them.
class ReactionSheet {
public:
    ReactionSheet() {
        EXPECT_TRUE(sheet.AddGlobal("UVORXNCFG", "CFG")) << sheet.Error();
        EXPECT_TRUE(sheet.SetComponents("CFG", kComponents)) << sheet.Error();
    }
    // Each setting made as the user makes it: none may be refused.
    void Make(const std::vector<Setting>& settings) {
        for (const Setting& s : settings) EXPECT_TRUE(s.make(sheet, s.path)) << sheet.Error();
    }
    // The entry model E of type `type` over CFG, in the vapour.
    void AddEntry(const std::string& type) {
        ASSERT_TRUE(sheet.Add(type, "E")) << sheet.Error();
        ASSERT_TRUE(sheet.SetComponents("E", kComponents)) << sheet.Error();
        if (type == "UVORXNCONTAINER") return;
        ASSERT_TRUE(sheet.SetText("E.IRXNCFG", "CFG")) << sheet.Error();
        ASSERT_TRUE(sheet.SetText("E.PHASE", "Vapor")) << sheet.Error();
    }
    bool Has(const std::string& path) const { return sheet.Find(path) != nullptr; }

    RK_GlobalRegistry registry;
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
};

struct BuildRow {
    const char* name;
    const char* type;
    int points = 0;       // NPOINTS of a plug-flow model
    const char* law = ""; // the class's law after the first build, when it changes
    const char* lawPath;  // where the law of R1 lives in the entry model, at point 1
};

TEST(ReactionModelsBuildOnce, EachEntryModelBuildsWithOneBuild) {
    const BuildRow rows[] = {
        {"single point", "UVORXNRATE", 0, "", "E.IRXNMODEL.RXNDIST.R1"},
        {"single point, custom", "UVORXNRATECUSTOM", 0, "", nullptr},
        {"plug flow, 1 point", "UVOPLUGRXNRATE", 1, "", "E.IRXNMODEL.1.RXNDIST.R1"},
        {"plug flow, 3 points", "UVOPLUGRXNRATE", 3, "", "E.IRXNMODEL.1.RXNDIST.R1"},
        {"plug flow, 10 points", "UVOPLUGRXNRATE", 10, "", "E.IRXNMODEL.10.RXNDIST.R1"},
        {"container", "UVORXNCONTAINER", 0, "", nullptr},
        {"single point, class changed", "UVORXNRATE", 0, "Equil", "E.IRXNMODEL.RXNDIST.R1"},
        {"plug flow, class changed", "UVOPLUGRXNRATE", 3, "LHHW", "E.IRXNMODEL.3.RXNDIST.R1"},
    };
    for (const BuildRow& row : rows) {
        SCOPED_TRACE(row.name);
        ReactionSheet s;
        s.Make(ConfigurationOfR1("PowerLaw"));
        s.AddEntry(row.type);
        if (row.points > 0) s.Make({Number("E.NPOINTS", row.points)});
        ASSERT_TRUE(s.sheet.Build()) << s.sheet.Error();
        if (row.type != std::string("UVORXNCONTAINER")) {
            EXPECT_GT(s.sheet.Rows(), 0);
        }
        if (!row.lawPath) continue;
        const std::string law = row.lawPath;
        EXPECT_TRUE(s.Has(law + ".POWERLAW.1"));
        if (!*row.law) continue;
        s.Make({Text("CFG.ACTIVECLS.1", row.law)});
        ASSERT_TRUE(s.sheet.Build()) << s.sheet.Error();
        EXPECT_FALSE(s.Has(law + ".POWERLAW.1"));
        std::string upper = row.law;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        EXPECT_TRUE(s.Has(law + "." + upper + ".1"));
    }
}

} // namespace
