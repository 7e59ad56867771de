#include "kinetics/structures/base_config.h"

#include "frame/vocabulary/components.h"

namespace {
// The two positions of a reaction's class entry (class, subclass) and of a concentration type's
// entry (phase, basis).
constexpr int kPairPositions = 2;
} // namespace

void RK_UVORXNBASECFG::Members(tolvane::Members& m) {
    TOLVANE_ADD(ACTIVEPHASE, "list of active phases");
    TOLVANE_ADD(RXNSET, "set for reaction names");
    TOLVANE_ADD(CLSSET, "set for active classes ");
    TOLVANE_ADD(RXNLISTSET, "set for reaction list");
    TOLVANE_ADD(CONCTYPESET, "set for conctype");
    TOLVANE_ADD(NRXN, "Total number of reaction");
    TOLVANE_ADD(NCLS, "Total number of active kinetic classes");
    TOLVANE_ADD(NCONCTYPE, "Total number of Conc");
    TOLVANE_ADD(UVOVERSION);
    TOLVANE_ADD(CSTOICH);
    TOLVANE_ADD(RK_RXNLIST_SET1);
    TOLVANE_ADD(RXNLIST);
    TOLVANE_ADD(RK_ACTIVECLS_SET1);
    TOLVANE_ADD(ACTIVECLS);
    TOLVANE_ADD(RK_RXNCLS_SET2);
    TOLVANE_ADD(RXNCLS);
    TOLVANE_ADD(RK_ACTIVECONCTYPE_SET1);
    TOLVANE_ADD(RK_ACTIVECONCTYPE_SET2);
    TOLVANE_ADD(ACTIVECONCTYPE);
    TOLVANE_ADD(CLSCONCTYPE);
    TOLVANE_ADD(RXNCONCTYPE);
    TOLVANE_ADD(RXNACTDEF, "Reaction activity classes");
    TOLVANE_ADD(RXNACT, "default Reaction activity value");
    TOLVANE_ADD(ACTIVEACT, "Active Activity classes for each reaction");
    TOLVANE_ADD(CALCHEATOFREACTION);
    TOLVANE_ADD(POWMETHOD);
    TOLVANE_ADD(EPSPOW);
}

// Without a component list the stoichiometry has nothing to be indexed by until the host
// attaches one.
void RK_UVORXNBASECFG::Dims() {
    if (RK_COMPONENTLISTNAME* list = ComponentList())
        CSTOICH.SetDim(ACTIVEPHASE, list->ComponentSet());
    RXNLIST.SetDim(RK_RXNLIST_SET1);
    ACTIVECLS.SetDim(RK_ACTIVECLS_SET1);
    RXNCLS.SetDim(RXNSET, RK_RXNCLS_SET2);
    ACTIVECONCTYPE.SetDim(RK_ACTIVECONCTYPE_SET1, RK_ACTIVECONCTYPE_SET2);
    CLSCONCTYPE.SetDim(CLSSET);
    RXNCONCTYPE.SetDim(RXNSET);
    RXNACT.SetDim(RXNACTDEF);
    ACTIVEACT.SetDim(RXNSET);
}

// The first pass sizes the reaction list from the count as it stood before the assignments; the
// second from the count they derive from RXNSET.
void RK_UVORXNBASECFG::IndexSets(tolvane::Assignments& a) {
    a.indexSet(RK_RXNLIST_SET1, RK_IntSetValue(1, NRXN.Integer()));
    a.indexSet(RK_ACTIVECLS_SET1, RK_IntSetValue(1, NCLS.Integer()));
    a.indexSet(RK_RXNCLS_SET2, RK_IntSetValue(1, kPairPositions));
    a.indexSet(RK_ACTIVECONCTYPE_SET1, RK_IntSetValue(1, NCONCTYPE.Integer()));
    a.indexSet(RK_ACTIVECONCTYPE_SET2, RK_IntSetValue(1, kPairPositions));
}

void RK_UVORXNBASECFG::Assignments(tolvane::Assignments& a) {
    a(UVOVERSION, "20.0");
    a(CLSSET, RK_IntSetValue(1, NCLS.Integer()));
    a(CONCTYPESET, RK_IntSetValue(1, NCONCTYPE.Integer()));
    a(NRXN, RXNSET.Size());
    a(RXNLISTSET, RK_IntSetValue(1, NRXN.Integer()));
    a.each(RXNACTDEF, [&](const char* c) { a(RXNACT(c), 1); });
    a.each(RXNACTDEF, [&](const char* c) { a(RXNACT(c).SPEC(), RK_FIXED); });
    a(CALCHEATOFREACTION, "Yes");
    a(EPSPOW, 0.0001);
}

TOLVANE_DEFINE_ROOT(UVORXNBASECFG);
TOLVANE_INSTANTIATE_STRUCTURE_REF(RK_UVORXNBASECFG);
