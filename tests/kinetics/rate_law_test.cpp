// The power-law, LHHW and generalised LHHW rate laws inside a model that holds one as a reaction
// model does, over the reaction 2 METHANOL -> ETHANOL + WATER in the vapour: their rows over each
// law's options, the generic checks, their first values, closed-form derivatives and solves on
// the driver.
#include "frame/engine/status.h"
#include "kinetics_fixture.h"
#include "sim/flowsheet.h"
#include "support/engine_checks.h"
#include "zebexp/components.h"
#include "zebexp/globals.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

using namespace kintest;

namespace {

const std::vector<std::string> kRateComponents = {"WATER", "METHANOL", "ETHANOL"};

struct LawCase {
    const char* law = "PowerLaw";
    const char* basis = "Molarity";
    const char* presunit = "N/sqm";
    const char* kmethod = "Standard";
    const char* reversible = "No";
    const char* revparam = "Automatic";
    const char* rbasis = "Reac-Vol";
    const char* powMethod = "Standard";
    int terms = 1;
    const char* keqMethod = "Correlation";
    const char* hasIons = "No";
    const char* phase = "Vapor";
    const char* distinctSteadyState = "No";
};

std::string Describe(const LawCase& c) {
    return std::string(c.law) + " " + c.basis + " " + c.presunit + " " + c.kmethod + " " +
           c.reversible + " " + c.revparam + " " + c.rbasis + " " + c.powMethod + " " +
           std::to_string(c.terms) + " " + c.keqMethod + " " + c.hasIons + " " + c.phase + " " +
           c.distinctSteadyState;
}

// The configuration "CFG" among the simulation's globals, with the law's parameters, and a holder
// of the law that reads it.
class RateLawSetup {
public:
    explicit RateLawSetup(const LawCase& o) : holder(*owned) {
        owned->AddRef();
        list.SetComponents(kRateComponents);
        cfg = new RK_UVORXNCFG(true);
        cfg->SetComponentList(&list);
        EXPECT_EQ(registry.Define("CFG", cfg), 0);
        UserSet(cfg->RXNSET, "R1\"");
        UserInt(cfg->NCLS, 1);
        UserInt(cfg->NCONCTYPE, 1);
        Settle(*cfg);
        UserText(cfg->RXNLIST(1), "R1");
        UserText(cfg->ACTIVECLS(1), o.law);
        UserInt(cfg->RXNCLS("R1", 1), 1);
        UserInt(cfg->RXNCLS("R1", 2), 1);
        UserText(cfg->ACTIVECONCTYPE(1, 1), "Vapor");
        UserText(cfg->ACTIVECONCTYPE(1, 2), o.basis);
        UserText(cfg->POWMETHOD, o.powMethod);
        RK_UVORXNPARAMUNION& r = cfg->RXNPARAM("R1");
        UserText(r.PHASE, o.phase);
        UserText(r.CBASIS, o.basis);
        UserText(r.PRESUNIT, o.presunit);
        UserText(r.KMETHOD, o.kmethod);
        UserText(r.REVERSIBLE, o.reversible);
        UserText(r.REVPARAMCALC, o.revparam);
        UserText(r.RBASIS, o.rbasis);
        UserSet(r.REACTANTS, "METHANOL\"");
        UserSet(r.PRODUCTS, "ETHANOL\"WATER\"");
        UserSet(r.ACTIVECOMPS, "METHANOL\"");
        Settle(*cfg);
        for (auto [c, coef] :
             {std::pair{"METHANOL", -2.0}, std::pair{"ETHANOL", 1.0}, std::pair{"WATER", 1.0}}) {
            UserSet(cfg->CSTOICH(o.phase, c).ACTIVERXN, "R1\"");
            UserReal(cfg->COEF("R1", c), coef);
        }
        UserReal(r.PRE_EXP, 2.5);
        UserReal(r.ACT_ENERGY, 0.01);
        UserReal(r.TEMP_EXP, 0.5);
        UserReal(r.TREF, 100.0);
        UserReal(r.EXPONENT("METHANOL"), 2.0);
        if (std::string(o.reversible) == "Yes") {
            UserReal(r.EXPONENTREV("ETHANOL"), 1.0);
            UserReal(r.EXPONENTREV("WATER"), 1.0);
        }
        UserText(r.KEQMETHOD, o.keqMethod);
        UserText(r.HASIONS, o.hasIons);
        Settle(*cfg);
        if (r.KEQCOEF.Lookup(1, 1)) UserReal(r.KEQCOEF(1, 1), std::log(2.0));
        if (std::string(o.law) == "Equil") {
            UserText(cfg->CLSPARAM(1).EQUIL(1).USEDISTINCTSSRATEEQN, o.distinctSteadyState);
            UserReal(cfg->CLSPARAM(1).EQUIL(1).K, 3.0);
        }
        if (std::string(o.law) == "LHHW") Adsorption(r.LHHW(1), o.terms);
        if (std::string(o.law) == "GLHHW") {
            RK_GLHHWCLSPARAM& s = cfg->CLSPARAM(1).GLHHW(1);
            UserText(s.PHASE, "Vapor");
            UserText(s.CBASIS, o.basis);
            UserText(s.PRESUNIT, o.presunit);
            Adsorption(s, o.terms);
        }
        EXPECT_EQ(Settle(*cfg), 0);

        holder.SetComponentList(&list);
        UserText(holder.IRXNCFG, "CFG");
        UserText(holder.IRXN, "R1");
        UserText(holder.LAW, o.law);
        UserReal(holder.T, 150.0);
        UserReal(holder.P, 2.0);
    }
    ~RateLawSetup() {
        if (!adopted) owned->Release();
    }
    RateLawSetup(const RateLawSetup&) = delete;
    RateLawSetup& operator=(const RateLawSetup&) = delete;

