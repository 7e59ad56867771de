// What a refusal says, whichever mechanism makes it: each setter refuses a path that names
// nothing by saying so; a refusal of several values before a solve tells each in a message of its
// own, concerning the object that holds it, and a given value before what follows from it; and a
// row's operands are each named once, a simulation constant among them.
#include "kinetics/reaction_sheet.h"
#include "support/opened_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace refusal_messages {

using namespace kinsheet;

// What a call left: whether it was done, Error(), and the paths of its error messages.
struct Told {
    bool done = true;
    std::string error;
    std::vector<std::string> paths;
};

Told After(bool done, const sim::Flowsheet& sheet) {
    Told told{done, sheet.Error(), {}};
    for (const sim::Message& m : sheet.Messages())
        if (m.severity < 0) told.paths.push_back(m.path);
    return told;
}

// A benzene/toluene feed `name` at 60 C and 1.2 bar, equimolar, its flow `flow`.
void Feed(sim::Flowsheet& sheet, const std::string& name, double flow) {
    EXPECT_TRUE(sheet.Add("MATERIALSTREAM", name)) << sheet.Error();
    EXPECT_TRUE(sheet.SetComponents(name, {"BENZENE", "TOLUENE"})) << sheet.Error();
    EXPECT_TRUE(sheet.SetText(name + ".COMPBASIS", "Mole-Frac")) << sheet.Error();
    for (const auto& [member, value] : {std::pair{".T", 60.0}, {".P", 1.2}, {".FR", flow}})
        EXPECT_TRUE(sheet.SetValue(name + member, value)) << sheet.Error();
    EXPECT_TRUE(sheet.Build()) << sheet.Error();
    for (const char* c : {".ZR.BENZENE", ".ZR.TOLUENE"})
        EXPECT_TRUE(sheet.SetValue(name + c, 0.5)) << sheet.Error();
}

// One setter call on a built feed FEED.
Told OnFeed(const std::function<bool(sim::Flowsheet&)>& set) {
    test_support::OpenedSheet s;
    Feed(*s, "FEED", 100.0);
    return After(set(*s), *s);
}

// R1 (2 METHANOL = ETHANOL + WATER) of class `law` with `settings`, on E at its fixed state,
// solved.
Told Solved(const char* law, const std::vector<Setting>& settings) {
    ReactionSheet s;
    std::vector<Setting> all = ConfigurationOfR1(law);
    all.insert(all.end(), settings.begin(), settings.end());
    s.Make(all);
    s.AddEntry("UVORXNRATE");
    FixState(s, {{"METHANOL", 0.3}, {"ETHANOL", 0.5}, {"WATER", 0.2}});
    if (!s.sheet.Build()) return After(false, s.sheet);
    return After(s.sheet.Solve().converged, s.sheet);
}

struct Case {
    std::string name;
    std::function<Told()> call;
    std::vector<std::string> said;  // in Error(), in this order
    std::vector<std::string> paths; // the first error messages' paths, in this order
    std::vector<std::string> once;  // in Error() exactly once
};

using Setter = std::function<bool(sim::Flowsheet&, const std::string&)>;

TEST(RefusalMessages, SayWhatIsRefusedAndWhereEachReasonLies) {
    const TXValue phases = TXValue::StringSet({"Vapor"});
    const std::pair<const char*, Setter> setters[] = {
        {"SetValue", [](sim::Flowsheet& f, const std::string& p) { return f.SetValue(p, 1); }},
        {"SetText", [](sim::Flowsheet& f, const std::string& p) { return f.SetText(p, "Vapor"); }},
        {"SetSpec", [](sim::Flowsheet& f, const std::string& p) { return f.SetSpec(p, RK_FIXED); }},
        {"SetSet",
         [phases](sim::Flowsheet& f, const std::string& p) { return f.SetSet(p, phases); }},
        {"SetComponents",
         [](sim::Flowsheet& f, const std::string& p) { return f.SetComponents(p, {"WATER"}); }},
        {"SetListOption",
         [phases](sim::Flowsheet& f, const std::string& p) {
             return f.SetListOption(p, "Polymer", phases);
         }},
    };
    std::vector<Case> cases;
    // A member the feed does not have, and a root that does not exist.
    for (const char* path : {"FEED.VALIDPHASE", "S9"})
        for (const auto& [name, set] : setters)
            cases.push_back(
                {std::string(name) + " " + path,
                 [set, path] { return OnFeed([&](sim::Flowsheet& f) { return set(f, path); }); },
                 {path, "the path names nothing"},
                 {},
                 {}});
    cases.push_back({"several values beyond their bounds",
                     [] {
                         test_support::OpenedSheet s;
                         Feed(*s, "FEED", -50.0);
                         Feed(*s, "FEED2", -5.0);
                         return After(s->Solve().converged, *s);
                     },
                     {"FEED: FEED.FR is -50, below its lower bound 0",
                      "FEED2: FEED2.FR is -5, below its lower bound 0"},
                     {"FEED", "FEED2"},
                     {}});
    cases.push_back(
        {"an exponent not a number",
         [] {
             return Solved("PowerLaw", {Number("CFG.RXNPARAM.R1.EXPONENT.METHANOL", std::nan(""))});
         },
         {"CFG.RXNPARAM.R1.EXPONENT.METHANOL is nan", "COMPDRVFORCETERM.METHANOL is nan"},
         {"CFG.RXNPARAM.R1"},
         {}});
    cases.push_back({"a constant beyond its bound, with a simulation constant among the operands",
                     [] {
                         return Solved("Equil", {Text("CFG.RXNPARAM.R1.KEQMETHOD", "Correlation"),
                                                 Number("CFG.RXNPARAM.R1.KEQCOEF.1,1", 40.0)});
                     },
                     {"E.IRXNMODEL.LNKEQ.R1 would be 40", "KEQCOEF.1,2 = 0, C_TO_K = 273.15, "},
                     {"E.IRXNMODEL"},
                     {"C_TO_K", "EQUILCALC.TEQ = 150"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Told told = c.call();
        EXPECT_FALSE(told.done);
        size_t from = 0;
        for (const std::string& part : c.said) {
            const size_t at = told.error.find(part, from);
            EXPECT_NE(at, std::string::npos) << part << " after " << from << " in: " << told.error;
            if (at != std::string::npos) from = at + part.size();
        }
        EXPECT_GE(told.paths.size(), c.paths.size()) << told.error;
        for (size_t k = 0; k < c.paths.size() && k < told.paths.size(); ++k)
            EXPECT_EQ(told.paths[k], c.paths[k]);
        for (const std::string& part : c.once) {
            const size_t first = told.error.find(part);
            EXPECT_NE(first, std::string::npos) << part << " in: " << told.error;
            EXPECT_EQ(told.error.find(part, first + 1), std::string::npos)
                << part << " twice in: " << told.error;
        }
    }
}

} // namespace refusal_messages
