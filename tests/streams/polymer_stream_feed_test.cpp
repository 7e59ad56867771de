// The polymer stream's feed side: the rows each configuration of flow basis, composition basis,
// normalisation, assays, phases and inlet gives, all in the feed's group, with the generic checks;
// the analytic entries of every statement against their closed forms; and the sum members against
// their definitions.
#include "polymer_stream_fixture.h"

#include "streams/material/stream_terms.h"
#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace polymertest;

// The inlet: free, connected with the connection cut (its slip matched or not), or connected.
enum class PolymerFeedInlet { kFree, kCut, kCutMatched, kConnected };

// A configuration and the rows of the feed side it gives, in order: "<number>x<rows>", or the
// number alone for one row.
struct PolymerFeedCase {
    const char* flowBasis;
    const char* compBasis;
    const char* phases;
    bool normalised;
    bool assays;
    PolymerFeedInlet inlet;
    const char* rows;
};

constexpr auto kPolymerFeedFree = PolymerFeedInlet::kFree;

// Three components the property routines know (the feed side reads no polymer attribute); with
// assays and blends the feed names are two components, the assay CRUDE and the blend MIX, so that
// ETHANOL comes in only through them.
const PolymerFeedCase kPolymerFeedCases[] = {
    {"Mole", "Mole-Frac", "Vapor-Liquid", true, false, kPolymerFeedFree,
     "102 111 113 114 115 118x3 121x3 123x3 128x3 160 163"},
    {"Mass", "Mass-Frac", "Liquid-Only", true, false, kPolymerFeedFree,
     "104 113 114 115 118x3 121x3 123x3 131x3 163"},
    {"StdVol", "StdVol-Frac", "Liquid-FreeWater", true, false, kPolymerFeedFree,
     "108 110 113 114 115 116 118x3 119x3 121x3 123x3 125x3 134x3 163"},
    {"Volume", "Mole-Conc", "Vapor-Liquid-FreeWater", true, false, kPolymerFeedFree,
     "106 112 113 114 115 117 118x3 121x3 123x3 156x3 160 163"},
    {"Mole", "Mole-Flow", "Vapor-Liquid-Liquid", true, false, kPolymerFeedFree,
     "102 112 113 114 115 118x3 120x3 123x3 137x3 160 163"},
    {"Mole", "Mole-Flow", "Vapor-Liquid", false, false, kPolymerFeedFree,
     "103 111 113 114 115 118x3 120x3 123x3 140x3 141 160 163"},
    {"Mass", "Mass-Flow", "Vapor-Liquid", true, false, kPolymerFeedFree,
     "104 111 113 114 115 118x3 121x3 122x3 144x3 160 163"},
    {"Mass", "Mass-Flow", "Vapor-Only", false, false, kPolymerFeedFree,
     "105 113 114 115 118x3 121x3 122x3 147x3 148 163"},
    {"StdVol", "StdVol-Flow", "Vapor-Only", true, false, kPolymerFeedFree,
     "108 113 114 115 116 118x3 119x3 121x3 123x3 124x3 151x3 163"},
    {"Mole", "StdVol-Flow", "Vapor-Only", false, false, kPolymerFeedFree,
     "103 113 114 115 116 118x3 119x3 121x3 123x3 124x3 154x3 155 163"},
    {"Mole", "Mass-Conc", "Vapor-Only", true, false, kPolymerFeedFree,
     "102 113 114 115 117 118x3 121x3 123x3 157x3 163"},
    {"Mole", "Mole-Frac", "Vapor-Liquid", true, true, kPolymerFeedFree,
     "102 111 113 114 115 118x3 121x3 123x3 126x3 127x3 160 163"},
    {"Mass", "Mass-Frac", "Vapor-Only", true, true, kPolymerFeedFree,
     "104 113 114 115 118x3 121x3 123x3 129x3 130x3 163"},
    {"Mole", "StdVol-Frac", "Vapor-Only", true, true, kPolymerFeedFree,
     "102 113 114 115 116 118x3 119x3 121x3 123x3 125x3 132x3 133x3 158x3 159x3 163"},
    {"Mole", "Mole-Flow", "Vapor-Liquid", true, true, kPolymerFeedFree,
     "102 111 113 114 115 118x3 121x3 123x3 135x3 136x3 160 163"},
    {"Mole", "Mole-Flow", "Vapor-Only", false, true, kPolymerFeedFree,
     "103 113 114 115 118x3 121x3 123x3 138x3 139x3 141 163"},
    {"Mass", "Mass-Flow", "Vapor-Only", true, true, kPolymerFeedFree,
     "104 113 114 115 118x3 121x3 123x3 142x3 143x3 163"},
    {"Mass", "Mass-Flow", "Vapor-Only", false, true, kPolymerFeedFree,
     "105 113 114 115 118x3 121x3 123x3 145x3 146x3 148 163"},
    {"StdVol", "StdVol-Flow", "Vapor-Only", true, true, kPolymerFeedFree,
     "108 113 114 115 116 118x3 119x3 121x3 123x3 125x3 149x3 150x3 158x3 159x3 163"},
    {"StdVol", "StdVol-Flow", "Vapor-Only", false, true, kPolymerFeedFree,
     "109 113 114 115 116 118x3 119x3 121x3 123x3 125x3 152x3 153x3 155 158x3 159x3 163"},
    {"Mole", "Mole-Frac", "Vapor-Liquid", true, false, PolymerFeedInlet::kCut,
     "103 111 113 114 115 118x3 121x3 123x3 128x3 160 162"},
    {"Mole", "Mole-Frac", "Vapor-Liquid", true, false, PolymerFeedInlet::kCutMatched,
     "103 111 113 114 115 118x3 121x3 123x3 128x3 160 161"},
    {"Mass", "Mass-Flow", "Vapor-Only", false, false, PolymerFeedInlet::kCut,
     "105 113 114 115 118x3 121x3 122x3 147x3 148 162"},
    {"Mole", "Mole-Frac", "Vapor-Liquid", true, false, PolymerFeedInlet::kConnected, ""},
};

