/*
 * Declares a model whose variables are public members, because the shared flash helpers receive
 * the whole object and work on it directly. The framework reaches it through the five methods
 * named in the type macro and through the overrides for starts and row checks.
 */
#pragma once
// The three-phase flash model with entropy: the three-phase flash that also balances the mixture
// entropy S against the vapour's and the liquids' entropies SV, SL1 and SL2, each from the phase's
// entropy routine beside its enthalpy routine (by the local property method from the phase's own
// entropy data set).
#include "brenik/generic.h"
#include "frame/container.h"
#include "types/parameters/holder_links.h"
#include "types/parameters/numeric_types.h"
#include "types/parameters/option_types.h"
#include "types/variables/array_instances.h"
#include "types/variables/arrays.h"
#include "types/variables/variables.h"
#include "zebexp/equilibrium.h"

class TOLVANE_EXPORT RK_PROPS_FLASH3_ENTR : public RK_GENERICMODEL, public RK_EquilibriumModel {
    TOLVANE_GLOBAL_LINKS(TOLVANE_PROPS_FLASH3_LINKS)
public:
    RK_PROPERTYMODE PROPMODE;
    RK_EFFICTYPE EFFTYPE;
    RK_FLASHMODE FLASHBASIS;
    RK_STRINGPARAMETER RIGOR;
    RK_ONOFF PROPDAMPING;
    RK_FLASHSMOOTHTOL FLASHSMOOTHTOL;
    RK_ONOFF LLSTABILITYCHECK;
    RK_STRINGSET KEYCOMPS;
    RK_ARRAY_S<RK_STRINGPARAMETER, RK_STRINGPARAMETER> KEYCOMPSA;
    RK_STRINGSET RK_KEYCOMPSA_SET1;
    RK_LIQIDMETHODPARAM LIQIDMETHOD;
    RK_STRINGPARAMETER VALIDPHASES;
    RK_TEMPERATURE T;
    RK_PRESSURE P;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X1;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X2;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> Y;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> Z;
    RK_LIQFRACTION LF1;
    RK_LIQFRACTION LF2;
    RK_VAPFRACTION VF;
    // In the two-phase model the one-component split holds VF to VF - VFACTOR + LFACTOR limited to
    // 0..1: VF 0 with VFACTOR 0.2 gives -0.2, limited to 0.
    RK_VAPFRACTION_WIDE VFR;
    RK_ENTR_MOL S;
    RK_ENTR_MOL_LIQ SL1;
    RK_ENTR_MOL_LIQ SL2;
    RK_ENTR_MOL_VAP SV;
    RK_ENTH_MOL H;
    RK_ENTH_MOL_LIQ HL1;
    RK_ENTH_MOL_LIQ HL2;
    RK_ENTH_MOL_VAP HV;
    RK_DENS_MOL_LIQ RHOL1;
    RK_DENS_MOL_LIQ RHOL2;
    RK_DENS_MOL_VAP RHOV;
    RK_MOLWEIGHT MWL1;
    RK_MOLWEIGHT MWL2;
    RK_MOLWEIGHT MWV;
    RK_ARRAY_S<RK_POS_SMALL, RK_POS_SMALL> EFF1;
    RK_ARRAY_S<RK_POS_SMALL, RK_POS_SMALL> EFF2;
    // The two-phase polymer Murphree row is Y = YIN + EFF (K X - YIN): YIN 0.2, K X 0.6 and EFF
    // 0.5 give Y 0.4.
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> YIN;
    RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE> RESID;
    RK_ARRAY_S<RK_K_VALUE, RK_K_VALUE> K1;
    RK_ARRAY_S<RK_K_VALUE, RK_K_VALUE> K2;
    RK_DENS_MASS_LIQ RHOML1;
    RK_DENS_MASS_LIQ RHOML2;
    RK_NOTYPE LOCK1;
    RK_NOTYPE LOCK2;
    RK_PHASEFACTOR VFACTOR;
    RK_PHASEFACTOR L1FACTOR;
    RK_PHASEFACTOR L2FACTOR;
    RK_NOTYPE ZFACTOR;
    RK_NOTYPE DSID;
    // Each phase has its own entropy data set, apart from DSID, because the phases differ in
    // composition.
    RK_NOTYPE DSID_ENTR_VAP;
    RK_NOTYPE DSID_ENTR_LIQ1;
    RK_NOTYPE DSID_ENTR_LIQ2;
    RK_YESNO POLYMERPROP;
    // Index of SFLOWC; the enclosing polymer stream assigns it, not this model.
    RK_STRINGSET SEGMENTS;
    RK_ZMOM_MASS ZMOMC;
    RK_ARRAY_S<RK_SEG_MASS, RK_SEG_MASS> SFLOWC;
    RK_SMOM_MASS SMOMC;

    int StartFromRoutine() override;
    int StartFromGiven() override;
    std::optional<double> GivenTemperature() override;
    void FindRowState() override;
    std::string DisagreementWithRoutine() override;
    std::string RowsCannotHold() override;

    // The macro must also declare these five methods, since the class body does not and the source
    // file defines them.
    TOLVANE_TYPE(RK_PROPS_FLASH3_ENTR, RK_GENERICMODEL, "Model PROPS_FLASH3_ENTR\t2006.5", Members,
                 Dims, IndexSets, Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_PROPS_FLASH3_ENTR)
