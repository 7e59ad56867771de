// The feed's composition steps of the material stream: the rows each composition basis,
// normalisation, assay use and component basis gives, the generic checks in each of those
// configurations, the analytic entries of the rows against their closed forms, and the inlet
// composition that the specified mass flows give, normalised to one.
#include "material_stream_fixture.h"

#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace streamtest;

// A configuration of the feed: the composition basis, whether component flows are normalised,
// whether assays and blends take part, whether the component basis is the true one, and the rows
// of the composition steps it gives, in order: "<number>x<rows>", or the number alone for one.
struct FeedCompositionCase {
    const char* basis;
    bool normalised;
    bool assays;
    bool trueComps;
    const char* rows;
};

// With assays and blends the feed names are two components, the assay CRUDE and the blend MIX, so
// that ETHANOL comes in only through them.
const FeedCompositionCase kFeedCompositionCases[] = {
    {"Mole-Frac", true, false, false, "235x3 238x3 245x3 281x3 283x3 285x3 288 291"},
    {"Mole-Frac", true, false, true, "235x3 238x3 244x3 281x3 283x3 284x3 288 291"},
    {"Mole-Frac", true, true, false, "235x3 238x3 242x3 243x3 281x2 283x2 285x2 288 291"},
    {"Mole-Frac", true, true, true, "235x3 238x3 242x3 243x3 281x2 283x2 284x2 288 291"},
    {"Mole-Frac", false, false, false, "235x3 238x3 245x3 281x3 283x3 285x3 288 291"},
    {"Mole-Frac", false, false, true, "235x3 238x3 244x3 281x3 283x3 284x3 288 291"},
    {"Mole-Frac", false, true, false, "235x3 238x3 242x3 243x3 281x2 283x2 285x2 288 291"},
    {"Mole-Frac", false, true, true, "235x3 238x3 242x3 243x3 281x2 283x2 284x2 288 291"},
    {"Mass-Frac", true, false, false, "235x3 238x3 249x3 281x3 283x3 287x3 288 291"},
    {"Mass-Frac", true, false, true, "235x3 238x3 248x3 281x3 283x3 286x3 288 291"},
    {"Mass-Frac", true, true, false, "235x3 238x3 246x3 247x3 281x2 283x2 287x2 288 291"},
    {"Mass-Frac", true, true, true, "235x3 238x3 246x3 247x3 281x2 283x2 286x2 288 291"},
    {"Mass-Frac", false, false, false, "235x3 238x3 249x3 281x3 283x3 287x3 288 291"},
    {"Mass-Frac", false, false, true, "235x3 238x3 248x3 281x3 283x3 286x3 288 291"},
    {"Mass-Frac", false, true, false, "235x3 238x3 246x3 247x3 281x2 283x2 287x2 288 291"},
    {"Mass-Frac", false, true, true, "235x3 238x3 246x3 247x3 281x2 283x2 286x2 288 291"},
    {"StdVol-Frac", true, false, false, "235x3 238x3 241x3 253x3 281x3 283x3 285x3 287x3 288 291"},
    {"StdVol-Frac", true, false, true, "235x3 238x3 252x3 281x3 283x3 284x3 286x3 288 291"},
    {"StdVol-Frac", true, true, false,
     "235x3 238x3 241x3 250x3 251x3 281x2 283x2 285x2 287x2 288 291"},
    {"StdVol-Frac", true, true, true, "235x3 238x3 250x3 251x3 281x2 283x2 284x2 286x2 288 291"},
    {"StdVol-Frac", false, false, false, "235x3 238x3 241x3 253x3 281x3 283x3 285x3 287x3 288 291"},
    {"StdVol-Frac", false, false, true, "235x3 238x3 252x3 281x3 283x3 284x3 286x3 288 291"},
    {"StdVol-Frac", false, true, false,
     "235x3 238x3 241x3 250x3 251x3 281x2 283x2 285x2 287x2 288 291"},
    {"StdVol-Frac", false, true, true, "235x3 238x3 250x3 251x3 281x2 283x2 284x2 286x2 288 291"},
    {"Mole-Flow", true, false, false, "234x3 238x3 256x3 281x3 283x3 285x3 287x3 288 291"},
    {"Mole-Flow", true, false, true, "233x3 238x3 256x3 281x3 283x3 284x3 286x3 288 291"},
    {"Mole-Flow", true, true, false, "235x3 238x3 254x3 255x3 281x2 283x2 285x2 287x2 288 291"},
    {"Mole-Flow", true, true, true, "235x3 238x3 254x3 255x3 281x2 283x2 284x2 286x2 288 291"},
    {"Mole-Flow", false, false, false, "234x3 238x3 261x3 262 281x3 283x3 285x3 287x3 288 291"},
    {"Mole-Flow", false, false, true, "233x3 238x3 259 260x3 281x3 283x3 284x3 286x3 288 291"},
    {"Mole-Flow", false, true, false,
     "235x3 238x3 257x3 258x3 262 281x2 283x2 285x2 287x2 288 291"},
    {"Mole-Flow", false, true, true, "235x3 238x3 257x3 258x3 281x2 283x2 284x2 286x2 288 291"},
    {"Mass-Flow", true, false, false, "235x3 237x3 265x3 281x3 283x3 285x3 287x3 288 291"},
    {"Mass-Flow", true, false, true, "235x3 236x3 265x3 281x3 283x3 284x3 286x3 288 291"},
    {"Mass-Flow", true, true, false, "235x3 238x3 263x3 264x3 281x2 283x2 285x2 287x2 288 291"},
    {"Mass-Flow", true, true, true, "235x3 238x3 263x3 264x3 281x2 283x2 284x2 286x2 288 291"},
    {"Mass-Flow", false, false, false, "235x3 237x3 270x3 271 281x3 283x3 285x3 287x3 288 291"},
    {"Mass-Flow", false, false, true, "235x3 236x3 268 269x3 281x3 283x3 284x3 286x3 288 291"},
    {"Mass-Flow", false, true, false,
     "235x3 238x3 266x3 267x3 271 281x2 283x2 285x2 287x2 288 291"},
    {"Mass-Flow", false, true, true, "235x3 238x3 266x3 267x3 281x2 283x2 284x2 286x2 288 291"},
    {"StdVol-Flow", true, false, false, "235x3 238x3 240x3 274x3 281x3 283x3 285x3 287x3 288 291"},
    {"StdVol-Flow", true, false, true, "235x3 238x3 239x3 281x3 283x3 284x3 286x3 288 291"},
    {"StdVol-Flow", true, true, false,
     "235x3 238x3 241x3 272x3 273x3 281x2 283x2 285x2 287x2 288 291"},
    {"StdVol-Flow", true, true, true, "235x3 238x3 272x3 273x3 281x2 283x2 284x2 286x2 288 291"},
    {"StdVol-Flow", false, false, false,
     "235x3 238x3 240x3 278x3 279 281x3 283x3 285x3 287x3 288 291"},
    {"StdVol-Flow", false, false, true, "235x3 238x3 239x3 277 281x3 283x3 284x3 286x3 288 291"},
    {"StdVol-Flow", false, true, false,
     "235x3 238x3 241x3 275x3 276x3 279 281x2 283x2 285x2 287x2 288 291"},
    {"StdVol-Flow", false, true, true, "235x3 238x3 275x3 276x3 281x2 283x2 284x2 286x2 288 291"},
    {"Mole-Conc", true, false, false, "235x3 238x3 281x3 283x3 285x3 287x3 288 291"},
    {"Mole-Conc", true, false, true, "235x3 238x3 280x3 283x3 284x3 286x3 288 291"},
    {"Mole-Conc", true, true, false, "235x3 238x3 281x2 283x2 285x2 287x2 288 291"},
    {"Mole-Conc", true, true, true, "235x3 238x3 280x2 283x2 284x2 286x2 288 291"},
    {"Mole-Conc", false, false, false, "235x3 238x3 281x3 283x3 285x3 287x3 288 291"},
    {"Mole-Conc", false, false, true, "235x3 238x3 280x3 283x3 284x3 286x3 288 291"},
    {"Mole-Conc", false, true, false, "235x3 238x3 281x2 283x2 285x2 287x2 288 291"},
    {"Mole-Conc", false, true, true, "235x3 238x3 280x2 283x2 284x2 286x2 288 291"},
    {"Mass-Conc", true, false, false, "235x3 238x3 281x3 283x3 285x3 287x3 288 291"},
    {"Mass-Conc", true, false, true, "235x3 238x3 281x3 282x3 284x3 286x3 288 291"},
    {"Mass-Conc", true, true, false, "235x3 238x3 281x2 283x2 285x2 287x2 288 291"},
    {"Mass-Conc", true, true, true, "235x3 238x3 281x2 282x2 284x2 286x2 288 291"},
    {"Mass-Conc", false, false, false, "235x3 238x3 281x3 283x3 285x3 287x3 288 291"},
    {"Mass-Conc", false, false, true, "235x3 238x3 281x3 282x3 284x3 286x3 288 291"},
    {"Mass-Conc", false, true, false, "235x3 238x3 281x2 283x2 285x2 287x2 288 291"},
    {"Mass-Conc", false, true, true, "235x3 238x3 281x2 282x2 284x2 286x2 288 291"},
};

