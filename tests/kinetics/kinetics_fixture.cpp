#include "kinetics_fixture.h"

#include "frame/vocabulary/options.h"

void RK_KINHOLDER::Members(tolvane::Members& m) {
    TOLVANE_ADD(IRXNCFG);
    TOLVANE_ADD(T);
    TOLVANE_ADD(P);
    TOLVANE_ADD(ICFG);
    TOLVANE_ADD(IRXN);
    TOLVANE_ADD(RK_IRXNCFGMODEL_SET1);
    TOLVANE_ADD(IRXNCFGMODEL);
    TOLVANE_ADD(RK_DRVFORCE_SET1);
    TOLVANE_ADD(DRVFORCE);
    TOLVANE_ADD(KEQ);
    TOLVANE_ADD(LNKEQ);
    TOLVANE_ADD(RK_CLSDIST_SET1);
    TOLVANE_ADD(CLSDIST);
    TOLVANE_ADD(RK_EQUILCALC_SET1);
    TOLVANE_ADD(EQUILCALC);
}

void RK_KINHOLDER::Dims() {
    RK_UVORXNCFG& cfg = *IRXNCFG;
    IRXNCFGMODEL.SetDim(RK_IRXNCFGMODEL_SET1);
    DRVFORCE.SetDim(RK_DRVFORCE_SET1);
    KEQ.SetDim(cfg.RXNSET);
    LNKEQ.SetDim(cfg.RXNSET);
    CLSDIST.SetDim(RK_CLSDIST_SET1);
    EQUILCALC.SetDim(RK_EQUILCALC_SET1);
}

void RK_KINHOLDER::IndexSets(tolvane::Assignments& a) {
    RK_UVORXNCFG& cfg = *IRXNCFG;
    a.indexSet(RK_IRXNCFGMODEL_SET1, RK_IntSetValue(1, 1));
    a.indexSet(RK_DRVFORCE_SET1, RK_IntSetValue(1, cfg.NCONCTYPE.Integer()));
    a.indexSet(RK_CLSDIST_SET1, RK_IntSetValue(1, cfg.NCLS.Integer()));
    a.indexSet(RK_EQUILCALC_SET1, RK_IntSetValue(1, *IRXN.String() != '\0'));
}

void RK_KINHOLDER::Assignments(tolvane::Assignments& a) {
    RK_UVORXNCFG& cfg = *IRXNCFG;
    const char* name = IRXNCFG.String();
    a(ICFG, 1);
    a(IRXNCFGMODEL(1).IRXNCFG, name);
    a.each(RK_EQUILCALC_SET1, [&](int i) { a(EQUILCALC(i).IRXNCFG, name); });
    a.each(RK_CLSDIST_SET1, [&](int k) {
        a(CLSDIST(k).IRXNCFG, name);
        a(CLSDIST(k).ICLS, k);
    });
    a.each(RK_DRVFORCE_SET1, [&](int t) {
        a(DRVFORCE(t).PHASE, cfg.ACTIVECONCTYPE(t, 1).String());
        a(DRVFORCE(t).CBASIS, cfg.ACTIVECONCTYPE(t, 2).String());
    });
}

TOLVANE_DEFINE(RK_KINHOLDER);
