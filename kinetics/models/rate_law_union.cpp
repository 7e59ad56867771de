#include "kinetics/models/rate_law_union.h"

#include "frame/engine/input_checks.h"
#include "frame/printer.h"
#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"
#include "frame/vocabulary/sets.h"
#include "kinetics/submodels/reaction_listing.h"

#include <string>

using namespace tolvane;

namespace {

// The four laws by the class names that select them, with their index sets.
struct Law {
    const char* name;
    RK_INTEGERSET RK_UVORXNDISTUNION::*set;
};
constexpr Law kLaws[] = {{"PowerLaw", &RK_UVORXNDISTUNION::RK_POWERLAW_SET1},
                         {"LHHW", &RK_UVORXNDISTUNION::RK_LHHW_SET1},
                         {"GLHHW", &RK_UVORXNDISTUNION::RK_GLHHW_SET1},
                         {"Equil", &RK_UVORXNDISTUNION::RK_EQUIL_SET1}};

// Whether the reaction is switched on in its record, in the configuration model and in the
// reaction model, in that order; looked up with the pointer forms, since index sets and
// equations ask this before anything has been checked.
bool SwitchedOn(RK_UVORXNDISTUNION& u) {
    const std::string reaction = u.IRXN.String();
    const char* r = reaction.c_str();
    RK_UVORXNCFG* cfg = u.IRXNCFG.Get();
    RK_UVORXNPARAMUNION* record = cfg ? cfg->RXNPARAM.Lookup(r) : nullptr;
    if (!record || !is(record->STATUS, "On")) return false;
    auto* models = dynamic_cast<RK_ARRAY_I<RK_UVORXNCFGMODEL, RK_UVORXNCFGMODEL>*>(
        u.IRXNCFGMODEL.ExternalLink());
    auto* index = dynamic_cast<RK_INTEGERPARAMETER*>(u.ICFG.ExternalLink());
    RK_UVORXNCFGMODEL* model = models && index ? models->Lookup(index->Integer()) : nullptr;
    RK_UVORXNSTATUS* status = model ? model->RXNSTATUS.Lookup(r) : nullptr;
    if (!status || !is(*status, "On")) return false;
    auto* own =
        dynamic_cast<RK_ARRAY_S<RK_UVORXNSTATUS, RK_UVORXNSTATUS>*>(u.RXNSTATUS.ExternalLink());
    RK_UVORXNSTATUS* mine = own ? own->Lookup(r) : nullptr;
    return mine && is(*mine, "On");
}

// The law's range: {1} when the reaction is live for the law's class name, else empty.
RK_IntSetValue LawRange(RK_UVORXNDISTUNION& u, const char* name) {
    return RK_IntSetValue(1, is(u.RXNCLASS, name) && SwitchedOn(u) ? 1 : 0);
}

bool AnyLawLive(RK_UVORXNDISTUNION& u) {
    for (const Law& law : kLaws)
        if (LawRange(u, law.name).Value().SetSize() > 0) return true;
    return false;
}

} // namespace

void RK_UVORXNDISTUNION::Members(tolvane::Members& m) {
    TOLVANE_ADD(CATEFF);
    TOLVANE_ADD(CLSDIST);
    TOLVANE_ADD(DRVFORCE);
    TOLVANE_ADD(DRVFORCETERM);
    TOLVANE_ADD(DRVFORCETERMREV);
    TOLVANE_ADD(HOLDUP);
    TOLVANE_ADD(ICFG);
    TOLVANE_ADD(IRXNCFGMODEL);
    TOLVANE_ADD(K);
    TOLVANE_ADD(KEQ);
    TOLVANE_ADD(KREV);
    TOLVANE_ADD(LNKEQ);
    TOLVANE_ADD(MW);
    TOLVANE_ADD(P);
    TOLVANE_ADD(RATE);
    TOLVANE_ADD(RHO);
    TOLVANE_ADD(RXNSTATUS);
    TOLVANE_ADD(T);
    TOLVANE_ADD(Z);
    TOLVANE_ADD(IRXNCFG);
    TOLVANE_ADD(IRXN, "UVO internal parameter; do not modify.");
    TOLVANE_ADD(RXNCLASS);
    TOLVANE_ADD(ICLS, "UVO internal parameter; do not modify.");
    TOLVANE_ADD(ISUBCLS, "UVO internal parameter; do not modify.");
    TOLVANE_ADD(IRXNCONCTYPE, "UVO internal parameter; do not modify.");
    kinetics::RegisterRateLawArrays(*this, m);
}