std::string FeedCompositionText(const FeedCompositionCase& c) {
    return std::string(c.basis) + (c.normalised ? " normalised" : " absolute") +
           (c.assays ? " with assays" : "") + (c.trueComps ? " true" : " apparent");
}

// A feed stream of water, methanol and ethanol in the configuration, its sub-models dimensioned
// and assigned after it as the host walks them.
struct FeedCompositionStream {
    explicit FeedCompositionStream(const FeedCompositionCase& c) {
        RK_MATERIALSTREAM& s = t.s();
        // The rows read the switch alone: a three-phase stream keeps the electrolyte flash, and
        // the chemistry it needs, out of these tests.
        if (c.trueComps) {
            SetOption(s.VALIDPHASES, "Vapor-Liquid-Liquid");
            SetOption(s.TRUECOMPS, "Yes");
        }
        SetOption(s.COMPBASIS, c.basis);
        UserLogical(s.TOTFLOWSPEC, c.normalised);
        UseAssaysAndBlends(s, c.assays);
    }
    int Build() { return BuildEquations(t); }
    void Spread() { SpreadOperands(t.s()); }
    bool Mine(const zeb::RowRecord& row) const {
        const int n = EquationNumber(row.name);
        return n >= 233 && n <= 291;
    }
    // The composition steps' rows as the table writes them.
    std::string Rows() {
        std::vector<std::string> names;
        for (const zeb::RowRecord& row : t.s().Book().rows)
            if (Mine(row)) names.push_back(row.name);
        return RowRuns(names);
    }
    RK_MATERIALSTREAM& s() { return t.s(); }
    Stream t;
};

