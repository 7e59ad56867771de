#pragma once
// The port of a solid substream: a mole-fraction port with the substream's type and name, its
// mass-based state, a particle size distribution (PSD) and the component attributes of its
// components. Most of its structure comes from the options of its component list: which
// components carry which attribute, the valid substream names, the distribution's name, its
// number of intervals and their sizes.
#include "brenik/parameters.h"
#include "ports/main_port.h"
#include "types/parameters/option_types.h"
#include "types/parameters/parameter_arrays.h"

class TOLVANE_EXPORT RK_SOLIDPORT : public RK_MOLEFRACTIONPORT {
public:
    using Attributes = RK_ARRAY_SS<RK_COMPONENTATTRIBUTE, RK_COMPONENTATTRIBUTE>;

    RK_SUBSTREAMTYPES SUBSTREAMTYPE;
    RK_SUBSTREAMNAMESTYPE SUBSTREAMNAME;
    RK_FLOW_MASS FM;
    RK_ARRAY_S<RK_MASSFRACTION, RK_MASSFRACTION> ZM;
    RK_VOL_MASS VM;
    RK_ENTH_MASS HM;
    RK_STRINGPARAMETER PSDNAME;
    RK_INTEGERPARAMETER NINTERVALS;
    RK_INTEGERSET INTERVALS;
    RK_INTEGERSET INTERVALS1;
    RK_ARRAY_I<RK_LENGTHPARAMETER, RK_LENGTHPARAMETER> SIZES;
    RK_ARRAY_I<RK_FRACTION, RK_FRACTION> PSDZW;
    RK_STRINGSET CAUSRELEMENTS;
    // Component attributes: each array over the components that carry it and CAUSRELEMENTS.
    Attributes CAUSR1;
    RK_STRINGSET RK_CAUSR1_SET1;
    Attributes CAUSR2;
    RK_STRINGSET RK_CAUSR2_SET1;
    Attributes CAUSR3;
    RK_STRINGSET RK_CAUSR3_SET1;
    Attributes CAUSR4;
    RK_STRINGSET RK_CAUSR4_SET1;
    Attributes CAUSR5;
    RK_STRINGSET RK_CAUSR5_SET1;
    Attributes CAUSRA;
    RK_STRINGSET RK_CAUSRA_SET1;
    Attributes CAUSRB;
    RK_STRINGSET RK_CAUSRB_SET1;
    Attributes CAUSRC;
    RK_STRINGSET RK_CAUSRC_SET1;
    Attributes CAUSRD;
    RK_STRINGSET RK_CAUSRD_SET1;
    Attributes CAUSRE;
    RK_STRINGSET RK_CAUSRE_SET1;
    Attributes CACLASS0;
    RK_STRINGSET RK_CACLASS0_SET1;
    // Analyses: each array over the components analysed and the analysis' fixed elements.
    Attributes PROXANAL;
    RK_STRINGSET RK_PROXANAL_SET1;
    RK_STRINGSET RK_PROXANAL_SET2;
    Attributes ULTANAL;
    RK_STRINGSET RK_ULTANAL_SET1;
    RK_STRINGSET RK_ULTANAL_SET2;
    Attributes SULFANAL;
    RK_STRINGSET RK_SULFANAL_SET1;
    RK_STRINGSET RK_SULFANAL_SET2;
    Attributes GENANAL;
    RK_STRINGSET RK_GENANAL_SET1;
    RK_STRINGSET RK_GENANAL_SET2;

    // The most intervals a distribution may have. A count from the options (or set by the user)
    // that is negative or larger reads as 0: no intervals.
    static constexpr int kMaxIntervals = 1000;

    TOLVANE_TYPE(RK_SOLIDPORT, RK_MOLEFRACTIONPORT, "Port SOLIDPORT\t2006.5", Members, Dims,
                 IndexSets, Assignments);
};
TOLVANE_EXTERN_WRAPPERS(RK_SOLIDPORT)
