#include "properties/electrolyte/chemistry.h"

#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

using namespace tolvane;

namespace {

// One statement at its own number: the statements of the reaction and component loops are
// numbered apart, though they run inside one loop.
template <class V> void At(tolvane::Assignments& a, int number, RK_VarParamProp& target, V value) {
    a.number(number);
    a(target, value);
}

// Where a species of a reaction goes by the magnitude of its coefficient: the list of
// coefficient 1 or of coefficient 2 (first and second of the statement numbers), or neither. In
// a salt reaction the salt and the dissolved molecules are left out of both.
struct Grouping {
    RK_ARRAY_IS<RK_STRINGPARAMETER, RK_STRINGPARAMETER>& ones;
    RK_ARRAY_IS<RK_STRINGPARAMETER, RK_STRINGPARAMETER>& twos;
    RK_ARRAY_I<RK_STRINGSET, RK_STRINGSET>& onesSet;
    RK_ARRAY_I<RK_STRINGSET, RK_STRINGSET>& twosSet;
    int first;
};

void Group(tolvane::Assignments& a, RK_CHEMISTRY& c, int j, const TXValue& species,
           const Grouping& g) {
    const bool salt = is(c.RXN_TYPE(j), "Salt");
    EachElement(species, [&](const char* s) {
        const double magnitude = std::fabs(c.STOIC(j, s).Real());
        const bool excluded = is(c.CTYPE(s), "Salt") || is(c.CTYPE(s), "Dis");
        const int form = salt ? 0 : 1;
        if (magnitude == 1.0) {
            if (!salt || !excluded) At(a, g.first + form, g.ones(j, s), s);
        } else if (magnitude == 2.0) {
            if (!salt || !excluded) At(a, g.first + 2 + form, g.twos(j, s), s);
        }
    });
    // The names gathered, without the empty name of an entry no rule gave a species.
    auto gathered = [&](auto& array) {
        TXValue set = TXValue::StringSet({});
        EachElement(species,
                    [&](const char* s) { set += TXValue::StringSet({array(j, s).String()}); });
        set -= TXValue::StringSet({""});
        return set;
    };
    At(a, g.first + 4, g.onesSet(j), gathered(g.ones));
    At(a, g.first + 5, g.twosSet(j), gathered(g.twos));
}

// Every species of every reaction is a component of the chemistry's list: the coefficients and
// types are looked up by species. Else the first that is not is reported.
bool SpeciesListed(RK_CHEMISTRY& c, const TXValue& components) {
    for (int j : c.NRXN.Value().Integers())
        for (auto* side : {&c.REAC, &c.PROD}) {
            const RK_STRINGSET* species = side->Lookup(j);
            if (!species) continue;
            for (const std::string& s : species->Value().Strings())
                if (!(components >= s.c_str())) {
                    FailureSink::Report("species '" + s + "' of reaction " + std::to_string(j) +
                                        " is not a component of the chemistry's component list");
                    return false;
                }
        }
    return true;
}

} // namespace

void RK_CHEMISTRY::Members(tolvane::Members& m) {
    TOLVANE_ADD(NRXN, "Total number of reactions");
    TOLVANE_ADD(NSRXN, "Number of salt reactions");
    TOLVANE_ADD(METHOD, "Log-transformed formulation option");
    TOLVANE_ADD(STATUS, "Reaction Status");
    TOLVANE_ADD(CTYPE, "Component types");
    TOLVANE_ADD(CSALT, "Index of corresponding salt reaction number by component");
    TOLVANE_ADD(RXN_STATUS, "Reaction status");
    TOLVANE_ADD(RXN_TYPE, "Reaction type");
    TOLVANE_ADD(RXN_FORM, "Reaction form");
    TOLVANE_ADD(STOIC, "Reaction stoichiomerty");
    TOLVANE_ADD(REAC, "List of reactants");
    TOLVANE_ADD(PROD, "List of products");
    TOLVANE_ADD(ESCALE, "Equation Scale Factor");
    TOLVANE_ADD(XTOL, "Composition smoothing tolerance");
    TOLVANE_ADD(XTOL2, "Composition smoothing tolerance squared");
    TOLVANE_ADD(STOL, "Salt smoothing tolerance");
    TOLVANE_ADD(ALOG, "Log of composition smoothing tolerance");
    TOLVANE_ADD(DLOG, "Inverse of Composition smoothing tolerance");
    TOLVANE_ADD(R1ARRAY);
    TOLVANE_ADD(R2ARRAY);
    TOLVANE_ADD(P1ARRAY);
    TOLVANE_ADD(P2ARRAY);
    TOLVANE_ADD(R1);
    TOLVANE_ADD(R2);
    TOLVANE_ADD(P1);
    TOLVANE_ADD(P2);
    TOLVANE_ADD(GENARRAY);
    TOLVANE_ADD(RXNSET);
}