// Each configuration gives the rows its tests select, all in the feed's group, the stream's group
// 143 once all of its 144 groups are declared; and passes the generic checks.
TEST(MaterialStreamFeedComposition, GiveTheRowsOfEachConfigurationAndPassTheGenericChecks) {
    for (const FeedCompositionCase& c : kFeedCompositionCases) {
        SCOPED_TRACE(FeedCompositionText(c));
        FeedCompositionStream f(c);
        const int base = f.Build();
        EXPECT_EQ(f.Rows(), c.rows);
        std::set<int> groups;
        for (const zeb::RowRecord& row : f.s().Book().rows)
            if (f.Mine(row)) groups.insert(row.group);
        ASSERT_EQ(groups.size(), 1u);
        if (RK_ModelType::m_stLastGroup - base == 144) {
            EXPECT_EQ(*groups.begin() - base, 143);
        }
        f.Spread();
        support::CheckEquations(f.s());
    }
}

// A configuration of the table by its basis and switches.
FeedCompositionCase FeedCompositionConfig(const char* basis, bool assays, bool trueComps = false,
                                          bool normalised = true) {
    return {basis, normalised, assays, trueComps, ""};
}

void FeedCompositionSet(RK_VarParam& v, double x) {
    *v.RealCell() = x;
}

