// The liquid-liquid model and its variant with external state: members, assignments, the seven
// groups over the option tables, worked rows, options outside their lists, and a split of water
// and n-hexane on the driver as the three-phase flash gives it.
#include "properties/liquid_liquid/props_lle.h"

#include "frame/assignments.h"
#include "frame/engine/status.h"
#include "frame/vocabulary/components.h"
#include "property_model_fixture.h"
#include "support/engine_checks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <initializer_list>
#include <string>
#include <vector>

using namespace proptest;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

// An enclosing model that holds the variant as its member L, with the members it stands for.
class RK_LLEHOLDER : public RK_GENERICMODEL {
public:
    // The eight members down to X2 carry the names that the variant registers between its links
    // and its options. The variant finds its externals among the members of the enclosing model
    // and fails its assignments when 'HL1' has no match there, so these names must stay in step
    // with the variant's own.
    RK_ENTH_MOL_LIQ HL1;
    RK_ENTH_MOL_LIQ HL2;
    RK_FRACTION LF1;
    RK_FRACTION LF2;
    RK_PRESSURE P;
    RK_TEMPERATURE T;
    RK_LLE_FRACTIONS X1;
    RK_LLE_FRACTIONS X2;
    RK_PROPS_LLE_EXT L;

    TOLVANE_TYPE(RK_LLEHOLDER, RK_GENERICMODEL, "Model LLEHOLDER\t2006.5", Members, Dims);
};

void RK_LLEHOLDER::Members(tolvane::Members& m) {
    TOLVANE_ADD(HL1);
    TOLVANE_ADD(HL2);
    TOLVANE_ADD(LF1);
    TOLVANE_ADD(LF2);
    TOLVANE_ADD(P);
    TOLVANE_ADD(T);
    TOLVANE_ADD(X1);
    TOLVANE_ADD(X2);
    TOLVANE_ADD(L);
}

// X1 and X2 are indexed by component and take the holder's component list here. The variant's
// assignments write into these elements, which is why the tests read its starting fractions as
// holder.model.X2("METHANOL").
void RK_LLEHOLDER::Dims() {
    tolvane::BindToComponents(X1, *this);
    tolvane::BindToComponents(X2, *this);
}

