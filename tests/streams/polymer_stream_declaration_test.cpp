// The polymer stream as the host sees it: its registration, its dimensions, its identity, the
// exports by which the host creates it, its wrappers and its script.
#include "polymer_stream_fixture.h"
#include "stream_declaration_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using namespace polymertest;

// Every member in registration order, each conditional array right after its index set.
const std::vector<RegisteredMember> kPolymerStreamRegistered = RegisteredInOrder({
    {
        {"ASEFLOW_SCALE", nullptr, 0},
        {"ASSFLOW_SCALE", nullptr, 0},
        {"ASSMOM_SCALE", nullptr, 0},
        {"ASTMOM_SCALE", nullptr, 0},
        {"ATTSET", nullptr, 0},
        {"CATATTSET", nullptr, 0},
        {"CATSITEATTSET", nullptr, 0},
        {"CDSFLOW_SCALE", nullptr, 0},
        {"CIONFLOW_SCALE", nullptr, 0},
        {"CIS_FLOW_SCALE", nullptr, 0},
        {"CISFLOW_SCALE", nullptr, 0},
        {"CPSFLOW_SCALE", nullptr, 0},
        {"CVSFLOW_SCALE", nullptr, 0},
        {"DISTRIBUTION", "Switch for Polymer MWD", 0},
        {"DISTTYPE", "Distribution plot style: MWD or CLD", 0},
        {"DSEFLOW_SCALE", nullptr, 0},
        {"DSSFLOW_SCALE", nullptr, 0},
        {"DSSMOM_SCALE", nullptr, 0},
        {"DSTMOM_SCALE", nullptr, 0},
        {"FRAGFLOW_SCALE", nullptr, 0},
        {"GLOBALFLASHBASIS", "Global flash calculation method", 0},
        {"GLOBALMAX_SITES", nullptr, 0},
        {"GLOBALPDRIVEN", "Simulation is pressure driven", 0},
        {"HTHFLOW_SCALE", nullptr, 0},
        {"LCB_SCALE", nullptr, 0},
        {"LEFLOW_SCALE", nullptr, 0},
        {"LSFLOW_SCALE", nullptr, 0},
        {"LSMOM_SCALE", nullptr, 0},
        {"LSTMOM_SCALE", nullptr, 0},
        {"NPTSMWD", "Number of points sampled in calculation of MWD", 0},
        {"P0FLOW_SCALE", nullptr, 0},
        {"POLYMERSTREAMATTS", nullptr, 0},
        {"PT0FLOW_SCALE", nullptr, 0},
        {"SATFLOW_SCALE", nullptr, 0},
        {"SCB_SCALE", nullptr, 0},
        {"SEGATTSET", nullptr, 0},
        {"SFLOW_SCALE", nullptr, 0},
        {"SITEATTSET", nullptr, 0},
        {"SITESEGATTSET", nullptr, 0},
        {"SMOM_SCALE", nullptr, 0},
        {"TDBFLOW_SCALE", nullptr, 0},
        {"TMOM_SCALE", nullptr, 0},
        {"TRANSFLO_SCALE", nullptr, 0},
        {"UPDATEVERSION", nullptr, 0},
        {"UPPER", "Upper limit on distribution", 0},
        {"XFLOW_SCALE", nullptr, 0},
        {"ZMOM_SCALE", nullptr, 0},
    },
    kStreamRegistered,
    {
        {"RK_PVAP_SET1", nullptr, 0},
        {"PVAP", nullptr, 0},
        {"RK_PLIQ_SET1", nullptr, 0},
        {"PLIQ", nullptr, 0},
        {"RK_PLIQW_SET1", nullptr, 0},
        {"PLIQW", nullptr, 0},
        {"RK_PFLASH2_SET1", nullptr, 0},
        {"PFLASH2", nullptr, 0},
        {"RK_PFLASH2W_SET1", nullptr, 0},
        {"PFLASH2W", nullptr, 0},
        {"RK_PFLASH3_SET1", nullptr, 0},
        {"PFLASH3", nullptr, 0},
        {"ASSAYS", nullptr, 0},
        {"BLENDS", nullptr, 0},
        {"RK_SSENSOR_SET1", nullptr, 0},
        {"SSENSOR", nullptr, 0},
        {"EPS", nullptr, 0},
        {"POLYMER_IN_STREAM", "Yes if stream contains any polymer", 0},
        {"CATALYST_IN_STREAM", "Yes if stream contains any ZN catalyst", 0},
        {"DERIVEDATTRIBUTES", "Calculate derived polymer attributes?", 0},
        {"POLYMER", nullptr, 0},
        {"CATALYST", nullptr, 0},
        {"SEGMENTS", nullptr, 0},
        {"ASEG", nullptr, 0},
        {"NSITES", nullptr, 0},
        {"SITES", nullptr, 0},
        {"POLYATTSEL", nullptr, 0},
        {"CATATTSEL", nullptr, 0},
        {"ATTS", nullptr, 0},
        {"SEGATTS", nullptr, 0},
        {"SITEATTS", nullptr, 0},
        {"SITESEGATTS", nullptr, 0},
        {"CATATTS", nullptr, 0},
        {"CATSITEATTS", nullptr, 0},
        {"ALLATTS", nullptr, 0},
        {"POLSCALES", nullptr, 0},
        {"POLSCALAR", "Scalar atts feed", 0},
        {"POLSEG", "Seg atts feed", 0},
        {"POLSITE", "Scalar atts feed", 0},
        {"POLSITESEG", "Seg atts feed", 0},
        {"CATSCALAR", "Scalar atts feed", 0},
        {"CATSITE", "Scalar atts feed", 0},
        {"RATE_POL", "Polymer mass flow", 0},
        {"RATE_CAT", "Catalyst mass flow", 0},
        {"ZMOM", "Composite zeroth moment", 0},
        {"FMOM", "Composite first moment", 0},
        {"SFLOW", "Composite segment flow", 0},
        {"SMOM", "Composite second moment", 0},
        {"LSMOM", "Composite live second moment", 0},
        {"TMOM", "Composite third moment", 0},
        {"ZMOMC", nullptr, 0},
        {"SFLOWC", nullptr, 0},
        {"SMOMC", nullptr, 0},
        {"TMOMC", nullptr, 0},
        {"LCB", "Composite long chain branching", 0},
        {"SCB", "Composite short chain branching", 0},
        {"FRAGFLOW", "Undecomposed initiator fragments", 0},
        {"HTHFLOW", "Head-to-head flow", 0},
        {"HTHFRAC", "Head-to-head fraction", 0},
        {"LSFLOW", "Composite live segments", 0},
        {"LEFLOW", "Composite live end segments", 0},
        {"CIS_FLOW", "Cis isomer flow", 0},
        {"CIS_FRAC", "Cis isomer fraction", 0},
        {"TRANSFLO", "Trans isomer", 0},
        {"TRANSFRA", "Trans isomer fraction", 0},
        {"TDBFLOW", "Terminal double bonds", 0},
        {"TDBFRAC", "Terminal double bonds fraction", 0},
        {"VINYLFLO", "Vinyl isomer", 0},
        {"VINYLFRA", "Vinyl isomer fraction", 0},
        {"XFLOW", "Cross link flow", 0},
        {"XDENSITY", "Cross link density", 0},
        {"MWSEG", "Average segment MW", 0},
        {"MWSEGS", "Segment molweights", 0},
        {"SFRAC", "Segment molefractions", 0},
        {"MWN", "Average distribution MW", 0},
        {"MWW", "Average distribution MW", 0},
        {"MWZ", "Average distribution MW", 0},
        {"DPN", "Av degree of polymerization", 0},
        {"DPW", "Av degree of polymerization", 0},
        {"DPZ", "Av degree of polymerization", 0},
        {"PDI", "Polydispersity Index", 0},
        {"LSFRAC", "Live Segment molefractions (1st)", 0},
        {"LEFRAC", "Live End Segment molefractions (0th)", 0},
        {"LMWSEG", "Average live segment MW", 0},
        {"FLCB", "Long chain branching frequency", 0},
        {"FSCB", "Short chain branching frequency", 0},
        {"LMWN", "Live average distribution MW", 0},
        {"LMWW", "Live average distribution MW", 0},
        {"LDPN", "Live Av degree of polymerization", 0},
        {"LDPW", "Live Av degree of polymerization", 0},
        {"LPDI", "Live Polydispersity Index", 0},
        {"LZMOM", "Live zeroth moment", 0},
        {"LFMOM", "Live first moment", 0},
        {"LPFRAC", "Fraction of live polymer", 0},
        {"SZMOM", "Site zeroth moment", 0},
        {"SFMOM", "Site first moment", 0},
        {"SSFLOW", "Site segment flow", 0},
        {"SSMOM", "Site second moment", 0},
        {"STMOM", "Site third moment", 0},
        {"SLCB", "Site long chain branching", 0},
        {"SSCB", "Site short chain branching", 0},
        {"SATFLOW", "Site atactic segment flow", 0},
        {"SATFRAC", "Site atactic segment fraction", 0},
        {"ATFLOW", "Composite atactic segment flow", 0},
        {"ATFRAC", "Composite atactic segment fraction", 0},
        {"ASEFLOW", "Site aggregate end segments", 0},
        {"ASSFLOW", "Site aggregate segments", 0},
        {"ASSMOM", "Site second moment of aggregate polymer", 0},
        {"ASTMOM", "Site third moment of aggregate polymer", 0},
        {"ASSFRAC", "Site aggregate Segment molefractions (1st)", 0},
        {"ASEFRAC", "Site aggregate End Segment molefractions (0th)", 0},
        {"ASMWSEG", "Site aggregate average  segment MW", 0},
        {"ASMWN", "Site aggregate average distribution MW", 0},
        {"ASMWW", "Site aggregate average distribution MW", 0},
        {"ASDPN", "Site aggregate Av degree of polymerization", 0},
        {"ASDPW", "Site aggregate Av degree of polymerization", 0},
        {"ASPDI", "Site aggregate Polydispersity Index", 0},
        {"ASZMOM", "Site aggregate zeroth moment", 0},
        {"ASFMOM", "Site aggregate first moment", 0},
        {"ASPFRAC", "Site aggregate fraction of polymer", 0},
        {"DSEFLOW", "Site dissociated end segments", 0},
        {"DSSFLOW", "Site dissociated segments", 0},
        {"DSSMOM", "Site second moment of dissociated polymer", 0},
        {"DSTMOM", "Site third moment of dissociated polymer", 0},
        {"DSSFRAC", "Site dissociated Segment molefractions (1st)", 0},
        {"DSEFRAC", "Site dissociated end Segment molefractions (0th)", 0},
        {"DSMWSEG", "Site dissociated average segment MW", 0},
        {"DSMWN", "Site dissociated average distribution MW", 0},
        {"DSMWW", "Site dissociated average distribution MW", 0},
        {"DSDPN", "Site dissociated Av degree of polymerization", 0},
        {"DSDPW", "Site dissociated Av degree of polymerization", 0},
        {"DSPDI", "Site dissociated Polydispersity Index", 0},
        {"DSZMOM", "Site dissociated zeroth moment", 0},
        {"DSFMOM", "Site dissociated first moment", 0},
        {"DSPFRAC", "Site dissociated fraction of polymer", 0},
        {"LSEFLOW", "Site live end segments", 0},
        {"LSSFLOW", "Site live segments", 0},
        {"LSSMOM", "Site live second moment", 0},
        {"LSTMOM", "Site live third moment", 0},
        {"LSSFRAC", "Live Segment molefractions (1st)", 0},
        {"LSEFRAC", "Live End Segment molefractions (0th)", 0},
        {"LSMWSEG", "Average live segment MW", 0},
        {"LSMWN", "Live average distribution MW", 0},
        {"LSMWW", "Live average distribution MW", 0},
        {"LSDPN", "Live Av degree of polymerization", 0},
        {"LSDPW", "Live Av degree of polymerization", 0},
        {"LSPDI", "Live Polydispersity Index", 0},
        {"LSZMOM", "Live zeroth moment", 0},
        {"LSFMOM", "Live first moment", 0},
        {"LSPFRAC", "Fraction of live polymer", 0},
        {"SMWSEG", "Average segment MW", 0},
        {"SSFRAC", "Segment molefractions", 0},
        {"SMWN", "Average distribution MW", 0},
        {"SMWW", "Average distribution MW", 0},
        {"SMWZ", "Average distribution MW", 0},
        {"SDPN", "Av degree of polymerization", 0},
        {"SDPW", "Av degree of polymerization", 0},
        {"SDPZ", "Av degree of polymerization", 0},
        {"SPDI", "Polydispersity Index", 0},
        {"CPSFLOW", "Catalyst potential sites", 0},
        {"CPSFRAC", "Catalyst potential site fraction", 0},
        {"CDSFLOW", "Catalyst dead sites", 0},
        {"CDSFRAC", "Catalyst dead site fraction", 0},
        {"CVSFLOW", "Catalyst vacant sites", 0},
        {"CVSFRAC", "Catalyst vacant site fraction", 0},
        {"CISFLOW", "Catalyst inhibited sites", 0},
        {"CISFRAC", "Catalyst inhibited site fraction", 0},
        {"P0FLOW", "Initiator P0 flow", 0},
        {"PT0FLOW", "Initiator PT0 flow", 0},
        {"CIONFLOW", "Initiator counter-ion flow", 0},
        {"MAX_SITES", "Moles of catalytic sites per unit mass of catalyst", 0},
        {"SPFRAC", "Fraction of polymer at this site", 0},
        {"SFLCB", "Long chain branching frequency", 0},
        {"SFSCB", "Short chain branching frequency", 0},
        {"RSET", nullptr, 0},
        {"RK_RARRAY_SET1", nullptr, 0},
        {"RARRAY", nullptr, 0},
        {"N", "DPN or MWN", 0},
    },
});