// The Jacobian entries of every row named `name`, row by row, in the order of its terms.
std::vector<std::vector<double>> FeedCompositionEntries(RK_MATERIALSTREAM& s,
                                                        const std::string& name) {
    const zeb::EquationBook& book = s.Book();
    std::vector<double> values(book.entries.size());
    EXPECT_GE(s.Jacobian(values.data(), 0, 0), 0);
    std::vector<std::vector<double>> rows;
    for (size_t i = 0; i < book.rows.size(); ++i) {
        if (book.rows[i].name != name) continue;
        rows.emplace_back();
        for (size_t e = 0; e < book.entries.size(); ++e)
            if (book.entries[e].row == static_cast<int>(i)) rows.back().push_back(values[e]);
    }
    return rows;
}

// The residuals of every row named `name`.
std::vector<double> FeedCompositionResiduals(RK_MATERIALSTREAM& s, const std::string& name) {
    const zeb::EquationBook& book = s.Book();
    std::vector<double> r(book.rows.size());
    EXPECT_EQ(s.Residuals(r.data(), 0, 0), static_cast<int>(r.size()));
    std::vector<double> named;
    for (size_t i = 0; i < book.rows.size(); ++i)
        if (book.rows[i].name == name) named.push_back(r[i]);
    return named;
}

// Each entry against its closed form, to a relative 1e-13.
void FeedCompositionExpect(const std::vector<double>& got, const std::vector<double>& want,
                           const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-13 * std::fabs(want[i])) << what << " entry " << i + 1;
}

const char* const kFeedCompositionNames[] = {"WATER", "METHANOL", "ETHANOL"};

// The specified mass flows make the inlet composition their moles over the moles of all, which
// sum to one; with no flow at all the row stays finite and still fixes the inlet composition.
TEST(MaterialStreamFeedComposition, NormaliseTheInletCompositionOfSpecifiedMassFlowsToOne) {
    FeedCompositionStream f(FeedCompositionConfig("Mass-Flow", false));
    f.Build();
    RK_MATERIALSTREAM& s = f.s();
    f.Spread();
    const double mw[] = {18, 32, 46}, flow[] = {36, 64, 46};
    double moles = 0;
    for (int k = 0; k < 3; ++k) {
        FeedCompositionSet(s.MWC(kFeedCompositionNames[k]), mw[k]);
        FeedCompositionSet(s.FMCR(kFeedCompositionNames[k]), flow[k]);
        moles += flow[k] / mw[k];
    }
    double total = 0;
    for (int k = 0; k < 3; ++k) {
        const double z = flow[k] / mw[k] / moles;
        FeedCompositionSet(s.IN_F.Z(kFeedCompositionNames[k]), z);
        total += z;
    }
    EXPECT_DOUBLE_EQ(total, 1.0);
    for (double r : FeedCompositionResiduals(s, "RK_Eqn237")) EXPECT_NEAR(r, 0.0, 1e-15);
    // With D = MWC(c) max(S, 1e-05): IN_F.Z(c), FMCR(c), MWC(c), then FMCR(k), MWC(k) for each k.
    const auto want = [&](int c, double floorFactor) {
        double sum = 0;
        for (int k = 0; k < 3; ++k) sum += s.FMCR(kFeedCompositionNames[k]).Real() / mw[k];
        const double m = std::fmax(sum, 1e-05), d = mw[c] * m;
        const double fc = s.FMCR(kFeedCompositionNames[c]).Real();
        std::vector<double> entries = {1, -1 / d, fc * m / (d * d)};
        for (int k = 0; k < 3; ++k) {
            const double fk = s.FMCR(kFeedCompositionNames[k]).Real();
            entries.push_back(floorFactor * mw[c] * fc / (d * d * mw[k]));
            entries.push_back(-floorFactor * mw[c] * fc * fk / (d * d * mw[k] * mw[k]));
        }
        return entries;
    };
    auto rows = FeedCompositionEntries(s, "RK_Eqn237");
    ASSERT_EQ(rows.size(), 3u);
    for (int c = 0; c < 3; ++c) FeedCompositionExpect(rows[c], want(c, 1.0), "flowing");
    for (const char* c : kFeedCompositionNames) FeedCompositionSet(s.FMCR(c), 0.0);
    const std::vector<double> r = FeedCompositionResiduals(s, "RK_Eqn237");
    for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(r[c], s.IN_F.Z(kFeedCompositionNames[c]).Real());
    rows = FeedCompositionEntries(s, "RK_Eqn237");
    for (int c = 0; c < 3; ++c) FeedCompositionExpect(rows[c], want(c, 0.0), "no flow");
}