    // Terms over METHANOL and WATER with exponents 1.5 and 0.5, and the adsorption power 2.
    template <class S> void Adsorption(S& s, int terms) {
        UserInt(s.NADSTERM, terms);
        Settle(*cfg);
        tolvane::EachElement(s.ADSTERMSET.Value(), [&](int i) {
            UserSet(s.ADSPARAM(i).ACTIVECOMPS, "METHANOL\"WATER\"");
            UserReal(s.KADSCOEF(i, 1), 0.5 * i);
            UserReal(s.KADSCOEF(i, 2), 100.0);
        });
        Settle(*cfg);
        tolvane::EachElement(s.ADSTERMSET.Value(), [&](int i) {
            UserReal(s.ADSPARAM(i).EXPONENT("METHANOL"), 1.5);
            UserReal(s.ADSPARAM(i).EXPONENT("WATER"), 0.5);
        });
        UserReal(s.ADS_POWER, 2.0);
    }

    // The composition, density and molecular weight of the concentration model, the catalyst
    // data and the holder's state, on the tree assigned once.
    void State() {
        ASSERT_EQ(Assign(), 0);
        RK_MF2CONC& m = holder.DRVFORCE(1);
        const double z[] = {0.2, 0.3, 0.5};
        for (size_t i = 0; i < kRateComponents.size(); ++i) {
            UserReal(m.Z(kRateComponents[i].c_str()), z[i]);
            *m.CONC(kRateComponents[i].c_str()).RealCell() = 10.0 * z[i];
        }
        UserReal(m.RHO, 10.0);
        UserReal(m.MW, 30.0);
        UserReal(holder.IRXNCFGMODEL(1).BEDVOIDAGE, 0.4);
        UserReal(holder.IRXNCFGMODEL(1).CATDENSITY, 1200.0);
        for (const char* phase : {"Vapor", "Liquid"}) {
            UserReal(holder.CATEFF(phase), 0.8);
            UserReal(holder.HOLDUP(phase), 0.6);
        }
        UserReal(holder.KEQ("R1"), 2.0);
    }

    long Assign() { return Settle(holder); }
    RK_ModelType& Law() { return *holder.Law(); }

    bool AdoptInto(sim::Flowsheet& sheet) {
        adopted = sheet.Adopt(owned, "H");
        return adopted;
    }