namespace {

using LiquidLiquid = Attached<RK_PROPS_LLE>;
// The expected row counts, the 20 entries of a weighted row and the three K-value suffixes below
// all assume this length of three. Adding a component means recounting them.
const std::vector<std::string> kThree = {"WATER", "METHANOL", "N-HEXANE"};

const std::vector<std::string> kOptionNames = {
    "PROPMODE", "FLASHBASIS", "FLASHSMOOTHTOL",    "LLSTABILITYCHECK", "KLLSPEC",
    "KLLBASIS", "KEYCOMPS",   "RK_KEYCOMPSA_SET1", "KEYCOMPSA",        "LIQIDMETHOD"};
const std::vector<std::string> kPropertyNames = {
    "RHOL1",    "RHOL2",    "MWL1",    "MWL2",   "EFF",    "KLL_A",  "KLL_B",
    "KLL_C",    "KLL_D",    "K",       "RHOML1", "RHOML2", "LOCK1",  "LOCK2",
    "L1FACTOR", "L2FACTOR", "ZFACTOR", "DSID",   "MWC",    "VLSTDC", "POLYMERPROP",
    "SEGMENTS", "ZMOMC",    "SFLOWC",  "SMOMC"};
// Both forms register these nine names first, in alphabetical order. The option and property lists
// follow no such order, and the names are compared position by position, so none of the lists may
// be sorted.
const std::vector<std::string> kLinks = {"C_TO_K",
                                         "GLOBALFLASHBASIS",
                                         "GLOBALFLASHSMOOTHTOL",
                                         "GLOBALLLSTABILITYCHECK",
                                         "GLOBALPROPMODE",
                                         "P_MAX",
                                         "P_MIN",
                                         "T_MAX",
                                         "T_MIN"};

// Keeps the order of the parts and any repeated names; kCorrelation relies on this, since its
// three rows share one name.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Both forms register 54 names: 9 links, 10 options, 10 for the state and 25 properties. They
// differ in where the state stands: the plain model has it in one run after the options, while the
// variant has its eight externals before the options and keeps Z and H after them.
TEST(PropsLle, BothFormsRegisterTheirMembersInTheirOrder) {
    RK_PROPS_LLE plain;
    EXPECT_THAT(
        PropertyNames(plain),
        ElementsAreArray(Joined({kLinks,
                                 kOptionNames,
                                 {"T", "P", "X1", "X2", "Z", "LF1", "LF2", "H", "HL1", "HL2"},
                                 kPropertyNames})));
    RK_PROPS_LLE_EXT variant;
    EXPECT_THAT(PropertyNames(variant),
                ElementsAreArray(Joined({kLinks,
                                         {"HL1", "HL2", "LF1", "LF2", "P", "T", "X1", "X2"},
                                         kOptionNames,
                                         {"Z", "H"},
                                         kPropertyNames})));
    EXPECT_STREQ(plain.KLL_A.Description(), "First polynominal coefficient");
    EXPECT_STREQ(variant.LLSTABILITYCHECK.Description(), "Check for liquid-liquid stability");
    // The plain model answers to its type name in lower case too. The variant shares its options
    // and properties but does not derive from it, so a check for the plain type does not find the
    // variant.
    EXPECT_TRUE(plain.ContainerDerivesFrom("model props_lle\t2006.5"));
    EXPECT_FALSE(variant.ContainerDerivesFrom("Model PROPS_LLE\t2006.5"));
}

TEST(PropsLle, AssignsOptionsKeyNamesAndFixedInputs) {
    LiquidLiquid t(kThree);
    // The key set goes in before SetDims and the assignments. KEYCOMPSA then ends up with one
    // element for each key, 2 here, and not one for each of the three components.
    RK_Value keys(TXValue::StringSet({"WATER", "N-HEXANE"}), RK_Value::kUserFlag);
    ASSERT_GE(t.model.KEYCOMPS.Assign(&keys), 0);
    t.model.SetDims();
    ASSERT_EQ(t.model.ExecuteAssignments(7, 3), 0);
    EXPECT_STREQ(t.model.LLSTABILITYCHECK.String(), "On");
    EXPECT_STREQ(t.model.FLASHBASIS.String(), "Equation");
    EXPECT_STREQ(t.model.KEYCOMPSA("WATER").String(), "WATER");
    EXPECT_STREQ(t.model.KEYCOMPSA("N-HEXANE").String(), "N-HEXANE");
    EXPECT_EQ(t.model.KEYCOMPSA.ElementCount(), 2);
    for (const char* c : {"WATER", "METHANOL", "N-HEXANE"}) {
        EXPECT_DOUBLE_EQ(t.model.X2(c).v(), 1.0 / 3);
        EXPECT_DOUBLE_EQ(t.model.EFF(c).v(), 1);
        // These four are inputs for each component, so they must come out of the assignments as
        // RK_FIXED. One left free would add an unknown with no equation to settle it.
        for (RK_REALVARIABLE* fixed : std::initializer_list<RK_REALVARIABLE*>{
                 &t.model.EFF(c), &t.model.KLL_D(c), &t.model.MWC(c), &t.model.VLSTDC(c)})
            EXPECT_EQ(fixed->SPEC().Integer(), RK_FIXED);
    }
}

// The options of a case, set as written before the set-up.
struct Options {
    // The defaults are the base case, and a test names only the options that depart from it.
    // Designated initializers must follow the order of declaration, so moving a field here can
    // stop the tables below from compiling.
    const char* propmode = "Rigorous";
    const char* polymerprop = "No";
    const char* stability = "On";
    const char* kllspec = "Property method";
    const char* kllbasis = "Mole";
    const char* flashbasis = "Equation";
};

// Takes a fresh model through dims, assignments, options and set-up, and returns the group number
// its own groups are counted from. The options come after the assignments, which give FLASHBASIS
// and LLSTABILITYCHECK their default texts, and before the set-up, which chooses the rows from
// them.
template <class M> int SetUpWith(Attached<M>& t, const Options& o) {
    t.model.SetDims();
    // An ASSERT cannot be used in a function that returns a value, so a failed assignment is
    // recorded here and the set-up is still tried.
    EXPECT_EQ(t.model.ExecuteAssignments(7, 3), 0);
    SetOption(t.model.LLSTABILITYCHECK, o.stability);
    SetOption(t.model.KLLSPEC, o.kllspec);
    SetOption(t.model.KLLBASIS, o.kllbasis);
    SetOption(t.model.FLASHBASIS, o.flashbasis);
    SetOption(t.model.PROPMODE, o.propmode);
    SetOption(t.model.POLYMERPROP, o.polymerprop);
    // The counter is static and so shared by all models, which means group numbers do not start at
    // 1 for each model. It has to be read just before the set-up: the model's groups are then base
    // + 1 to base + 7.
    const int base = RK_ModelType::m_stLastGroup;
    support::SetUp(t.model);
    return base;
}

// Rows of the property group (base + 7) with three components, and the rows in all.
struct LleCase {
    Options options;
    std::vector<std::string> properties;
    // The total over all seven groups. In the first case groups 1 to 6 hold 3 + 1 + 1 + 3 + 1 + 3
    // = 12 rows and the property group 3 + 8 + 3 = 14, which gives 26.
    int rows;
};
const std::vector<std::string> kKValues = {"[1_1]", "[1_2]", "[1_3]"};
// Puts the label before each suffix, so "Rig_kllvalues" with kKValues gives "Rig_kllvalues[1_1]"
// to "Rig_kllvalues[1_3]", one row for each component.
std::vector<std::string> Each(const char* label, const std::vector<std::string>& suffixes) {
    std::vector<std::string> names;
    for (const auto& s : suffixes) names.push_back(label + s);
    return names;
}
// The correlation writes one row for each component under a single name without an index, unlike
// the K-value rows of the property methods.
const std::vector<std::string> kCorrelation(3, "Poly_kllvalues");
const std::vector<std::string> kRigorousLiquids = {
    "Rig_mole_dens_liq1",   "Rig_mole_dens_liq2",   "Rig_molweight1[1]",    "Rig_molweight2[1]",
    "Rig_enth_mol_liq1[1]", "Rig_dens_mol_liq1[1]", "Rig_enth_mol_liq2[1]", "Rig_dens_mol_liq2[1]"};
const std::vector<std::string> kLocalLiquids = {
    "Loc_lle_par[1]",        "Loc_lle_par[2]",     "Loc_lle_par[3]",     "Loc_enth_mol_liq1[1]",
    "Loc_dens_mass_liq1[1]", "Loc_molewt_liq1[1]", "Loc_mole_dens_liq1", "Loc_enth_mol_liq2[1]",
    "Loc_dens_mass_liq2[1]", "Loc_molewt_liq2[1]", "Loc_mole_dens_liq2"};
// With the rigorous method these rows are present only when the stability check is on and
// POLYMERPROP is "No"; otherwise the two rows of kLocked take their place. The local method has
// them in either case, as part of kLocalLiquids.
const std::vector<std::string> kParameters = {"Loc_lle_par[1]", "Loc_lle_par[2]", "Loc_lle_par[3]"};
// Two rows stand in for three parameter rows, which is why the cases that use them total 25 and
// not 26.
const std::vector<std::string> kLocked = {"RK_Eqn14", "RK_Eqn15"};

// "Property method" takes the K-values from the method in PROPMODE, while "Property method,
// rigorous" gives the Rig_ rows even under Local. The correlation gives Poly_ rows, except with
// rigorous polymer properties, where RK_Eqn26 to RK_Eqn30 replace them along with the enthalpy and
// Rig_dens_mol rows. A PROPMODE of "Other" yields the local rows, and POLYMERPROP then changes
// nothing. Several values are written in another case on purpose, since options match without
// regard to it.
const LleCase kLleCases[] = {
    {{}, Joined({kParameters, kRigorousLiquids, Each("Rig_kllvalues", kKValues)}), 26},
    {{.flashbasis = "smoothequation"},
     Joined({kParameters, kRigorousLiquids, Each("Rig_kllvalues", kKValues)}),
     25},
    {{.kllspec = "KLL correlation", .kllbasis = "MASS"},
     Joined({kParameters, kRigorousLiquids, kCorrelation}),
     26},
    {{.stability = "Off", .kllspec = "Property method, rigorous", .kllbasis = "stdvol"},
     Joined({kLocked, kRigorousLiquids, Each("Rig_kllvalues", kKValues)}),
     25},
    {{.polymerprop = "Yes", .kllspec = "KLL correlation", .flashbasis = "ProcedureTV"},
     Joined({kLocked,
             {"Rig_mole_dens_liq1", "Rig_mole_dens_liq2", "Rig_molweight1[1]", "Rig_molweight2[1]"},
             Each("RK_Eqn26", kKValues),
             {"RK_Eqn27[1]", "RK_Eqn28[1]", "RK_Eqn29[1]", "RK_Eqn30[1]"}}),
     25},
    {{.propmode = "Local", .stability = "Off"},
     Joined({kLocalLiquids, Each("Loc_kllvalues", kKValues)}),
     26},
    {{.propmode = "LOCAL", .kllspec = "property method, RIGOROUS"},
     Joined({kLocalLiquids, Each("Rig_kllvalues", kKValues)}),
     26},
    {{.propmode = "Other", .polymerprop = "Yes", .kllspec = "KLL correlation"},
     Joined({kLocalLiquids, kCorrelation}),
     26},
};

TEST(PropsLle, HasSevenGroupsWithTheRowsOfItsOptions) {
    for (const LleCase& c : kLleCases) {
        const Options& o = c.options;
        SCOPED_TRACE(std::string(o.propmode) + "/" + o.polymerprop + "/" + o.stability + "/" +
                     o.kllspec + "/" + o.kllbasis + "/" + o.flashbasis);
        LiquidLiquid t(kThree, {"SEG-A"});
        const int base = SetUpWith(t, o);
        std::vector<std::string> properties;
        std::vector<int> rows(7);
        for (const auto& r : t.model.Book().rows) {
            // These two bounds stop the test before a stray group number can index outside the
            // seven counters: base + 1 counts in rows[0] and base + 7 in rows[6].
            ASSERT_GT(r.group, base);
            ASSERT_LE(r.group, base + 7);
            ++rows[r.group - base - 1];
            if (r.group == base + 7) properties.push_back(r.name);
        }
        EXPECT_THAT(properties, ElementsAreArray(c.properties));
        // Group 6 has two rows with the smooth basis and three with the others. This comparison is
        // exact, so a case that spells the basis in another way would be expected to have three.
        const int smooth = std::string(o.flashbasis) == "smoothequation" ? 2 : 3;
        // The seventh count stands on both sides, because the list of names above already settles
        // the size of the property group.
        EXPECT_EQ(rows, (std::vector<int>{3, 1, 1, 3, 1, smooth, rows[6]}));
        EXPECT_EQ(static_cast<int>(t.model.Book().rows.size()), c.rows);
    }
}

// The mass and standard-volume rows: 8 + 4n entries; no components: no rows in groups 1 and 4,
// and the K-value call, with no output, registered as absent.
TEST(PropsLle, WeightedRowsAndAnEmptyComponentList) {
    for (const char* basis : {"Mass", "StdVol"}) {
        LiquidLiquid t(kThree);
        const int base = SetUpWith(t, {.kllbasis = basis});
        std::vector<int> entries(t.model.Book().rows.size());
        // Each pattern entry carries the index of its row, so this counts the entries row by row.
        // With three components a row of group 4 has 8 + 4 * 3 = 20.
        for (const auto& e : t.model.Book().entries) ++entries[e.row];
        for (size_t r = 0; r < entries.size(); ++r) {
            if (t.model.Book().rows[r].group == base + 4) {
                EXPECT_EQ(entries[r], 20) << basis;
            }
        }
    }
    LiquidLiquid t({});
    const int base = SetUpWith(t, {});
    for (const auto& r : t.model.Book().rows) {
        EXPECT_NE(r.group, base + 1);
        EXPECT_NE(r.group, base + 4);
    }
    // The same options with three components give 26 rows. Without components groups 1 and 4 lose
    // three rows each and the K-value call another three, which leaves 17.
    EXPECT_EQ(t.model.Book().rows.size(), 17u);
    int absent = 0;
    for (const auto& call : t.model.Book().calls) absent += call.procedure == nullptr;
    EXPECT_EQ(absent, 1) << "the K-value call";
    // "Equilibrium2" is L1FACTOR - L2FACTOR.
    *t.model.L1FACTOR.RealCell() = 0.25;
    *t.model.L2FACTOR.RealCell() = 0.75;
    std::vector<double> out(t.model.Book().rows.size());
    // Asking for one group still returns the length of the whole book, and the group's rows keep
    // their places in it, so the buffer must hold every row. Groups 1 and 4 are empty here, so
    // rows 0 and 1 are the balances of groups 2 and 3 and group 5 starts at row 2.
    EXPECT_EQ(t.model.Residuals(out.data(), base + 5, 0), static_cast<int>(out.size()));
    EXPECT_DOUBLE_EQ(out[2], -0.5) << "after the two balances";
}

// Each relation at a state that meets it: K is the ratio of the liquids' mole fractions (mole
// basis) or of their fractions by weight (mass basis); a smooth row is zero where either of its
// pair is zero and the other clearly not, and -0.5 sqrt(tol) at the tie.
TEST(PropsLle, WorkedRows) {
    const std::vector<double> x1 = {0.1, 0.9}, x2 = {0.6, 0.4}, w = {18.0, 86.0};
    // The mean weights are 1.8 + 77.4 = 79.2 for the first liquid and 10.8 + 34.4 = 45.2 for the
    // second. For water K is then 0.6 / 0.1 = 6 on the mole basis and (10.8 / 45.2) / (1.8 /
    // 79.2), about 10.5, on the mass basis.
    const double sm1 = x1[0] * w[0] + x1[1] * w[1], sm2 = x2[0] * w[0] + x2[1] * w[1];
    for (const char* basis : {"Mole", "Mass"}) {
        SCOPED_TRACE(basis);
        LiquidLiquid t({"WATER", "N-HEXANE"});
        const int base = SetUpWith(t, {.kllbasis = basis, .flashbasis = "SmoothEquation"});
        RK_PROPS_LLE& l = t.model;
        const char* names[] = {"WATER", "N-HEXANE"};
        for (int i = 0; i < 2; ++i) {
            *l.X1(names[i]).RealCell() = x1[i];
            *l.X2(names[i]).RealCell() = x2[i];
            *l.MWC(names[i]).RealCell() = w[i];
            *l.K(names[i]).RealCell() = std::string(basis) == "Mole"
                                            ? x2[i] / x1[i]
                                            : (x2[i] * w[i] / sm2) / (x1[i] * w[i] / sm1);
        }
        *l.LOCK1.RealCell() = 0;
        *l.LOCK2.RealCell() = 0;
        std::vector<double> r(l.Book().rows.size());
        l.Residuals(r.data(), base + 4, 0);
        // Group 1 has two rows, one for each component, and groups 2 and 3 one each, so group 4
        // starts at row 4. Its second row, for N-HEXANE, is the next one.
        EXPECT_NEAR(r[2 + 1 + 1], 0, 1e-12);
        EXPECT_NEAR(r[2 + 1 + 1 + 1], 0, 1e-12);
        // The tie gives -0.5 * sqrt(1e-6) = -0.0005 and is held to rounding error. Away from the
        // tie the smoothing leaves a small remainder, so those two cases allow 1e-6.
        for (const auto& [factor, fraction, expected, tolerance] :
             {std::tuple{0.3, 0.0, 0.0, 1e-6}, {0.0, 0.4, 0.0, 1e-6}, {0.0, 0.0, -0.0005, 1e-15}}) {
            *l.L1FACTOR.RealCell() = factor;
            *l.LF1.RealCell() = fraction;
            l.Residuals(r.data(), base + 6, 0);
            // The first row of group 6 is row 7: two rows in group 1, one each in groups 2 and 3,
            // two in group 4 and one in group 5.
            EXPECT_NEAR(r[2 + 1 + 1 + 2 + 1], expected, tolerance) << factor << " " << fraction;
        }
        // With the tolerance 0 the smooth rows are min(a, b): at the tie their derivatives are
        // the mean of the two sides', finite, not a failed evaluation.
        *l.FLASHSMOOTHTOL.RealCell() = 0;
        *l.L1FACTOR.RealCell() = *l.LF1.RealCell() = 0;
        *l.L2FACTOR.RealCell() = *l.LF2.RealCell() = 0;
        std::vector<double> j(256, 0.0);
        const int end = l.Jacobian(j.data(), base + 6, 0);
        // A negative result is a failure and 0 would leave the loop below nothing to check, so
        // both must stop the test.
        ASSERT_GT(end, 0);
        for (int k = 0; k < end; ++k) EXPECT_TRUE(std::isfinite(j[k])) << k;
    }
}

// An option outside its list fails the set-up, named; the correlation with its coefficients at
// their type defaults overflows at a high temperature and fails the evaluation, named.
TEST(PropsLle, OptionsOutsideTheirListsAndAnOverflowingCorrelationFail) {
    const std::pair<Options, const char*> faults[] = {
        {{.kllbasis = "Weight"}, "KLLBASIS \"Weight\" is none of \"Mass\", \"Mole\", \"StdVol\""},
        {{.kllspec = "Guess"}, "KLLSPEC \"Guess\" is none of"},
    };
    for (const auto& [options, message] : faults) {
        SCOPED_TRACE(message);
        LiquidLiquid t(kThree);
        // The set-up reports a bad option on standard output, and SetUpWith returns only the base,
        // so the message has to be captured around the whole call.
        testing::internal::CaptureStdout();
        SetUpWith(t, options);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_THAT(printed, HasSubstr(std::string("PROPS_LLE: ") + message));
        // After a failed set-up the model must answer an evaluation with a negative status and not
        // with rows.
        std::vector<double> out(4);
        EXPECT_LT(t.model.Residuals(out.data(), 0, 0), 0);
    }
    LiquidLiquid t(kThree);
    SetUpWith(t, {.kllspec = "KLL correlation"});
    *t.model.T.RealCell() = 500;
    // Here the set-up succeeded and group 0 evaluates the whole book, so the buffer needs a place
    // for every row, even though the call ends in an error.
    std::vector<double> out(t.model.Book().rows.size());
    testing::internal::CaptureStdout();
    EXPECT_EQ(t.model.Residuals(out.data(), 0, 0), tolvane::kEngineNonFinite);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("\"Poly_kllvalues\""));
}

