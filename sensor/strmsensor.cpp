/*
 * Registers the sensor's members with the frame, gives its arrays their index sets and evaluates
 * five sums over the components. The sums take their terms from the shared lambdas in the sensor
 * terms header, so a change to one of those lambdas changes every sum built on it. Arrays and sums
 * both run over the sensor's components, so each index a sum visits is one its arrays are bound
 * to. The explicit instantiation at the end supplies the array type that the header declares
 * extern.
 */
#include "sensor/strmsensor.h"

#include "sensor/sensor_terms.h"

using namespace tolvane;

// The optional second argument is the member's descriptive text; members without one are added by
// name alone. Each sub-model index set is added just ahead of the array it dimensions, the reverse
// of their order in the class.
void RK_STRMSENSOR::Members(tolvane::Members& m) {
    TOLVANE_ADD(F);
    TOLVANE_ADD(FV);
    TOLVANE_ADD(H);
    TOLVANE_ADD(MWC);
    TOLVANE_ADD(P);
    TOLVANE_ADD(TSTREAM);
    TOLVANE_ADD(Z);
    TOLVANE_ADD(TIMESCALER);
    TOLVANE_ADD(VALIDPROPERTIES);
    TOLVANE_ADD(VALIDPHASES, "Valid phases");
    TOLVANE_ADD(CALCPHASEPROPS, "Calculate phase properties");
    TOLVANE_ADD(PROPERTYLIST, "Required properties");
    TOLVANE_ADD(PROPPHASE, "Calculate properties for phase");
    TOLVANE_ADD(PROPPRESSURE, "Property pressure");
    TOLVANE_ADD(PROPLVOLPCDIST, "Property liquid volume % distilled");
    TOLVANE_ADD(SG, "Specific Gravity (60/60F)");
    TOLVANE_ADD(WAT, "Watson UOP K-factor");
    TOLVANE_ADD(CETANENO, "Cetane Number");
    TOLVANE_ADD(REIDVP, "Reid Vapor Pressure");
    TOLVANE_ADD(D86T, "ASTM D86 Temperature");
    TOLVANE_ADD(D1160T, "ASTM D1160 Temperature");
    TOLVANE_ADD(PH, "pH");
    TOLVANE_ADD(FCCUM, "Cumulative component mole flow");
    TOLVANE_ADD(FMCCUM, "Cumulative component mass flow");
    TOLVANE_ADD(FCUM, "Cumulative total mole flow");
    TOLVANE_ADD(FMCUM, "Cumulative total mass flow");
    TOLVANE_ADD(FVCUM, "Cumulative total volume flow");
    TOLVANE_ADD(TRUE_Y, "True vapor phase molefraction");
    TOLVANE_ADD(TRUE_X, "True liquid phase molefraction");
    TOLVANE_ADD(TRUE_S, "True solid phase molefraction");
    TOLVANE_ADD(TRUE_VF, "True molar vapor fraction");
    TOLVANE_ADD(TRUE_SF, "True molar solid fraction");
    TOLVANE_ADD(TRUEAPPRATIO, "True to apparent mole ratio");
    TOLVANE_ADD(TRUETOTALFLOW, "True total mole flow");
    TOLVANE_ADD(TRUETOTALLIQUIDFLOW, "True liquid mole flow");
    TOLVANE_ADD(TRUETOTALSOLIDFLOW, "True solid mole flow");
    TOLVANE_ADD(TRUETOTALVAPORFLOW, "True vapor mole flow");
    TOLVANE_ADD(TRUESOLIDFLOW, "True solid component mole flow");
    TOLVANE_ADD(TRUELIQUIDFLOW, "True liquid component mole flow");
    TOLVANE_ADD(TRUEVAPORFLOW, "True vapor component mole flow");
    TOLVANE_ADD(TRUEFLOW, "True total component mole flow");
    TOLVANE_ADD(T, "Temperature");
    // This is the temperature that the sub-model bindings equate to their own T, rather than T or
    // TSTREAM.
    TOLVANE_ADD(TFLASH);
    TOLVANE_ADD(ZPROPS);
    TOLVANE_ADD(Y, "Vapor mole fraction");
    TOLVANE_ADD(X, "Liquid mole fraction");
    TOLVANE_ADD(X1, "Liquid 1 mole fraction");
    TOLVANE_ADD(X2, "Liquid 2 mole fraction");
    TOLVANE_ADD(VF, "Molar vapor fraction");
    TOLVANE_ADD(LF, "Molar liquid fraction");
    TOLVANE_ADD(LF1, "Molar liquid 1 fraction");
    TOLVANE_ADD(LF2, "Molar liquid 2 fraction");
    TOLVANE_ADD(MW, "Molar weight");
    TOLVANE_ADD(RHO, "Molar density");
    TOLVANE_ADD(RHOM, "Mass density");
    TOLVANE_ADD(RHOMV, "Vapor mass density");
    TOLVANE_ADD(RHOML, "Liquid mass density");
    TOLVANE_ADD(RHOML1, "Liquid1 mass density");
    TOLVANE_ADD(RHOML2, "Liquid2 mass density");
    TOLVANE_ADD(HV, "Vapor molar enthalpy");
    TOLVANE_ADD(HL, "Liquid molar enthalpy");
    TOLVANE_ADD(HL1, "Liquid 1 molar enthalpy");
    TOLVANE_ADD(HL2, "Liquid 2 molar enthalpy");
    TOLVANE_ADD(RHOV, "Vapor molar density");
    TOLVANE_ADD(RHOL, "Liquid molar density");
    TOLVANE_ADD(RHOL1, "Liquid 1 molar density");
    TOLVANE_ADD(RHOL2, "Liquid 2 molar density");
    TOLVANE_ADD(MWV, "Vapor molar weight ");
    TOLVANE_ADD(MWL, "Liquid molar weight");
    TOLVANE_ADD(MWL1, "Liquid 1 molar weight");
    TOLVANE_ADD(MWL2, "Liquid 2 molar weight");
    TOLVANE_ADD(SOLMODE);
    TOLVANE_ADD(RK_PVAP_SET1);
    TOLVANE_ADD(PVAP);
    TOLVANE_ADD(RK_PLIQ_SET1);
    TOLVANE_ADD(PLIQ);
    TOLVANE_ADD(RK_PLIQW_SET1);
    TOLVANE_ADD(PLIQW);
    TOLVANE_ADD(RK_PFLASH2_SET1);
    TOLVANE_ADD(PFLASH2);
    TOLVANE_ADD(RK_PFLASH2W_SET1);
    TOLVANE_ADD(PFLASH2W);
    TOLVANE_ADD(RK_PFLASH3_SET1);
    TOLVANE_ADD(PFLASH3);
    TOLVANE_ADD(POLYMER_IN_STREAM, "Yes if stream contains any polymer");
    TOLVANE_ADD(SEGMENTS);
    TOLVANE_ADD(ZMOMC);
    TOLVANE_ADD(SFLOWC);
    TOLVANE_ADD(SMOMC);
}

