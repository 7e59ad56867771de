// The analytic derivatives of the rate laws against their closed forms, entry by entry in the
// order of each row's terms, to a relative 1e-13: the rate constant, the user's driving-force
// constant and the rate of the driving-force laws, and the rows of the equilibrium law.
#include "rate_law_fixture.h"
#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace kintest;

namespace {

// Each entry against its closed form, to a relative 1e-13.
void RateLawExpectClosedForms(const std::vector<double>& got, const std::vector<double>& exact,
                              const std::string& row) {
    // Stops before the loop when the counts differ, since indexing the shorter list would run past
    // its end. It returns only from this helper, so the calling test goes on to its next row.
    ASSERT_EQ(got.size(), exact.size()) << row;
    // The tolerance scales with the exact value, so an expected 0 must be met exactly; that is the
    // case for entries switched off below a floor.
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], exact[i], 1e-13 * std::fabs(exact[i])) << row << " entry " << i + 1;
}

// The power operator's factors toward a positive base x and toward the exponent y of x^y, under
// the factor g.
std::pair<double, double> RateLawPowerFactors(double x, double y, double g) {
    // x must be positive for the logarithm and the division. For x = 2, y = 3 and g = 1, p is 8
    // and the factors are 12 and 8 ln 2, about 5.545.
    const double p = std::pow(x, y);
    return {((p / x) * y) * g, (std::log(x) * p) * g};
}

// The entries of 1 - a / max(c, 1e-35)^y: for a, for c (0 below the floor) and for y.
std::vector<double> RateLawFactorEntries(double a, double c, double y) {
    // The floor keeps the logarithm and the division finite at c = 0. With c = 2 and y = 3, w is 8
    // and the entry for c is 12 a / 64, which equals a y / c^(y + 1) = 3 a / 16.
    const double x = std::max(c, 1e-35), w = std::pow(x, y);
    const auto [dx, dy] = RateLawPowerFactors(x, y, a / (w * w));
    // Below the floor the base no longer depends on c, so its entry is 0, while the entry for y
    // stays and uses 1e-35 as the base.
    return {-1 / w, c >= 1e-35 ? dx : 0.0, dy};
}

// The entries of F - ((1 / scale) dfc) prod(factors): for F, the scale, dfc and each factor, whose
// entry takes the product of the others.
std::vector<double> RateLawForceEntries(double scale, double dfc,
                                        const std::vector<double>& factors) {
    // Multiplies the others instead of dividing the full product by factor k, so a factor of zero
    // does no harm. An index past the end leaves nothing out and gives the full product, and an
    // empty list gives 1.
    const auto productBut = [&](size_t k) {
        double product = 1.0;
        for (size_t j = 0; j < factors.size(); ++j)
            if (j != k) product *= factors[j];
        return product;
    };
    const double all = productBut(factors.size());
    // For scale 2, dfc 3 and factors 4 and 5 the full product is 20 and the entries are 1, 15,
    // -10, -7.5 and -6.
    std::vector<double> entries = {1, dfc * all / (scale * scale), -all / scale};
    for (size_t k = 0; k < factors.size(); ++k) entries.push_back(-dfc * productBut(k) / scale);
    return entries;
}