std::string PolymerFeedText(const PolymerFeedCase& c) {
    const char* inlets[] = {"free", "cut", "cut, matched", "connected"};
    return std::string(c.flowBasis) + "/" + c.compBasis + "/" + c.phases +
           (c.normalised ? "/normalised" : "/absolute") + (c.assays ? "/assays" : "") + "/" +
           inlets[static_cast<int>(c.inlet)];
}

// A polymer stream in the configuration, its operands spread; `tune`, when given, changes it
// after its assignments and before its equations are built.
struct PolymerFeedStream {
    explicit PolymerFeedStream(const PolymerFeedCase& c,
                               const std::function<void(RK_POLYMERSTREAM&)>& tune = nullptr) {
        RK_POLYMERSTREAM& st = s();
        SetOption(st.FLOWBASIS, c.flowBasis);
        SetOption(st.COMPBASIS, c.compBasis);
        SetOption(st.VALIDPHASES, c.phases);
        UserLogical(st.TOTFLOWSPEC, c.normalised);
        UseAssaysAndBlends(st, c.assays);
        if (c.inlet != PolymerFeedInlet::kFree) st.IN_F.SetConnected(true);
        if (c.inlet == PolymerFeedInlet::kCut || c.inlet == PolymerFeedInlet::kCutMatched)
            SetOption(st.PASSTHROUGH, "Cut");
        if (c.inlet == PolymerFeedInlet::kCutMatched) UserLogical(st.IN_F.SLIP.ISMATCHED(), true);
        base = BuildPolymerStream(p, [&] {
            if (tune) tune(st);
        });
        SpreadOperands(st);
    }
    RK_POLYMERSTREAM& s() { return p.s(); }
    // The feed side's rows as the table writes them, and their groups from the base.
    std::string Rows(std::set<int>& groups) {
        std::vector<std::string> names;
        for (const auto& [name, group] : StatementRows(s(), base, 102, 163)) {
            groups.insert(group);
            names.push_back(name);
        }
        return RowRuns(names);
    }
    // The values of every row named "RK_Eqn<number>", each as its group's evaluation writes it.
    std::vector<RowValues> Values(int number) {
        std::vector<RowValues> rows;
        const std::string name = "RK_Eqn" + std::to_string(number);
        for (int k = 0, r; (r = RowIndex(s(), name, k)) >= 0; ++k)
            rows.push_back(EvaluateRow(s(), r));
        return rows;
    }
    // Their Jacobian entries, row by row, in pattern order.
    std::vector<std::vector<double>> Entries(int number) {
        std::vector<std::vector<double>> rows;
        for (const RowValues& row : Values(number)) {
            rows.emplace_back();
            for (const auto& entry : row.entries) rows.back().push_back(entry.second);
        }
        return rows;
    }
    // Their residuals.
    std::vector<double> Residuals(int number) {
        std::vector<double> residuals;
        for (const RowValues& row : Values(number)) residuals.push_back(row.residual);
        return residuals;
    }
    PolymerStream p{kThree};
    int base = 0;
};

