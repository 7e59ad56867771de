/*
 * Declares the stream as options, index sets, variables and conditional sub-model arrays, worked
 * on by five methods. Options and port connections decide the sets, the sets decide which elements
 * exist, and Assignments fixes or frees variables and passes settings to sub-models that already
 * exist. Member declaration, registration, dimensioning and set filling all expand the same macro
 * list, but Assignments names the sub-models one by one, so a new row that needs settings must
 * also be added there.
 */
#pragma once
// The material stream: the stream of every material connection. It joins an optional inlet IN_F
// to an optional outlet OUT_P; with nothing at the inlet it is a feed, specified on a flow basis
// and a composition basis, possibly through assays and blends. One forward property sub-model
// (while the inlet is unconnected) and, under reverse flow, one reverse-flow twin (while the
// outlet is unconnected) give it its phase properties; its options select which. It may hold the
// stream sensor.
#include "brenik/generic.h"
#include "frame/container.h"
#include "frame/script.h"
#include "ports/reverse_flow_port.h"
#include "properties/electrolyte/chemistry.h"
#include "properties/electrolyte/props_eflash.h"
#include "properties/flash/free_water/props_flash2w.h"
#include "properties/flash/three_phase/props_flash3.h"
#include "properties/flash/two_phase/props_flash2.h"
#include "properties/liquid_liquid/props_lwe.h"
#include "properties/single_phase/props_liquid.h"
#include "properties/single_phase/props_vapor.h"
#include "sensor/strmsensor.h"
#include "streams/material/assay_blend.h"
#include "streams/material/stream_helper_members.h"
#include "streams/material/stream_helper_table.h"
#include "types/parameters/global_structure_ref.h"
#include "types/parameters/holder_links.h"
#include "types/parameters/option_types.h"
#include "types/variables/array_instances.h"
#include "types/variables/arrays.h"
#include "types/variables/variables.h"
#include "types/variables/wrappers.h"

// The electrolyte flash as a conditional sub-model.
using RK_PEFLASH_ARRAY = RK_ARRAY_I<RK_PROPS_EFLASH, RK_PROPS_EFLASH>;

// The conditional property sub-models of one flow direction, in declaration order: the array,
// its element array type, the phase option that selects it and the switch that tells an
// electrolyte kind from a plain one (stream_selection.h).
#define TOLVANE_MATERIALSTREAM_SUBMODELS(X)                                                        \
    X(PVAP, RK_PVAP_ARRAY, kVaporOnly, kEflashNo)                                                  \
    X(PEVAP, RK_PEFLASH_ARRAY, kVaporOnly, kEflashYes)                                             \
    X(PLIQ, RK_PLIQ_ARRAY, kLiquidOnly, kTrueCompsNo)                                              \
    X(PELIQ, RK_PEFLASH_ARRAY, kLiquidOnly, kTrueCompsYes)                                         \
    X(PLIQW, RK_PLIQW_ARRAY, kLiquidFreeWater, kAny)                                               \
    X(PFLASH2, RK_PFLASH2_ARRAY, kVaporLiquid, kTrueCompsNo)                                       \
    X(PEFLASH2, RK_PEFLASH_ARRAY, kVaporLiquid, kTrueCompsYes)                                     \
    X(PFLASH2W, RK_PFLASH2W_ARRAY, kVaporLiquidFreeWater, kAny)                                    \
    X(PFLASH3, RK_PFLASH3_ARRAY, kVaporLiquidLiquid, kAny)

// Pastes NAME into both members, so the row PVAP gives the array PVAP and the set RK_PVAP_SET1.
// PHASE and SWITCH go unused because the list passes four arguments to whichever macro it is
// given.
#define TOLVANE_MATERIALSTREAM_FORWARD_MEMBER(NAME, ARRAY, PHASE, SWITCH)                          \
    ARRAY NAME;                                                                                    \
    RK_INTEGERSET RK_##NAME##_SET1;
#define TOLVANE_MATERIALSTREAM_REVERSE_MEMBER(NAME, ARRAY, PHASE, SWITCH)                          \
    ARRAY NAME##_REV;                                                                              \
    RK_INTEGERSET RK_##NAME##_REV_SET1;