// The component arrays, then the sub-model arrays, then the segment flows. MWC and Z are the
// enclosing stream's, which dimensions them.
void RK_STRMSENSOR::Dims() {
    // The list holds pointers, so the binding acts on the members themselves and not on copies. A
    // new component array has to be added here as well as in Members.
    for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{
             &FCCUM, &FMCCUM, &TRUE_Y, &TRUE_X, &TRUE_S, &TRUESOLIDFLOW, &TRUELIQUIDFLOW,
             &TRUEVAPORFLOW, &TRUEFLOW, &ZPROPS, &Y, &X, &X1, &X2})
        BindToComponents(*a, *this);
    // Block visits index 1 of a sub-model array when that sub-model exists and no index otherwise,
    // so each set has to agree with the condition passed to Block.
    PVAP.SetDim(RK_PVAP_SET1);
    PLIQ.SetDim(RK_PLIQ_SET1);
    PLIQW.SetDim(RK_PLIQW_SET1);
    PFLASH2.SetDim(RK_PFLASH2_SET1);
    PFLASH2W.SetDim(RK_PFLASH2W_SET1);
    PFLASH3.SetDim(RK_PFLASH3_SET1);
    // Indexed by polymer segment, not by component, hence outside the loop above.
    SFLOWC.SetDim(SEGMENTS);
}

// Adds MWC(c) * Z(c) through the stream's externals, which must be bound first. Molar weights 18
// and 44 at fractions 0.25 and 0.75 give 4.5 + 33 = 37.5. The sum is not divided by the total of
// Z, so fractions that do not add up to one scale the result.
double RK_STRMSENSOR::Sigma180612328() {
    return helper::Sigma(Components(*this), sensor::MolarMass(*this));
}
double RK_STRMSENSOR::Sigma180615088() {
    return helper::Sigma(Components(*this), sensor::MolarMass(*this));
}
double RK_STRMSENSOR::Sigma180617848() {
    return helper::Sigma(Components(*this), sensor::MolarMass(*this));
}
// Reads the sensor's own FCCUM, so no external is involved: components holding 2 and 3 give 5.
double RK_STRMSENSOR::Sigma180636696() {
    return helper::Sigma(Components(*this), sensor::CumulativeMoles(*this));
}
// Sums FMCCUM directly instead of weighting FCCUM by molar weight.
double RK_STRMSENSOR::Sigma180637096() {
    return helper::Sigma(Components(*this), sensor::CumulativeMass(*this));
}

TOLVANE_DEFINE_ROOT(STRMSENSOR);

// Matches the extern template declaration in the header, which stops including files from
// instantiating the array implicitly; without this line their uses of its non-inline members would
// not link.
template class RK_ARRAY_I<RK_STRMSENSOR, RK_STRMSENSOR>;
TOLVANE_INSTANTIATE_WRAPPERS(RK_ARRAY_I<RK_STRMSENSOR, RK_STRMSENSOR>)