// A configuration by its bases and switches, the inlet free.
PolymerFeedCase PolymerFeedConfig(const char* flowBasis, const char* compBasis, bool assays,
                                  bool normalised = true, const char* phases = "Vapor-Only") {
    return {flowBasis, compBasis, phases, normalised, assays, kPolymerFeedFree, ""};
}

double PolymerFeedValue(RK_VarParam& x) {
    return x.Real();
}
void PolymerFeedSet(RK_VarParam& x, double value) {
    *x.RealCell() = value;
}

const char* const kPolymerFeedComponents[] = {"WATER", "METHANOL", "ETHANOL"};

// Each entry against its closed form, to a relative 1e-13.
void PolymerFeedExpect(const std::vector<std::vector<double>>& rows,
                       const std::vector<std::vector<double>>& want, const std::string& what) {
    ASSERT_EQ(rows.size(), want.size()) << what;
    for (size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), want[r].size()) << what << " row " << r + 1;
        for (size_t i = 0; i < rows[r].size(); ++i)
            EXPECT_NEAR(rows[r][i], want[r][i], 1e-13 * std::fabs(want[r][i]))
                << what << " row " << r + 1 << " entry " << i + 1;
    }
}

// The entries of a row that brings a value to its share of a sum of three: the sum, the share
// once per term of the sum, then `tail`.
std::vector<double> PolymerFeedShareRow(double sum, double share, std::vector<double> tail) {
    std::vector<double> row = {sum, share, share, share};
    row.insert(row.end(), tail.begin(), tail.end());
    return row;
}

// Each configuration gives the rows of its table line, all in the stream's group 79 of its 83,
// and passes the generic checks.
TEST(PolymerFeed, GiveTheRowsOfEachConfigurationInTheirGroupAndPassTheGenericChecks) {
    for (const PolymerFeedCase& c : kPolymerFeedCases) {
        SCOPED_TRACE(PolymerFeedText(c));
        PolymerFeedStream f(c);
        std::set<int> groups;
        EXPECT_EQ(f.Rows(groups), c.rows);
        EXPECT_EQ(RK_ModelType::m_stLastGroup - f.base, 83);
        if (*c.rows) {
            EXPECT_EQ(groups, std::set<int>{79});
        }
        support::CheckEquations(f.s());
    }
}

