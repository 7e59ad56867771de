// The material stream as the host sees it: its registration, its dimensions, its identity, the
// exports by which the host creates it, and its script.
#include "material_stream_fixture.h"

#include "sim/flowsheet.h"
#include "support/dynamic_symbols.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace streamtest;

struct MaterialStreamRegistered {
    const char* name;
    const char* description; // null: registered without one
    int direction;
};

// Every member in registration order: each sub-model array and the sensor right after its index
// set.
const MaterialStreamRegistered kMaterialStreamRegistered[] = {
    {"GLOBALFLASHBASIS", "Global flash calculation method", 0},
    {"GLOBALPDRIVEN", "Simulation is pressure driven", 0},
    {"GLOBALRFLOW", "Simulation supports reverse flow", 0},
    {"UPDATEVERSION", nullptr, 0},
    {"IN_F", "Input, (Optional)", 4},
    {"OUT_P", "Output, (Optional)", 8},
    {"VALIDPHASES", "Valid phases", 0},
    {"FLOWBASIS", "Flow basis", 0},
    {"COMPBASIS", "Composition basis", 0},
    {"TOTFLOWSPEC", "Normalize component flows", 0},
    {"PDRIVEN", "Model is pressure driven", 0},
    {"SOLVENT", "Component ID of solvent", 0},
    {"ASSAYBLEND", "Use petroleum assays/blends", 0},
    {"FEEDCOMPS", nullptr, 0},
    {"FEEDINDEX", nullptr, 0},
    {"FEEDINDEX1", nullptr, 0},
    {"VCOMPS", nullptr, 0},
    {"LCOMPS", nullptr, 0},
    {"L1COMPS", nullptr, 0},
    {"L2COMPS", nullptr, 0},
    {"ASSAYNAMES", nullptr, 0},
    {"BLENDNAMES", nullptr, 0},
    {"SENSORACTIVE", "Stream sensor is active", 0},
    {"PASSTHROUGH", "Input to output connection", 0},
    {"FLASHBASIS", "Basis for solving flash", 0},
    {"F", "Total mole flow", 0},
    {"FM", "Total mass flow", 0},
    {"FV", "Total volume flow", 0},
    {"FVLSTD", "Total std. liq. vol. flow", 0},
    {"FR", "Specified total molar flow", 0},
    {"FMR", "Specified total mass flow", 0},
    {"FVR", "Specified total volume flow", 0},
    {"FVLSTDR", "Specified total std. liq. vol. flow", 0},
    {"ZR", "Specified mole fraction", 0},
    {"ZMR", "Specified mass fraction", 0},
    {"ZVLSTDR", "Specified std. liq. vol. fraction", 0},
    {"FCR", "Specified component mole flow", 0},
    {"FMCR", "Specified component mass flow", 0},
    {"FVLSTDCR", "Specified component std. liq. vol. flow", 0},
    {"Z", nullptr, 0},
    {"ZM", nullptr, 0},
    {"ZVLSTD", nullptr, 0},
    {"FC", nullptr, 0},
    {"FMC", nullptr, 0},
    {"FVLSTDC", nullptr, 0},
    {"ZN", "Mole fraction", 0},
    {"ZMN", "Mass fraction", 0},
    {"ZVLSTDN", "std. liq. vol. fraction", 0},
    {"FCN", "Component mole flow", 0},
    {"FMCN", "Component mass flow", 0},
    {"FVLSTDCN", "Component std. liq. vol. flow", 0},
    {"C", "Mole concentration", 0},
    {"CM", "Mass concentration", 0},
    {"T", "Temperature", 0},
    {"P", "Pressure", 0},
    {"VFR", "Specified molar vapor fraction", 0},
    {"VFMR", "Specified mass vapor fraction", 0},
    {"H", "Molar enthalpy", 0},
    {"MW", "Molar weight", 0},
    {"RHO", "Molar density", 0},
    {"RHOM", "Mass density", 0},
    {"Y", "Vapor mole fraction", 0},
    {"X", "Liquid mole fraction", 0},
    {"X1", "Liquid 1 mole fraction", 0},
    {"X2", "Liquid 2 mole fraction", 0},
    {"VF", "Molar vapor fraction", 0},
    {"LF", "Molar liquid fraction", 0},
    {"LF1", "Molar liquid 1 fraction", 0},
    {"LF2", "Molar liquid 2 fraction", 0},
    {"BETA", "Molar ratio of the first liquid phase to the total liquid mixture", 0},
    {"HV", "Vapor molar enthalpy", 0},
    {"HL", "Liquid molar enthalpy", 0},
    {"HL1", "Liquid 1 molar enthalpy", 0},
    {"HL2", "Liquid 2 molar enthalpy", 0},
    {"RHOV", "Vapor molar density", 0},
    {"RHOL", "Liquid molar density", 0},
    {"RHOL1", "Liquid 1 molar density", 0},
    {"RHOL2", "Liquid 2 molar density", 0},
    {"MWV", "Vapor molar weight ", 0},
    {"MWL", "Liquid molar weight", 0},
    {"MWL1", "Liquid 1 molar weight", 0},
    {"MWL2", "Liquid 2 molar weight", 0},
    {"MWC", "Component molar weight", 0},
    {"VLSTDC", "Component std. liq. volume", 0},
    {"AV_DIFF", "In/Out diff", 0},
    {"F_DIFF", "In/Out diff", 0},
    {"T_DIFF", "In/Out diff", 0},
    {"P_DIFF", "In/Out diff", 0},
    {"Z_DIFF", "In/Out diff", 0},
    {"H_DIFF", "In/Out diff", 0},
    {"V_DIFF", "In/Out diff", 0},
    {"SLIP_DIFF", "In/Out diff", 0},
    {"CHEMID", nullptr, 0},
    {"F_T", "True total mole flow", 0},
    {"GEN", "Electrolyte Chemistry Component Generation", 0},
    {"GLOBALCHEM", nullptr, 0},
    {"MW_A", "Molar weight of specified feed", 0},
    {"RHO_A", "Liquid molar density", 0},
    {"SIMAPP", "Simulation approach", 0},
    {"SSIMAPP", nullptr, 0},
    {"TRUECOMPS", "Flash uses True Components", 0},
    {"EFLASH", "Flash uses True Components", 0},
    {"ZR_N", nullptr, 0},
    {"CHEMISTRYNAME", "Name of the Global Structure of Electrolyte Chemistry Information", 0},
    {"RK_PVAP_SET1", nullptr, 0},
    {"PVAP", nullptr, 0},
    {"RK_PEVAP_SET1", nullptr, 0},
    {"PEVAP", nullptr, 0},
    {"RK_PLIQ_SET1", nullptr, 0},
    {"PLIQ", nullptr, 0},
    {"RK_PELIQ_SET1", nullptr, 0},
    {"PELIQ", nullptr, 0},
    {"RK_PLIQW_SET1", nullptr, 0},
    {"PLIQW", nullptr, 0},
    {"RK_PFLASH2_SET1", nullptr, 0},
    {"PFLASH2", nullptr, 0},
    {"RK_PEFLASH2_SET1", nullptr, 0},
    {"PEFLASH2", nullptr, 0},
    {"RK_PFLASH2W_SET1", nullptr, 0},
    {"PFLASH2W", nullptr, 0},
    {"RK_PFLASH3_SET1", nullptr, 0},
    {"PFLASH3", nullptr, 0},
    {"RK_PVAP_REV_SET1", nullptr, 0},
    {"PVAP_REV", nullptr, 0},
    {"RK_PEVAP_REV_SET1", nullptr, 0},
    {"PEVAP_REV", nullptr, 0},
    {"RK_PLIQ_REV_SET1", nullptr, 0},
    {"PLIQ_REV", nullptr, 0},
    {"RK_PELIQ_REV_SET1", nullptr, 0},
    {"PELIQ_REV", nullptr, 0},
    {"RK_PLIQW_REV_SET1", nullptr, 0},
    {"PLIQW_REV", nullptr, 0},
    {"RK_PFLASH2_REV_SET1", nullptr, 0},
    {"PFLASH2_REV", nullptr, 0},
    {"RK_PEFLASH2_REV_SET1", nullptr, 0},
    {"PEFLASH2_REV", nullptr, 0},
    {"RK_PFLASH2W_REV_SET1", nullptr, 0},
    {"PFLASH2W_REV", nullptr, 0},
    {"RK_PFLASH3_REV_SET1", nullptr, 0},
    {"PFLASH3_REV", nullptr, 0},
    {"ASSAYS", nullptr, 0},
    {"BLENDS", nullptr, 0},
    {"RK_SSENSOR_SET1", nullptr, 0},
    {"SSENSOR", nullptr, 0},
};