// The generic checks over the option tables, with moderate correlation coefficients.
TEST(PropsLle, PassesTheGenericChecks) {
    const Options tables[] = {
        {.stability = "Off"},
        {.kllbasis = "Mass", .flashbasis = "SmoothEquation"},
        {.stability = "Off", .kllspec = "KLL correlation", .kllbasis = "StdVol"},
        {.polymerprop = "Yes", .flashbasis = "SmoothEquation"},
    };
    for (const Options& o : tables) {
        for (const auto& components :
             {std::vector<std::string>{"WATER"}, std::vector<std::string>(kThree)}) {
            SCOPED_TRACE(std::string(o.polymerprop) + "/" + o.stability + "/" + o.kllspec + "/" +
                         o.kllbasis + "/" + o.flashbasis +
                         " n=" + std::to_string(components.size()));
            LiquidLiquid t(components, {"SEG-A"});
            SetUpWith(t, o);
            RK_PROPS_LLE& l = t.model;
            *l.T.RealCell() = 30;
            *l.P.RealCell() = 3;
            *l.LF1.RealCell() = 0.6;
            *l.LF2.RealCell() = 0.4;
            *l.L2FACTOR.RealCell() = 0.02;
            // The coefficients replace the type defaults, with which the correlation can overflow
            // as the test above shows. The weights come from the length of the name: 25 for WATER,
            // 28 for METHANOL and N-HEXANE.
            for (const std::string& c : components) {
                *l.KLL_A(c.c_str()).RealCell() = 0.5;
                *l.KLL_B(c.c_str()).RealCell() = -100;
                *l.KLL_C(c.c_str()).RealCell() = 0.01;
                *l.KLL_D(c.c_str()).RealCell() = 0.001;
                *l.MWC(c.c_str()).RealCell() = 20 + c.size();
            }
            support::CheckEquations(l);
        }
    }
}