// The specified total scaled by the inlet's flow factor where it is fixed or connected, equal to
// the total otherwise; option values in any letter case.
TEST(PolymerFeed, TieTheTotalOnItsBasisThroughTheFlowFactorWhereGiven) {
    struct TotalCase {
        const char* basis;
        bool normalised;
        bool connected;
        int number;
        RK_REALVARIABLE& (*specified)(RK_POLYMERSTREAM&);
    };
    const TotalCase cases[] = {
        {"mole", true, false, 102, [](RK_POLYMERSTREAM& s) -> RK_REALVARIABLE& { return s.FR; }},
        {"Mole", false, false, 103, [](RK_POLYMERSTREAM& s) -> RK_REALVARIABLE& { return s.FR; }},
        {"Mole", false, true, 102, [](RK_POLYMERSTREAM& s) -> RK_REALVARIABLE& { return s.FR; }},
        {"MASS", false, true, 104, [](RK_POLYMERSTREAM& s) -> RK_REALVARIABLE& { return s.FMR; }},
        {"Volume", false, false, 107,
         [](RK_POLYMERSTREAM& s) -> RK_REALVARIABLE& { return s.FVR; }},
        {"StdVol", true, false, 108,
         [](RK_POLYMERSTREAM& s) -> RK_REALVARIABLE& { return s.FVLSTDR; }},
    };
    for (const TotalCase& c : cases) {
        SCOPED_TRACE(std::string(c.basis) + " " + std::to_string(c.number));
        PolymerFeedStream f(PolymerFeedConfig(c.basis, "Mole-Flow", false, c.normalised),
                            [&](RK_POLYMERSTREAM& s) {
                                if (c.connected) UserLogical(c.specified(s).ISCONNECTED(), true);
                            });
        RK_POLYMERSTREAM& s = f.s();
        const double r = PolymerFeedValue(c.specified(s)), av = PolymerFeedValue(s.IN_F.AV);
        const bool given = c.number % 2 == 0;
        PolymerFeedExpect(f.Entries(c.number),
                          {given ? std::vector<double>{av, r, -1} : std::vector<double>{1, -1}},
                          "total");
    }
}

// The mixture density over the phases, the inlet's molar volume, the outlet's flow factor, the
// totals on the other bases, the mass and standard-volume fractions and the component flows from
// the totals.
TEST(PolymerFeed, RelateTheStreamsTotalsDensitiesAndFractions) {
    for (const char* phases : {"Liquid-FreeWater", "Vapor-Liquid", "Vapor-Liquid-Liquid"}) {
        SCOPED_TRACE(phases);
        PolymerFeedStream f(PolymerFeedConfig("StdVol", "Mole-Conc", false, true, phases));
        RK_POLYMERSTREAM& s = f.s();
        const auto v = [](RK_VarParam& x) { return PolymerFeedValue(x); };
        const double rho = v(s.RHO), vf = v(s.VF), lf1 = v(s.LF1), rv = v(s.RHOV), rl = v(s.RHOL),
                     r1 = v(s.RHOL1), r2 = v(s.RHOL2);
        if (std::string(phases) == "Liquid-FreeWater")
            PolymerFeedExpect(f.Entries(110),
                              {{-(lf1 / r1 + (1 - lf1) / r2), -rho / r1, rho * lf1 / (r1 * r1),
                                rho / r2, rho * (1 - lf1) / (r2 * r2)}},
                              "RK_Eqn110");
        else if (std::string(phases) == "Vapor-Liquid")
            PolymerFeedExpect(f.Entries(111),
                              {{-(vf / rv + (1 - vf) / rl), -rho / rv, rho * vf / (rv * rv),
                                rho / rl, rho * (1 - vf) / (rl * rl)}},
                              "RK_Eqn111");
        else
            PolymerFeedExpect(f.Entries(112),
                              {{-(vf / rv + lf1 / r1 + (1 - vf - lf1) / r2), -rho / rv,
                                rho * vf / (rv * rv), -rho / r1, rho * lf1 / (r1 * r1), rho / r2,
                                rho / r2, rho * (1 - vf - lf1) / (r2 * r2)}},
                              "RK_Eqn112");
        PolymerFeedExpect(f.Entries(113), {{-rho, -v(s.IN_F.V)}}, "RK_Eqn113");
        PolymerFeedExpect(f.Entries(114), {{1}}, "RK_Eqn114");
        PolymerFeedExpect(f.Entries(115), {{1, -v(s.MW), -v(s.F)}}, "RK_Eqn115");
        double a = 0, b = 0;
        for (const char* k : kPolymerFeedComponents) {
            a += v(s.ZN(k)) * v(s.VLSTDC(k));
            b += v(s.ZN(k));
        }
        std::vector<double> total = {1, -a};
        for (const char* k : kPolymerFeedComponents)
            total.insert(total.end(), {-v(s.F) * v(s.VLSTDC(k)), -v(s.F) * v(s.ZN(k))});
        PolymerFeedExpect(f.Entries(116), {total}, "RK_Eqn116");
        PolymerFeedExpect(f.Entries(117), {{rho, v(s.FV), -1}}, "RK_Eqn117");
        std::vector<std::vector<double>> mass, volume, moles, masses, volumes;
        for (const char* i : kPolymerFeedComponents) {
            mass.push_back({v(s.MW), v(s.ZMN(i)), -v(s.MWC(i)), -v(s.ZN(i))});
            std::vector<double> row = {a};
            for (const char* k : kPolymerFeedComponents)
                row.insert(row.end(),
                           {v(s.ZVLSTDN(i)) * v(s.VLSTDC(k)), v(s.ZVLSTDN(i)) * v(s.ZN(k))});
            for (size_t k = 0; k < 3; ++k) row.push_back(-v(s.ZN(i)) * v(s.VLSTDC(i)));
            row.insert(row.end(), {-b * v(s.VLSTDC(i)), -v(s.ZN(i)) * b});
            volume.push_back(row);
            moles.push_back({1, -v(s.ZN(i)), -v(s.F)});
            masses.push_back({1, -v(s.ZMN(i)), -v(s.FM)});
            volumes.push_back({1, -v(s.ZVLSTDN(i)), -v(s.FVLSTD)});
        }
        PolymerFeedExpect(f.Entries(118), mass, "RK_Eqn118");
        PolymerFeedExpect(f.Entries(119), volume, "RK_Eqn119");
        PolymerFeedExpect(f.Entries(121), moles, "RK_Eqn121");
        PolymerFeedExpect(f.Entries(123), masses, "RK_Eqn123");
        PolymerFeedExpect(f.Entries(125), volumes, "RK_Eqn125");
    }
}