class TOLVANE_EXPORT RK_MATERIALSTREAM : public RK_GENERICSTREAM {
    TOLVANE_GLOBAL_LINKS(TOLVANE_MATERIALSTREAM_LINKS)
public:
    // Assignments fixes IN_F.AV at 1 when the inlet is open or cut, and also when it is connected
    // but its AV is not matched.
    RK_MATERIALPORTRREV IN_F;
    // Under reverse flow a connected outlet gets its unmatched reverse values fixed. An open one,
    // with a connected and uncut inlet, has TREV fixed at the stream's own T.
    RK_MATERIALPORTRREV OUT_P;
    RK_VALIDFWPHASETYPE VALIDPHASES;
    RK_FLOWBASISVAL FLOWBASIS;
    // Selects at most one specified composition to fix over FEEDINDEX. For Mass-Frac the step
    // starts at 133 and adds offset 3, so statement 136 fixes ZMR and the other arrays of the
    // chain are left alone.
    RK_COMPBASISVAL COMPBASIS;
    // When false on a component-flow basis, the specified total flow is freed, because the
    // component flows already determine it: flows of 2 and 3 give 5, and a separately fixed total
    // could contradict that. PDRIVEN sets this back to true, yet frees the total on its own
    // account.
    RK_LOGICALPARAMETER TOTFLOWSPEC;
    // Takes its default through GLOBALPDRIVEN, which is dereferenced and so must be bound before
    // Assignments runs.
    RK_LOGICALPARAMETER PDRIVEN;
    RK_SOLVENTTYPE SOLVENT;
    RK_LOGICALPARAMETER ASSAYBLEND;
    RK_STRINGSET FEEDCOMPS;
    RK_STRINGSET FEEDINDEX;
    RK_STRINGSET FEEDINDEX1;
    RK_STRINGSET VCOMPS;
    RK_STRINGSET LCOMPS;
    RK_STRINGSET L1COMPS;
    RK_STRINGSET L2COMPS;
    RK_STRINGSET ASSAYNAMES;
    RK_STRINGSET BLENDNAMES;
    RK_YESNO SENSORACTIVE;
    // The value Cut makes a connected inlet count as open for the feed: the stream gets its own
    // feed names and specification, and PressureSpecification acts on IN_F.P instead of P.
    RK_PASSTHROUGHVAL PASSTHROUGH;
    RK_FLASHMODE FLASHBASIS;
    // Flows may go negative only under reverse flow; otherwise Assignments sets the lower bound of
    // the total and component flows to 0.
    RK_FLOW_MOL_REV F;
    RK_FLOW_MASS_REV FM;
    RK_FLOW_VOL_REV FV;
    RK_FLOW_VOL_REV FVLSTD;
    RK_FLOW_MOL_REV FR;
    RK_FLOW_MASS_REV FMR;
    RK_FLOW_VOL_REV FVR;
    RK_FLOW_VOL_REV FVLSTDR;
    // Starts at 1/n for n components, so 0.25 for four. Without components nothing is assigned,
    // which avoids dividing by zero.
    RK_ARRAY_S<RK_MOLEFRACTION_WIDE, RK_MOLEFRACTION_WIDE> ZR;
    RK_ARRAY_S<RK_MASSFRACTION_WIDE, RK_MASSFRACTION_WIDE> ZMR;
    RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE> ZVLSTDR;
    RK_ARRAY_S<RK_FLOW_MOL_REV, RK_FLOW_MOL_REV> FCR;
    RK_ARRAY_S<RK_FLOW_MASS_REV, RK_FLOW_MASS_REV> FMCR;
    RK_ARRAY_S<RK_FLOW_VOL_REV, RK_FLOW_VOL_REV> FVLSTDCR;
    RK_ARRAY_S<RK_MOLEFRACTION_WIDE, RK_MOLEFRACTION_WIDE> Z;
    RK_ARRAY_S<RK_MASSFRACTION_WIDE, RK_MASSFRACTION_WIDE> ZM;
    RK_ARRAY_S<RK_POS_LARGE, RK_POS_LARGE> ZVLSTD;
    RK_ARRAY_S<RK_FLOW_MOL_REV, RK_FLOW_MOL_REV> FC;
    RK_ARRAY_S<RK_FLOW_MASS_REV, RK_FLOW_MASS_REV> FMC;
    RK_ARRAY_S<RK_FLOW_VOL_REV, RK_FLOW_VOL_REV> FVLSTDC;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> ZN;
    RK_ARRAY_S<RK_MASSFRACTION, RK_MASSFRACTION> ZMN;
    RK_ARRAY_S<RK_FRACTION, RK_FRACTION> ZVLSTDN;
    RK_ARRAY_S<RK_FLOW_MOL_REV, RK_FLOW_MOL_REV> FCN;
    RK_ARRAY_S<RK_FLOW_MASS_REV, RK_FLOW_MASS_REV> FMCN;
    RK_ARRAY_S<RK_FLOW_VOL_REV, RK_FLOW_VOL_REV> FVLSTDCN;
    RK_ARRAY_S<RK_CONC_MOLE, RK_CONC_MOLE> C;
    RK_ARRAY_S<RK_CONC_MASS, RK_CONC_MASS> CM;
    RK_TEMPERATURE T;
    RK_PRESSURE P;
    RK_NOTYPE VFR;
    RK_NOTYPE VFMR;
    RK_ENTH_MOL H;
    RK_MOLWEIGHT MW;
    RK_DENS_MOL RHO;
    RK_DENS_MASS RHOM;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> Y;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X1;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X2;
    RK_FRACTION VF;
    RK_FRACTION LF;
    RK_FRACTION LF1;
    RK_FRACTION LF2;
    RK_FRACTION BETA;
    RK_ENTH_MOL_VAP HV;
    RK_ENTH_MOL_LIQ HL;
    RK_ENTH_MOL_LIQ HL1;
    RK_ENTH_MOL_LIQ HL2;
    RK_DENS_MOL_VAP RHOV;
    RK_DENS_MOL_LIQ RHOL;
    RK_DENS_MOL_LIQ RHOL1;
    RK_DENS_MOL_LIQ RHOL2;
    RK_MOLWEIGHT MWV;
    RK_MOLWEIGHT MWL;
    RK_MOLWEIGHT MWL1;
    RK_MOLWEIGHT MWL2;
    RK_ARRAY_S<RK_MOLWEIGHT, RK_MOLWEIGHT> MWC;
    RK_ARRAY_S<RK_VOL_MOL_LIQ, RK_VOL_MOL_LIQ> VLSTDC;
    RK_NOTYPE AV_DIFF;
    RK_NOTYPE F_DIFF;
    RK_NOTYPE T_DIFF;
    RK_NOTYPE P_DIFF;
    RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE> Z_DIFF;
    RK_NOTYPE H_DIFF;
    RK_NOTYPE V_DIFF;
    RK_NOTYPE SLIP_DIFF;
    RK_STRINGPARAMETER CHEMID;
    RK_FLOW_MOL_REV F_T;
    RK_ARRAY_S<RK_NOTYPE, RK_NOTYPE> GEN;
    RK_STRINGSET GLOBALCHEM;
    RK_MOLWEIGHT MW_A;
    RK_DENS_MOL_LIQ RHO_A;
    RK_STRINGSET SIMAPP;
    RK_STRINGPARAMETER SSIMAPP;
    // EFLASH is Yes whenever a chemistry is in force, TRUECOMPS only if the phase option is also
    // liquid-only or vapor-liquid. A vapor-only stream thus has EFLASH Yes and TRUECOMPS No, which
    // is why PEVAP is selected by EFLASH while PELIQ and PEFLASH2 go by TRUECOMPS.
    RK_YESNO TRUECOMPS;
    RK_YESNO EFLASH;
    RK_ARRAY_S<RK_MOLEFRACTION_WIDE, RK_MOLEFRACTION_WIDE> ZR_N;
    // Copied from CHEMID before the sub-model settings read it, so the electrolyte sub-models
    // receive the current chemistry and not an earlier one.
    RK_GLOBALSTRUCTUREREFNAME<RK_CHEMISTRY> CHEMISTRYNAME;
    TOLVANE_MATERIALSTREAM_SUBMODELS(TOLVANE_MATERIALSTREAM_FORWARD_MEMBER)
    TOLVANE_MATERIALSTREAM_SUBMODELS(TOLVANE_MATERIALSTREAM_REVERSE_MEMBER)
    RK_ARRAY_S<RK_ASSAY, RK_ASSAY> ASSAYS;
    RK_ARRAY_S<RK_BLEND, RK_BLEND> BLENDS;
    RK_SSENSOR_ARRAY SSENSOR;
    RK_INTEGERSET RK_SSENSOR_SET1;

    // The sums and maxima of the feed-specification and connected-inlet equations
    // (stream_helper_table.h).
    TOLVANE_MATERIALSTREAM_HELPERS(TOLVANE_STREAM_DECLARE_HELPER)

    TOLVANE_SCRIPT(RK_MATERIALSTREAM);
    // IndexSets reads options whose defaults Assignments writes, so a changed option reaches the
    // sub-model arrays only once the sets are worked out again.
    TOLVANE_TYPE(RK_MATERIALSTREAM, RK_GENERICSTREAM, "Model MATERIALSTREAM\t2006.5", Members, Dims,
                 IndexSets, Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_MATERIALSTREAM)

#undef TOLVANE_MATERIALSTREAM_FORWARD_MEMBER
#undef TOLVANE_MATERIALSTREAM_REVERSE_MEMBER