TEST(MaterialStreamDeclaration, RegistersItsMembersInOrder) {
    RK_MATERIALSTREAM quiet(false);
    EXPECT_TRUE(quiet.Properties().empty());
    RK_MATERIALSTREAM s;
    const auto& properties = s.Properties();
    ASSERT_EQ(properties.size(), std::size(kMaterialStreamRegistered));
    for (size_t k = 0; k < properties.size(); ++k) {
        const MaterialStreamRegistered& expected = kMaterialStreamRegistered[k];
        SCOPED_TRACE(expected.name);
        EXPECT_STREQ(properties[k]->Name(), expected.name);
        EXPECT_EQ(properties[k]->HasDescription(), expected.description != nullptr);
        EXPECT_STREQ(properties[k]->Description(),
                     expected.description ? expected.description : "");
        EXPECT_EQ(properties[k]->Direction(), expected.direction);
    }
    // Both ports carry material; the sensor's temperature and composition are the stream's T and
    // ZN, its other externals the stream's members of their own names.
    EXPECT_EQ(s.IN_F.HostPortTypeValue(), 0);
    EXPECT_EQ(s.OUT_P.HostPortTypeValue(), 0);
    EXPECT_STREQ(s.SSENSOR.MappedExternal("TSTREAM"), "T");
    EXPECT_STREQ(s.SSENSOR.MappedExternal("Z"), "ZN");
    EXPECT_STREQ(s.SSENSOR.MappedExternal("F"), "F");
    EXPECT_EQ(s.ASSAYS.HostPortTypeValue(), -1);
}