// Checks a stream built both ways: without registration, where nothing is listed, and with it,
// where the members are compared with kPolymerStreamRegistered. A member added to, renamed in or
// moved within the stream therefore needs the same edit in that table, at the same place.
TEST(PolymerStreamDeclaration, RegistersItsMembersInOrder) {
    RK_POLYMERSTREAM quiet(false);
    // The false argument leaves the property list empty, so a count of zero here is the expected
    // state of such an instance and not a failed construction. The default constructor below is
    // the one that registers.
    EXPECT_TRUE(quiet.Properties().empty());
    RK_POLYMERSTREAM s;
    ExpectRegistered(s, kPolymerStreamRegistered);
    // Both ports carry polymer; the sensor's temperature and composition are the stream's T and
    // ZN, its other externals the stream's members of their own names.
    EXPECT_EQ(s.IN_F.HostPortTypeValue(), 1);
    EXPECT_EQ(s.OUT_P.HostPortTypeValue(), 1);
    // MappedExternal takes the sensor's own name for an external and returns the name of the
    // stream member bound to it, so the comparison is between names, not values. TSTREAM becoming
    // T shows a binding under a different name.
    EXPECT_STREQ(s.SSENSOR.MappedExternal("TSTREAM"), "T");
    EXPECT_STREQ(s.SSENSOR.MappedExternal("Z"), "ZN");
    // P stands for the externals bound under their own name: the answer is the name asked for.
    EXPECT_STREQ(s.SSENSOR.MappedExternal("P"), "P");
}

