/*
 * Builds the material ports in three levels, each registering and assigning only what it adds to
 * its base. The last level registers its index sets along with the attribute arrays, and Dims then
 * sizes the arrays from those sets, so a change to a set changes the shape of each array that uses
 * it.
 */
#include "ports/material_port.h"

void RK_MATERIALPORT::Members(tolvane::Members& m) {
    m.add(AV, "AV");
}

void RK_MATERIALPORT::Assignments(tolvane::Assignments& a) {
    a(AV, 1.0);
}

void RK_MATERIALPORTR::Members(tolvane::Members& m) {
    m.add(SLIP, "SLIP");
}

void RK_MATERIALPORTR::Assignments(tolvane::Assignments& a) {
    a(SLIP, 1.0);
}

void RK_MATERIALPORTRP::Members(tolvane::Members& m) {
    m.add(SEGMENTS, "SEGMENTS");
    m.add(SITES, "SITES");
    m.add(ATTS, "ATTS");
    m.add(SEGATTS, "SEGATTS");
    m.add(SITEATTS, "SITEATTS");
    m.add(SITESEGATTS, "SITESEGATTS");
    m.add(CATATTS, "CATATTS");
    m.add(CATSITEATTS, "CATSITEATTS");
    m.add(POLSCALAR, "POLSCALAR");
    m.add(POLSEG, "POLSEG");
    m.add(POLSITE, "POLSITE");
    m.add(POLSITESEG, "POLSITESEG");
    m.add(CATSCALAR, "CATSCALAR");
    m.add(CATSITE, "CATSITE");
    m.add(RSET, "RSET");
    m.add(W, "W");
}

void RK_MATERIALPORTRP::Dims() {
    POLSCALAR.SetDim(ATTS);
    POLSEG.SetDim(SEGMENTS, SEGATTS);
    POLSITE.SetDim(SITES, SITEATTS);
    // The index order is segment, site, attribute: string, integer, string, as the array type has
    // it.
    POLSITESEG.SetDim(SEGMENTS, SITES, SITESEGATTS);
    CATSCALAR.SetDim(CATATTS);
    CATSITE.SetDim(SITES, CATSITEATTS);
    W.SetDim(RSET);
}

void RK_MATERIALPORTRP::Assignments(tolvane::Assignments& a) {
    a.each(RSET, [&](int i) {
        // The lower bound becomes -1, which admits negative values down to there; an index without
        // an element in W is skipped.
        if (auto* w = W.Lookup(i)) a(w->LOWER(), -1);
    });
}

TOLVANE_CONTAINER_DEFINE(RK_MATERIALPORT);
TOLVANE_CONTAINER_WRAPPERS(RK_MATERIALPORT);
TOLVANE_CONTAINER_DEFINE(RK_MATERIALPORTR);
TOLVANE_CONTAINER_WRAPPERS(RK_MATERIALPORTR);
TOLVANE_CONTAINER_DEFINE(RK_MATERIALPORTRP);
TOLVANE_CONTAINER_WRAPPERS(RK_MATERIALPORTRP);