TEST(PropsLleExt, AsARootWithoutItsExternalsFailsCleanly) {
    Attached<RK_PROPS_LLE_EXT> t(kThree);
    t.model.SetDims();
    // Capturing starts before the assignments, because the message may come from them or from the
    // set-up that follows.
    testing::internal::CaptureStdout();
    EXPECT_EQ(t.model.ExecuteAssignments(7, 3), tolvane::kAssignmentFailed);
    // The set-up is called although the assignments failed: a caller that ignores the first status
    // must still be refused here and again at the evaluation.
    EXPECT_LT(t.model.SetUpEquations(), 0);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                HasSubstr("the external 'HL1' stands for no member of an enclosing model"));
    std::vector<double> out(4);
    EXPECT_LT(t.model.Residuals(out.data(), 0, 0), 0);
}

// Inside its holder, with the same values there, the variant has the plain model's rows, pattern,
// residuals and derivatives.
TEST(PropsLleExt, InsideItsHolderWritesThePlainModelsValues) {
    for (const Options& o : {Options{.stability = "Off", .kllbasis = "Mass"},
                             Options{.polymerprop = "Yes", .flashbasis = "SmoothEquation"}}) {
        SCOPED_TRACE(std::string(o.polymerprop) + "/" + o.kllbasis);
        Attached<RK_LLEHOLDER> holder(kThree, {"SEG-A"});
        support::Build(holder.model);
        RK_PROPS_LLE_EXT& v = holder.model.L;
        v.SetDims();
        ASSERT_EQ(v.ExecuteAssignments(7, 3), 0);
        // The bound and the even split of 1/3 are read from the holder, though only the variant's
        // assignments were run by hand. This shows that the variant writes through its externals
        // into the enclosing model.
        EXPECT_DOUBLE_EQ(holder.model.T.LOWER().Real(), -214);
        EXPECT_DOUBLE_EQ(holder.model.X2("METHANOL").v(), 1.0 / 3);
        // SetUpWith works on an Attached model and the variant is a member, so its order is
        // repeated here: options after the assignments, before the set-up. KLLSPEC and PROPMODE
        // are not copied, so a case that changes either must also set it on the variant.
        SetOption(v.LLSTABILITYCHECK, o.stability);
        SetOption(v.KLLBASIS, o.kllbasis);
        SetOption(v.FLASHBASIS, o.flashbasis);
        SetOption(v.POLYMERPROP, o.polymerprop);
        support::SetUp(v);
        LiquidLiquid plain(kThree, {"SEG-A"});
        SetUpWith(plain, o);

        // Both compositions add up to 1 and differ between the liquids, and the weights set below
        // are 30, 40 and 50, so swapped liquids or components would show in the values.
        const double x1[] = {0.1, 0.3, 0.6}, x2[] = {0.8, 0.15, 0.05};
        for (RK_REALVARIABLE* t : {&holder.model.T, &plain.model.T}) *t->RealCell() = 35;
        for (RK_REALVARIABLE* p : {&holder.model.P, &plain.model.P}) *p->RealCell() = 2;
        for (int i = 0; i < 3; ++i) {
            const char* c = kThree[i].c_str();
            *holder.model.X1(c).RealCell() = *plain.model.X1(c).RealCell() = x1[i];
            *holder.model.X2(c).RealCell() = *plain.model.X2(c).RealCell() = x2[i];
            *v.MWC(c).RealCell() = *plain.model.MWC(c).RealCell() = 30 + 10 * i;
        }
        // The sizes must agree before the loop indexes both books. Names are compared and not
        // group numbers, since each model's groups count from the shared counter as it stood at
        // its own set-up.
        ASSERT_EQ(v.Book().rows.size(), plain.model.Book().rows.size());
        for (size_t r = 0; r < v.Book().rows.size(); ++r)
            EXPECT_EQ(v.Book().rows[r].name, plain.model.Book().rows[r].name);
        std::vector<double> a(v.Book().rows.size()), b(a.size());
        ASSERT_GE(v.Residuals(a.data(), 0, 0), 0);
        ASSERT_GE(plain.model.Residuals(b.data(), 0, 0), 0);
        // The comparison is exact, with no tolerance: both forms have to do the same arithmetic in
        // the same order. A change to the formula of one form alone fails here even if it only
        // alters the rounding.
        EXPECT_EQ(a, b);
        std::vector<double> ja(v.Book().entries.size()), jb(ja.size());
        ASSERT_EQ(jb.size(), plain.model.Book().entries.size());
        ASSERT_GE(v.Jacobian(ja.data(), 0, 0), 0);
        ASSERT_GE(plain.model.Jacobian(jb.data(), 0, 0), 0);
        EXPECT_EQ(ja, jb);
    }
}