// The id is the word Model, the type name, a tab and the version. Reading it back compares the
// exact text, while ContainerDerivesFrom ignores case but still needs the whole id, version
// included.
TEST(PolymerStreamDeclaration, AnswersItsContainerIdWithoutRegardToCase) {
    RK_POLYMERSTREAM s;
    // EXPECT_STREQ is case sensitive, so here the spelling and the tab must match character for
    // character.
    EXPECT_STREQ(RK_POLYMERSTREAM::RK_ContainerId(), "Model POLYMERSTREAM\t2006.5");
    // The default description repeats the container id, so a change of the version has to show in
    // both places.
    EXPECT_STREQ(s.RK_DefaultDESCRIPTION(), "Model POLYMERSTREAM\t2006.5");
    // Both words differ from the id in case, MODEL in capitals and polymerstream in small letters,
    // and the match still holds.
    EXPECT_TRUE(s.ContainerDerivesFrom("MODEL polymerstream\t2006.5"));
    // An ancestor's id is accepted as well, which lets code that asks for a generic stream take a
    // polymer stream.
    EXPECT_TRUE(s.ContainerDerivesFrom("Model GENERICSTREAM\t2006.5"));
    // The same text without the tab and the version is refused, so the comparison is of the full
    // id and not of a prefix.
    EXPECT_FALSE(s.ContainerDerivesFrom("Model POLYMERSTREAM"));
    // A stream type outside its line of ancestors is refused, although the version agrees and the
    // name also ends in STREAM.
    EXPECT_FALSE(s.ContainerDerivesFrom("Model MATERIALSTREAM\t2006.5"));
}