// The assembly of the specified fractions from components, an assay and a blend; the inlet
// composition as the share of the assembled fractions, on both sides of their floor and at it.
TEST(MaterialStreamFeedComposition, AssembleFractionsAndTakeTheirFlooredShare) {
    FeedCompositionStream f(FeedCompositionConfig("Mole-Frac", true));
    f.Build();
    RK_MATERIALSTREAM& s = f.s();
    f.Spread();
    FeedCompositionSet(s.ZR("WATER"), 0.1);
    FeedCompositionSet(s.ZR("CRUDE"), 0.5);
    FeedCompositionSet(s.ZR("MIX"), 0.25);
    FeedCompositionSet(s.ASSAYS("CRUDE").ZN("WATER"), 0.4);
    FeedCompositionSet(s.BLENDS("MIX").ZN("WATER"), 0.8);
    FeedCompositionSet(s.Z("WATER"), 0.5);
    // Z(WATER) = 0.1 + 0.5 * 0.4 + 0.25 * 0.8.
    EXPECT_NEAR(FeedCompositionResiduals(s, "RK_Eqn242")[0], 0.0, 1e-15);
    const auto rows242 = FeedCompositionEntries(s, "RK_Eqn242");
    ASSERT_EQ(rows242.size(), 3u);
    for (int c : {0, 2}) {
        const char* name = kFeedCompositionNames[c];
        std::vector<double> want = {1};
        if (c == 0) want.push_back(-1); // ETHANOL is no feed name: no own part
        want.insert(want.end(), {-s.ASSAYS("CRUDE").ZN(name).Real(), -0.5,
                                 -s.BLENDS("MIX").ZN(name).Real(), -0.25});
        FeedCompositionExpect(rows242[c], want, std::string("RK_Eqn242 ") + name);
    }
    // The share: IN_F.Z(c), Z(k) for each k, Z(c).
    for (const auto& z : std::vector<std::vector<double>>{
             {0.2, 0.3, 0.1}, {0.001, 0.002, 0.003}, {0.01, 0.0, 0.0}}) {
        double sum = 0;
        for (int k = 0; k < 3; ++k) {
            FeedCompositionSet(s.Z(kFeedCompositionNames[k]), z[k]);
            sum += z[k];
        }
        const double indicator = 0.01 - sum <= 0 ? 1.0 : 0.0;
        const auto rows = FeedCompositionEntries(s, "RK_Eqn243");
        ASSERT_EQ(rows.size(), 3u);
        for (int c = 0; c < 3; ++c) {
            const double in = s.IN_F.Z(kFeedCompositionNames[c]).Real();
            std::vector<double> want = {std::fmax(sum, 0.01)};
            for (int k = 0; k < 3; ++k) want.push_back(indicator * in);
            want.push_back(-1);
            FeedCompositionExpect(rows[c], want, "RK_Eqn243 at " + std::to_string(sum));
        }
    }
}

// Mass fractions to mole fractions through the largest molar weight, which two components share:
// both take the derivative through the floor where it holds, none where the sum holds.
TEST(MaterialStreamFeedComposition, TakeMassSharesThroughTheLargestMolarWeight) {
    FeedCompositionStream f(FeedCompositionConfig("Mass-Frac", true));
    f.Build();
    RK_MATERIALSTREAM& s = f.s();
    f.Spread();
    const double mw[] = {46, 32, 46};
    for (int k = 0; k < 3; ++k) FeedCompositionSet(s.MWC(kFeedCompositionNames[k]), mw[k]);
    for (const auto& zm : std::vector<std::vector<double>>{{0.2, 0.3, 0.5}, {1e-6, 2e-6, 3e-6}}) {
        double sum = 0;
        for (int k = 0; k < 3; ++k) {
            FeedCompositionSet(s.ZM(kFeedCompositionNames[k]), zm[k]);
            sum += zm[k] / mw[k];
        }
        const double mu = 46, floor = 0.01 / mu, m = std::fmax(sum, floor);
        const double alpha = floor - sum <= 0 ? 1.0 : 0.0, beta = floor - sum >= 0 ? 1.0 : 0.0;
        const auto rows = FeedCompositionEntries(s, "RK_Eqn247");
        ASSERT_EQ(rows.size(), 3u);
        for (int c = 0; c < 3; ++c) {
            const double in = s.IN_F.Z(kFeedCompositionNames[c]).Real();
            std::vector<double> want = {m * mw[c]};
            for (int k = 0; k < 3; ++k) {
                want.push_back(alpha * in * mw[c] / mw[k]);
                want.push_back(-alpha * in * mw[c] * zm[k] / (mw[k] * mw[k]));
            }
            for (int k = 0; k < 3; ++k)
                want.push_back((mw[k] == mu ? 1.0 : 0.0) * (-0.01 / (mu * mu)) * beta * in * mw[c]);
            want.insert(want.end(), {m * in, -1});
            FeedCompositionExpect(rows[c], want, "RK_Eqn247 at " + std::to_string(sum));
        }
    }
}

