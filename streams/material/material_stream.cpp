/*
 * Ties the stream's members to the framework and to each other: it registers them with their
 * labels, binds the arrays to the sets that index them, and builds the equations through four
 * group functions. Members, Dims and Equations are three of the five methods the class hands to
 * TOLVANE_TYPE; the other two, IndexSets and Assignments, fill the sets and choose the
 * specifications. No array has a fixed size here: its elements follow its set, which in turn
 * follows the component list, the options or the port connections.
 */
#include "streams/material/material_stream.h"

#include "frame/vocabulary/components.h"
#include "streams/material/stream_groups.h"

using namespace tolvane;

// Follows the order of the class members with one exception: the index set of a sub-model or of
// the sensor is registered before the array it sizes, while the class declares the array first.
// The text argument is a label and may be left out, as for FEEDCOMPS.
void RK_MATERIALSTREAM::Members(tolvane::Members& m) {
    TOLVANE_PORT(IN_F, "Input, (Optional)", kInlet, kMaterialPorts);
    TOLVANE_PORT(OUT_P, "Output, (Optional)", kOutlet, kMaterialPorts);
    TOLVANE_ADD(VALIDPHASES, "Valid phases");
    TOLVANE_ADD(FLOWBASIS, "Flow basis");
    TOLVANE_ADD(COMPBASIS, "Composition basis");
    TOLVANE_ADD(TOTFLOWSPEC, "Normalize component flows");
    TOLVANE_ADD(PDRIVEN, "Model is pressure driven");
    TOLVANE_ADD(SOLVENT, "Component ID of solvent");
    TOLVANE_ADD(ASSAYBLEND, "Use petroleum assays/blends");
    TOLVANE_ADD(FEEDCOMPS);
    TOLVANE_ADD(FEEDINDEX);
    TOLVANE_ADD(FEEDINDEX1);
    TOLVANE_ADD(VCOMPS);
    TOLVANE_ADD(LCOMPS);
    TOLVANE_ADD(L1COMPS);
    TOLVANE_ADD(L2COMPS);
    TOLVANE_ADD(ASSAYNAMES);
    TOLVANE_ADD(BLENDNAMES);
    TOLVANE_ADD(SENSORACTIVE, "Stream sensor is active");
    TOLVANE_ADD(PASSTHROUGH, "Input to output connection");
    TOLVANE_ADD(FLASHBASIS, "Basis for solving flash");
    TOLVANE_ADD(F, "Total mole flow");
    TOLVANE_ADD(FM, "Total mass flow");
    TOLVANE_ADD(FV, "Total volume flow");
    TOLVANE_ADD(FVLSTD, "Total std. liq. vol. flow");
    TOLVANE_ADD(FR, "Specified total molar flow");
    TOLVANE_ADD(FMR, "Specified total mass flow");
    TOLVANE_ADD(FVR, "Specified total volume flow");
    TOLVANE_ADD(FVLSTDR, "Specified total std. liq. vol. flow");
    TOLVANE_ADD(ZR, "Specified mole fraction");
    TOLVANE_ADD(ZMR, "Specified mass fraction");
    TOLVANE_ADD(ZVLSTDR, "Specified std. liq. vol. fraction");
    TOLVANE_ADD(FCR, "Specified component mole flow");
    TOLVANE_ADD(FMCR, "Specified component mass flow");
    TOLVANE_ADD(FVLSTDCR, "Specified component std. liq. vol. flow");
    TOLVANE_ADD(Z);
    TOLVANE_ADD(ZM);
    TOLVANE_ADD(ZVLSTD);
    TOLVANE_ADD(FC);
    TOLVANE_ADD(FMC);
    TOLVANE_ADD(FVLSTDC);
    TOLVANE_ADD(ZN, "Mole fraction");
    TOLVANE_ADD(ZMN, "Mass fraction");
    TOLVANE_ADD(ZVLSTDN, "std. liq. vol. fraction");
    TOLVANE_ADD(FCN, "Component mole flow");
    TOLVANE_ADD(FMCN, "Component mass flow");
    TOLVANE_ADD(FVLSTDCN, "Component std. liq. vol. flow");
    TOLVANE_ADD(C, "Mole concentration");
    TOLVANE_ADD(CM, "Mass concentration");
    TOLVANE_ADD(T, "Temperature");
    TOLVANE_ADD(P, "Pressure");
    // Fixing VFR or VFMR stops FeedSpecification from fixing T and P. With the vapor fraction
    // given, fixing both would overspecify the flash, so the choice of which one to fix is left to
    // the user.
    TOLVANE_ADD(VFR, "Specified molar vapor fraction");
    TOLVANE_ADD(VFMR, "Specified mass vapor fraction");
    TOLVANE_ADD(H, "Molar enthalpy");
    TOLVANE_ADD(MW, "Molar weight");
    TOLVANE_ADD(RHO, "Molar density");
    TOLVANE_ADD(RHOM, "Mass density");
    TOLVANE_ADD(Y, "Vapor mole fraction");
    TOLVANE_ADD(X, "Liquid mole fraction");
    TOLVANE_ADD(X1, "Liquid 1 mole fraction");
    TOLVANE_ADD(X2, "Liquid 2 mole fraction");
    TOLVANE_ADD(VF, "Molar vapor fraction");
    TOLVANE_ADD(LF, "Molar liquid fraction");
    TOLVANE_ADD(LF1, "Molar liquid 1 fraction");
    TOLVANE_ADD(LF2, "Molar liquid 2 fraction");
    TOLVANE_ADD(BETA, "Molar ratio of the first liquid phase to the total liquid mixture");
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
    // ComponentConstants fills MWC and VLSTDC from the constants of the component list. It skips a
    // value that is not finite and does nothing without a list, so an element it passes over keeps
    // the value it had.
    TOLVANE_ADD(MWC, "Component molar weight");
    TOLVANE_ADD(VLSTDC, "Component std. liq. volume");
    TOLVANE_ADD(AV_DIFF, "In/Out diff");
    TOLVANE_ADD(F_DIFF, "In/Out diff");
    TOLVANE_ADD(T_DIFF, "In/Out diff");
    TOLVANE_ADD(P_DIFF, "In/Out diff");
    TOLVANE_ADD(Z_DIFF, "In/Out diff");
    TOLVANE_ADD(H_DIFF, "In/Out diff");
    TOLVANE_ADD(V_DIFF, "In/Out diff");
    TOLVANE_ADD(SLIP_DIFF, "In/Out diff");
    TOLVANE_ADD(CHEMID);
    TOLVANE_ADD(F_T, "True total mole flow");
    TOLVANE_ADD(GEN, "Electrolyte Chemistry Component Generation");
    TOLVANE_ADD(GLOBALCHEM);
    TOLVANE_ADD(MW_A, "Molar weight of specified feed");
    TOLVANE_ADD(RHO_A, "Liquid molar density");
    TOLVANE_ADD(SIMAPP, "Simulation approach");
    TOLVANE_ADD(SSIMAPP);
    TOLVANE_ADD(TRUECOMPS, "Flash uses True Components");
    TOLVANE_ADD(EFLASH, "Flash uses True Components");
    TOLVANE_ADD(ZR_N);
    TOLVANE_ADD(CHEMISTRYNAME, "Name of the Global Structure of Electrolyte Chemistry Information");
    // Each sub-model array comes right after its index set.
#define TOLVANE_MATERIALSTREAM_REGISTER_FORWARD(NAME, ARRAY, PHASE, SWITCH)                        \
    TOLVANE_ADD(RK_##NAME##_SET1);                                                                 \
    TOLVANE_ADD(NAME);
// The reverse twin has a set of its own, so PVAP and PVAP_REV are switched independently: one
// depends on the inlet, the other on reverse flow and the outlet.
#define TOLVANE_MATERIALSTREAM_REGISTER_REVERSE(NAME, ARRAY, PHASE, SWITCH)                        \
    TOLVANE_ADD(RK_##NAME##_REV_SET1);                                                             \
    TOLVANE_ADD(NAME##_REV);
    TOLVANE_MATERIALSTREAM_SUBMODELS(TOLVANE_MATERIALSTREAM_REGISTER_FORWARD)
    TOLVANE_MATERIALSTREAM_SUBMODELS(TOLVANE_MATERIALSTREAM_REGISTER_REVERSE)
#undef TOLVANE_MATERIALSTREAM_REGISTER_FORWARD
#undef TOLVANE_MATERIALSTREAM_REGISTER_REVERSE
    TOLVANE_ADD(ASSAYS);
    TOLVANE_ADD(BLENDS);
    TOLVANE_ADD(RK_SSENSOR_SET1);
    // The sensor's stream temperature is the stream's T, its composition the stream's ZN.
    TOLVANE_ADD(SSENSOR)->ExternalsMap("TSTREAM\0T\0Z\0ZN\0");
}

// Every array over its set, in declaration order: the specified composition and the
// concentrations over the feed names, the standard-liquid-volume arrays over the second feed set,
// the phase compositions over their phase sets, the rest over the components.
void RK_MATERIALSTREAM::Dims() {
    // Specified values are given per feed name, and with ASSAYBLEND true those names are assays or
    // blends, not components. With two feed names and four components, ZR has two elements while Z
    // has four, so the two cannot be paired by index then.
    for (RK_BASE_S* a :
         std::initializer_list<RK_BASE_S*>{&ZR, &ZMR, &ZVLSTDR, &FCR, &FMCR, &FVLSTDCR})
        a->SetDim(FEEDINDEX);
    BindToComponents(Z, *this);
    BindToComponents(ZM, *this);
    // FEEDINDEX1 is filled just for an open or cut inlet, and only when OnStdVolBasis holds. With
    // the default bases, Mole and Mole-Flow, it stays empty and the four arrays bound to it have
    // no elements. Code that reads them must loop over this set, not over the components.
    ZVLSTD.SetDim(FEEDINDEX1);
    BindToComponents(FC, *this);
    BindToComponents(FMC, *this);
    FVLSTDC.SetDim(FEEDINDEX1);
    BindToComponents(ZN, *this);
    BindToComponents(ZMN, *this);
    ZVLSTDN.SetDim(FEEDINDEX1);
    BindToComponents(FCN, *this);
    BindToComponents(FMCN, *this);
    FVLSTDCN.SetDim(FEEDINDEX1);
    // On a Mole-Conc or Mass-Conc basis FeedSpecification fixes C or CM directly, so these arrays
    // follow the feed names like the specified ones.
    C.SetDim(FEEDINDEX);
    CM.SetDim(FEEDINDEX);
    // PhaseSets fills these four sets from VALIDPHASES, and just while the inlet is unconnected.
    // The vapor-liquid option gives Y and X elements but none to X1 and X2; vapor-liquid-liquid
    // fills Y, X1 and X2 and leaves X empty.
    Y.SetDim(VCOMPS);
    X.SetDim(LCOMPS);
    X1.SetDim(L1COMPS);
    X2.SetDim(L2COMPS);
    for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{&MWC, &VLSTDC, &Z_DIFF, &GEN, &ZR_N})
        BindToComponents(*a, *this);
#define TOLVANE_MATERIALSTREAM_DIMENSION(NAME, ARRAY, PHASE, SWITCH)                               \
    NAME.SetDim(RK_##NAME##_SET1);                                                                 \
    NAME##_REV.SetDim(RK_##NAME##_REV_SET1);
    // IndexSets gives each of these sets either the single element 1 or nothing, by the result of
    // Selects, so an unselected sub-model has no instance.
    TOLVANE_MATERIALSTREAM_SUBMODELS(TOLVANE_MATERIALSTREAM_DIMENSION)
#undef TOLVANE_MATERIALSTREAM_DIMENSION
    ASSAYS.SetDim(ASSAYNAMES);
    // BLENDNAMES defaults to the empty set, as ASSAYNAMES does, so a stream without assays creates
    // neither kind of element.
    BLENDS.SetDim(BLENDNAMES);
    SSENSOR.SetDim(RK_SSENSOR_SET1);
}

// The equations must stay in step with the fixed and free specifications that Assignments sets.
// Adding or dropping an equation in a group changes how many variables have to be fixed for the
// stream to remain solvable.
void RK_MATERIALSTREAM::Equations(Model& m) {
    stream::BindingGroups(*this, m);
    stream::PassThroughGroups(*this, m);
    stream::FeedGroups(*this, m);
    stream::OutletSideGroups(*this, m);
}

// Copies the stream's computed composition on the current composition basis into the
// specification of that basis.
const char* RK_MATERIALSTREAM::kScriptLines[] = {
    "Reconcile",
    "RECONCILE\n",
    "\n",
    "Function RECONCILE\n",
    " SET RTCOMPS = ComponentList.components\n",
    "  FOR each comp in rtcomps\n",
    "   IF (CompBasis.value = \"Mole-Frac\") THEN\n",
    "    ZR(comp).value = Zn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"Mass-Frac\") THEN\n",
    "    ZmR(comp).value = Zmn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"StdVol-Frac\") THEN\n",
    "    ZvlstdR(comp).value = Zvlstdn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"Mole-Flow\") THEN\n",
    "    FcR(comp).value = Fcn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"Mass-Flow\") THEN\n",
    "    FmcR(comp).value = Fmcn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"StdVol-Flow\") THEN\n",
    "    FvlstdcR(comp).value = Fvlstdcn(comp).value\n",
    "   END IF\n",
    "  Next\n",
    "End Function \n",
    nullptr,
};

TOLVANE_DEFINE_ROOT(MATERIALSTREAM);