// The specified compositions run over the feed names, the standard-liquid-volume arrays and the
// concentrations over the second feed set, the phase compositions over their phase sets, the
// attributes over the segments, sites and attribute sets, the abscissa over the sample points.
TEST(PolymerStreamDeclaration, DimensionsItsArrays) {
    // The sets are given sizes that help to tell dimensions apart: two feed names, one name in the
    // second feed set, two segments, three sites, one segment attribute and three attributes in
    // all. An array tied to the wrong set then shows a wrong count, except where two sets happen
    // to be of equal size.
    PolymerStream t;
    RK_POLYMERSTREAM& s = t.s();
    UserSet(s.FEEDINDEX, {"STYRENE", "CRUDE"});
    UserSet(s.FEEDINDEX1, {"STYRENE"});
    UserSet(s.VCOMPS, {"STYRENE"});
    UserSet(s.SEGMENTS, {"STY", "BD"});
    UserSet(s.SEGATTS, {"SFLOW"});
    UserSet(s.ALLATTS, {"ZMOM", "SFLOW", "SZMOM"});
    // Integer sets are assigned as a value carrying the user flag, as a user's specification would
    // be. Assign answers a negative number on failure, and the assertion then ends the test,
    // because the counts below would mean nothing without these sets.
    RK_Value sites(TXValue::IntegerSet({1, 2, 3}), RK_Value::kUserFlag);
    ASSERT_GE(s.SITES.Assign(&sites), 0);
    // Two sample points with a gap between them: the abscissa must get one element per member of
    // the set, not one per integer up to 10.
    RK_Value points(TXValue::IntegerSet({1, 10}), RK_Value::kUserFlag);
    ASSERT_GE(s.RSET.Assign(&points), 0);
    // SetDims comes after the sets are filled and before any count is read, since the arrays take
    // their sizes from the sets as they stand at this call.
    s.SetDims();
    for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{&s.ZR, &s.ZMR, &s.FCR, &s.FVLSTDCR})
        EXPECT_EQ(a->ElementCount(), 2);
    // Y follows VCOMPS and the others FEEDINDEX1. Both sets hold one name, so this loop tells them
    // from the two-name and three-name sets but not from each other.
    for (RK_BASE_S* a :
         std::initializer_list<RK_BASE_S*>{&s.ZVLSTD, &s.FVLSTDCN, &s.C, &s.CM, &s.Y})
        EXPECT_EQ(a->ElementCount(), 1);
    // Three elements is more than FEEDINDEX, FEEDINDEX1 or VCOMPS holds, so these arrays do not
    // follow the restricted sets filled above.
    for (RK_BASE_S* a : std::initializer_list<RK_BASE_S*>{&s.Z, &s.ZN, &s.FCN, &s.MWC, &s.Z_DIFF})
        EXPECT_EQ(a->ElementCount(), 3);
    // No set given a value in this test dimensions this array, and an empty index set gives an
    // array of no elements rather than an error.
    EXPECT_EQ(s.X.ElementCount(), 0);
    // One scale per name in ALLATTS, which here mixes composite and site attributes.
    EXPECT_EQ(s.POLSCALES.ElementCount(), 3);
    EXPECT_EQ(s.MWSEGS.ElementCount(), 2);
    EXPECT_EQ(s.SZMOM.ElementCount(), 3);
    // Segments times sites: 2 * 3 = 6. The lookup that follows fixes the order of the keys,
    // segment first and then site, and reaches the last element, BD at site 3.
    EXPECT_EQ(s.SSFLOW.ElementCount(), 6);
    EXPECT_NE(s.SSFLOW.Lookup("BD", 3), nullptr);
    // Segments times segment attributes: 2 * 1 = 2, with the segment as the first key and the
    // attribute as the second.
    EXPECT_EQ(s.POLSEG.ElementCount(), 2);
    EXPECT_NE(s.POLSEG.Lookup("BD", "SFLOW"), nullptr);
    EXPECT_EQ(s.N.ElementCount(), 2);
    // RARRAY and PFLASH2 are indexed by sets of their own, registered just before them as
    // RK_RARRAY_SET1 and RK_PFLASH2_SET1. Those sets are empty in this state, so the arrays have
    // no elements even with RSET filled.
    EXPECT_EQ(s.RARRAY.ElementCount(), 0);
    EXPECT_EQ(s.PFLASH2.ElementCount(), 0);
}