// The inlet composition as the share of the specified standard-liquid-volume fractions.
TEST(MaterialStreamFeedComposition, TakeStandardVolumeShares) {
    FeedCompositionStream f(FeedCompositionConfig("StdVol-Frac", false));
    f.Build();
    RK_MATERIALSTREAM& s = f.s();
    f.Spread();
    const auto v = [&](RK_VarParam& x) { return x.Real(); };
    double sigma = 0;
    for (const char* k : kFeedCompositionNames) sigma += v(s.ZVLSTDR(k)) / v(s.VLSTDC(k));
    const auto rows = FeedCompositionEntries(s, "RK_Eqn253");
    ASSERT_EQ(rows.size(), 3u);
    for (int c = 0; c < 3; ++c) {
        const char* name = kFeedCompositionNames[c];
        const double in = v(s.IN_F.Z(name)), vc = v(s.VLSTDC(name));
        std::vector<double> want = {sigma * vc};
        for (const char* k : kFeedCompositionNames) {
            want.push_back(in * vc / v(s.VLSTDC(k)));
            want.push_back(-in * vc * v(s.ZVLSTDR(k)) / (v(s.VLSTDC(k)) * v(s.VLSTDC(k))));
        }
        want.insert(want.end(), {sigma * in, -1});
        FeedCompositionExpect(rows[c], want, std::string("RK_Eqn253 ") + name);
    }
}

// On the true-component basis the specified mass fractions are those of ZR_N; and the mass
// vapour fraction from the molar one through the inlet composition.
TEST(MaterialStreamFeedComposition, ReportMassFractionsAndTheMassVapourFraction) {
    FeedCompositionStream f(FeedCompositionConfig("Mole-Flow", false, true));
    f.Build();
    RK_MATERIALSTREAM& s = f.s();
    f.Spread();
    const auto v = [&](RK_VarParam& x) { return x.Real(); };
    double weighed = 0, fractions = 0;
    for (const char* k : kFeedCompositionNames) {
        weighed += v(s.MWC(k)) * v(s.ZR_N(k));
        fractions += v(s.ZR_N(k));
    }
    const auto rows = FeedCompositionEntries(s, "RK_Eqn284");
    ASSERT_EQ(rows.size(), 3u);
    for (int c = 0; c < 3; ++c) {
        const char* name = kFeedCompositionNames[c];
        const double zmr = v(s.ZMR(name)), zc = v(s.ZR_N(name)), mc = v(s.MWC(name));
        std::vector<double> want = {weighed};
        for (const char* k : kFeedCompositionNames)
            want.insert(want.end(), {zmr * v(s.ZR_N(k)), zmr * v(s.MWC(k))});
        for (int k = 0; k < 3; ++k) want.push_back(-zc * mc);
        want.insert(want.end(), {-fractions * mc, -fractions * zc});
        FeedCompositionExpect(rows[c], want, std::string("RK_Eqn284 ") + name);
    }
    double inletWeighed = 0, inlet = 0;
    for (const char* k : kFeedCompositionNames) {
        inletWeighed += v(s.MWC(k)) * v(s.IN_F.Z(k));
        inlet += v(s.IN_F.Z(k));
    }
    const double vfmr = v(s.VFMR), vfr = v(s.VFR), mwv = v(s.MWV);
    std::vector<double> want = {inletWeighed};
    for (const char* k : kFeedCompositionNames)
        want.insert(want.end(), {vfmr * v(s.IN_F.Z(k)), vfmr * v(s.MWC(k))});
    want.insert(want.end(), {-mwv * inlet, -vfr * inlet});
    for (int k = 0; k < 3; ++k) want.push_back(-vfr * mwv);
    const auto mass = FeedCompositionEntries(s, "RK_Eqn288");
    ASSERT_EQ(mass.size(), 1u);
    FeedCompositionExpect(mass[0], want, "RK_Eqn288");
}