// Inside its holder the variant starts the enclosing model's liquids at the three-phase flash
// routine's split of its feed, and judges them against it: two liquids at the feed's composition
// are not the routine's.
TEST(PropsLleExt, StartsAndChecksTheEnclosingModelsLiquids) {
    Attached<RK_LLEHOLDER> holder(kWaterHexane);
    support::Build(holder.model);
    RK_PROPS_LLE_EXT& v = holder.model.L;
    v.SetDims();
    ASSERT_EQ(v.ExecuteAssignments(7, 3), 0);
    support::SetUp(v);
    *holder.model.T.RealCell() = kWaterHexaneT;
    *holder.model.P.RealCell() = kWaterHexaneP;
    // The feed goes into the variant itself, because Z is not one of its externals, while the two
    // values set above go into the holder.
    for (size_t i = 0; i < kWaterHexane.size(); ++i)
        *v.Z(kWaterHexane[i].c_str()).RealCell() = kWaterHexaneFeed[i];
    ASSERT_EQ(v.StartFromRoutine(), 0);
    const props::ThreePhaseState flash = WaterHexaneFlash(props::SecondLiquid::Density);
    for (size_t i = 0; i < kWaterHexane.size(); ++i) {
        const char* c = kWaterHexane[i].c_str();
        EXPECT_NEAR(holder.model.X1(c).v(), flash.x1[i], 1e-9) << c;
        EXPECT_NEAR(holder.model.X2(c).v(), flash.x2[i], 1e-9) << c;
        // The tolerance is relative because the two K-values lie far apart; the driver test below
        // starts them at 1000 and 1e-3.
        EXPECT_NEAR(v.K(c).v(), flash.x2[i] / flash.x1[i], 1e-6 * v.K(c).v()) << c;
    }
    EXPECT_NEAR(holder.model.LF2.v(), flash.lf2, 1e-9);
    EXPECT_NEAR(holder.model.LF1.v(), flash.lf1(), 1e-9);
    // An empty text means agreement. It is checked right after the start, before the state is
    // spoiled below.
    EXPECT_EQ(v.DisagreementWithRoutine(), "");
    // Equal liquids with half the feed each still add up to the feed, so a balance alone would not
    // reject this state; only the comparison with the routine does.
    for (RK_FRACTION* f : {&holder.model.LF1, &holder.model.LF2}) *f->RealCell() = 0.5;
    for (size_t i = 0; i < kWaterHexane.size(); ++i)
        for (RK_LLE_FRACTIONS* x : {&holder.model.X1, &holder.model.X2})
            *(*x)(kWaterHexane[i].c_str()).RealCell() = kWaterHexaneFeed[i];
    EXPECT_THAT(v.DisagreementWithRoutine(), HasSubstr("converged to liquid fractions 0.5, 0.5"));
}