// Specified component flows give the fractions in proportion to their sum; specified mass flows
// give the inlet's mole fractions, finite also when no flow is specified.
TEST(PolymerFeed, TakeTheFractionsOfSpecifiedComponentFlows) {
    const auto v = [](RK_VarParam& x) { return PolymerFeedValue(x); };
    const auto shares = [&](auto& spec, auto& fractions) {
        double p = 0;
        for (const char* k : kPolymerFeedComponents) p += v(spec(k));
        std::vector<std::vector<double>> rows;
        for (const char* i : kPolymerFeedComponents) {
            std::vector<double> row = {1};
            for (size_t k = 0; k < 3; ++k) row.push_back(-v(fractions(i)));
            row.push_back(-p);
            rows.push_back(row);
        }
        return rows;
    };
    {
        PolymerFeedStream f(PolymerFeedConfig("Mole", "Mole-Flow", false));
        PolymerFeedExpect(f.Entries(120), shares(f.s().FCR, f.s().ZN), "RK_Eqn120");
    }
    {
        PolymerFeedStream f(PolymerFeedConfig("StdVol", "StdVol-Flow", false));
        PolymerFeedExpect(f.Entries(124), shares(f.s().FVLSTDCR, f.s().ZVLSTDN), "RK_Eqn124");
    }
    PolymerFeedStream f(PolymerFeedConfig("Mass", "Mass-Flow", false));
    RK_POLYMERSTREAM& s = f.s();
    const double mw[] = {104, 2e5, 190}, flow[] = {208, 4e5, 95};
    for (int k = 0; k < 3; ++k) {
        PolymerFeedSet(s.MWC(kPolymerFeedComponents[k]), mw[k]);
        PolymerFeedSet(s.FMCR(kPolymerFeedComponents[k]), flow[k]);
    }
    const auto want = [&] {
        double q = 0;
        for (int k = 0; k < 3; ++k) q += v(s.FMCR(kPolymerFeedComponents[k])) / mw[k];
        std::vector<std::vector<double>> rows;
        for (int i = 0; i < 3; ++i) {
            const double fi = v(s.FMCR(kPolymerFeedComponents[i])), d = mw[i] * (1e-05 + q),
                         m = mw[i] * fi / (d * d);
            std::vector<double> row = {1, -1 / d, (q + 1e-05) * fi / (d * d)};
            for (int k = 0; k < 3; ++k)
                row.insert(row.end(), {m / mw[k], -m * v(s.FMCR(kPolymerFeedComponents[k])) /
                                                      (mw[k] * mw[k])});
            rows.push_back(row);
        }
        return rows;
    };
    double moles = 0;
    for (int k = 0; k < 3; ++k) moles += flow[k] / mw[k];
    for (int k = 0; k < 3; ++k)
        PolymerFeedSet(s.IN_F.Z(kPolymerFeedComponents[k]), flow[k] / mw[k] / (moles + 1e-05));
    for (double r : f.Residuals(122)) EXPECT_NEAR(r, 0.0, 1e-15);
    PolymerFeedExpect(f.Entries(122), want(), "RK_Eqn122 flowing");
    for (const char* k : kPolymerFeedComponents) PolymerFeedSet(s.FMCR(k), 0.0);
    const std::vector<double> r = f.Residuals(122);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(r[k], v(s.IN_F.Z(kPolymerFeedComponents[k])));
    PolymerFeedExpect(f.Entries(122), want(), "RK_Eqn122 no flow");
}

