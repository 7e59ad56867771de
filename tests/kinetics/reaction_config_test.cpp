// The reaction configuration: the counts and sets its base derives, and what its assignments
// derive for each reaction from a small configuration of two reactions of different rate laws in
// two phases, driven as the host drives it.
#include "frame/assignments.h"
#include "kinetics_fixture.h"
#include "support/property_names.h"
#include "support/recording.h"
#include "zebexp/components.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kintest;

// A configuration on its own, without component list or class parameters, is taken through one
// round by hand: user values, SetDims, then ExecuteAssignments. The names are compared as a whole
// vector, so a member registered in another place fails the test just as a missing one does.
TEST(BaseConfiguration, RegistersItsMembersAndDerivesItsCountsAndSets) {
    RK_UVORXNBASECFG cfg;
    const std::vector<std::string> expected = {"ACTIVEPHASE",
                                               "RXNSET",
                                               "CLSSET",
                                               "RXNLISTSET",
                                               "CONCTYPESET",
                                               "NRXN",
                                               "NCLS",
                                               "NCONCTYPE",
                                               "UVOVERSION",
                                               "CSTOICH",
                                               "RK_RXNLIST_SET1",
                                               "RXNLIST",
                                               "RK_ACTIVECLS_SET1",
                                               "ACTIVECLS",
                                               "RK_RXNCLS_SET2",
                                               "RXNCLS",
                                               "RK_ACTIVECONCTYPE_SET1",
                                               "RK_ACTIVECONCTYPE_SET2",
                                               "ACTIVECONCTYPE",
                                               "CLSCONCTYPE",
                                               "RXNCONCTYPE",
                                               "RXNACTDEF",
                                               "RXNACT",
                                               "ACTIVEACT",
                                               "CALCHEATOFREACTION",
                                               "POWMETHOD",
                                               "EPSPOW"};
    EXPECT_EQ(support::PropertyNames(cfg), expected);
    EXPECT_STREQ(cfg.CLSSET.Description(), "set for active classes ");
    EXPECT_TRUE(cfg.ContainerDerivesFrom("STRUCTURE UVORXNATTRDEF\t2006.5"));

    // A set is given as one string in which a double quote ends each member, the last included.
    // Three names here become NRXN = 3 and the lists {1, 2, 3}, while the next two counts become
    // CLSSET {1, 2} and CONCTYPESET {1}.
    UserSet(cfg.RXNSET, "R1\"R2\"R3\"");
    UserInt(cfg.NCLS, 2);
    UserInt(cfg.NCONCTYPE, 1);
    UserSet(cfg.RXNACTDEF, "CAT\"");
    cfg.SetDims();
    // The recording has to exist before the assignments run, because the two sizing passes checked
    // below are read from the calls it took down.
    support::Recording recording;
    EXPECT_EQ(cfg.ExecuteAssignments(10, 0), 0);

    // Pass 0 sizes the reaction list from the count before the assignments, pass 1 from the
    // count they derive.
    const auto passes = recording.Calls(&cfg, {"InitialiseInternalIndexSet"});
    // The calls asked for under the configuration include those on its members, so they are
    // narrowed by address to this one index set. The second argument is the pass, kept as text.
    std::vector<std::string> listPasses;
    for (const auto& call : passes)
        if (call.target == &cfg.RK_RXNLIST_SET1) listPasses.push_back(call.args[1]);
    EXPECT_EQ(listPasses, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(cfg.NRXN.Integer(), 3);
    EXPECT_EQ(cfg.RK_RXNLIST_SET1.Value().Integers(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(cfg.RXNLISTSET.Value().Integers(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(cfg.CLSSET.Value().Integers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(cfg.RK_ACTIVECLS_SET1.Value().Integers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(cfg.RK_RXNCLS_SET2.Value().Integers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(cfg.CONCTYPESET.Value().Integers(), (std::vector<int>{1}));
    // Elements at the far end of the index sets are looked up: the last reaction R3 with the
    // second index, and the second index of the single concentration type.
    EXPECT_NE(cfg.RXNCLS.Lookup("R3", 2), nullptr);
    EXPECT_NE(cfg.ACTIVECONCTYPE.Lookup(1, 2), nullptr);
    EXPECT_NE(cfg.ACTIVEACT.Lookup("R2"), nullptr);
    // The user gave only the name CAT. The activity's value of 1 and its fixed specification come
    // from the configuration, as do the texts and the tolerance checked after it.
    EXPECT_EQ(cfg.RXNACT("CAT").Real(), 1.0);
    EXPECT_EQ(cfg.RXNACT("CAT").CurrSpec(), RK_FIXED);
    EXPECT_STREQ(cfg.UVOVERSION.String(), "20.0");
    EXPECT_STREQ(cfg.CALCHEATOFREACTION.String(), "Yes");
    EXPECT_STREQ(cfg.POWMETHOD.String(), "Standard");
    EXPECT_EQ(cfg.EPSPOW.Real(), 0.0001);
}

// Nothing is entered before settling: zero reactions is a valid state that returns 0, not a failed
// assignment.
TEST(Configuration, AnEmptyConfigurationHasNoReactionsAndNoPhases) {
    RK_UVORXNCFG cfg;
    EXPECT_EQ(Settle(cfg), 0);
    EXPECT_EQ(cfg.NRXN.Integer(), 0);
    EXPECT_EQ(cfg.RXNLISTSET.Size(), 0);
    EXPECT_EQ(cfg.ACTIVEPHASE.Size(), 0);
    EXPECT_STREQ(cfg.ID.String(), "UVO");
    EXPECT_EQ(cfg.RXNPARAM.Lookup(""), nullptr);
    EXPECT_TRUE(cfg.ContainerDerivesFrom("structure uvorxnbasecfg\t2006.5"));
}

// Two reactions over the components A to E:
//   R1, power law, vapour, reversible:  A + 2 B -> C, forward exponents A 3 and D 1;
//   R2, LHHW, liquid:                   D -> 2 E, one adsorption term of B, partial pressures.
class SmallConfiguration : public ::testing::Test {
protected:
    // The configuration is built in stages, because a settle creates the elements that the next
    // stage writes to. SetUp ends with complete input that has not been settled, so a test can
    // still change a value before it calls Settle itself.
    void SetUp() override {
        list.SetComponents({"A", "B", "C", "D", "E"});
        cfg.SetComponentList(&list);
        UserSet(cfg.RXNSET, "R1\"R2\"");
        UserInt(cfg.NCLS, 2);
        Settle(cfg); // the lists and unions now exist, still empty
        // RXNLIST turns a position into a reaction name and ACTIVECLS turns a class number into a
        // rate law. Both are looked up by the assignments, so the names must match members of
        // RXNSET.
        UserText(cfg.RXNLIST(1), "R1");
        UserText(cfg.RXNLIST(2), "R2");
        UserText(cfg.ACTIVECLS(1), "PowerLaw");
        UserText(cfg.ACTIVECLS(2), "LHHW");
        // The first index of RXNCLS holds the class number and the second the place within that
        // class. R2 gets 2 and 1, which leads to class 2, LHHW, and to ISUBCLS = 1.
        for (auto [r, k] : {std::pair{"R1", 1}, std::pair{"R2", 2}}) {
            UserInt(cfg.RXNCLS(r, 1), k);
            UserInt(cfg.RXNCLS(r, 2), 1);
        }
        RK_UVORXNPARAMUNION& r1 = cfg.RXNPARAM("R1");
        UserText(r1.PHASE, "Vapor");
        UserText(r1.REVERSIBLE, "Yes");
        UserSet(r1.REACTANTS, "A\"B\"");
        UserSet(r1.PRODUCTS, "C\"");
        // D takes part in the rate of R1 without being a reactant or product, and its exponent is
        // left at the 1 it has without user input. B is a reactant but has no forward exponent.
        // The reverse exponents need both situations.
        UserSet(r1.ACTIVECOMPS, "A\"D\"");
        UserReal(r1.EXPONENT("A"), 3.0);
        // E is in no other set of R1: its reverse exponent has nothing to come from.
        UserSet(r1.ACTIVECOMPSREV, "A\"B\"D\"E\"");
        RK_UVORXNPARAMUNION& r2 = cfg.RXNPARAM("R2");
        UserText(r2.PHASE, "Liquid");
        UserSet(r2.REACTANTS, "D\"");
        UserSet(r2.PRODUCTS, "E\"");
        UserText(r2.CBASIS, "Partial pressure");
        UserText(r2.PRESUNIT, "psig");
        UserText(r2.RBASIS, "Cat-Wt");
        UserText(r2.RATEUNITCATWT, "mol/gm-s");
        // The phases and the LHHW parameters appear; the coefficients are not there yet.
        EXPECT_EQ(Settle(cfg), tolvane::kAssignmentFailed);
        // The adsorption term can be reached only now, since the settle above created the LHHW
        // parameters of R2.
        UserSet(cfg.RXNPARAM("R2").LHHW(1).ADSPARAM(1).ACTIVECOMPS, "B\"");
        for (const Coefficient& k : kCoefficients) {
            // The reaction must be in ACTIVERXN before its coefficient is written, as the
            // coefficient exists only for reactions in that set. The set is replaced and not
            // extended, so a phase and component pair may stand in one row of the table only.
            UserSet(cfg.CSTOICH(k.phase, k.component).ACTIVERXN,
                    (std::string(k.reaction) + '"').c_str());
            UserReal(cfg.COEF(k.reaction, k.component), k.value);
        }
    }

    struct Coefficient {
        const char* phase;
        const char* component;
        const char* reaction;
        double value;
    };
    // Reactants carry negative coefficients and products positive ones; the sums and mixtures
    // checked below rely on these signs.
    static constexpr Coefficient kCoefficients[] = {
        {"Vapor", "A", "R1", -1.0},  {"Vapor", "B", "R1", -2.0}, {"Vapor", "C", "R1", 1.0},
        {"Liquid", "D", "R2", -1.0}, {"Liquid", "E", "R2", 2.0},
    };

    // The number the configuration itself gave the last value of `target`.
    std::string NumberOf(const support::Recording& recording, const void* target) const {
        // Later matches overwrite earlier ones, so the last assignment made in the root context
        // wins and those from other contexts are passed over. The result stays empty if the
        // configuration itself never assigned the target, which then fails the comparison with an
        // expected number.
        std::string number;
        for (const auto& call : recording.Calls(target, {"Assign"}))
            if (call.args[1] == std::to_string(kRootContext)) number = call.args[2];
        return number;
    }

    // Declared before the configuration, which is given its address, so that the list is destroyed
    // after it.
    RK_COMPONENTLISTNAME list{"LIST"};
    RK_UVORXNCFG cfg;
};

TEST_F(SmallConfiguration, GivesEachReactionAndClassItsRateLawAndPhases) {
    ASSERT_EQ(Settle(cfg), 0);
    // The phases appear in the order of the reactions that use them: R1 brings Vapor, then R2
    // brings Liquid.
    EXPECT_EQ(cfg.ACTIVEPHASE.Value().Strings(), (std::vector<std::string>{"Vapor", "Liquid"}));
    EXPECT_STREQ(cfg.CLSPARAM(1).RXNCLASS.String(), "PowerLaw");
    EXPECT_STREQ(cfg.CLSPARAM(2).RXNCLASS.String(), "LHHW");
    EXPECT_STREQ(cfg.RXNPARAM("R1").RXNCLASS.String(), "PowerLaw");
    EXPECT_STREQ(cfg.RXNPARAM("R2").RXNCLASS.String(), "LHHW");
    EXPECT_EQ(cfg.RXNPARAM("R2").ISUBCLS.Integer(), 1);
    EXPECT_NE(cfg.RXNPARAM("R1").POWERLAW.Lookup(1), nullptr);
    EXPECT_NE(cfg.RXNPARAM("R2").LHHW.Lookup(1), nullptr);
    // Every phase in use has the stoichiometry of every component.
    EXPECT_NE(cfg.CSTOICH.Lookup("Liquid", "A"), nullptr);
    EXPECT_NE(cfg.CSTOICH.Lookup("Vapor", "E"), nullptr);
}

TEST_F(SmallConfiguration, CollectsTheComponentsOfEachReaction) {
    ASSERT_EQ(Settle(cfg), 0);
    // Components are joined in order of first appearance and without duplicates: reactants A and
    // B, product C, D from the forward exponents, and E from the reverse ones.
    EXPECT_EQ(cfg.RXNPARAM("R1").RXNCOMPS.Value().Strings(),
              (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    // The adsorbed component B joins the LHHW reaction's own.
    EXPECT_EQ(cfg.RXNPARAM("R2").RXNCOMPS.Value().Strings(),
              (std::vector<std::string>{"D", "E", "B"}));
}

// The reverse exponent is the forward exponent plus the coefficient, where a missing one counts as
// zero: A gives 3 - 1 = 2, B gives 0 - 2 = -2, D gives 1 + 0 = 1, and E gives 0.
TEST_F(SmallConfiguration, DerivesReverseExponentsFromForwardExponentsAndCoefficients) {
    support::Recording recording;
    ASSERT_EQ(Settle(cfg), 0);
    RK_UVORXNPARAMUNION& r1 = cfg.RXNPARAM("R1");
    struct Case {
        const char* component;
        double exponent;
        const char* number;
    };
    // The four components cover both sources, coefficient alone, exponent alone and neither. The
    // expected number tells which assignment gave the value, so a right value from the wrong
    // branch still fails.
    for (const Case c : {Case{"A", 3.0 - 1.0, "9"}, Case{"B", -2.0, "10"}, Case{"D", 1.0, "11"},
                         Case{"E", 0.0, "12"}}) {
        EXPECT_EQ(r1.EXPONENTREV(c.component).Real(), c.exponent) << c.component;
        EXPECT_EQ(r1.EXPONENTREV(c.component).CurrSpec(), RK_FIXED) << c.component;
        EXPECT_EQ(NumberOf(recording, &r1.EXPONENTREV(c.component)), c.number) << c.component;
    }
    // An irreversible reaction keeps the reverse exponents of its own union.
    EXPECT_TRUE(cfg.RXNPARAM("R2").ACTIVECOMPSREV.Value().Strings().empty());
}

TEST_F(SmallConfiguration, KeepsTheUnionsReverseExponentsWithoutAutomaticReverseParameters) {
    // With this choice A and B stay at 0, where the automatic calculation would give 2 and -2 from
    // the same input.
    UserText(cfg.RXNPARAM("R1").REVPARAMCALC, "User-Specified");
    ASSERT_EQ(Settle(cfg), 0);
    EXPECT_EQ(cfg.RXNPARAM("R1").EXPONENTREV("A").Real(), 0.0);
    EXPECT_EQ(cfg.RXNPARAM("R1").EXPONENTREV("B").Real(), 0.0);
}

TEST_F(SmallConfiguration, FormsTheStoichiometricMixtures) {
    ASSERT_EQ(Settle(cfg), 0);
    RK_UVORXNPARAMUNION& r1 = cfg.RXNPARAM("R1");
    RK_UVORXNPARAMUNION& r2 = cfg.RXNPARAM("R2");
    // The sums keep the sign of the coefficients: -1 - 2 = -3 for the reactants of R1. A fraction
    // is coefficient over sum, so the signs cancel: A is -1 / -3 and B is -2 / -3. C is not a
    // reactant and gets 0 there.
    EXPECT_EQ(r1.SUMREAC.Real(), -3.0);
    EXPECT_EQ(r1.SUMPROD.Real(), 1.0);
    EXPECT_DOUBLE_EQ(r1.ZREAC("A").Real(), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(r1.ZREAC("B").Real(), 2.0 / 3.0);
    EXPECT_EQ(r1.ZREAC("C").Real(), 0.0);
    EXPECT_EQ(r1.ZPROD("C").Real(), 1.0);
    EXPECT_EQ(r2.SUMREAC.Real(), -1.0);
    EXPECT_EQ(r2.SUMPROD.Real(), 2.0);
    EXPECT_EQ(r2.ZREAC("D").Real(), 1.0);
    EXPECT_EQ(r2.ZPROD("E").Real(), 1.0);
}

TEST_F(SmallConfiguration, ConvertsEachReactionToItsUsersUnits) {
    ASSERT_EQ(Settle(cfg), 0);
    RK_UVORXNPARAMUNION& r1 = cfg.RXNPARAM("R1");
    RK_UVORXNPARAMUNION& r2 = cfg.RXNPARAM("R2");
    // R1 was given no units and keeps a factor of 1 and a second value of 0.
    EXPECT_EQ(r1.RATEUNITCONV.Real(), 1.0);
    EXPECT_EQ(r1.CONCUNITCONV1.Real(), 1.0);
    EXPECT_EQ(r1.CONCUNITCONV2.Real(), 0.0);
    // A mole per gram is numerically a kilomole per kilogram, so the rate factor of R2 is 1
    // although a unit was chosen. Its pressure unit psig does change both concentration values.
    EXPECT_EQ(r2.RATEUNITCONV.Real(), 1.0);
    EXPECT_EQ(r2.CONCUNITCONV1.Real(), 6894.7573);
    EXPECT_EQ(r2.CONCUNITCONV2.Real(), 100000.0);
}

// A side whose coefficients add up to zero gives no mixture: the configuration says so and the
// fractions stay finite.
TEST_F(SmallConfiguration, ReportsReactantCoefficientsThatAddUpToZero) {
    // With B at +1 the reactant sum of R1 is -1 + 1 = 0. The failure is reported, yet the
    // assignments go on: the reactant fractions become 0 and the product side still gives C = 1.
    UserReal(cfg.COEF("R1", "B"), 1.0);
    EXPECT_EQ(Settle(cfg), tolvane::kAssignmentFailed);
    RK_UVORXNPARAMUNION& r1 = cfg.RXNPARAM("R1");
    EXPECT_EQ(r1.SUMREAC.Real(), 0.0);
    EXPECT_EQ(r1.ZREAC("A").Real(), 0.0);
    EXPECT_EQ(r1.ZREAC("B").Real(), 0.0);
    EXPECT_EQ(r1.ZPROD("C").Real(), 1.0);
}

// Reactions, classes and coefficients as the user names them are looked up with a check: a name
// or number without an element fails the assignments and nothing stops.
TEST_F(SmallConfiguration, ReportsReactionsClassesAndCoefficientsThatDoNotExist) {
    // Each case breaks one reference and then restores it, so the cases can share one
    // configuration.
    struct Case {
        const char* what;
        std::function<void(RK_UVORXNCFG&)> spoil;
        std::function<void(RK_UVORXNCFG&)> mend;
    };
    // R9 is not in RXNSET, class 3 lies beyond NCLS = 2, and emptying ACTIVERXN takes away the
    // coefficient of B while B is still a reactant of R1.
    const std::vector<Case> cases = {
        {"listed reaction", [](RK_UVORXNCFG& c) { UserText(c.RXNLIST(2), "R9"); },
         [](RK_UVORXNCFG& c) { UserText(c.RXNLIST(2), "R2"); }},
        {"class", [](RK_UVORXNCFG& c) { UserInt(c.RXNCLS("R2", 1), 3); },
         [](RK_UVORXNCFG& c) { UserInt(c.RXNCLS("R2", 1), 2); }},
        {"coefficient", [](RK_UVORXNCFG& c) { UserSet(c.CSTOICH("Vapor", "B").ACTIVERXN, ""); },
         [](RK_UVORXNCFG& c) {
             // Restoring the set alone is not enough: the coefficient's value has to be entered
             // again, after the set that makes it exist.
             UserSet(c.CSTOICH("Vapor", "B").ACTIVERXN, "R1\"");
             UserReal(c.COEF("R1", "B"), -2.0);
         }},
    };
    for (const Case& c : cases) {
        // This settle also proves that the previous case was mended. It asserts, since a spoiled
        // start would make the expected failure below meaningless.
        ASSERT_EQ(Settle(cfg), 0) << c.what;
        c.spoil(cfg);
        EXPECT_EQ(Settle(cfg), tolvane::kAssignmentFailed) << c.what;
        c.mend(cfg);
    }
    // The last case has no following round to check its mending, so it is checked here.
    EXPECT_EQ(Settle(cfg), 0);
}

} // namespace
