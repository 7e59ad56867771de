// The material stream as the host sees it: its registration, its dimensions, its identity, the
// exports by which the host creates it, and its script.
#include "material_stream_fixture.h"
#include "stream_declaration_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace streamtest;

// The expected order is three runs joined by RegisteredInOrder: four entries ahead of the shared
// stream members, then kStreamRegistered, then the material stream's own. A member registered in
// another place fails the order test even when its name and description are right, so a new member
// belongs here at its registration position. A nullptr marks an entry listed without a
// description.
const std::vector<RegisteredMember> kMaterialStreamRegistered = RegisteredInOrder({
    {
        {"GLOBALFLASHBASIS", "Global flash calculation method", 0},
        {"GLOBALPDRIVEN", "Simulation is pressure driven", 0},
        {"GLOBALRFLOW", "Simulation supports reverse flow", 0},
        {"UPDATEVERSION", nullptr, 0},
    },
    kStreamRegistered,
    {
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
    },
});

// The constructor's argument decides whether the members are registered: with false the property
// list stays empty, and the default construction must give the whole list above.
TEST(MaterialStreamDeclaration, RegistersItsMembersInOrder) {
    RK_MATERIALSTREAM quiet(false);
    EXPECT_TRUE(quiet.Properties().empty());
    RK_MATERIALSTREAM s;
    ExpectRegistered(s, kMaterialStreamRegistered);
    // Both ports carry material; the sensor's temperature and composition are the stream's T and
    // ZN, its other externals the stream's members of their own names.
    EXPECT_EQ(s.IN_F.HostPortTypeValue(), 0);
    EXPECT_EQ(s.OUT_P.HostPortTypeValue(), 0);
    // The stream has a Z of its own, so an external linked merely by its name would land on that
    // member instead of ZN. F stands for the externals that keep their name.
    EXPECT_STREQ(s.SSENSOR.MappedExternal("TSTREAM"), "T");
    EXPECT_STREQ(s.SSENSOR.MappedExternal("Z"), "ZN");
    EXPECT_STREQ(s.SSENSOR.MappedExternal("F"), "F");
    // ASSAYS answers -1 where the two ports answer 0.
    EXPECT_EQ(s.ASSAYS.HostPortTypeValue(), -1);
}

TEST(MaterialStreamDeclaration, AnswersItsContainerIdWithoutRegardToCase) {
    RK_MATERIALSTREAM s;
    // A tab, not a space, parts the name from the number, and the ids below must carry it too.
    EXPECT_STREQ(s.RK_DefaultDESCRIPTION(), "Model MATERIALSTREAM\t2006.5");
    EXPECT_TRUE(s.ContainerDerivesFrom("MODEL MATERIALSTREAM\t2006.5"));
    // The more general stream's id is accepted as well, while the heat stream's is refused, so a
    // check that accepted every stream id would fail here.
    EXPECT_TRUE(s.ContainerDerivesFrom("Model GENERICSTREAM\t2006.5"));
    EXPECT_FALSE(s.ContainerDerivesFrom("Model HEATSTREAM\t2006.5"));
}

// The specified compositions and concentrations run over the feed names, the standard-liquid-volume
// arrays over the second feed set, the phase compositions over their phase sets, the rest over the
// components; without components the component arrays stay empty.
TEST(MaterialStreamDeclaration, DimensionsItsArrays) {
    for (const auto& components : kComponentCases) {
        SCOPED_TRACE(components.size());
        // Each case starts from a fresh stream, so no array keeps a size from the case before.
        Stream t(components);
        RK_MATERIALSTREAM& s = t.s();
        // The two feed sets differ in size, 2 against 1, so an array dimensioned over the wrong
        // one shows in its count. The assay and blend names differ in the same way.
        UserSet(s.FEEDINDEX, {"WATER", "CRUDE"});
        UserSet(s.FEEDINDEX1, {"WATER"});
        UserSet(s.LCOMPS, {"WATER"});
        UserSet(s.ASSAYNAMES, {"CRUDE"});
        UserSet(s.BLENDNAMES, {"B1", "B2"});
        // The sets are filled before this call because the counts below are read straight after
        // it.
        s.SetDims();
        const int n = static_cast<int>(components.size());
        // The list's type is spelled out so that pointers to different array classes can share one
        // loop through their base; a bare braced list needs all its elements to be of one type.
        for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{
                 &s.Z, &s.ZM, &s.FC, &s.FMC, &s.ZN, &s.ZMN, &s.FCN, &s.FMCN, &s.MWC, &s.VLSTDC,
                 &s.Z_DIFF, &s.GEN, &s.ZR_N})
            EXPECT_EQ(a->ElementCount(), n);
        // ZVLSTDR and FVLSTDCR are standard-liquid-volume arrays too, but as specified values they
        // follow FEEDINDEX and count 2, unlike their relatives in the next loop, which follow
        // FEEDINDEX1 and count 1.
        for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{&s.ZR, &s.ZMR, &s.ZVLSTDR, &s.FCR,
                                                              &s.FMCR, &s.FVLSTDCR, &s.C, &s.CM})
            EXPECT_EQ(a->ElementCount(), 2);
        for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{&s.ZVLSTD, &s.FVLSTDC, &s.ZVLSTDN,
                                                              &s.FVLSTDCN, &s.X})
            EXPECT_EQ(a->ElementCount(), 1);
        // X above has the single name put in LCOMPS, whereas Y has no element in any component
        // case.
        EXPECT_EQ(s.Y.ElementCount(), 0);
        EXPECT_EQ(s.ASSAYS.ElementCount(), 1);
        EXPECT_EQ(s.BLENDS.ElementCount(), 2);
        // Sizing under these settings makes no flash, with components or without.
        EXPECT_EQ(s.PFLASH2.ElementCount(), 0);
    }
}

TEST(MaterialStreamDeclaration, TheHostCreatesItByName) {
    // The expected count is taken from the list above, so a member added there needs no second
    // edit here.
    ExpectCreatedByName("MATERIALSTREAM", kMaterialStreamRegistered.size());
}

// The script, line by line as the stream hands it to the host.
TEST(MaterialStreamDeclaration, HandsTheHostItsReconcileScript) {
    ExpectReconcileScript<RK_MATERIALSTREAM>();
}

} // namespace