TEST(PolymerStreamDeclaration, TheHostCreatesItByName) {
    // The host asks by the bare name, without the word Model or the version that the container id
    // carries. The count comes from the registration table, so a new member needs a change there
    // and none here.
    ExpectCreatedByName("POLYMERSTREAM", kPolymerStreamRegistered.size());
}

// Another model holds a polymer stream through the wrappers: a new default one is a complete
// stream.
TEST(PolymerStreamDeclaration, WrapsItselfForOtherModels) {
    // Both wrappers must report the full container id with its version, the same text that
    // RK_ContainerId gives, since they name the type on its behalf.
    EXPECT_STREQ(RK_External<RK_POLYMERSTREAM>().ExternalTypeName(), "Model POLYMERSTREAM\t2006.5");
    RK_Virtual<RK_POLYMERSTREAM> wrapper;
    EXPECT_STREQ(wrapper.VirtualBaseType(), "Model POLYMERSTREAM\t2006.5");
    // NewDefaultVirtual hands over ownership of a new object, held here through the base type and
    // deleted at the end of the test.
    std::unique_ptr<RK_Type> made(wrapper.NewDefaultVirtual());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->ContainerDerivesFrom("Model POLYMERSTREAM\t2006.5"));
    // The full count shows that the wrapper builds a registering stream; one built with false, as
    // in the first test, would list no properties.
    EXPECT_EQ(made->Properties().size(), kPolymerStreamRegistered.size());
}

// The script, line by line and as the stream hands it to the host.
TEST(PolymerStreamDeclaration, HandsTheHostItsReconcileScript) {
    ExpectReconcileScript<RK_POLYMERSTREAM>();
}

} // namespace
