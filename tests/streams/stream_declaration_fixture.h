#pragma once
// What the declaration tests of the streams share: the members every material stream registers
// between its own, the check of a registration against its rows, the host's creation of a stream
// by name, and the reconcile script both streams hand the host.
#include "sim/flowsheet.h"
#include "support/dynamic_symbols.h"

#include "frame/script.h"
#include "zebexp/type.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace streamtest {

struct RegisteredMember {
    const char* name;
    const char* description; // null: registered without one
    int direction;
};

// The members from the inlet to the last in/out difference, in registration order.
inline const std::vector<RegisteredMember> kStreamRegistered = {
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
};

// The rows of `parts`, one part after another.
inline std::vector<RegisteredMember>
RegisteredInOrder(std::initializer_list<std::vector<RegisteredMember>> parts) {
    std::vector<RegisteredMember> rows;
    for (const auto& part : parts) rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

// Each member of `container` against its row: name, description and direction, in order.
inline void ExpectRegistered(const RK_Containable& container,
                             const std::vector<RegisteredMember>& expected) {
    const auto& properties = container.Properties();
    ASSERT_EQ(properties.size(), expected.size());
    for (size_t k = 0; k < properties.size(); ++k) {
        SCOPED_TRACE(expected[k].name);
        EXPECT_STREQ(properties[k]->Name(), expected[k].name);
        EXPECT_EQ(properties[k]->HasDescription(), expected[k].description != nullptr);
        EXPECT_STREQ(properties[k]->Description(),
                     expected[k].description ? expected[k].description : "");
        EXPECT_EQ(properties[k]->Direction(), expected[k].direction);
    }
}

// The host creates the stream `type` by name from the library, with its `members` members, and
// finds the library's factory and the other exports of the type.
inline void ExpectCreatedByName(const std::string& type, size_t members) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_Type* made = library.Create(type.c_str());
    ASSERT_NE(made, nullptr) << library.Error();
    EXPECT_TRUE(made->ContainerDerivesFrom(("Model " + type + "\t2006.5").c_str()));
    EXPECT_EQ(made->Properties().size(), members);
    made->Release();
    std::vector<std::string> exports;
    for (const auto& s : support::DefinedDynamicSymbols(TOLVANE_LIBRARY_PATH))
        exports.push_back(s.name);
    for (const std::string& name :
         {type + "Factory", type + "PropertyInfo", "_Compatibility" + type, "_JacData" + type})
        EXPECT_NE(std::find(exports.begin(), exports.end(), name), exports.end()) << name;
}

// The reconcile script, line by line, after its name.
inline const std::vector<std::string> kReconcileScript = {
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

// The stream's script lines: its name, the script of 656 bytes line by line, then null; the
// script as the stream hands it to the host, built once for every stream of the type.
template <class Stream> void ExpectReconcileScript() {
    EXPECT_STREQ(Stream::kScriptLines[0], "Reconcile");
    std::string text;
    for (size_t k = 0; k < kReconcileScript.size(); ++k) {
        EXPECT_STREQ(Stream::kScriptLines[k + 1], kReconcileScript[k].c_str()) << k + 1;
        text += kReconcileScript[k];
    }
    EXPECT_EQ(Stream::kScriptLines[kReconcileScript.size() + 1], nullptr);
    EXPECT_EQ(text.size(), 656u);
    EXPECT_EQ(tolvane::ScriptLength(Stream::kScriptLines), 656);

    Stream a, b;
    const std::u16string name = u"Reconcile";
    const auto* wide = reinterpret_cast<const unsigned short*>(name.c_str());
    const unsigned short* answer = a.Script(wide, 0);
    EXPECT_EQ(b.Script(wide, 0), answer) << "built once for every stream";
    std::string answered;
    for (const unsigned short* c = answer; c && *c; ++c) answered += static_cast<char>(*c);
    EXPECT_EQ(answered, text);
}

} // namespace streamtest
