#pragma once
// The material ports: the mole-fraction port with the vapour fraction, then the slip, then the
// polymer attributes of segments, sites and catalysts.
#include "ports/main_port.h"

class TOLVANE_EXPORT RK_MATERIALPORT : public RK_MOLEFRACTIONPORT {
public:
    RK_FRACTION AV;

    TOLVANE_CONTAINER(RK_MATERIALPORT, RK_MOLEFRACTIONPORT, "Port MATERIALPORT\t2006.5");

private:
    void Members(tolvane::Members& m);
    void Assignments(tolvane::Assignments& a);
};

class TOLVANE_EXPORT RK_MATERIALPORTR : public RK_MATERIALPORT {
public:
    RK_NOTYPE SLIP;

    TOLVANE_CONTAINER(RK_MATERIALPORTR, RK_MATERIALPORT, "Port MATERIALPORTR\t2006.5");

private:
    void Members(tolvane::Members& m);
    void Assignments(tolvane::Assignments& a);
};

// The sets are the polymer stream's to assign; the port only sizes its arrays by them.
class TOLVANE_EXPORT RK_MATERIALPORTRP : public RK_MATERIALPORTR {
public:
    RK_STRINGSET SEGMENTS;
    RK_INTEGERSET SITES;
    RK_STRINGSET ATTS;
    RK_STRINGSET SEGATTS;
    RK_STRINGSET SITEATTS;
    RK_STRINGSET SITESEGATTS;
    RK_STRINGSET CATATTS;
    RK_STRINGSET CATSITEATTS;
    RK_ARRAY_S<RK_POLATTRIBUTES, RK_POLATTRIBUTES> POLSCALAR;
    RK_ARRAY_SS<RK_POLATTRIBUTES, RK_POLATTRIBUTES> POLSEG;
    RK_ARRAY_IS<RK_POLATTRIBUTES, RK_POLATTRIBUTES> POLSITE;
    RK_ARRAY_SIS<RK_POLATTRIBUTES, RK_POLATTRIBUTES> POLSITESEG;
    RK_ARRAY_S<RK_POLATTRIBUTES, RK_POLATTRIBUTES> CATSCALAR;
    RK_ARRAY_IS<RK_POLATTRIBUTES, RK_POLATTRIBUTES> CATSITE;
    RK_INTEGERSET RSET;
    RK_ARRAY_I<RK_POS_LARGE, RK_POS_LARGE> W;

    TOLVANE_CONTAINER(RK_MATERIALPORTRP, RK_MATERIALPORTR, "Port MATERIALPORTRP\t2006.5");

private:
    void Members(tolvane::Members& m);
    void Dims();
    void Assignments(tolvane::Assignments& a);
};

extern template class RK_External<RK_MATERIALPORT>;
extern template class RK_Virtual<RK_MATERIALPORT>;
extern template class RK_External<RK_MATERIALPORTR>;
extern template class RK_Virtual<RK_MATERIALPORTR>;
extern template class RK_External<RK_MATERIALPORTRP>;
extern template class RK_Virtual<RK_MATERIALPORTRP>;
