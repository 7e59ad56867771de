#include "kinetics/structures/reaction_config.h"

#include "frame/vocabulary/options.h"

#include <iterator>
#include <optional>
#include <string>

using tolvane::is;

namespace {

// The statements of the level's assignments, in their order; each takes its own number, loops
// included, whatever branch an element takes.
enum Statement : int {
    kId,
    kClassRateLaw,
    kReactionRateLaw,
    kReactionSubclass,
    kLhhwComponents,
    kGlhhwComponents,
    kOtherComponents,
    kActivePhase,
    kReverseOrderAndExponent,
    kReverseOrder,
    kReverseExponent,
    kReverseNone,
    kReactantSum,
    kProductSum,
    kReactantMixture,
    kProductMixture,
    kUserReverseExponent,
    kStatements,
};

// The components of every adsorption term of an LHHW reaction or a generalised-LHHW subclass.
template <class Terms> TXValue AdsorbedComponents(Terms& terms) {
    TXValue components = TXValue::StringSet({});
    tolvane::EachElement(terms.ADSTERMSET.Value(),
                         [&](int j) { components += terms.ADSPARAM(j).ACTIVECOMPS.Value(); });
    return components;
}

// Reactants, products and the components of the forward and reverse driving forces.
TXValue KineticComponents(const RK_UVORXNPARAMUNION& p) {
    TXValue components = p.REACTANTS.Value();
    components += p.PRODUCTS.Value();
    components += p.ACTIVECOMPS.Value();
    components += p.ACTIVECOMPSREV.Value();
    return components;
}

// The value `compute` gives from the coefficients it looks up, or nothing when one of them does
// not exist: that failure goes on to the pass, and no value made from a stand-in is assigned (it
// would outrank the right value once the user mends the configuration).
template <class F> std::optional<double> FromCoefficients(F&& compute) {
    std::optional<double> value;
    std::string missing;
    {
        tolvane::FailureSink sink("");
        value = compute();
        if (sink.Failed()) missing = sink.Message();
    }
    if (missing.empty()) return value;
    tolvane::FailureSink::Report(missing);
    return std::nullopt;
}

} // namespace

RK_REALVARIABLE& RK_UVORXNCFG::COEF(const char* r, const char* c) {
    return CSTOICH(RXNPARAM(r).PHASE.String(), c).COEF(r);
}

void RK_UVORXNCFG::Members(tolvane::Members& m) {
    TOLVANE_ADD(ID);
    TOLVANE_ADD(CLSPARAM);
    TOLVANE_ADD(RXNPARAM);
}

void RK_UVORXNCFG::Dims() {
    CLSPARAM.SetDim(CLSSET);
    RXNPARAM.SetDim(RXNSET);
}

