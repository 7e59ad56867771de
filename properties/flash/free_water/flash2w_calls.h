/*
 * Tabulates the integer identifiers that tie each procedure statement of the free-water flash
 * models to one call site. A single aggregate type lists every statement that some model may have,
 * and three compile-time rows fill it in for the plain model, the variant with external state and
 * the model with entropy. A statement that a row does not name keeps the default 0, or a null
 * label. The three rows occupy separate number ranges, so no identifier occurs in two models.
 * Nothing here changes at run time.
 */
#pragma once
// The call-site identifiers of the free-water flash models, one row per model: each procedure
// statement's fixed identifier, and the labels that differ between the models. A row names only
// the statements its model has.
namespace tolvane::flash2w {

// Must stay an aggregate, since the rows use designated initializers. C++ requires these in
// declaration order, so moving a field here means moving it in each row that names it. The default
// initializers let a row leave out a statement without shifting the others.
struct Calls {
    // The phase factors of liquid 1, liquid 2 and the vapour, by the model's own equations and
    // by a flash procedure.
    int phaseFactors[3] = {};
    // Indexed like phaseFactors: 0 is liquid 1, 1 is liquid 2 and 2 is the vapour. The two
    // formulations are separate statements with separate identifiers; for liquid 1 the plain model
    // has 178518696 in one and 178555176 in the other.
    int procPhaseFactors[3] = {};
    // The rigorous property method of the equation-based flash.
    int rigVapourDensity = 0, rigMolWeightLiquid1 = 0, rigMolWeightVapour = 0,
        rigVapourEnthalpy = 0;
    // The two entropies are set only in the row of the model with entropy and stay 0 in the other
    // two.
    int rigWaterDensity = 0, rigWaterEnthalpy = 0, rigVapourEntropy = 0, rigWaterEntropy = 0;
    // The K-values of each liquid are a call of their own, hence two identifiers.
    int rigLiquid1Density = 0, rigLiquid1Enthalpy = 0, rigKValues1 = 0, rigKValues2 = 0,
        rigLiquid1Entropy = 0;
    // One identifier for each efficiency form. All three rows fill in both, although the
    // assignments set EFFTYPE to "Vaporization" where the model owns it.
    int rigVaporization = 0, rigMurphree = 0;
    // Polymer counterparts of the rigorous liquid 1 and K-value calls, with no vapour or water
    // entries. All stay 0 in the variant with external state.
    int polLiquid1Density = 0, polLiquid1Enthalpy = 0, polKValues1 = 0, polKValues2 = 0,
        polLiquid1Entropy = 0;
    // The local property method, with the local phase entropies of the model with entropy.
    int locVaporization = 0, locMurphree = 0, locParameters = 0, locVapourEnthalpy = 0,
        locVapourDensity = 0;
    // Water has no molecular weight call here, because the assignments set MWL2 from MWW.
    int locLiquid1Enthalpy = 0, locLiquid1MassDensity = 0, locMolWeightLiquid1 = 0,
        locWaterEnthalpy = 0;
    int locWaterMassDensity = 0, locMolWeightVapour = 0, locKValues1 = 0, locKValues2 = 0;
    // Each phase takes two calls, one for the parameters and one for the entropy itself.
    int locVapourEntropyParameters = 0, locVapourEntropy = 0, locLiquid1EntropyParameters = 0;
    // In the model with entropy the six run from 178781801 to 178781806, above that row's highest
    // other identifier, 178780888.
    int locLiquid1Entropy = 0, locWaterEntropyParameters = 0, locWaterEntropy = 0;
    // The flash procedures, plain and polymer, and the properties they do not return.
    int flashPH = 0, flashPHPolymer = 0, flashPV = 0, flashPVPolymer = 0, flashTV = 0,
        flashTVPolymer = 0, flashTP = 0;
    // Each flash specification has a plain and a polymer identifier; TP in the plain model has
    // 178571264 and 178572880.
    int flashTPPolymer = 0;
    // There are density, molecular weight, K-value and entropy entries but no enthalpy entry in
    // this group.
    int procVapourDensity = 0, procWaterDensity = 0, procMolWeightLiquid1 = 0,
        procMolWeightVapour = 0;
    int procVapourEntropy = 0, procWaterEntropy = 0, procLiquid1Density = 0, procKValues1 = 0,
        procKValues2 = 0;
    // The polymer forms cover only liquid 1's density and entropy and the K-values; the vapour and
    // water calls have no polymer twin.
    int procLiquid1Entropy = 0, polProcLiquid1Density = 0, polProcKValues1 = 0, polProcKValues2 = 0;
    int polProcLiquid1Entropy = 0;
    // The labels of the PH and the TP flash call (none: the statement's generated name).
    const char* flashPHLabel = nullptr;
    // Only the PH and TP calls can carry a label of their own; PV and TV have no field for one.
    // The variant with external state leaves both null.
    const char* flashTPLabel = nullptr;
};

// Leaves every entropy identifier at 0 but names all the polymer statements other than the entropy
// ones.
inline constexpr Calls kFlash2W{
    .phaseFactors = {178518696, 178519304, 178519856},
    .procPhaseFactors = {178555176, 178555784, 178556336},
    .rigVapourDensity = 178523888,
    .rigMolWeightLiquid1 = 178525408,
    .rigMolWeightVapour = 178525904,
    .rigVapourEnthalpy = 178526592,
    .rigWaterDensity = 178527176,
    .rigWaterEnthalpy = 178527760,
    .rigLiquid1Density = 178528584,
    .rigLiquid1Enthalpy = 178529280,
    .rigKValues1 = 178530008,
    .rigKValues2 = 178530848,
    .rigVaporization = 178531824,
    .rigMurphree = 178533392,
    .polLiquid1Density = 178535200,
    .polLiquid1Enthalpy = 178536136,
    .polKValues1 = 178537128,
    .polKValues2 = 178538224,
    .locVaporization = 178542320,
    .locMurphree = 178544064,
    .locParameters = 178546800,
    .locVapourEnthalpy = 178547552,
    .locVapourDensity = 178548224,
    .locLiquid1Enthalpy = 178548904,
    .locLiquid1MassDensity = 178549512,
    .locMolWeightLiquid1 = 178550088,
    .locWaterEnthalpy = 178551168,
    .locWaterMassDensity = 178551824,
    .locMolWeightVapour = 178552856,
    .locKValues1 = 178553504,
    .locKValues2 = 178554464,
    .flashPH = 178558264,
    .flashPHPolymer = 178559976,
    .flashPV = 178562672,
    .flashPVPolymer = 178564296,
    .flashTV = 178566968,
    .flashTVPolymer = 178568592,
    .flashTP = 178571264,
    .flashTPPolymer = 178572880,
    .procVapourDensity = 178573688,
    .procWaterDensity = 178574272,
    .procMolWeightLiquid1 = 178575832,
    .procMolWeightVapour = 178576328,
    .procLiquid1Density = 178577152,
    .procKValues1 = 178577904,
    .procKValues2 = 178578744,
    .polProcLiquid1Density = 178579760,
    .polProcKValues1 = 178580728,
    .polProcKValues2 = 178581832,
    .flashPHLabel = "Proc_flashPH",
    .flashTPLabel = "Proc_flash",
};

// The variant with external state has no polymer statements.
inline constexpr Calls kFlash2WExt{
    .phaseFactors = {178618984, 178619592, 178620144},
    .procPhaseFactors = {178648376, 178648984, 178649536},
    .rigVapourDensity = 178627528,
    .rigMolWeightLiquid1 = 178630288,
    .rigMolWeightVapour = 178630784,
    .rigVapourEnthalpy = 178631456,
    .rigWaterDensity = 178628784,
    .rigWaterEnthalpy = 178632784,
    .rigLiquid1Density = 178628200,
    .rigLiquid1Enthalpy = 178632200,
    .rigKValues1 = 178633512,
    .rigKValues2 = 178634352,
    .rigVaporization = 178624512,
    .rigMurphree = 178626056,
    .locVaporization = 178635600,
    .locMurphree = 178637344,
    .locParameters = 178640000,
    .locVapourEnthalpy = 178640752,
    .locVapourDensity = 178641424,
    .locLiquid1Enthalpy = 178642096,
    .locLiquid1MassDensity = 178642704,
    .locMolWeightLiquid1 = 178643288,
    .locWaterEnthalpy = 178644368,
    .locWaterMassDensity = 178645024,
    .locMolWeightVapour = 178646056,
    .locKValues1 = 178646704,
    .locKValues2 = 178647664,
    .flashPH = 178651312,
    .flashPV = 178653832,
    .flashTV = 178656328,
    .flashTP = 178658824,
    .procVapourDensity = 178659600,
    .procWaterDensity = 178660856,
    .procMolWeightLiquid1 = 178662376,
    .procMolWeightVapour = 178662872,
    .procLiquid1Density = 178660272,
    .procKValues1 = 178663608,
    .procKValues2 = 178664448,
};

// The model with entropy. Its local phase entropies (the last six local identifiers) are calls
// of its own that follow every other statement.
inline constexpr Calls kFlash2WEntr{
    .phaseFactors = {178712088, 178712696, 178713248},
    .procPhaseFactors = {178751392, 178752000, 178752552},
    .rigVapourDensity = 178717280,
    .rigMolWeightLiquid1 = 178718792,
    .rigMolWeightVapour = 178719288,
    .rigVapourEnthalpy = 178719976,
    .rigWaterDensity = 178720560,
    .rigWaterEnthalpy = 178721144,
    .rigVapourEntropy = 178721816,
    .rigWaterEntropy = 178722472,
    .rigLiquid1Density = 178723296,
    .rigLiquid1Enthalpy = 178723992,
    .rigKValues1 = 178724720,
    .rigKValues2 = 178725560,
    .rigLiquid1Entropy = 178726232,
    .rigVaporization = 178727208,
    .rigMurphree = 178728752,
    .polLiquid1Density = 178730544,
    .polLiquid1Enthalpy = 178731480,
    .polKValues1 = 178732464,
    .polKValues2 = 178733560,
    .polLiquid1Entropy = 178734472,
    .locVaporization = 178738496,
    .locMurphree = 178740280,
    .locParameters = 178743024,
    .locVapourEnthalpy = 178743776,
    .locVapourDensity = 178744448,
    .locLiquid1Enthalpy = 178745120,
    .locLiquid1MassDensity = 178745720,
    .locMolWeightLiquid1 = 178746296,
    .locWaterEnthalpy = 178747376,
    .locWaterMassDensity = 178748032,
    .locMolWeightVapour = 178749064,
    .locKValues1 = 178749720,
    .locKValues2 = 178750680,
    .locVapourEntropyParameters = 178781801,
    .locVapourEntropy = 178781802,
    .locLiquid1EntropyParameters = 178781803,
    .locLiquid1Entropy = 178781804,
    .locWaterEntropyParameters = 178781805,
    .locWaterEntropy = 178781806,
    .flashPH = 178754480,
    .flashPHPolymer = 178756192,
    .flashPV = 178758888,
    .flashPVPolymer = 178760512,
    .flashTV = 178763184,
    .flashTVPolymer = 178764808,
    .flashTP = 178767480,
    .flashTPPolymer = 178769096,
    .procVapourDensity = 178769904,
    .procWaterDensity = 178770488,
    .procMolWeightLiquid1 = 178772048,
    .procMolWeightVapour = 178772544,
    .procVapourEntropy = 178773216,
    .procWaterEntropy = 178773800,
    .procLiquid1Density = 178774632,
    .procKValues1 = 178775384,
    .procKValues2 = 178776224,
    .procLiquid1Entropy = 178776896,
    .polProcLiquid1Density = 178777912,
    .polProcKValues1 = 178778880,
    .polProcKValues2 = 178779976,
    .polProcLiquid1Entropy = 178780888,
    .flashPHLabel = "Proc_flashPH",
    .flashTPLabel = "Proc_flash",
};

} // namespace tolvane::flash2w
