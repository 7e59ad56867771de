#pragma once
// The call-site identifiers of the three-phase flash models, one row per model: each procedure
// statement's fixed identifier (a pair indexed by liquid 1 and liquid 2 where each liquid has its
// own call), and the labels of the flash procedures, which differ between the models. A row
// names only the statements its model has.
namespace tolvane::flash3 {

struct Calls {
    // The phase factors of liquid 1, liquid 2 and the vapour, by the model's own equations and
    // by a flash procedure.
    int phaseFactors[3] = {};
    int procPhaseFactors[3] = {};
    // The liquids' parameter update of the rigorous method (the stability check) and of the
    // local method, without and with damping.
    int rigParameters[2] = {};
    int locParameters[2] = {};
    // The rigorous property method.
    int rigVapourEnthalpy = 0, rigVapourDensity = 0, rigMolWeightVapour = 0;
    int rigLiquidEnthalpy[2] = {}, rigLiquidDensity[2] = {}, rigMolWeightLiquid[2] = {};
    int rigKValues[2] = {}, rigVaporization[2] = {}, rigMurphree[2] = {};
    int polLiquidEnthalpy[2] = {}, polLiquidDensity[2] = {}, polKValues[2] = {};
    int polVaporization[2] = {};
    // The rigorous method's locks held at 0 where the liquids' stability goes unchecked.
    const char* lockLabels[2] = {"RK_Eqn16", "RK_Eqn17"};
    // The local property method.
    int locVaporization[2] = {}, locMurphree[2] = {};
    int locVapourEnthalpy = 0, locVapourDensity = 0, locMolWeightVapour = 0;
    int locLiquidEnthalpy[2] = {}, locLiquidMassDensity[2] = {}, locMolWeightLiquid[2] = {};
    int locKValues[2] = {};
    // The flash procedures, plain and polymer, with the plain ones' labels.
    int flashPH = 0, flashPHPolymer = 0, flashPV = 0, flashPVPolymer = 0;
    int flashTV = 0, flashTVPolymer = 0, flashTP = 0, flashTPPolymer = 0;
    const char* flashPHLabel = nullptr;
    const char* flashPVLabel = nullptr;
    const char* flashTVLabel = nullptr;
    const char* flashTPLabel = nullptr;
    // The properties a flash procedure does not return.
    int procVapourDensity = 0, procMolWeightVapour = 0;
    int procLiquidDensity[2] = {}, procKValues[2] = {}, procMolWeightLiquid[2] = {};
    int polProcLiquidDensity[2] = {}, polProcKValues[2] = {};
    // The phase entropies of the model with entropy: by the rigorous, polymer and local methods
    // (with the local entropy data sets of the liquids and the vapour) and after a flash
    // procedure.
    int rigVapourEntropy = 0, rigLiquidEntropy[2] = {}, polLiquidEntropy[2] = {};
    int locLiquidEntropyParameters[2] = {}, locVapourEntropyParameters = 0;
    int locVapourEntropy = 0, locLiquidEntropy[2] = {};
    int procVapourEntropy = 0, procLiquidEntropy[2] = {}, polProcLiquidEntropy[2] = {};
};

inline constexpr Calls kFlash3{
    .phaseFactors = {178135624, 178136232, 178136784},
    .procPhaseFactors = {178187632, 178188240, 178188792},
    .rigParameters = {178142720, 178145288},
    .locParameters = {178171528, 178174096},
    .rigVapourEnthalpy = 178146496,
    .rigVapourDensity = 178147168,
    .rigMolWeightVapour = 178149664,
    .rigLiquidEnthalpy = {178150488, 178151856},
    .rigLiquidDensity = {178151184, 178152528},
    .rigMolWeightLiquid = {178148672, 178149168},
    .rigKValues = {178153256, 178154016},
    .rigVaporization = {178155208, 178156248},
    .rigMurphree = {178157440, 178158560},
    .polLiquidEnthalpy = {178159568, 178161416},
    .polLiquidDensity = {178160504, 178162328},
    .polKValues = {178163312, 178164328},
    .polVaporization = {178165720, 178166952},
    .locVaporization = {178175368, 178176424},
    .locMurphree = {178177744, 178178864},
    .locVapourEnthalpy = 178179656,
    .locVapourDensity = 178180328,
    .locMolWeightVapour = 178185592,
    .locLiquidEnthalpy = {178181000, 178183312},
    .locLiquidMassDensity = {178181568, 178183976},
    .locMolWeightLiquid = {178182144, 178184560},
    .locKValues = {178186240, 178186904},
    .flashPH = 178190920,
    .flashPHPolymer = 178192608,
    .flashPV = 178195504,
    .flashPVPolymer = 178197104,
    .flashTV = 178199976,
    .flashTVPolymer = 178201584,
    .flashTP = 178204456,
    .flashTPPolymer = 178206056,
    .flashPHLabel = "Proc_flashPHKC",
    .flashPVLabel = "Proc_flashPVKC",
    .flashTVLabel = "Proc_flashTVKC",
    .flashTPLabel = "Proc_flashKC",
    .procVapourDensity = 178213824,
    .procMolWeightVapour = 178216376,
    .procLiquidDensity = {178207016, 178208456},
    .procKValues = {178207768, 178209184},
    .procMolWeightLiquid = {178215384, 178215880},
    .polProcLiquidDensity = {178210216, 178212152},
    .polProcKValues = {178211224, 178213136},
};

// The variant with external state has no polymer statements.
inline constexpr Calls kFlash3Ext{
    .phaseFactors = {178261240, 178261848, 178262400},
    .procPhaseFactors = {178302800, 178303408, 178303960},
    .rigParameters = {178268336, 178270904},
    .locParameters = {178286712, 178289280},
    .rigVapourEnthalpy = 178276624,
    .rigVapourDensity = 178277296,
    .rigMolWeightVapour = 178284008,
    .rigLiquidEnthalpy = {178277968, 178279832},
    .rigLiquidDensity = {178278664, 178280504},
    .rigMolWeightLiquid = {178283016, 178283512},
    .rigKValues = {178281760, 178282504},
    .rigVaporization = {178272616, 178273648},
    .rigMurphree = {178274840, 178275960},
    .locVaporization = {178290552, 178291552},
    .locMurphree = {178292872, 178293992},
    .locVapourEnthalpy = 178294792,
    .locVapourDensity = 178295464,
    .locMolWeightVapour = 178300760,
    .locLiquidEnthalpy = {178296136, 178298488},
    .locLiquidMassDensity = {178296744, 178299152},
    .locMolWeightLiquid = {178297320, 178299728},
    .locKValues = {178301408, 178302072},
    .flashPH = 178305936,
    .flashPV = 178308632,
    .flashTV = 178311304,
    .flashTP = 178313976,
    .flashPHLabel = "RK_Eqn58",
    .flashPVLabel = "Proc_flashPV",
    .flashTVLabel = "Proc_flashTV",
    .flashTPLabel = "RK_Eqn64",
    .procVapourDensity = 178314736,
    .procMolWeightVapour = 178318600,
    .procLiquidDensity = {178315416, 178316584},
    .procKValues = {178319328, 178320072},
    .procMolWeightLiquid = {178317608, 178318104},
};

// The model with entropy.
inline constexpr Calls kFlash3Entr{
    .phaseFactors = {178374960, 178375568, 178376120},
    .procPhaseFactors = {178435152, 178435760, 178436312},
    .rigParameters = {178382064, 178384632},
    .locParameters = {178414840, 178417408},
    .rigVapourEnthalpy = 178385840,
    .rigVapourDensity = 178387184,
    .rigMolWeightVapour = 178389688,
    .rigLiquidEnthalpy = {178390584, 178392624},
    .rigLiquidDensity = {178391952, 178393952},
    .rigMolWeightLiquid = {178388688, 178389192},
    .rigKValues = {178394680, 178395424},
    .rigVaporization = {178396616, 178397648},
    .rigMurphree = {178398840, 178399960},
    .polLiquidEnthalpy = {178401040, 178403808},
    .polLiquidDensity = {178402896, 178405608},
    .polKValues = {178406592, 178407592},
    .polVaporization = {178408984, 178410264},
    .lockLabels = {"RK_Eqn17", "RK_Eqn18"},
    .locVaporization = {178418728, 178419776},
    .locMurphree = {178421096, 178422216},
    .locVapourEnthalpy = 178425024,
    .locVapourDensity = 178426456,
    .locMolWeightVapour = 178433104,
    .locLiquidEnthalpy = {178427128, 178430184},
    .locLiquidMassDensity = {178428472, 178431456},
    .locMolWeightLiquid = {178429048, 178432032},
    .locKValues = {178433752, 178434424},
    .flashPH = 178438440,
    .flashPHPolymer = 178440128,
    .flashPV = 178443024,
    .flashPVPolymer = 178444624,
    .flashTV = 178447496,
    .flashTVPolymer = 178449096,
    .flashTP = 178451968,
    .flashTPPolymer = 178453568,
    .flashPHLabel = "Proc_flashPHKC",
    .flashPVLabel = "Proc_flashPVKC",
    .flashTVLabel = "Proc_flashTVKC",
    .flashTPLabel = "Proc_flashKC",
    .procVapourDensity = 178464544,
    .procMolWeightVapour = 178467696,
    .procLiquidDensity = {178454536, 178456648},
    .procKValues = {178455288, 178457376},
    .procMolWeightLiquid = {178466704, 178467200},
    .polProcLiquidDensity = {178459096, 178461944},
    .polProcKValues = {178460104, 178462928},
    .rigVapourEntropy = 178386512,
    .rigLiquidEntropy = {178391280, 178393304},
    .polLiquidEntropy = {178401984, 178404720},
    .locLiquidEntropyParameters = {178422944, 178423624},
    .locVapourEntropyParameters = 178424304,
    .locVapourEntropy = 178425808,
    .locLiquidEntropy = {178427904, 178430888},
    .procVapourEntropy = 178466208,
    .procLiquidEntropy = {178455976, 178458080},
    .polProcLiquidEntropy = {178461032, 178463872},
};

} // namespace tolvane::flash3
