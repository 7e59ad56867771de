#include "kinetics/submodels/class_dist_union.h"

#include "frame/vocabulary/options.h"

using namespace tolvane;

namespace {
// The number of class models: the subclasses of a generalised-LHHW class, none for another law.
int ClassModels(RK_UVOCLSDISTUNION& u) {
    RK_UVORXNCFG* config = kinetics::Resolve(u.IRXNCFG);
    if (!config) return 0;
    RK_UVOCLSPARAMUNION& cls = config->CLSPARAM(u.ICLS.Integer());
    return is(cls.RXNCLASS, "GLHHW") ? cls.NSUBCLS.Integer() : 0;
}
} // namespace

void RK_UVOCLSDISTUNION::Members(tolvane::Members& m) {
    tolvane::kinetics::RegisterClassState(*this, m);
    TOLVANE_ADD(IRXNCFG);
    TOLVANE_ADD(ICLS, "UVO internal parameter; do not modify.");
    TOLVANE_ADD(ICLSCONCTYPE, "UVO internal parameter; do not modify.");
    TOLVANE_ADD(RK_GLHHW_SET1);
    TOLVANE_ADD(GLHHW);
}

void RK_UVOCLSDISTUNION::Dims() {
    GLHHW.SetDim(RK_GLHHW_SET1);
}

void RK_UVOCLSDISTUNION::IndexSets(tolvane::Assignments& a) {
    a.indexSet(RK_GLHHW_SET1, RK_IntSetValue(1, ClassModels(*this)));
}

// Each class model reads the configuration this union names, at its own subclass.
void RK_UVOCLSDISTUNION::Assignments(tolvane::Assignments& a) {
    const RK_IntSetValue subclasses(1, ClassModels(*this));
    a.each(subclasses.Value(), [&](int s) { a(GLHHW(s).IRXNCFG, IRXNCFG.String()); });
    a.each(subclasses.Value(), [&](int s) { a(GLHHW(s).ISUBCLS, s); });
}

TOLVANE_DEFINE_ROOT(UVOCLSDISTUNION);
TOLVANE_INSTANTIATE_ARRAY_OF(I, RK_UVOCLSDISTUNION);
