#pragma once
// The stream sensor: measures one stream's mixture, phase, assay, true-composition, pH,
// cumulative-flow and polymer properties. The streams hold it as a conditional sub-model (the
// array `SSENSOR`) and lend it their flow, volume flow, enthalpy, molar weights, pressure,
// temperature and composition through its externals; with `CALCPHASEPROPS` "Yes" it binds the
// property sub-model that `VALIDPHASES` selects to that state.
#include "brenik/generic.h"
#include "frame/container.h"
#include "properties/flash/free_water/props_flash2w.h"
#include "properties/flash/three_phase/props_flash3.h"
#include "properties/flash/two_phase/props_flash2.h"
#include "properties/liquid_liquid/props_lwe.h"
#include "properties/single_phase/props_liquid.h"
#include "properties/single_phase/props_vapor.h"
#include "types/parameters/holder_links.h"
#include "types/parameters/numeric_types.h"
#include "types/parameters/option_types.h"
#include "types/variables/array_instances.h"
#include "types/variables/arrays.h"
#include "types/variables/variables.h"
#include "types/variables/wrappers.h"

class TOLVANE_EXPORT RK_STRMSENSOR : public RK_GENERICMODEL {
    TOLVANE_GLOBAL_LINKS(TOLVANE_TIME_SCALED_LINKS)
public:
    RK_External<RK_FLOW_MOL_REV> F;
    RK_External<RK_FLOW_VOL_REV> FV;
    RK_External<RK_ENTH_MOL> H;
    RK_External<RK_ARRAY_S<RK_MOLWEIGHT, RK_MOLWEIGHT>> MWC;
    RK_External<RK_PRESSURE> P;
    RK_External<RK_TEMPERATURE> TSTREAM;
    RK_External<RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION>> Z;
    RK_TIMESCALERPARAMETER TIMESCALER;
    RK_STRINGSET VALIDPROPERTIES;
    RK_VALIDFWPHASETYPE VALIDPHASES;
    RK_YESNO CALCPHASEPROPS;
    RK_STRINGSET PROPERTYLIST;
    RK_PROPPHASETYPE PROPPHASE;
    RK_PRESSURE PROPPRESSURE;
    RK_PERCENT PROPLVOLPCDIST;
    RK_REALVARIABLE SG;
    RK_REALVARIABLE WAT;
    RK_REALVARIABLE CETANENO;
    RK_PRESSURE REIDVP;
    RK_TEMPERATURE D86T;
    RK_TEMPERATURE D1160T;
    RK_PH PH;
    RK_ARRAY_S<RK_HOLDUP_MOL, RK_HOLDUP_MOL> FCCUM;
    RK_ARRAY_S<RK_HOLDUP_MASS, RK_HOLDUP_MASS> FMCCUM;
    RK_HOLDUP_MOL FCUM;
    RK_HOLDUP_MASS FMCUM;
    RK_VOLUME FVCUM;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> TRUE_Y;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> TRUE_X;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> TRUE_S;
    RK_VAPFRACTION TRUE_VF;
    RK_SOLFRACTION TRUE_SF;
    RK_RATIO_ TRUEAPPRATIO;
    RK_FLOW_MOL_REV TRUETOTALFLOW;
    RK_FLOW_MOL_REV TRUETOTALLIQUIDFLOW;
    RK_FLOW_MOL_REV TRUETOTALSOLIDFLOW;
    RK_FLOW_MOL_REV TRUETOTALVAPORFLOW;
    RK_ARRAY_S<RK_FLOW_MOL_REV, RK_FLOW_MOL_REV> TRUESOLIDFLOW;
    RK_ARRAY_S<RK_FLOW_MOL_REV, RK_FLOW_MOL_REV> TRUELIQUIDFLOW;
    RK_ARRAY_S<RK_FLOW_MOL_REV, RK_FLOW_MOL_REV> TRUEVAPORFLOW;
    RK_ARRAY_S<RK_FLOW_MOL_REV, RK_FLOW_MOL_REV> TRUEFLOW;
    RK_TEMPERATURE T;
    RK_TEMPERATURE TFLASH;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> ZPROPS;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> Y;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X1;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X2;
    RK_FRACTION VF;
    RK_FRACTION LF;
    RK_FRACTION LF1;
    RK_FRACTION LF2;
    RK_MOLWEIGHT MW;
    RK_DENS_MOL RHO;
    RK_DENS_MASS RHOM;
    RK_DENS_MASS_VAP RHOMV;
    RK_DENS_MASS_LIQ RHOML;
    RK_DENS_MASS_LIQ RHOML1;
    RK_DENS_MASS_LIQ RHOML2;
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
    RK_NOTYPE SOLMODE;
    RK_PVAP_ARRAY PVAP;
    RK_INTEGERSET RK_PVAP_SET1;
    RK_PLIQ_ARRAY PLIQ;
    RK_INTEGERSET RK_PLIQ_SET1;
    RK_PLIQW_ARRAY PLIQW;
    RK_INTEGERSET RK_PLIQW_SET1;
    RK_PFLASH2_ARRAY PFLASH2;
    RK_INTEGERSET RK_PFLASH2_SET1;
    RK_PFLASH2W_ARRAY PFLASH2W;
    RK_INTEGERSET RK_PFLASH2W_SET1;
    RK_PFLASH3_ARRAY PFLASH3;
    RK_INTEGERSET RK_PFLASH3_SET1;
    RK_YESNO POLYMER_IN_STREAM;
    RK_STRINGSET SEGMENTS;
    RK_ZMOM_MASS ZMOMC;
    RK_ARRAY_S<RK_SEG_MASS, RK_SEG_MASS> SFLOWC;
    RK_SMOM_MASS SMOMC;

    // The stream's composition-weighted molar weight, one member per mixture equation that uses
    // it ("Liquid-FreeWater", "Vapor-Liquid", the three-phase cases).
    double Sigma180612328();
    double Sigma180615088();
    double Sigma180617848();
    // The cumulative total mole and mass flows.
    double Sigma180636696();
    double Sigma180637096();

    TOLVANE_TYPE(RK_STRMSENSOR, RK_GENERICMODEL, "Model STRMSENSOR\t2006.5", Members, Dims,
                 IndexSets, Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_STRMSENSOR)

// The conditional sensor of the material and polymer streams.
using RK_SSENSOR_ARRAY = RK_ARRAY_I<RK_STRMSENSOR, RK_STRMSENSOR>;
extern template class RK_ARRAY_I<RK_STRMSENSOR, RK_STRMSENSOR>;
TOLVANE_EXTERN_WRAPPERS(RK_ARRAY_I<RK_STRMSENSOR, RK_STRMSENSOR>)
