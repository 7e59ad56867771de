#pragma once
// The four-phase polymer flash model: splits the enclosing model's mixture into a vapour, two
// liquids and a polymer phase, with the local property models alone. Its state, the polymer
// phase and the polymer data are the enclosing model's members of the same names (its
// externals); it owns the options, the local data set with the liquids' locks, the phase
// factors, the K-values, the efficiencies and the equilibrium residual slots. The polymer
// components stay out of the vapour and the liquids; every other component divides between the
// second liquid and the polymer phase by its partition coefficient, or, in MONSET, between the
// vapour and the polymer phase by the Flory-Huggins relation. Its own feed Z, which no row reads
// and the enclosing model balances, is what it starts from (props_flash4_start.cpp). Created as
// a root, with no enclosing model to stand for, it fails its assignments and its set-up with a
// message.
#include "brenik/generic.h"
#include "frame/container.h"
#include "types/parameters/holder_links.h"
#include "types/parameters/numeric_types.h"
#include "types/parameters/option_types.h"
#include "types/variables/array_instances.h"
#include "types/variables/arrays.h"
#include "types/variables/variables.h"
#include "zebexp/equilibrium.h"

using RK_FLASH4_INTERACTIONS = RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE>;
using RK_FLASH4_KVALUES = RK_ARRAY_S<RK_K_VALUE, RK_K_VALUE>;
using RK_FLASH4_WEIGHTS = RK_ARRAY_S<RK_MOLWEIGHT, RK_MOLWEIGHT>;
using RK_FLASH4_PRESSURES = RK_ARRAY_S<RK_PRESSURE, RK_PRESSURE>;
using RK_FLASH4_SEGMENTFLOWS = RK_ARRAY_S<RK_SEG_MASS, RK_SEG_MASS>;
using RK_FLASH4_FRACTIONS = RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION>;
using RK_FLASH4_MASSFRACTIONS = RK_ARRAY_S<RK_MASSFRACTION, RK_MASSFRACTION>;

// The enclosing model's members that the flash stands for (its externals, registered first, in
// this order), each with its type there.
#define TOLVANE_FLASH4_STATE(X)                                                                    \
    X(RK_FLASH4_INTERACTIONS, CHI)                                                                 \
    X(RK_ENTH_MOL_LIQ, HL1)                                                                        \
    X(RK_ENTH_MOL_LIQ, HL2)                                                                        \
    X(RK_ENTH_MOL_LIQ, HLP)                                                                        \
    X(RK_ENTH_MOL_VAP, HV)                                                                         \
    X(RK_FLASH4_KVALUES, KP2)                                                                      \
    X(RK_LIQFRACTION, LF1)                                                                         \
    X(RK_LIQFRACTION, LF2)                                                                         \
    X(RK_LIQFRACTION, LFP)                                                                         \
    X(RK_FLASH4_WEIGHTS, MWC)                                                                      \
    X(RK_MOLWEIGHT, MWL1)                                                                          \
    X(RK_MOLWEIGHT, MWL2)                                                                          \
    X(RK_MOLWEIGHT, MWP)                                                                           \
    X(RK_PRESSURE, P)                                                                              \
    X(RK_YESNO, PARTITION)                                                                         \
    X(RK_FRACTION, PHIP)                                                                           \
    X(RK_FLASH4_PRESSURES, PSAT)                                                                   \
    X(RK_DENS_MOL_LIQ, RHOL1)                                                                      \
    X(RK_DENS_MOL_LIQ, RHOL2)                                                                      \
    X(RK_DENS_MOL_LIQ, RHOLP)                                                                      \
    X(RK_DENS_MASS_LIQ, RHOML1)                                                                    \
    X(RK_DENS_MOL_VAP, RHOV)                                                                       \
    X(RK_FLASH4_SEGMENTFLOWS, SFLOWC)                                                              \
    X(RK_SMOM_MASS, SMOMC)                                                                         \
    X(RK_TEMPERATURE, T)                                                                           \
    X(RK_REALPARAMETER, TAU_KPY)                                                                   \
    X(RK_VAPFRACTION, VF)                                                                          \
    X(RK_FLASH4_FRACTIONS, X1)                                                                     \
    X(RK_FLASH4_FRACTIONS, X2)                                                                     \
    X(RK_FLASH4_MASSFRACTIONS, XMA)                                                                \
    X(RK_FLASH4_MASSFRACTIONS, XMM)                                                                \
    X(RK_FLASH4_MASSFRACTIONS, XMP)                                                                \
    X(RK_FLASH4_FRACTIONS, XP)                                                                     \
    X(RK_FLASH4_FRACTIONS, Y)                                                                      \
    X(RK_ZMOM_MASS, ZMOMC)
#define TOLVANE_FLASH4_EXTERNAL(TYPE, NAME) RK_External<TYPE> NAME;
// Registers the member NAME of the registering type (the flash, or its enclosing model).
#define TOLVANE_FLASH4_REGISTER(TYPE, NAME) TOLVANE_ADD(NAME);

class TOLVANE_EXPORT RK_PROPS_FLASH4 : public RK_GENERICMODEL, public RK_EquilibriumModel {
    TOLVANE_GLOBAL_LINKS(TOLVANE_PROPS_FLASH4_LINKS)
public:
    TOLVANE_FLASH4_STATE(TOLVANE_FLASH4_EXTERNAL)
    RK_COMPONENTLISTNAME POLYNRTL;
    RK_PROPERTYMODE PROPMODE;
    RK_FLASHMODE FLASHBASIS;
    RK_STRINGPARAMETER RIGOR;
    RK_ONOFF PROPDAMPING;
    RK_FLASHSMOOTHTOL FLASHSMOOTHTOL;
    RK_ONOFF LLSTABILITYCHECK;
    RK_STRINGSET KEYCOMPS;
    RK_ARRAY_S<RK_STRINGPARAMETER, RK_STRINGPARAMETER> KEYCOMPSA;
    RK_STRINGSET RK_KEYCOMPSA_SET1;
    RK_LIQIDMETHODPARAM LIQIDMETHOD;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> Z;
    RK_VAPFRACTION_WIDE VFR;
    RK_ENTH_MOL H;
    RK_MOLWEIGHT MWV;
    RK_ARRAY_S<RK_POS_SMALL, RK_POS_SMALL> EFF1;
    RK_ARRAY_S<RK_POS_SMALL, RK_POS_SMALL> EFF2;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> YIN;
    RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE> RESID;
    RK_STRINGSET POLYMER;
    RK_ARRAY_S<RK_K_VALUE, RK_K_VALUE> K1;
    RK_ARRAY_S<RK_K_VALUE, RK_K_VALUE> K2;
    RK_ARRAY_S<RK_K_VALUE, RK_K_VALUE> KPC;
    RK_DENS_MASS_LIQ RHOML2;
    RK_NOTYPE LOCK1;
    RK_NOTYPE LOCK2;
    RK_PHASEFACTOR VFACTOR;
    RK_PHASEFACTOR L1FACTOR;
    RK_PHASEFACTOR L2FACTOR;
    RK_PHASEFACTOR PFACTOR;
    RK_NOTYPE ZFACTOR;
    RK_NOTYPE DSID;
    RK_STRINGSET SEGMENTS;
    RK_TMOM_MASS TMOMC;

    int StartFromRoutine() override;
    std::string DisagreementWithRoutine() override;

    TOLVANE_TYPE(RK_PROPS_FLASH4, RK_GENERICMODEL, "Model PROPS_FLASH4\t2006.5", Members, Dims,
                 IndexSets, Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_PROPS_FLASH4)