// The outlet's slip: 1 for a feed; with the inlet connected and cut off, the inlet's slip when
// it is matched, else 1; the feed's group ends there.
TEST(MaterialStreamFeedComposition, GiveTheOutletItsSlip) {
    struct Case {
        bool connected;
        bool matched;
        const char* last;
        std::vector<double> entries;
        double residual;
    };
    for (const Case& c :
         {Case{false, false, "RK_Eqn291", {1}, 0.5}, Case{true, false, "RK_Eqn290", {1}, 0.5},
          Case{true, true, "RK_Eqn289", {1, -1}, 1.5 - 3}}) {
        SCOPED_TRACE(c.last);
        FeedCompositionStream f(FeedCompositionConfig("Mole-Flow", false));
        RK_MATERIALSTREAM& s = f.s();
        if (c.connected) {
            s.IN_F.SetConnected(true);
            SetOption(s.PASSTHROUGH, "Cut");
        }
        if (c.matched) UserLogical(s.IN_F.SLIP.ISMATCHED(), true);
        f.Build();
        std::string last;
        for (const zeb::RowRecord& row : s.Book().rows)
            if (f.Mine(row)) last = row.name;
        EXPECT_EQ(last, c.last);
        FeedCompositionSet(s.OUT_P.SLIP, 1.5);
        FeedCompositionSet(s.IN_F.SLIP, 3);
        const auto rows = FeedCompositionEntries(s, c.last);
        ASSERT_EQ(rows.size(), 1u);
        FeedCompositionExpect(rows[0], c.entries, c.last);
        EXPECT_DOUBLE_EQ(FeedCompositionResiduals(s, c.last)[0], c.residual);
    }
}

// Specified fractions that sum to less than one still give an inlet composition summing to one.
TEST(MaterialStreamFeedComposition, NormaliseSpecifiedMoleFractions) {
    FeedCompositionStream f(FeedCompositionConfig("Mole-Frac", false));
    f.Build();
    RK_MATERIALSTREAM& s = f.s();
    const double zr[] = {0.2, 0.3, 0.0}, z[] = {0.4, 0.6, 0.0};
    for (int k = 0; k < 3; ++k) {
        FeedCompositionSet(s.ZR(kFeedCompositionNames[k]), zr[k]);
        FeedCompositionSet(s.IN_F.Z(kFeedCompositionNames[k]), z[k]);
    }
    for (double r : FeedCompositionResiduals(s, "RK_Eqn245")) EXPECT_NEAR(r, 0.0, 1e-15);
}

// Without feed names no row runs over them, while the specified total keeps its row, an empty
// sum: the codes of a sum opened and closed at once.
TEST(MaterialStreamFeedComposition, KeepTheSpecifiedTotalOfNoFeedNames) {
    FeedCompositionStream f(FeedCompositionConfig("Mole-Flow", false, true, false));
    UserSet(f.s().FEEDINDEX, {});
    f.Build();
    EXPECT_EQ(f.Rows(), "238x3 259 260x3 288 291");
    for (const zeb::RowRecord& row : f.s().Book().rows) {
        if (row.name != "RK_Eqn259") continue;
        std::vector<std::string> tokens;
        for (const zeb::Token& t : row.tokens)
            tokens.push_back(t.kind == zeb::Token::Kind::Op ? std::to_string(t.code)
                                                            : std::string(t.operand->Name()));
        EXPECT_EQ(tokens, (std::vector<std::string>{"20", "FR", "44", "0"}));
    }
}

} // namespace