    RK_GlobalRegistry registry;
    RK_COMPONENTLISTNAME list{"LIST"};
    RK_UVORXNCFG* cfg = nullptr; // the registry's
    RK_RATEHOLDER* owned = new RK_RATEHOLDER;
    bool adopted = false;
    RK_RATEHOLDER& holder;
};

// Every variable of the law at a value of its own, so that finite differences see each.
void SpreadLaw(RK_ModelType& m, double start) {
    double v = start;
    Walk(&m, 0, [&](RK_Containable* c, int) {
        if (auto* x = dynamic_cast<RK_REALVARIABLE*>(c)) *x->RealCell() = (v += 0.037);
    });
}

std::vector<std::string> LawRowNames(const RK_ModelType& m) {
    std::vector<std::string> names;
    for (const auto& r : m.Book().rows) names.push_back(r.name);
    return names;
}

// The rows of the first row named `name`: its entries' values after a Jacobian of all rows.
std::vector<double> EntriesOf(RK_ModelType& m, const std::string& name) {
    std::vector<double> values(m.Book().entries.size());
    EXPECT_GE(m.Jacobian(values.data(), 0, 0), 0);
    int row = -1;
    for (size_t i = 0; i < m.Book().rows.size() && row < 0; ++i)
        if (m.Book().rows[i].name == name) row = static_cast<int>(i);
    std::vector<double> out;
    for (size_t e = 0; e < m.Book().entries.size(); ++e)
        if (m.Book().entries[e].row == row) out.push_back(values[e]);
    return out;
}

// The options of each law: rate-constant forms, concentration bases with their pressure units,
// reversibility, rate bases and power methods, with the number of rows each gives.
const std::vector<LawCase>& OptionTable() {
    static const std::vector<LawCase> cases = [] {
        std::vector<LawCase> all;
        for (const char* law : {"PowerLaw", "LHHW", "GLHHW"}) {
            all.push_back({.law = law});
            all.push_back({.law = law, .kmethod = "Reference", .reversible = "Yes"});
            all.push_back({.law = law, .rbasis = "Cat-Wt"});
            all.push_back({.law = law,
                           .basis = "Partial pressure",
                           .reversible = "Yes",
                           .revparam = "User-Specified"});
            all.push_back({.law = law,
                           .basis = "Partial pressure",
                           .presunit = "bar",
                           .kmethod = "Reference",
                           .rbasis = "Cat-Wt"});
            all.push_back({.law = law, .reversible = "Yes", .powMethod = "Procedure"});
            all.push_back({.law = law, .terms = 2});
            all.push_back({.law = law, .terms = 0});
        }
        return all;
    }();
    return cases;
}

// The rows of a law: the concentrations, its factors, its own adsorption rows, the reverse block
// and the rate.
size_t ExpectedRows(const LawCase& c) {
    const bool reversible = std::string(c.reversible) == "Yes";
    const size_t all = reversible ? 3 : 1; // METHANOL, and ETHANOL and WATER reverse
    const size_t forward = 1;
    const size_t reverse = reversible ? 3 + 3 + 1 : (std::string(c.law) == "LHHW" ? 4 : 3);
    const size_t rate = 1;
    size_t rows = 1 + all + forward + 1 + reverse + rate;
    if (std::string(c.law) == "LHHW") {
        const size_t terms = static_cast<size_t>(c.terms);
        rows += 2 * terms + 2 * terms + 1;
        if (terms > 0 && !reversible) rows += 1; // WATER's concentration, adsorbed only
    }
    return rows;
}

// Each free variable of the law, its own or an element of its own arrays, stands in a row: nothing
// is left undetermined. (Its sub-models answer for theirs.)
void ExpectLawFreeOnlyInRows(RK_ModelType& m) {
    std::set<const RK_VarParam*> read;
    for (const auto& e : m.Book().entries) read.insert(e.operand);
    const auto check = [&](RK_Containable* c) {
        auto* v = dynamic_cast<RK_REALVARIABLE*>(c);
        if (v && v->CurrSpec() != RK_FIXED) {
            EXPECT_EQ(read.count(v), 1u) << v->Name();
        }
    };
    for (RK_Containable* p : std::vector<RK_Containable*>(m.Properties())) {
        check(p);
        if (dynamic_cast<RK_BASE*>(p))
            for (RK_Containable* e : std::vector<RK_Containable*>(p->Properties())) check(e);
    }
}

TEST(RateLaws, PassTheGenericChecksOverTheirOptions) {
    for (const LawCase& c : OptionTable()) {
        SCOPED_TRACE(Describe(c));
        RateLawSetup k(c);
        ASSERT_EQ(k.Assign(), 0);
        ASSERT_NE(k.holder.Law(), nullptr);
        RK_ModelType& m = k.Law();
        const auto s = support::SetUp(m);
        EXPECT_EQ(static_cast<size_t>(s.rows), ExpectedRows(c));
        ExpectLawFreeOnlyInRows(m);
        support::CheckEquations(m, {[&] { SpreadLaw(m, 0.3); }});
    }
}

TEST(RateLaws, NameTheirRowsInTheirOrder) {
    const std::map<std::string, std::vector<std::string>> expected = {
        {"PowerLaw",
         {"RateConstant", "RK_Eqn6", "RK_Eqn7", "DFTerm", "RK_Eqn19", "RK_Eqn20", "RK_Eqn21",
          "ReactionRate"}},
        {"GLHHW",
         {"RateConstant", "ConcU", "RK_Eqn7", "DFTerm", "RK_Eqn19", "RK_Eqn20", "RK_Eqn21",
          "ReactionRate"}},
        {"LHHW",
         {"RK_Eqn1", "RK_Eqn1", "LnKadsTerm", "KadsTerm", "RK_Eqn4", "RK_Eqn4", "AdsExpressTerm",
          "RateConstant", "RK_Eqn13", "DFTerm", "RK_Eqn25", "RK_Eqn26", "RK_Eqn27", "RK_Eqn28",
          "ReactionRate"}},
    };
    for (const auto& [law, names] : expected) {
        RateLawSetup k(LawCase{.law = law.c_str()});
        ASSERT_EQ(k.Assign(), 0);
        support::SetUp(k.Law());
        EXPECT_EQ(LawRowNames(k.Law()), names) << law;
    }
    RateLawSetup reversible(LawCase{.reversible = "Yes", .powMethod = "Procedure"});
    ASSERT_EQ(reversible.Assign(), 0);
    support::SetUp(reversible.Law());
    const std::vector<std::string> names = LawRowNames(reversible.Law());
    EXPECT_EQ(std::vector<std::string>(names.begin() + 4, names.end()),
              (std::vector<std::string>{"RK_Eqn8[1]", "DFTerm", "RK_Eqn13", "RK_Eqn14", "RK_Eqn15",
                                        "RK_Eqn17[1]", "RK_Eqn17[1]", "RK_Eqn17[1]", "DFTermrev",
                                        "ReactionRate"}));
}

// Right after the assignments the rows hold at the start values, up to the guards of the first
// values: 1e-5 added to the divisors of the first rate leaves its row off by 1e-5 of the rate.
TEST(RateLaws, StartNearTheirRows) {
    for (const LawCase& c : OptionTable()) {
        if (std::string(c.powMethod) != "Standard") continue;
        SCOPED_TRACE(Describe(c));
        RateLawSetup k(c);
        k.State();
        ASSERT_EQ(k.Assign(), 0);
        RK_ModelType& m = k.Law();
        support::SetUp(m);
        std::vector<double> rows(m.Book().rows.size());
        ASSERT_EQ(m.Residuals(rows.data(), 0, 0), static_cast<int>(rows.size()));
        const double rate = std::fabs(k.holder.RATE("R1").Real());
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_NEAR(rows[i], 0.0, 1e-4 * (1.0 + rate)) << m.Book().rows[i].name;
    }
}

// The closed-form derivatives of the rate constant, the user's driving-force constant and the
// catalyst-weight rate, against the engine's entries.
TEST(RateLaws, DerivativesMeetTheirClosedForms) {
    for (const char* law : {"PowerLaw", "LHHW", "GLHHW"}) {
        for (const char* kmethod : {"Standard", "Reference"}) {
            SCOPED_TRACE(std::string(law) + " " + kmethod);
            RateLawSetup k(LawCase{.law = law,
                                   .kmethod = kmethod,
                                   .reversible = "Yes",
                                   .revparam = "User-Specified",
                                   .rbasis = "Cat-Wt"});
            k.State();
            const auto coefficients = [](auto& c) {
                UserReal(c.AF, 0.1);
                UserReal(c.BF, 50.0);
                UserReal(c.CF, 0.2);
                UserReal(c.DF, 0.001);
            };
            RK_UVORXNPARAMUNION& record = k.cfg->RXNPARAM("R1");
            if (std::string(law) == "PowerLaw") coefficients(record.POWERLAW(1));
            if (std::string(law) == "LHHW") coefficients(record.LHHW(1));
            if (std::string(law) == "GLHHW") coefficients(record.GLHHW(1));
            ASSERT_EQ(k.Assign(), 0);
            RK_ModelType& m = k.Law();
            support::SetUp(m);
            SpreadLaw(m, 0.3);
            RK_UVORXNPARAMUNION& p = k.cfg->RXNPARAM("R1");
            RK_RATEHOLDER& h = k.holder;
            const double ck = 273.15, r = 8.31433, tc = h.T.Real() + ck;
            const double kk = h.K("R1").Real(), a = p.PRE_EXP.Real(), n = p.TEMP_EXP.Real();
            const double e1 = 1e6 * p.ACT_ENERGY.Real();
            std::vector<double> want;
            if (std::string(kmethod) == "Standard") {
                const double z = -e1 / (r * tc), ez = std::exp(z), w = -a * ez * std::pow(tc, n);
                const double dx = std::pow(tc, n) / tc * n * (-a * ez);
                const double q = -e1, d = r * tc;
                want = {1,
                        -std::pow(tc, n) * ez,
                        dx,
                        dx,
                        std::log(tc) * std::pow(tc, n) * (-a * ez),
                        w / d * -1e6,
                        tc * (-w * q / (d * d)),
                        r * (-w * q / (d * d)),
                        r * (-w * q / (d * d))};
            } else {
                const double trc = p.TREF.Real() + ck, x = tc / trc, inv = 1 / tc - 1 / trc;
                const double ez = std::exp(-(e1 / r) * inv), g = -a * ez, px = std::pow(x, n);
                const double dx = px / x * n * g, v = -g * px;
                want = {1,
                        -px * ez,
                        dx / trc,
                        dx / trc,
                        -(tc / (trc * trc)) * dx,
                        -(tc / (trc * trc)) * dx,
                        std::log(x) * px * g,
                        1e6 / r * inv * v,
                        -(e1 / (r * r)) * inv * v,
                        -(1 / (tc * tc)) * (e1 / r) * v,
                        -(1 / (tc * tc)) * (e1 / r) * v,
                        (1 / (trc * trc)) * (e1 / r) * v,
                        (1 / (trc * trc)) * (e1 / r) * v};
            }
            const auto expectNear = [](const std::vector<double>& got,
                                       const std::vector<double>& exact, const char* row) {
                ASSERT_EQ(got.size(), exact.size()) << row;
                for (size_t i = 0; i < got.size(); ++i)
                    EXPECT_NEAR(got[i], exact[i], 1e-13 * std::fabs(exact[i]))
                        << row << " entry " << i + 1;
            };
            expectNear(EntriesOf(m, "RateConstant"), want, "RateConstant");

            const auto driveConstant = [&](auto& c) {
                const double bf = c.BF.Real(), cf = c.CF.Real(), df = c.DF.Real();
                const double h = -std::exp((c.AF.Real() + bf / tc) + (cf * std::log(tc) + df * tc));
                const double t = -(bf / (tc * tc)) * h, l = cf * h / tc;
                expectNear(EntriesOf(m, "DFConst"),
                           {1, h, h / tc, t, t, std::log(tc) * h, l, l, tc * h, df * h, df * h},
                           "DFConst");
            };
            if (std::string(law) == "PowerLaw") driveConstant(p.POWERLAW(1));
            if (std::string(law) == "LHHW") driveConstant(p.LHHW(1));
            if (std::string(law) == "GLHHW") driveConstant(p.GLHHW(1));

            const double rate = h.RATE("R1").Real(), hold = h.HOLDUP("Vapor").Real();
            const double ce = h.CATEFF("Vapor").Real(), hr = 3600.0, ru = p.RATEUNITCONV.Real();
            RK_UVORXNCFGMODEL& cm = h.IRXNCFGMODEL(1);
            const double bv = cm.BEDVOIDAGE.Real(), cd = cm.CATDENSITY.Real();
            const double dft = h.DRVFORCETERM("R1").Real(), krev = h.KREV("R1").Real();
            const double dftrev = h.DRVFORCETERMREV("R1").Real();
            const double delta = kk * dft - krev * dftrev;
            const auto& ds = dynamic_cast<RK_REALVARIABLE&>(*m.FindProperty("DRVSCALE"));
            const double scale = ds.Real();
            if (std::string(law) == "PowerLaw") {
                const double a = hr * ru, b = scale * (1 - bv), cw = cd * ce;
                expectNear(EntriesOf(m, "ReactionRate"),
                           {hold, rate, -ru * b * cw * delta, -hr * b * cw * delta,
                            -a * (1 - bv) * cw * delta, a * scale * cw * delta, -a * b * ce * delta,
                            -a * b * cd * delta, -a * b * cw * dft, -a * b * cw * kk,
                            a * b * cw * dftrev, a * b * cw * krev},
                           "ReactionRate");
                continue;
            }
            RK_REALVARIABLE* ads = nullptr;
            RK_REALVARIABLE* adsScale = nullptr;
            if (std::string(law) == "LHHW") {
                ads = &h.LHHW(1).ADSEXPRESS;
                adsScale = &h.LHHW(1).ADSSCALE;
            } else {
                ads = &h.CLSDIST(1).GLHHW(1).ADSEXPRESS;
                adsScale = &h.CLSDIST(1).GLHHW(1).ADSSCALE;
            }
            const double x = ads->Real(), sc = adsScale->Real();
            const double sg = scale / sc * hr, b = ru * (1 - bv), cw = cd * ce, c = b * cw * delta;
            expectNear(EntriesOf(m, "ReactionRate"),
                       {x * hold, rate * hold, rate * x, -hr * c / sc, scale * hr * c / (sc * sc),
                        -(scale / sc) * c, -sg * (1 - bv) * cw * delta, sg * ru * cw * delta,
                        -sg * b * ce * delta, -sg * b * cd * delta, -sg * b * cw * dft,
                        -sg * b * cw * kk, sg * b * cw * dftrev, sg * b * cw * krev},
                       "ReactionRate");
        }
    }
}

void FixAtValue(RK_REALVARIABLE& v) {
    User(v.SPEC(), RK_Value(RK_FIXED, RK_Value::kUserFlag));
}

// Fixes what a reaction model determines by rows of its own: the state, the composition, density
// and molecular weight of the concentration model, the catalyst data and the holder's members
// that no row of the law or its sub-models reads; then builds again.
bool CompleteRateSheet(sim::Flowsheet& sheet, RateLawSetup& k, bool keqFromItsModel) {
    if (!sheet.Build()) return false;
    RK_RATEHOLDER& h = k.holder;
    FixAtValue(h.T);
    FixAtValue(h.P);
    RK_MF2CONC& m = h.DRVFORCE(1);
    FixAtValue(m.RHO);
    FixAtValue(m.MW);
    RK_UVORXNCFGMODEL& cfg = h.IRXNCFGMODEL(1);
    FixAtValue(cfg.BEDVOIDAGE);
    FixAtValue(cfg.CATDENSITY);
    for (const std::string& c : kRateComponents) {
        FixAtValue(cfg.MWS(c.c_str()));
        FixAtValue(h.MW(c.c_str()));
    }
    for (const char* phase : {"Vapor", "Liquid"}) {
        FixAtValue(h.CATEFF(phase));
        FixAtValue(h.HOLDUP(phase));
        FixAtValue(h.RHO(phase));
        for (const std::string& c : kRateComponents) FixAtValue(h.Z(phase, c.c_str()));
    }
    if (!keqFromItsModel) {
        FixAtValue(h.KEQ("R1"));
        FixAtValue(h.LNKEQ("R1"));
    }
    return sheet.Build();
}

// A first-order irreversible reaction: its rate is k c, with k from its Arrhenius form, in the
// base units of the rate.
TEST(RateLawsOnTheDriver, AFirstOrderRateIsTheRateConstantTimesTheConcentration) {
    RateLawSetup k(LawCase{});
    RK_UVORXNPARAMUNION& r = k.cfg->RXNPARAM("R1");
    UserReal(r.EXPONENT("METHANOL"), 1.0);
    UserReal(r.TEMP_EXP, 0.0);
    k.State();
    sim::Flowsheet sheet;
    ASSERT_TRUE(k.AdoptInto(sheet));
    for (const std::string& c : kRateComponents) FixAtValue(k.holder.DRVFORCE(1).Z(c.c_str()));
    ASSERT_TRUE(CompleteRateSheet(sheet, k, false)) << sheet.Error();
    const auto report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
    const double tk = 150.0 + 273.15;
    const double rateConstant = 2.5 * std::exp(-0.01 * 1e6 / (8.31433 * tk));
    const double c = 0.3 * 10.0; // METHANOL's molarity
    EXPECT_NEAR(k.holder.K("R1").Real(), rateConstant, 1e-12 * rateConstant);
    const double rate = 3600.0 * r.RATEUNITCONV.Real() * rateConstant * c;
    EXPECT_NEAR(k.holder.RATE("R1").Real(), rate, 1e-10 * rate);
    EXPECT_EQ(k.holder.DRVFORCETERMREV("R1").Real(), 0.0);
}

// A reversible reaction held at equilibrium (no net rate) by the ethanol it is given: the reverse
// rate constant and the concentrations satisfy the equilibrium constant, here 2 from its
// correlation, c(ETHANOL) c(WATER) / c(METHANOL)^2 = 2.
TEST(RateLawsOnTheDriver, AReversibleReactionAtEquilibriumSatisfiesItsConstant) {
    for (const char* law : {"PowerLaw", "GLHHW"}) {
        SCOPED_TRACE(law);
        RateLawSetup k(LawCase{.law = law, .reversible = "Yes"});
        k.State();
        sim::Flowsheet sheet;
        ASSERT_TRUE(k.AdoptInto(sheet));
        RK_MF2CONC& m = k.holder.DRVFORCE(1);
        FixAtValue(m.Z("METHANOL"));
        FixAtValue(m.Z("WATER"));
        UserReal(k.holder.RATE("R1"), 0.0);
        FixAtValue(k.holder.RATE("R1"));
        ASSERT_TRUE(CompleteRateSheet(sheet, k, true)) << sheet.Error();
        const auto report = sheet.Solve();
        ASSERT_TRUE(report.converged) << report.message;
        RK_RATEHOLDER& h = k.holder;
        EXPECT_NEAR(h.KEQ("R1").Real(), 2.0, 1e-12);
        EXPECT_NEAR(h.KREV("R1").Real() * h.KEQ("R1").Real(), h.K("R1").Real(),
                    1e-12 * h.K("R1").Real());
        const double cm = m.CONC("METHANOL").Real(), ce = m.CONC("ETHANOL").Real();
        const double cw = m.CONC("WATER").Real();
        EXPECT_NEAR(ce * cw / (cm * cm), 2.0, 1e-9);
        EXPECT_NEAR(m.Z("ETHANOL").Real(), 2.0 * 9.0 / 2.0 / 10.0, 1e-9);
    }
}

// A law whose reaction its configuration does not hold fails its passes with a message naming
// the missing record, rather than reading an element that is not there.
TEST(RateLaws, ReportAReactionTheConfigurationDoesNotHold) {
    for (const char* law : {"PowerLaw", "LHHW", "GLHHW"}) {
        RateLawSetup k(LawCase{.law = law});
        ASSERT_EQ(k.Assign(), 0);
        RK_ModelType& m = k.Law();
        UserText(k.holder.IRXN, "R9");
        m.SetDims();
        testing::internal::CaptureStdout();
        EXPECT_LT(m.ExecuteAssignments(kRootContext - 2000, 0), 0) << law;
        EXPECT_LT(m.SetUpEquations(), 0) << law;
        EXPECT_NE(testing::internal::GetCapturedStdout().find("RXNPARAM"), std::string::npos)
            << law;
    }
}

// Without adsorption terms the LHHW expression starts at 1, the value its row gives it.
TEST(RateLaws, AnLhhwLawWithoutAdsorptionTermsStartsAtAUnitExpression) {
    RateLawSetup k(LawCase{.law = "LHHW", .terms = 0});
    ASSERT_EQ(k.Assign(), 0);
    RK_LHHWRXNRATE& m = k.holder.LHHW(1);
    *m.ADSEXPRESS.RealCell() = 7.0;
    ASSERT_EQ(k.Assign(), 0);
    EXPECT_EQ(m.ADSEXPRESS.Real(), 1.0);
}

// An irreversible reaction leaves the reverse driving-force constant fixed where no row reads it,
// and free again once the reaction is reversible.
TEST(RateLaws, AnIrreversibleReactionFixesItsUnreadReverseConstant) {
    for (const char* law : {"PowerLaw", "GLHHW"}) {
        RateLawSetup k(LawCase{.law = law});
        ASSERT_EQ(k.Assign(), 0);
        auto& dfcrev = dynamic_cast<RK_REALVARIABLE&>(*k.Law().FindProperty("DFCREV"));
        EXPECT_EQ(dfcrev.CurrSpec(), RK_FIXED) << law;
        UserText(k.cfg->RXNPARAM("R1").REVERSIBLE, "Yes");
        ASSERT_EQ(Settle(*k.cfg), 0);
        ASSERT_EQ(k.Assign(), 0);
        EXPECT_EQ(dfcrev.CurrSpec(), RK_FREE) << law;
    }
}

// A zero concentration under a negative exponent starts its factor at the floor the rows take,
// finite, where adding the floor to a negative concentration would not be.
TEST(RateLaws, StartFactorsAtTheConcentrationFloor) {
    RateLawSetup k(LawCase{});
    UserReal(k.cfg->RXNPARAM("R1").EXPONENT("METHANOL"), -1.0);
    k.State();
    UserReal(k.holder.DRVFORCE(1).CONC("METHANOL"), -1e-35);
    ASSERT_EQ(k.Assign(), 0);
    const double factor = k.holder.POWERLAW(1).COMPDRVFORCETERM("METHANOL").Real();
    EXPECT_EQ(factor, 1e35);
}

// The equilibrium law over its methods, phases, power methods and rate forms: its rows and the
// generic checks.
TEST(EquilibriumRateLaw, PassesTheGenericChecksOverItsOptions) {
    struct Case {
        LawCase law;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {{.law = "Equil"}, {"RK_Eqn1[1]", "RK_Eqn2", "RK_Eqn2", "RK_Eqn2", "RK_Eqn3", "EquilRate"}},
        {{.law = "Equil", .powMethod = "Procedure", .distinctSteadyState = "Yes"},
         {"RK_Eqn1[1]", "RK_Eqn2", "RK_Eqn2", "RK_Eqn2", "RK_Eqn4[1]", "RK_Eqn4[1]", "RK_Eqn4[1]",
          "RK_Eqn5", "SSEquilRate"}},
        {{.law = "Equil", .keqMethod = "Rigorous"},
         {"RK_Eqn1[1]", "RK_Eqn6", "RK_Eqn6", "RK_Eqn6", "VapFugCoef[1_1]", "VapFugCoef[1_2]",
          "VapFugCoef[1_3]", "VapAct", "VapAct", "VapAct", "RK_Eqn13", "EquilRate"}},
        {{.law = "Equil", .keqMethod = "Rigorous", .phase = "Liquid"}, {}},
        {{.law = "Equil", .powMethod = "Procedure", .keqMethod = "Rigorous", .hasIons = "Yes"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.law));
        RateLawSetup k(c.law);
        k.State();
        ASSERT_EQ(k.Assign(), 0);
        RK_ModelType& m = k.Law();
        support::SetUp(m);
        if (!c.names.empty()) {
            EXPECT_EQ(LawRowNames(m), c.names);
        }
        ExpectLawFreeOnlyInRows(m);
        support::CheckEquations(m, {[&] { SpreadLaw(m, 0.3); }});
    }
}

// The rate row's closed-form derivatives, with the divisor max(KEQ, 1e-5): its KEQ entry inside
// the maximum counts only while KEQ is at least 1e-5.
TEST(EquilibriumRateLaw, TheRateRowMeetsItsClosedForm) {
    for (const double keq : {2.0, 1e-7}) {
        RateLawSetup k(LawCase{.law = "Equil"});
        k.State();
        ASSERT_EQ(k.Assign(), 0);
        RK_EQUILRXNRATE& m = k.holder.EQUIL(1);
        support::SetUp(m);
        *k.holder.KEQ("R1").RealCell() = keq;
        *k.holder.RATE("R1").RealCell() = 0.7;
        *m.CONCPROD.RealCell() = 1.3;
        const double kc = 3.0, d = std::max(keq, 1e-5), gap = keq - 1.3;
        const std::vector<double> want = {1, -gap / d, -kc / d, kc / d,
                                          keq >= 1e-5 ? kc * gap / (d * d) : 0.0};
        const std::vector<double> got = EntriesOf(m, "EquilRate");
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-13 * std::fabs(want[i])) << keq << " entry " << i + 1;
    }
}

// The four laws are root types the host creates by name, and array elements.
TEST(RateLaws, AreExportedWithTheirArrays) {
    void* handle = dlopen(TOLVANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    const auto expectExported = [&]<class T>(const char* name, T*) {
        for (const char* suffix : {"Factory", "PropertyInfo"})
            EXPECT_NE(dlsym(handle, (std::string(name) + suffix).c_str()), nullptr) << name;
        for (const char* c : {typeid(RK_ARRAY_I<T, T>).name(), typeid(RK_Virtual<T>).name()})
            EXPECT_NE(dlsym(handle, (std::string("_ZTV") + c).c_str()), nullptr) << c;
    };
    expectExported("POWERLAWRXNRATE", static_cast<RK_POWERLAWRXNRATE*>(nullptr));
    expectExported("EQUILRXNRATE", static_cast<RK_EQUILRXNRATE*>(nullptr));
    expectExported("LHHWRXNRATE", static_cast<RK_LHHWRXNRATE*>(nullptr));
    expectExported("GLHHWRXNRATE", static_cast<RK_GLHHWRXNRATE*>(nullptr));
    dlclose(handle);
}

} // namespace