TEST(MaterialStreamDeclaration, AnswersItsContainerIdWithoutRegardToCase) {
    RK_MATERIALSTREAM s;
    EXPECT_STREQ(s.RK_DefaultDESCRIPTION(), "Model MATERIALSTREAM\t2006.5");
    EXPECT_TRUE(s.ContainerDerivesFrom("MODEL MATERIALSTREAM\t2006.5"));
    EXPECT_TRUE(s.ContainerDerivesFrom("Model GENERICSTREAM\t2006.5"));
    EXPECT_FALSE(s.ContainerDerivesFrom("Model HEATSTREAM\t2006.5"));
}

// The specified compositions and concentrations run over the feed names, the standard-liquid-volume
// arrays over the second feed set, the phase compositions over their phase sets, the rest over the
// components; without components the component arrays stay empty.
TEST(MaterialStreamDeclaration, DimensionsItsArrays) {
    for (const auto& components : kComponentCases) {
        SCOPED_TRACE(components.size());
        Stream t(components);
        RK_MATERIALSTREAM& s = t.s();
        UserSet(s.FEEDINDEX, {"WATER", "CRUDE"});
        UserSet(s.FEEDINDEX1, {"WATER"});
        UserSet(s.LCOMPS, {"WATER"});
        UserSet(s.ASSAYNAMES, {"CRUDE"});
        UserSet(s.BLENDNAMES, {"B1", "B2"});
        s.SetDims();
        const int n = static_cast<int>(components.size());
        for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{
                 &s.Z, &s.ZM, &s.FC, &s.FMC, &s.ZN, &s.ZMN, &s.FCN, &s.FMCN, &s.MWC, &s.VLSTDC,
                 &s.Z_DIFF, &s.GEN, &s.ZR_N})
            EXPECT_EQ(a->ElementCount(), n);
        for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{&s.ZR, &s.ZMR, &s.ZVLSTDR, &s.FCR,
                                                              &s.FMCR, &s.FVLSTDCR, &s.C, &s.CM})
            EXPECT_EQ(a->ElementCount(), 2);
        for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{&s.ZVLSTD, &s.FVLSTDC, &s.ZVLSTDN,
                                                              &s.FVLSTDCN, &s.X})
            EXPECT_EQ(a->ElementCount(), 1);
        EXPECT_EQ(s.Y.ElementCount(), 0);
        EXPECT_EQ(s.ASSAYS.ElementCount(), 1);
        EXPECT_EQ(s.BLENDS.ElementCount(), 2);
        EXPECT_EQ(s.PFLASH2.ElementCount(), 0);
    }
}

TEST(MaterialStreamDeclaration, TheHostCreatesItByName) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_Type* made = library.Create("MATERIALSTREAM");
    ASSERT_NE(made, nullptr) << library.Error();
    EXPECT_TRUE(made->ContainerDerivesFrom("Model MATERIALSTREAM\t2006.5"));
    EXPECT_EQ(made->Properties().size(), std::size(kMaterialStreamRegistered));
    made->Release();
    std::vector<std::string> exports;
    for (const auto& s : support::DefinedDynamicSymbols(TOLVANE_LIBRARY_PATH))
        exports.push_back(s.name);
    for (const char* name : {"MATERIALSTREAMFactory", "MATERIALSTREAMPropertyInfo",
                             "_CompatibilityMATERIALSTREAM", "_JacDataMATERIALSTREAM"})
        EXPECT_NE(std::find(exports.begin(), exports.end(), name), exports.end()) << name;
}

// The script, line by line as the stream hands it to the host.
TEST(MaterialStreamDeclaration, HandsTheHostItsReconcileScript) {
    const char* const expected[] = {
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
    };
    EXPECT_STREQ(RK_MATERIALSTREAM::kScriptLines[0], "Reconcile");
    std::string text;
    for (size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_STREQ(RK_MATERIALSTREAM::kScriptLines[k + 1], expected[k]) << k + 1;
        text += expected[k];
    }
    EXPECT_EQ(RK_MATERIALSTREAM::kScriptLines[std::size(expected) + 1], nullptr);
    EXPECT_EQ(text.size(), 656u);
    EXPECT_EQ(tolvane::ScriptLength(RK_MATERIALSTREAM::kScriptLines), 656);

    RK_MATERIALSTREAM a, b;
    const std::u16string name = u"Reconcile";
    const auto* wide = reinterpret_cast<const unsigned short*>(name.c_str());
    const unsigned short* answer = a.Script(wide, 0);
    EXPECT_EQ(b.Script(wide, 0), answer) << "built once for every stream";
    std::string answered;
    for (const unsigned short* c = answer; c && *c; ++c) answered += static_cast<char>(*c);
    EXPECT_EQ(answered, text);
}

} // namespace