// The rows of a basis with assays and blends: the mixing of pure components, an assay and a
// blend; the normalisation, scaled to the magnitude of a negative total; the standard liquid
// volumes the assay and the blend take.
TEST(PolymerFeed, MixAssaysAndBlendsAndScaleToTheTotalsMagnitude) {
    const auto v = [](RK_VarParam& x) { return PolymerFeedValue(x); };
    PolymerFeedStream f(PolymerFeedConfig("StdVol", "Mole-Flow", true));
    RK_POLYMERSTREAM& s = f.s();
    PolymerFeedSet(s.FCR("WATER"), 2.0);
    PolymerFeedSet(s.FCR("CRUDE"), 5.0);
    PolymerFeedSet(s.FCR("MIX"), 3.0);
    PolymerFeedSet(s.ASSAYS("CRUDE").ZN("WATER"), 0.4);
    PolymerFeedSet(s.BLENDS("MIX").ZN("WATER"), 0.5);
    PolymerFeedSet(s.FC("WATER"), 2.0 + 5.0 * 0.4 + 3.0 * 0.5);
    EXPECT_NEAR(f.Residuals(135)[0], 0.0, 1e-15);
    std::vector<std::vector<double>> mixing;
    for (const char* i : kPolymerFeedComponents) {
        std::vector<double> row = {1};
        // ETHANOL is no feed name: it comes in through the assay and the blend only.
        if (std::string(i) != "ETHANOL") row.push_back(-1);
        row.insert(row.end(), {-v(s.ASSAYS("CRUDE").ZN(i)), -v(s.FCR("CRUDE")),
                               -v(s.BLENDS("MIX").ZN(i)), -v(s.FCR("MIX"))});
        mixing.push_back(row);
    }
    PolymerFeedExpect(f.Entries(135), mixing, "RK_Eqn135");
    for (double total : {-2.5, 0.0, 4.0}) {
        PolymerFeedSet(s.F, total);
        double sum = 0;
        for (const char* k : kPolymerFeedComponents) sum += v(s.FC(k));
        std::vector<std::vector<double>> scale;
        for (const char* i : kPolymerFeedComponents)
            scale.push_back(PolymerFeedShareRow(
                sum, v(s.FCN(i)), {-std::fabs(total), -v(s.FC(i)) * (total >= 0 ? 1 : -1)}));
        PolymerFeedExpect(f.Entries(136), scale, "RK_Eqn136 at " + std::to_string(total));
    }
    // The normalised flows keep the signs of the mixed ones; the total's sign drops out.
    PolymerFeedSet(s.F, -2.0);
    const double fc[] = {1.0, 3.0, -0.5};
    double sum = 0;
    for (int k = 0; k < 3; ++k) sum += fc[k];
    for (int k = 0; k < 3; ++k) {
        PolymerFeedSet(s.FC(kPolymerFeedComponents[k]), fc[k]);
        PolymerFeedSet(s.FCN(kPolymerFeedComponents[k]), 2.0 * fc[k] / sum);
    }
    for (double r : f.Residuals(136)) EXPECT_NEAR(r, 0.0, 1e-15);
    const auto volumes = f.Entries(158);
    const auto blends = f.Entries(159);
    PolymerFeedExpect(volumes, std::vector<std::vector<double>>(3, {1, -1}), "RK_Eqn158");
    PolymerFeedExpect(blends, std::vector<std::vector<double>>(3, {1, -1}), "RK_Eqn159");
}