// Water with n-hexane splits into two liquids whose compositions are the three-phase flash's
// (the second liquid the denser), by the equation basis and by the procedure basis, rigorously
// and with the local data set fitted at the state.
TEST(PropsLle, OnTheDriverSplitsWaterAndHexaneAsTheFlashDoes) {
    const props::ThreePhaseState flash = WaterHexaneFlash(props::SecondLiquid::Density);
    // Started apart, as two liquids: at one liquid the split is undetermined.
    const std::vector<std::pair<std::string, double>> starts = {
        {"X1.WATER", 0.001}, {"X1.N-HEXANE", 0.999}, {"X2.WATER", 0.999}, {"X2.N-HEXANE", 0.001},
        {"LF1", 0.6},        {"LF2", 0.4},           {"K.WATER", 1000},   {"K.N-HEXANE", 1e-3}};
    // Each of the four runs solves the model from the same starts and is held to the one flash
    // result above, so the methods and the bases are also checked against each other.
    for (const char* method : {"Rigorous", "Local"}) {
        for (const char* flashbasis : {"Equation", "SmoothEquation"}) {
            SCOPED_TRACE(std::string(method) + "/" + flashbasis);
            // The smooth rows leave the phase-factor procedures' ZFACTOR in no equation.
            std::vector<std::string> unused = {"ZMOMC", "SMOMC"};
            // The list has to match the basis: with "Equation" ZFACTOR still stands in an equation
            // and must not be named as unused.
            if (std::string(flashbasis) == "SmoothEquation") unused.push_back("ZFACTOR");
            OnDriver d("PROPS_LLE", method, "Z", kWaterHexane, kWaterHexaneFeed, kWaterHexaneT,
                       kWaterHexaneP, unused, starts, {{"FLASHBASIS", flashbasis}});
            for (int i = 0; i < 2; ++i) {
                // The driver reaches these values by solving the equations, so 1e-6 is allowed
                // here, against the 1e-9 of the test where the routine's split is written straight
                // into the holder.
                EXPECT_NEAR(d["X1." + kWaterHexane[i]], flash.x1[i], 1e-6) << kWaterHexane[i];
                EXPECT_NEAR(d["X2." + kWaterHexane[i]], flash.x2[i], 1e-6) << kWaterHexane[i];
            }
            EXPECT_NEAR(d["LF2"], flash.lf2, 1e-6);
        }
    }
}

} // namespace