void RK_UVORXNDISTUNION::Dims() {
    kinetics::BindRateLawArrays(*this);
}

void RK_UVORXNDISTUNION::IndexSets(tolvane::Assignments& a) {
    for (const Law& law : kLaws) a.indexSet(this->*law.set, LawRange(*this, law.name));
}

// The class from the record and the reaction model's switch from the component list, then the
// configuration named to each law that the class and switches now call for. A law the first pass
// had no element for yet is created by the second: the host comes back to name it.
void RK_UVORXNDISTUNION::Assignments(tolvane::Assignments& a) {
    const int first = a.Next();
    const std::string reaction = IRXN.String();
    if (reaction.empty()) {
        a.number(first + 1);
        a(RXNCLASS, "");
    } else {
        if (!ExternalsBound(RXNSTATUS)) return;
        RK_UVORXNCFG* config = kinetics::Resolve(IRXNCFG);
        if (!config) return;
        RK_UVORXNPARAMUNION& record = config->RXNPARAM(reaction.c_str());
        a(RXNCLASS, record.RXNCLASS.String());
        const bool listed = kinetics::ComponentsListed(record, *this);
        a.number(first + (listed ? 2 : 3));
        a((*RXNSTATUS)(reaction.c_str()), listed ? "On" : "Off");
    }
    a.number(first + 4);
    const char* name = IRXNCFG.String();
    a.each(LawRange(*this, "PowerLaw").Value(), [&](int i) { a(POWERLAW(i).IRXNCFG, name); });
    a.each(LawRange(*this, "LHHW").Value(), [&](int i) { a(LHHW(i).IRXNCFG, name); });
    a.each(LawRange(*this, "GLHHW").Value(), [&](int i) { a(GLHHW(i).IRXNCFG, name); });
    a.each(LawRange(*this, "Equil").Value(), [&](int i) { a(EQUIL(i).IRXNCFG, name); });
}

// Without a live law nothing else determines the reaction's rate: it is zero, whether the
// reaction is switched off or its class names no law.
void RK_UVORXNDISTUNION::Equations(Model& m) {
    const std::string reaction = IRXN.String();
    if (reaction.empty()) return;
    // A reaction switched off for want of a component would otherwise give its zero rate in
    // silence: the user is told which reaction and what the component list lacks.
    if (RK_UVORXNCFG* config = kinetics::Resolve(IRXNCFG)) {
        const RK_UVORXNPARAMUNION& record = config->RXNPARAM(reaction.c_str());
        if (!kinetics::ComponentsListed(record, *this)) {
            std::string missing;
            EachElement(Difference(record.RXNCOMPS.Value(), Components(*this)), [&](const char* c) {
                missing += (missing.empty() ? "" : ", ") + std::string(c);
            });
            TxPrint(1, "%s: reaction %s is switched off: the component list lacks %s",
                    engine::ObjectName(*this).c_str(), reaction.c_str(), missing.c_str());
        }
    }
    if (AnyLawLive(*this)) return;
    if (!ExternalsBound(RATE)) return;
    m.eq0((*RATE)(reaction.c_str()));
}

TOLVANE_DEFINE_ROOT(UVORXNDISTUNION);
TOLVANE_INSTANTIATE_ARRAY_OF(S, RK_UVORXNDISTUNION);