// The rows of the fraction, flow and concentration bases without assays, the mass vapour
// fraction and the outlet's slip.
TEST(PolymerFeed, NormaliseCopyAndTotalTheSpecifiedComposition) {
    const auto v = [](RK_VarParam& x) { return PolymerFeedValue(x); };
    {
        PolymerFeedStream f(PolymerFeedConfig("Mole", "Mole-Frac", false, true, "Vapor-Liquid"));
        RK_POLYMERSTREAM& s = f.s();
        double p = 0;
        for (const char* k : kPolymerFeedComponents) p += v(s.ZR(k));
        std::vector<std::vector<double>> rows;
        for (const char* i : kPolymerFeedComponents)
            rows.push_back(PolymerFeedShareRow(p, v(s.ZN(i)), {-1}));
        PolymerFeedExpect(f.Entries(128), rows, "RK_Eqn128");
        double g = 0, h = 0;
        for (const char* k : kPolymerFeedComponents) {
            g += v(s.MWC(k)) * v(s.IN_F.Z(k));
            h += v(s.IN_F.Z(k));
        }
        std::vector<double> vapour = {g};
        for (const char* k : kPolymerFeedComponents)
            vapour.insert(vapour.end(), {v(s.VFMR) * v(s.IN_F.Z(k)), v(s.VFMR) * v(s.MWC(k))});
        vapour.insert(vapour.end(), {-v(s.MWV) * h, -v(s.VFR) * h});
        for (size_t k = 0; k < 3; ++k) vapour.push_back(-v(s.VFR) * v(s.MWV));
        PolymerFeedExpect(f.Entries(160), {vapour}, "RK_Eqn160");
        PolymerFeedExpect(f.Entries(163), {{1}}, "RK_Eqn163");
        EXPECT_DOUBLE_EQ(f.Residuals(163)[0], -1.0 + v(s.OUT_P.SLIP));
    }
    {
        PolymerFeedStream f(PolymerFeedConfig("Mole", "Mole-Flow", false, false));
        RK_POLYMERSTREAM& s = f.s();
        PolymerFeedExpect(f.Entries(140), std::vector<std::vector<double>>(3, {1, -1}),
                          "RK_Eqn140");
        PolymerFeedExpect(f.Entries(141), {{1, -1, -1, -1}}, "RK_Eqn141");
        double sum = 0;
        for (const char* k : kPolymerFeedComponents) sum += v(s.FCN(k));
        EXPECT_DOUBLE_EQ(f.Residuals(141)[0], v(s.F) - sum);
    }
    {
        PolymerFeedStream f(PolymerFeedConfig("Mole", "Mole-Conc", false));
        RK_POLYMERSTREAM& s = f.s();
        // FCN(i) * sum C = C(i) * F: each component flow its share of the concentrations.
        double sumC = 0;
        for (const char* k : kPolymerFeedComponents) sumC += v(s.C(k));
        std::vector<std::vector<double>> rows;
        for (const char* i : kPolymerFeedComponents) {
            std::vector<double> row = {sumC};
            for (size_t k = 0; k < 3; ++k) row.push_back(v(s.FCN(i)));
            row.insert(row.end(), {-v(s.F), -v(s.C(i))});
            rows.push_back(row);
        }
        PolymerFeedExpect(f.Entries(156), rows, "RK_Eqn156");
    }
    PolymerFeedCase cut = PolymerFeedConfig("Mole", "Mole-Frac", false);
    cut.inlet = PolymerFeedInlet::kCutMatched;
    PolymerFeedStream f(cut);
    PolymerFeedExpect(f.Entries(161), {{1, -1}}, "RK_Eqn161");
    EXPECT_DOUBLE_EQ(f.Residuals(161)[0], v(f.s().OUT_P.SLIP) - v(f.s().IN_F.SLIP));
}

