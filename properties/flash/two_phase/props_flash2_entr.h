/*
 * Declares a flash model whose options, state, phase properties and polymer quantities are all
 * public members, so that shared flash code can work on the model directly. The class joins the
 * generic model base with the equilibrium interface, whose overrides supply starting values, row
 * state and messages. Members must be registered and arrays sized in the source file, so a new
 * member here needs a matching entry there.
 */
#pragma once
// The two-phase flash model with entropy: the two-phase flash that also gives the mixture and
// phase molar entropies, with local data sets of its own for the two phase entropies.
#include "brenik/generic.h"
#include "frame/container.h"
#include "types/parameters/holder_links.h"
#include "types/parameters/numeric_types.h"
#include "types/parameters/option_types.h"
#include "types/variables/array_instances.h"
#include "types/variables/arrays.h"
#include "types/variables/variables.h"
#include "zebexp/equilibrium.h"

class TOLVANE_EXPORT RK_PROPS_FLASH2_ENTR : public RK_GENERICMODEL, public RK_EquilibriumModel {
    TOLVANE_GLOBAL_LINKS(TOLVANE_PROPS_FLASH2_LINKS)
public:
    RK_PROPERTYMODE PROPMODE;
    RK_EFFICTYPE EFFTYPE;
    RK_FLASHMODE FLASHBASIS;
    RK_ONOFF PROPDAMPING;
    RK_FLASHSMOOTHTOL FLASHSMOOTHTOL;
    RK_STRINGPARAMETER VALIDPHASES;
    RK_TEMPERATURE T;
    RK_PRESSURE P;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> Y;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> Z;
    RK_LIQFRACTION LF;
    RK_VAPFRACTION VF;
    // Kept apart from VF with a wider type, and given its own wide bounds in Assignments.
    RK_VAPFRACTION_WIDE VFR;
    RK_ENTH_MOL H;
    RK_ENTH_MOL_LIQ HL;
    RK_ENTH_MOL_VAP HV;
    RK_DENS_MOL_LIQ RHOL;
    RK_DENS_MOL_VAP RHOV;
    RK_MOLWEIGHT MWL;
    RK_MOLWEIGHT MWV;
    RK_ARRAY_S<RK_POS_SMALL, RK_POS_SMALL> EFF;
    // Fixed by specification in Assignments without a value, unlike X, Y and Z, which get even
    // fractions.
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> YIN;
    RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE> RESID;
    RK_ENTR_MOL S;
    RK_ENTR_MOL_LIQ SL;
    RK_ENTR_MOL_VAP SV;
    RK_ARRAY_S<RK_K_VALUE, RK_K_VALUE> K;
    RK_DENS_MASS_LIQ RHOML;
    RK_PHASEFACTOR VFACTOR;
    RK_PHASEFACTOR LFACTOR;
    RK_NOTYPE ZFACTOR;
    RK_NOTYPE DSID;
    // The vapour and liquid entropies each have their own data set number, separate from DSID.
    RK_NOTYPE DSID_ENTR_VAP;
    RK_NOTYPE DSID_ENTR_LIQ;
    RK_YESNO POLYMERPROP;
    RK_STRINGSET SEGMENTS;
    RK_ZMOM_MASS ZMOMC;
    // Indexed by SEGMENTS, unlike the other arrays, which run over components.
    RK_ARRAY_S<RK_SEG_MASS, RK_SEG_MASS> SFLOWC;
    RK_SMOM_MASS SMOMC;

    int StartFromRoutine() override;
    int StartFromGiven() override;
    std::optional<double> GivenTemperature() override;
    void FindRowState() override;
    std::string DisagreementWithRoutine() override;
    std::string RowsCannotHold() override;

    // Names the four functions that register, size, assign and write equations for this type, so
    // renaming one means changing it here too.
    TOLVANE_TYPE(RK_PROPS_FLASH2_ENTR, RK_GENERICMODEL, "Model PROPS_FLASH2_ENTR\t2006.5", Members,
                 Dims, Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_PROPS_FLASH2_ENTR)