// The closed-form derivatives of the rate constant, the user's driving-force constant and the
// catalyst-weight rate, against the engine's entries.
TEST(RateLaws, DerivativesMeetTheirClosedForms) {
    for (const char* law : {"PowerLaw", "LHHW", "GLHHW"}) {
        for (const char* kmethod : {"Standard", "Reference"}) {
            SCOPED_TRACE(std::string(law) + " " + kmethod);
            RateLawSetup k(RateLawCase{.law = law,
                                       .kmethod = kmethod,
                                       .reversible = "Yes",
                                       .revparam = "User-Specified",
                                       .rbasis = "Cat-Wt"});
            k.State();
            // The three laws keep these coefficients in records of different types with the same
            // member names, hence the generic lambda. They are nonzero because zero values of BF,
            // CF and DF would turn the temperature entries of the driving-force constant into
            // plain zeros.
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
            Spread(m, 0.3);
            RK_UVORXNPARAMUNION& p = k.cfg->RXNPARAM("R1");
            RK_RATEHOLDER& h = k.holder;
            // All values are read after Spread, so the closed forms and the engine's entries
            // belong to the same point. Temperatures are in Celsius and become kelvin by adding
            // ck.
            const double ck = 273.15, r = 8.31433, tc = h.T.Real() + ck;
            const double kk = h.K("R1").Real(), a = p.PRE_EXP.Real(), n = p.TEMP_EXP.Real();
            // The factor 1e6 takes the activation energy from GJ/kmol to kJ/kmol, the unit that
            // goes with r. It reappears in the entry for ACT_ENERGY by the chain rule.
            const double e1 = 1e6 * p.ACT_ENERGY.Real();
            std::vector<double> want;
            if (std::string(kmethod) == "Standard") {
                // The row is K - a tc^n exp(-e1 / (r tc)), and w is its second part, sign
                // included. Entries are listed per occurrence and not summed per variable: tc is
                // the sum of T and ck, so each place where it stands gives two equal entries, once
                // in the power and once in the exponent.
                const double z = -e1 / (r * tc), ez = std::exp(z), w = -a * ez * std::pow(tc, n);
                const double dx = std::pow(tc, n) / tc * n * (-a * ez);
                // The exponent is treated as the quotient q / d. Its derivative toward d is -q /
                // d^2, which is then multiplied by tc for the entry of r and by r for the two
                // addends of tc.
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
                // The reference form is K - a (tc / trc)^n exp(-(e1 / r)(1 / tc - 1 / trc)). Both
                // temperatures are sums with ck, so each gives pairs of equal entries in the power
                // and again in the exponent, 13 entries in all. At tc = trc both inv and log(x)
                // are 0, and the entries for n, the energy and r would vanish.
                const double trc = p.TREF.Real() + ck, x = tc / trc, inv = 1 / tc - 1 / trc;
                const double ez = std::exp(-(e1 / r) * inv), g = -a * ez, px = std::pow(x, n);
                // g carries the minus sign of the row, and v removes it again, so v is the
                // positive product a ez px. The signs in the exponent's entries below depend on
                // that.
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
            RateLawExpectClosedForms(EntriesOf(m, "RateConstant"), want, "RateConstant");

            // The row is the constant minus exp(AF + BF / tc + CF ln tc + DF tc). The local h,
            // which hides the rate holder, is minus that exponential. Temperature stands in three
            // of the terms, so the pairs t, l and df h are separate entries and must not be added
            // together.
            const auto driveConstant = [&](auto& c) {
                const double bf = c.BF.Real(), cf = c.CF.Real(), df = c.DF.Real();
                const double h = -std::exp((c.AF.Real() + bf / tc) + (cf * std::log(tc) + df * tc));
                const double t = -(bf / (tc * tc)) * h, l = cf * h / tc;
                RateLawExpectClosedForms(
                    EntriesOf(m, "DFConst"),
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
            // The net driving force, forward less reverse. It is a common factor in the entries of
            // all the scales and conversions, while the four entries for the constants and driving
            // forces take one of its parts each.
            const double delta = kk * dft - krev * dftrev;
            // The law is held as a plain RK_ModelType here, so its scale is found by name; the
            // cast to a reference throws if the property is not a real variable.
            const auto& ds = dynamic_cast<RK_REALVARIABLE&>(*m.FindProperty("DRVSCALE"));
            const double scale = ds.Real();
            if (std::string(law) == "PowerLaw") {
                // The row is RATE holdup - hr ru scale (1 - bv) cd ce delta. Voidage enters as 1 -
                // bv, which makes its entry positive among the negative ones of the other factors.
                // The local a hides the pre-exponential factor.
                const double a = hr * ru, b = scale * (1 - bv), cw = cd * ce;
                RateLawExpectClosedForms(EntriesOf(m, "ReactionRate"),
                                         {hold, rate, -ru * b * cw * delta, -hr * b * cw * delta,
                                          -a * (1 - bv) * cw * delta, a * scale * cw * delta,
                                          -a * b * ce * delta, -a * b * cd * delta,
                                          -a * b * cw * dft, -a * b * cw * kk, a * b * cw * dftrev,
                                          a * b * cw * krev},
                                         "ReactionRate");
                // The power law has no adsorption expression, so what follows concerns the other
                // two laws.
                continue;
            }
            // LHHW keeps its adsorption expression with the reaction, GLHHW with the class
            // distribution. The pointers let both share one closed form.
            RK_REALVARIABLE* ads = nullptr;
            RK_REALVARIABLE* adsScale = nullptr;
            if (std::string(law) == "LHHW") {
                ads = &h.LHHW(1).ADSEXPRESS;
                adsScale = &h.LHHW(1).ADSSCALE;
            } else {
                ads = &h.CLSDIST(1).GLHHW(1).ADSEXPRESS;
                adsScale = &h.CLSDIST(1).GLHHW(1).ADSSCALE;
            }
            // The adsorption expression multiplies the rate on the left, x RATE holdup, and is not
            // a divisor on the right. The first three entries are therefore products of two of
            // these three, and only the two scales appear as a quotient.
            const double x = ads->Real(), sc = adsScale->Real();
            const double sg = scale / sc * hr, b = ru * (1 - bv), cw = cd * ce, c = b * cw * delta;
            RateLawExpectClosedForms(
                EntriesOf(m, "ReactionRate"),
                {x * hold, rate * hold, rate * x, -hr * c / sc, scale * hr * c / (sc * sc),
                 -(scale / sc) * c, -sg * (1 - bv) * cw * delta, sg * ru * cw * delta,
                 -sg * b * ce * delta, -sg * b * cd * delta, -sg * b * cw * dft, -sg * b * cw * kk,
                 sg * b * cw * dftrev, sg * b * cw * krev},
                "ReactionRate");
        }
    }
}

// The entries of every row named `name`, row by row.
std::vector<std::vector<double>> RateLawEntriesOfRows(RK_ModelType& m, const std::string& name) {
    // The Jacobian fills one flat array in the order of the book's entries, so the buffer must be
    // as long as that list before the call.
    std::vector<double> values(m.Book().entries.size());
    EXPECT_GE(m.Jacobian(values.data(), 0, 0), 0);
    std::vector<std::vector<double>> rows;
    for (size_t i = 0; i < m.Book().rows.size(); ++i) {
        // Several rows can share a name, one for each component or term. A name that matches
        // nothing gives an empty result, so callers compare the row count before they index.
        if (m.Book().rows[i].name != name) continue;
        rows.emplace_back();
        // Walking the entries in book order keeps the terms of a row in the order the closed forms
        // list them.
        for (size_t e = 0; e < m.Book().entries.size(); ++e)
            if (m.Book().entries[e].row == static_cast<int>(i)) rows.back().push_back(values[e]);
    }
    return rows;
}

// The closed-form derivatives of the other rows of the driving-force laws, for a reversible
// reaction with automatic reverse parameters on partial pressures in N/sqm and the reactor volume:
// the concentrations, the forward and reverse factors and driving forces, the reverse rate
// constant from the equilibrium constant, the scaled rate constant and the rate; and of the LHHW
// law's adsorption rows over two terms: ln Kads, Kads, the adsorbed powers and the expression.
TEST(RateLaws, TheDrivingForceAndAdsorptionRowsMeetTheirClosedForms) {
    // The same kinds of row carry different names in each law, so the table gives the names and
    // the checks below are shared.
    struct Case {
        const char* law;
        const char* concentration;
        const char* factor;
        const char* reverseFactor;
        const char* reverseConstant;
    };
    for (const Case& c : {Case{"PowerLaw", "RK_Eqn6", "RK_Eqn7", "RK_Eqn16", "RK_Eqn15"},
                          Case{"LHHW", "RK_Eqn1", "RK_Eqn13", "RK_Eqn22", "RK_Eqn21"},
                          Case{"GLHHW", "ConcU", "RK_Eqn7", "RK_Eqn16", "RK_Eqn15"}}) {
        SCOPED_TRACE(c.law);
        RateLawSetup k(RateLawCase{
            .law = c.law, .basis = "Partial pressure", .reversible = "Yes", .terms = 2});
        k.State();
        ASSERT_EQ(k.Assign(), 0);
        RK_ModelType& m = k.Law();
        support::SetUp(m);
        Spread(k.holder, 0.3);
        RK_RATEHOLDER& h = k.holder;
        RK_UVORXNPARAMUNION& p = k.cfg->RXNPARAM("R1");
        const double theta = h.T.Real() + 273.15, gas = 8.31433;
        const double kk = h.K("R1").Real(), krev = h.KREV("R1").Real();
        const double dft = h.DRVFORCETERM("R1").Real(), dftrev = h.DRVFORCETERMREV("R1").Real();
        const double delta = kk * dft - krev * dftrev, hr = 3600.0, ru = p.RATEUNITCONV.Real();

        // The scaled row is K / (PRE_EXP + 1e-35) - theta^n exp(u / v). The small addend keeps the
        // division defined for a PRE_EXP of zero, and the closed form has to include it too.
        const double a = p.PRE_EXP.Real() + 1e-35, n = p.TEMP_EXP.Real();
        const double u = -1e6 * p.ACT_ENERGY.Real(), v = gas * theta, e = std::exp(u / v);
        const double g = -e, w = g * std::pow(theta, n);
        const auto [dx, dy] = RateLawPowerFactors(theta, n, g);
        RateLawExpectClosedForms(EntriesOf(m, "RateConstantP"),
                                 {1 / a, -kk / (a * a), dx, dx, dy, (1 / v) * w * -1e6,
                                  theta * (-w * u / (v * v)), gas * (-w * u / (v * v)),
                                  gas * (-w * u / (v * v))},
                                 "RateConstantP");

        // A template over the law's type, since the three share member names here. A failed ASSERT
        // inside leaves only the lambda, and the rate row is still checked afterwards.
        const auto check = [&]<class L>(L& law) {
            const std::vector<std::string> all = law.ACTIVECOMPS.Value().Strings();
            const auto concentrations = RateLawEntriesOfRows(m, c.concentration);
            ASSERT_EQ(concentrations.size(), all.size());
            // The row is CONCUSER - (conc - c2) / c1. For conc = 5, c2 = 1 and c1 = 2 the entries
            // are 1, -0.5, 0.5 and 1, for the user concentration, conc, c2 and c1.
            const double c1 = p.CONCUNITCONV1.Real(), c2 = p.CONCUNITCONV2.Real();
            for (size_t i = 0; i < all.size(); ++i) {
                const double conc = h.DRVFORCE(1).CONC(all[i].c_str()).Real();
                RateLawExpectClosedForms(concentrations[i],
                                         {1, -1 / c1, 1 / c1, (conc - c2) / (c1 * c1)},
                                         c.concentration);
            }
            // Serves the forward and the reverse side. It checks one row per component of the set,
            // then the row that multiplies these factors into the driving force.
            const auto force = [&](const char* factorRow, const char* forceRow, const TXValue& set,
                                   auto& factors, auto& exponents, RK_REALVARIABLE& dfc) {
                const std::vector<std::string> names = set.Strings();
                const auto rows = RateLawEntriesOfRows(m, factorRow);
                ASSERT_EQ(rows.size(), names.size());
                std::vector<double> values;
                for (size_t i = 0; i < names.size(); ++i) {
                    const char* name = names[i].c_str();
                    RateLawExpectClosedForms(rows[i],
                                             RateLawFactorEntries(factors(name).Real(),
                                                                  law.CONCUSER(name).Real(),
                                                                  exponents(name).Real()),
                                             factorRow);
                    // The factor is taken as it stands in its variable, not recomputed from the
                    // concentration: the product row is differentiated at the variables' values,
                    // whether or not the factor rows hold at this point.
                    values.push_back(factors(name).Real());
                }
                RateLawExpectClosedForms(
                    EntriesOf(m, forceRow),
                    RateLawForceEntries(law.DRVSCALE.Real(), dfc.Real(), values), forceRow);
            };
            force(c.factor, "DFTerm", p.ACTIVECOMPS.Value(), law.COMPDRVFORCETERM, p.EXPONENT,
                  law.DFC);
            force(c.reverseFactor, "DFTermrev", p.ACTIVECOMPSREV.Value(), law.COMPDRVFORCETERMREV,
                  p.EXPONENTREV, law.DFCREV);
            // The row is KEQ KREV - K, so the entry for KREV is KEQ and the one for KEQ is KREV.
            // Written as a product it needs no division by KEQ.
            RateLawExpectClosedForms(EntriesOf(m, c.reverseConstant),
                                     {h.KEQ("R1").Real(), krev, -1}, c.reverseConstant);
        };
        const double ds = dynamic_cast<RK_REALVARIABLE&>(*m.FindProperty("DRVSCALE")).Real();
        if (std::string(c.law) == "PowerLaw") {
            check(h.POWERLAW(1));
            // On the reactor volume the row is RATE - hr ru ds delta, so the entry for the rate is
            // plainly 1 and there are no holdup, voidage or catalyst factors as in the test above.
            const double f = hr * ru;
            RateLawExpectClosedForms(EntriesOf(m, "ReactionRate"),
                                     {1, -ru * ds * delta, -hr * ds * delta, -f * delta,
                                      -f * ds * dft, -f * ds * kk, f * ds * dftrev, f * ds * krev},
                                     "ReactionRate");
            continue;
        }
        RK_REALVARIABLE* ads = nullptr;
        RK_REALVARIABLE* scale = nullptr;
        if (std::string(c.law) == "LHHW") {
            RK_LHHWRXNRATE& law = h.LHHW(1);
            check(law);
            ads = &law.ADSEXPRESS;
            scale = &law.ADSSCALE;
            RK_LHHWRXNPARAM& s = p.LHHW(1);
            const std::vector<int> terms = law.ADSTERMSET.Value().Integers();
            ASSERT_EQ(terms.size(), 2u);
            const auto lnKads = RateLawEntriesOfRows(m, "LnKadsTerm");
            const auto kads = RateLawEntriesOfRows(m, "KadsTerm");
            const auto powers = RateLawEntriesOfRows(m, "RK_Eqn4");
            ASSERT_EQ(lnKads.size(), terms.size());
            ASSERT_EQ(kads.size(), terms.size());
            // The power rows of all terms form one flat list, and this index runs on across the
            // terms. The check after the loop makes sure that none was left over.
            size_t power = 0;
            const double sc = law.ADSSCALE.Real(), q = s.ADS_POWER.Real();
            double sum = 0.0;
            std::vector<std::vector<double>> factors;
            for (size_t t = 0; t < terms.size(); ++t) {
                const int i = terms[t];
                const double a2 = s.KADSCOEF(i, 2).Real(), a3 = s.KADSCOEF(i, 3).Real();
                const double a4 = s.KADSCOEF(i, 4).Real();
                // The row is LNKADS - (a1 + a2 / theta + a3 ln theta + a4 theta). Each of the
                // three temperature terms gives its own pair of entries, for T and for the Celsius
                // offset.
                RateLawExpectClosedForms(lnKads[t],
                                         {1, -1, -1 / theta, a2 / (theta * theta),
                                          a2 / (theta * theta), -std::log(theta), -a3 / theta,
                                          -a3 / theta, -theta, -a4, -a4},
                                         "LnKadsTerm");
                RateLawExpectClosedForms(kads[t], {1, -std::exp(law.LNKADS(i).Real())}, "KadsTerm");
                factors.emplace_back();
                for (const std::string& name : s.ADSPARAM(i).ACTIVECOMPS.Value().Strings()) {
                    const char* cn = name.c_str();
                    ASSERT_LT(power, powers.size());
                    RateLawExpectClosedForms(
                        powers[power++],
                        RateLawFactorEntries(law.ADSCOMPDRVFORCETERM(i, cn).Real(),
                                             law.CONCUSER(cn).Real(),
                                             s.ADSPARAM(i).EXPONENT(cn).Real()),
                        "RK_Eqn4");
                    factors.back().push_back(law.ADSCOMPDRVFORCETERM(i, cn).Real());
                }
                // A term without components keeps the product at 1, so it adds its KADS alone to
                // the sum.
                double product = 1.0;
                for (double f : factors.back()) product *= f;
                sum += law.KADS(i).Real() * product;
            }
            EXPECT_EQ(power, powers.size());
            // The row is ADSEXPRESS - sum^q / sc. gx is its derivative toward the sum and gy
            // toward the exponent q; the entries of the terms follow from gx by the chain rule.
            const auto [gx, gy] = RateLawPowerFactors(sum, q, -1 / sc);
            std::vector<double> expression = {1, std::pow(sum, q) / (sc * sc)};
            for (size_t t = 0; t < terms.size(); ++t) {
                // Borrows the product derivatives with scale and constant set to 1. For factors 4
                // and 5 it returns 1, 20, -20, -5 and -4; turning the signs gives gx 20 for KADS,
                // and gx KADS times 5 and times 4 for the factors.
                const std::vector<double> none = RateLawForceEntries(1.0, 1.0, factors[t]);
                expression.push_back(gx * -none[2]);
                for (size_t f = 3; f < none.size(); ++f)
                    expression.push_back(gx * law.KADS(terms[t]).Real() * -none[f]);
            }
            // The exponent comes after all the terms in the row, so its entry can be added only
            // once the loop is done.
            expression.push_back(gy);
            RateLawExpectClosedForms(EntriesOf(m, "AdsExpressTerm"), expression, "AdsExpressTerm");
        } else {
            check(h.GLHHW(1));
            ads = &h.CLSDIST(1).GLHHW(1).ADSEXPRESS;
            scale = &h.CLSDIST(1).GLHHW(1).ADSSCALE;
        }
        // The row is x RATE - (ds / sc) hr ru delta. Again x stands beside the rate, so the first
        // two entries are x and RATE, and the entry for sc is the positive one among the scales.
        const double x = ads->Real(), sc = scale->Real(), sigma = ds / sc, qq = sigma * hr;
        RateLawExpectClosedForms(EntriesOf(m, "ReactionRate"),
                                 {x, h.RATE("R1").Real(), -hr * ru * delta / sc,
                                  ds * hr * ru * delta / (sc * sc), -sigma * ru * delta,
                                  -qq * delta, -qq * ru * dft, -qq * ru * kk, qq * ru * dftrev,
                                  qq * ru * krev},
                                 "ReactionRate");
    }
}

// The rate row's closed-form derivatives, with the divisor max(KEQ, 1e-5): its KEQ entry inside
// the maximum counts only while KEQ is at least 1e-5.
TEST(EquilibriumRateLaw, TheRateRowMeetsItsClosedForm) {
    // One value on each side of the 1e-5 floor. For 2.0 the divisor is 2 and the gap 0.7, so the
    // entries are 1, -0.35, -1.5, 1.5 and 0.525. For 1e-7 the divisor is 1e-5 and the last entry
    // is 0.
    for (const double keq : {2.0, 1e-7}) {
        RateLawSetup k(RateLawCase{.law = "Equil"});
        k.State();
        ASSERT_EQ(k.Assign(), 0);
        RK_EQUILRXNRATE& m = k.holder.EQUIL(1);
        support::SetUp(m);
        *k.holder.KEQ("R1").RealCell() = keq;
        *k.holder.RATE("R1").RealCell() = 0.7;
        *m.CONCPROD.RealCell() = 1.3;
        const double kc = 3.0, d = std::max(keq, 1e-5), gap = keq - 1.3;
        // KEQ has two entries, one from the difference above the line and one from the divisor.
        // Only the second is switched off by the floor; the first stays at -kc / d.
        const std::vector<double> want = {1, -gap / d, -kc / d, kc / d,
                                          keq >= 1e-5 ? kc * gap / (d * d) : 0.0};
        RateLawExpectClosedForms(EntriesOf(m, "EquilRate"), want,
                                 "EquilRate " + std::to_string(keq));
    }
}

// The rows of the rigorous method, one per species in the order of the reactants and products
// (METHANOL, ETHANOL, WATER): the mole fractions of the reaction phase, the activities of the
// vapour, the liquid or an electrolyte, and the product of the activities raised to their
// coefficients, whose entries are the power operator's factors toward the floored activity and
// toward the coefficient, with the product of the other factors.
TEST(EquilibriumRateLaw, TheActivityRowsMeetTheirClosedForms) {
    struct Case {
        const char* phase;
        const char* hasIons;
        const char* row;
    };
    const std::vector<std::string> species = {"METHANOL", "ETHANOL", "WATER"};
    // The third case keeps the vapour phase but has ions, and still expects the electrolyte row,
    // so ions take precedence over the phase.
    for (const Case& c : {Case{"Vapor", "No", "VapAct"}, Case{"Liquid", "No", "LiqAct"},
                          Case{"Vapor", "Yes", "ElecAct"}}) {
        SCOPED_TRACE(c.row);
        RateLawSetup k(RateLawCase{
            .law = "Equil", .keqMethod = "Rigorous", .hasIons = c.hasIons, .phase = c.phase});
        k.State();
        ASSERT_EQ(k.Assign(), 0);
        RK_EQUILRXNRATE& m = k.holder.EQUIL(1);
        support::SetUp(m);
        Spread(m, 0.2);
        const double p = k.holder.P.Real(), ref = m.P_REF.Real();
        // The count is asserted first because the loop below would pass without checking anything
        // if no such row existed.
        ASSERT_EQ(RateLawEntriesOfRows(m, "RK_Eqn6").size(), kReactionComponents.size());
        for (const std::vector<double>& row : RateLawEntriesOfRows(m, "RK_Eqn6"))
            RateLawExpectClosedForms(row, {1, -1}, "RK_Eqn6");
        const std::vector<std::vector<double>> activities = RateLawEntriesOfRows(m, c.row);
        ASSERT_EQ(activities.size(), species.size());
        // The leading 1 belongs to the variable that the row sets equal to the product. Each
        // species then adds two entries, activity before coefficient, in species order.
        std::vector<double> product = {1};
        for (size_t i = 0; i < species.size(); ++i) {
            const char* s = species[i].c_str();
            const double z = m.ZEQ(s).Real();
            if (std::string(c.row) == "VapAct") {
                const double phi = m.FUGA_COEFF_VAP(s).Real();
                // The row is A - phi p z / ref, with entries for A, phi, p, z and ref in that
                // order. The liquid row has the same form but takes z before p, so the two lists
                // cannot be swapped.
                RateLawExpectClosedForms(
                    activities[i],
                    {1, -p * z / ref, -phi * z / ref, -p * phi / ref, z * p * phi / (ref * ref)},
                    c.row);
            } else if (std::string(c.row) == "LiqAct") {
                const double phi = m.FUGA_COEFF_LIQ(s).Real();
                RateLawExpectClosedForms(
                    activities[i],
                    {1, -z * p / ref, -phi * p / ref, -z * phi / ref, p * z * phi / (ref * ref)},
                    c.row);
            } else {
                // For an electrolyte the activity is GAMMA z, with no pressure or reference
                // pressure, which leaves three entries.
                RateLawExpectClosedForms(activities[i], {1, -z, -m.GAMMA(s).Real()}, c.row);
            }
            // The other activities are floored at 1e-35 as well, so a zero among them cannot make
            // a negative power infinite through division by zero.
            double others = 1.0;
            for (size_t j = 0; j < species.size(); ++j)
                if (j != i)
                    others *= std::pow(std::max(m.A(species[j].c_str()).Real(), 1e-35),
                                       k.cfg->COEF("R1", species[j].c_str()).Real());
            const double x = std::max(m.A(s).Real(), 1e-35);
            const double nu = k.cfg->COEF("R1", s).Real(), power = std::pow(x, nu);
            // The product is subtracted in the row, hence the minus. With x = 2, nu = 3 and others
            // = 5 the two entries are -60 and -40 ln 2, about -27.7.
            const double g = -others;
            // The unfloored activity decides: below 1e-35 the maximum is constant and the entry
            // must be exactly 0, while the coefficient's entry on the next line remains.
            product.push_back(m.A(s).Real() >= 1e-35 ? ((power / x) * nu) * g : 0.0);
            product.push_back((std::log(x) * power) * g);
        }
        RateLawExpectClosedForms(EntriesOf(m, "RK_Eqn13"), product, "RK_Eqn13");
    }
}

} // namespace