// The sum members of the feed side equal the sums they stand for, the mixing parts per
// component of the equation's loop.
TEST(PolymerFeed, AnswerTheSumsTheirDefinitionsGive) {
    const auto v = [](RK_VarParam& x) { return PolymerFeedValue(x); };
    PolymerFeedStream f(PolymerFeedConfig("StdVol", "Mole-Flow", true, true, "Vapor-Liquid"));
    RK_POLYMERSTREAM& s = f.s();
    double zv = 0, fcn = 0, fv = 0, g = 0, h = 0, fcr = 0, fmcr = 0;
    for (const char* k : kPolymerFeedComponents) {
        zv += v(s.ZN(k)) * v(s.VLSTDC(k));
        fcn += v(s.FCN(k));
        fv += v(s.FVLSTDCN(k));
        g += v(s.MWC(k)) * v(s.IN_F.Z(k));
        h += v(s.IN_F.Z(k));
    }
    for (const char* j : {"WATER", "METHANOL", "CRUDE", "MIX"}) fcr += v(s.FCR(j));
    for (const char* j : {"WATER", "METHANOL"}) fmcr += v(s.FMCR(j)) / v(s.MWC(j));
    EXPECT_DOUBLE_EQ(s.Sigma181245504(), zv);
    EXPECT_DOUBLE_EQ(s.Sigma181278288(), fcn);
    EXPECT_DOUBLE_EQ(s.Sigma181297640(), fv);
    EXPECT_DOUBLE_EQ(s.Sigma181301408(), g);
    EXPECT_DOUBLE_EQ(s.Sigma181302712(), h);
    for (const char* i : kPolymerFeedComponents) {
        SCOPED_TRACE(i);
        tolvane::stream::StandingOn on(i);
        EXPECT_DOUBLE_EQ(s.Sigma181247960(*on), zv);
        EXPECT_DOUBLE_EQ(s.Sigma181249968(*on), fcr);
        EXPECT_DOUBLE_EQ(s.Sigma181252120(*on), fmcr);
        const double own = std::string(i) == "ETHANOL" ? 0.0 : v(s.FCR(i));
        EXPECT_DOUBLE_EQ(s.Sigma181269872(*on), own);
        EXPECT_DOUBLE_EQ(s.Sigma181274880(*on), own);
        EXPECT_DOUBLE_EQ(s.Sigma181270544(*on), v(s.FCR("CRUDE")) * v(s.ASSAYS("CRUDE").ZN(i)));
        EXPECT_DOUBLE_EQ(s.Sigma181271488(*on), v(s.FCR("MIX")) * v(s.BLENDS("MIX").ZN(i)));
        EXPECT_DOUBLE_EQ(s.Sigma181294888(*on),
                         v(s.FVLSTDCR("CRUDE")) * v(s.ASSAYS("CRUDE").ZVLSTDN(i)));
    }
}

} // namespace