// Reactions, classes, subclasses, phases and coefficients are looked up as the user named them:
// one that does not exist fails the assignments with its name. The per-law elements that the
// unions make for themselves (LHHW(1), a class's subclass structures) appear only once the union
// has run its own assignments on the rate law given here; until then there are no adsorption
// terms to read, and the host comes back once the union has made them.
void RK_UVORXNCFG::Assignments(tolvane::Assignments& a) {
    const int first = a.Next();
    const auto at = [&](Statement s) -> tolvane::Assignments& {
        a.number(first + s);
        return a;
    };
    // A list position the user has not filled yet names no reaction.
    const auto listed = [&](auto&& body) {
        tolvane::EachElement(RXNLISTSET.Value(), [&](int i) {
            const std::string r = RXNLIST(i).String();
            if (!r.empty()) body(r.c_str(), RXNPARAM(r.c_str()));
        });
    };

    // A class whose law the user has not entered yet leaves its unions at their defaults.
    const auto law = [&](int k) -> const char* {
        const char* entered = ACTIVECLS(k).String();
        return *entered ? entered : nullptr;
    };
    at(kId)(ID, "UVO");
    at(kClassRateLaw).each(CLSSET, [&](int k) {
        if (const char* name = law(k)) a(CLSPARAM(k).RXNCLASS, name);
    });
    listed([&](const char* r, RK_UVORXNPARAMUNION& p) {
        if (const char* name = law(RXNCLS(r, 1).Integer())) at(kReactionRateLaw)(p.RXNCLASS, name);
        at(kReactionSubclass)(p.ISUBCLS, RXNCLS(r, 2).Integer());
    });

    listed([&](const char*, RK_UVORXNPARAMUNION& p) {
        if (is(p.RXNCLASS, "LHHW")) {
            TXValue components = KineticComponents(p);
            if (RK_LHHWRXNPARAM* lhhw = p.LHHW.Lookup(1)) components += AdsorbedComponents(*lhhw);
            at(kLhhwComponents)(p.RXNCOMPS, RK_StrSetValue(components));
        } else if (is(p.RXNCLASS, "GLHHW")) {
            // Every class of the generalised law assigns in turn: the last one decides.
            tolvane::EachElement(CLSSET.Value(), [&](int k) {
                RK_UVOCLSPARAMUNION& cls = CLSPARAM(k);
                if (!is(cls.RXNCLASS, "GLHHW")) return;
                TXValue components = KineticComponents(p);
                if (cls.RK_GLHHW_SET1.Size() > 0)
                    components += AdsorbedComponents(cls.GLHHW(p.ISUBCLS.Integer()));
                at(kGlhhwComponents)(p.RXNCOMPS, RK_StrSetValue(components));
            });
        } else {
            at(kOtherComponents)(p.RXNCOMPS, RK_StrSetValue(KineticComponents(p)));
        }
    });

    TXValue phases = TXValue::StringSet({});
    tolvane::EachElement(RXNSET.Value(), [&](const char* r) {
        phases += TXValue::StringSet({RXNPARAM(r).PHASE.String()});
    });
    at(kActivePhase)(ACTIVEPHASE, RK_StrSetValue(phases));

    tolvane::EachElement(RXNSET.Value(), [&](const char* r) {
        RK_UVORXNPARAMUNION& p = RXNPARAM(r);
        if (!is(p.REVERSIBLE, "Yes") || is(p.RXNCLASS, "Equil")) return;
        if (!is(p.REVPARAMCALC, "Automatic")) {
            // An automatic exponent assigned before the switch would outrank the record's own
            // start: the exponents start afresh at zero, as the record starts them, and the
            // user's values take their place.
            at(kUserReverseExponent).each(p.ACTIVECOMPSREV, [&](const char* c) {
                a(p.EXPONENTREV(c), 0.0);
            });
            return;
        }
        TXValue stoichiometric = p.REACTANTS.Value();
        stoichiometric += p.PRODUCTS.Value();
        tolvane::EachElement(p.ACTIVECOMPSREV.Value(), [&](const char* c) {
            const bool order = (stoichiometric >= c) != 0;
            const bool forward = (p.ACTIVECOMPS.Value() >= c) != 0;
            // The reverse exponent: the forward exponent shifted by the coefficient, each part
            // where it applies; the four cases are four statements, in this order.
            const auto exponent = FromCoefficients([&] {
                return (order ? COEF(r, c).Real() : 0.0) + (forward ? p.EXPONENT(c).Real() : 0.0);
            });
            const int which = (order ? 0 : 2) + (forward ? 0 : 1);
            // Computed, not a default: exponents the user gave while they were "User-Specified"
            // give way to these, and come back when the user returns there.
            if (exponent)
                at(static_cast<Statement>(kReverseOrderAndExponent + which))
                    .computed(p.EXPONENTREV(c), *exponent);
        });
    });

    // A mixture is the coefficients over their sum. A non-empty side whose coefficients add up
    // to zero has no such mixture: it is reported, and its fractions are 0.
    struct Side {
        Statement sum;
        Statement mixture;
        RK_STRINGSET RK_UVORXNPARAMUNION::*components;
        RK_REALVARIABLE RK_UVORXNPARAMUNION::*total;
        RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> RK_UVORXNPARAMUNION::*fractions;
        const char* name;
    };
    static constexpr Side kSides[] = {
        {kReactantSum, kReactantMixture, &RK_UVORXNPARAMUNION::REACTANTS,
         &RK_UVORXNPARAMUNION::SUMREAC, &RK_UVORXNPARAMUNION::ZREAC, "reactants"},
        {kProductSum, kProductMixture, &RK_UVORXNPARAMUNION::PRODUCTS,
         &RK_UVORXNPARAMUNION::SUMPROD, &RK_UVORXNPARAMUNION::ZPROD, "products"},
    };
    tolvane::EachElement(RXNSET.Value(), [&](const char* r) {
        RK_UVORXNPARAMUNION& p = RXNPARAM(r);
        bool summed[std::size(kSides)] = {};
        for (size_t i = 0; i < std::size(kSides); ++i) {
            const Side& side = kSides[i];
            const auto sum = FromCoefficients([&] {
                double total = 0.0;
                tolvane::EachElement((p.*side.components).Value(),
                                     [&](const char* c) { total += COEF(r, c).Real(); });
                return total;
            });
            if (sum) at(side.sum)(p.*side.total, *sum);
            summed[i] = sum.has_value();
        }
        for (size_t i = 0; i < std::size(kSides); ++i) {
            const Side& side = kSides[i];
            if (!summed[i]) continue;
            const TXValue& components = (p.*side.components).Value();
            const double total = (p.*side.total).Real();
            if (components.SetSize() > 0 && total == 0.0)
                tolvane::FailureSink::Report(std::string("reaction ") + r +
                                             ": the coefficients of its " + side.name +
                                             " add up to zero");
            at(side.mixture).each(components, [&](const char* c) {
                a((p.*side.fractions)(c), total == 0.0 ? 0.0 : COEF(r, c).Real() / total);
            });
        }
    });
    a.number(first + kStatements);
}

TOLVANE_DEFINE_ROOT(UVORXNCFG);
TOLVANE_INSTANTIATE_STRUCTURE_REF(RK_UVORXNCFG);