// Without a component list the arrays over the components wait until the host attaches one.
void RK_CHEMISTRY::Dims() {
    BindToComponents(CTYPE, *this);
    BindToComponents(CSALT, *this);
    RXN_STATUS.SetDim(NRXN);
    RXN_TYPE.SetDim(NRXN);
    RXN_FORM.SetDim(NRXN);
    RK_COMPONENTLISTNAME* list = ComponentList();
    if (list) STOIC.SetDim(NRXN, list->ComponentSet());
    REAC.SetDim(NRXN);
    PROD.SetDim(NRXN);
    if (list)
        for (auto* array : {&R1ARRAY, &R2ARRAY, &P1ARRAY, &P2ARRAY})
            array->SetDim(NRXN, list->ComponentSet());
    R1.SetDim(NRXN);
    R2.SetDim(NRXN);
    P1.SetDim(NRXN);
    P2.SetDim(NRXN);
    if (list) GENARRAY.SetDim(NRXN, list->ComponentSet());
    BindToComponents(RXNSET, *this);
}

// The entered data and the tolerances first (the user's values outrank these defaults), then
// what derives from them. A tolerance that is not positive has no logarithm or inverse, and a
// species outside the component list has no coefficient or type: both fail the pass.
void RK_CHEMISTRY::Assignments(tolvane::Assignments& a) {
    const TXValue& components = Components(*this);
    a(NRXN, TXValue::IntegerSet({}));
    a(NSRXN, TXValue::IntegerSet({}));
    a(METHOD.VALID(), TXValue::StringSet({"Log", "NoLog"}));
    a(METHOD, "NoLog");
    a.each(components, [&](const char* c) { a(CSALT(c), 0); });
    a.each(NRXN,
           [&](int j) { EachElement(components, [&](const char* c) { a(STOIC(j, c), 0); }); });
    a.each(NRXN, [&](int j) { a(REAC(j), TXValue::StringSet({})); });
    a.each(NRXN, [&](int j) { a(PROD(j), TXValue::StringSet({})); });
    a(ESCALE, 1.0);
    a(XTOL, 1e-30);
    const double tolerance = XTOL.Real();
    if (!(tolerance > 0.0)) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", tolerance);
        FailureSink::Report(std::string("XTOL must be positive (it is ") + text + ")");
        return;
    }
    a(XTOL2, sqr(tolerance));
    a(STOL, 0.001);
    a(ALOG, std::log(tolerance));
    // The inverse of a tolerance as small as the default lies beyond a real parameter's own
    // range: its bound makes room for it, under the value's number.
    At(a, 14, DLOG.UPPER(), std::numeric_limits<double>::max());
    At(a, 14, DLOG, 1.0 / tolerance);
    if (!SpeciesListed(*this, components)) return;
    EachElement(NRXN.Value(), [&](int j) {
        Group(a, *this, j, REAC(j).Value(), {R1ARRAY, R2ARRAY, R1, R2, 15});
        Group(a, *this, j, PROD(j).Value(), {P1ARRAY, P2ARRAY, P1, P2, 21});
    });
    a.number(27);
    a.each(NRXN,
           [&](int j) { EachElement(components, [&](const char* c) { a(GENARRAY(j, c), 0); }); });
    EachElement(components, [&](const char* c) {
        TXValue reactions = TXValue::IntegerSet({});
        EachElement(NRXN.Value(), [&](int j) {
            if (REAC(j).Value() >= c || PROD(j).Value() >= c) At(a, 28, GENARRAY(j, c), j);
            reactions += TXValue::IntegerSet({GENARRAY(j, c).Integer()});
        });
        reactions -= TXValue::IntegerSet({0});
        At(a, 29, RXNSET(c), reactions);
    });
}

TOLVANE_DEFINE_ROOT(CHEMISTRY);
TOLVANE_INSTANTIATE_STRUCTURE_REF(RK_CHEMISTRY);
