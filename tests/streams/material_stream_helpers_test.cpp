// The material stream's sums and maxima: their sets (the feed names, the one component of the
// equation's loop, the assays and blends), their terms, and the names they cannot use.
#include "material_stream_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace {

using namespace streamtest;

// A stream of three components whose feed names are WATER and the assay CRUDE, with molar
// weights 18, 32 and 46 and an iterator standing on `component`.
struct MaterialStreamHelpers {
    MaterialStreamHelpers() {
        RK_MATERIALSTREAM& s = t.s();
        UserSet(s.FEEDINDEX, {"WATER", "CRUDE"});
        UserSet(s.ASSAYNAMES, {"CRUDE", "LOST"});
        s.SetDims();
        const double mw[] = {18, 32, 46};
        for (int k = 0; k < 3; ++k) {
            *s.MWC(kThree[k].c_str()).RealCell() = mw[k];
            *s.ZN(kThree[k].c_str()).RealCell() = 0.2 * (k + 1);
        }
        *s.ZR("WATER").RealCell() = 0.25;
        *s.ZR("CRUDE").RealCell() = 0.75;
    }
    RK_StringSetIter On(const char* component) {
        RK_StringSetIter it(tolvane::Components(t.s()));
        while (it.Next())
            if (std::string(it.Value()) == component) break;
        return it;
    }
    Stream t;
};

TEST(MaterialStreamHelperMembers, SumTheirTermsOverTheirSets) {
    MaterialStreamHelpers h;
    RK_MATERIALSTREAM& s = h.t.s();
    RK_StringSetIter water = h.On("WATER");
    RK_StringSetIter methanol = h.On("METHANOL");
    EXPECT_DOUBLE_EQ(s.Sigma180893664(water), 18 * 0.2 + 32 * 0.4 + 46 * 0.6);
    EXPECT_DOUBLE_EQ(s.Sigma180894464(water), 0.2 + 0.4 + 0.6);
    EXPECT_DOUBLE_EQ(s.Sigma180914080(water), 0.25 + 0.75);
    // Over [i] * FEEDINDEX: the term of i when it is a feed name, else nothing.
    EXPECT_DOUBLE_EQ(s.Sigma180910560(water), 0.25);
    EXPECT_DOUBLE_EQ(s.Sigma180910560(methanol), 0.0);
    EXPECT_STREQ(methanol.Value(), "METHANOL") << "the iterator stays where it was";
    // Over FEEDINDEX * components: the assay name is no component.
    *s.FMCR("WATER").RealCell() = 36;
    *s.FMCR("CRUDE").RealCell() = 1e3;
    EXPECT_DOUBLE_EQ(s.Sigma180900928(water), 2.0);
    // Over nothing, a sum is 0.
    UserSet(s.FEEDINDEX, {});
    EXPECT_DOUBLE_EQ(s.Sigma180944480(), 0.0);
}

// The largest molar weight, and which components have it (ties included).
TEST(MaterialStreamHelperMembers, FindTheLargestMolarWeight) {
    MaterialStreamHelpers h;
    RK_MATERIALSTREAM& s = h.t.s();
    RK_StringSetIter water = h.On("WATER");
    EXPECT_DOUBLE_EQ(s.Max180920192(water, -1, 0.0), 46);
    *s.MWC("WATER").RealCell() = 46;
    using Max = double (RK_MATERIALSTREAM::*)(RK_StringSetIter&, int, double);
    for (Max max : {&RK_MATERIALSTREAM::Max180920192, &RK_MATERIALSTREAM::Max180922768,
                    &RK_MATERIALSTREAM::Max180925304}) {
        EXPECT_EQ((s.*max)(water, 0, 46), 1.0);
        EXPECT_EQ((s.*max)(water, 1, 46), 0.0);
        EXPECT_EQ((s.*max)(water, 2, 46), 1.0);
    }
}

// An assay's part of a component: the feed name's specified fraction times the assay's own
// fraction of it. An assay name that is no feed name brings nothing and is reported.
TEST(MaterialStreamHelperMembers, TakeAssayPartsOfFeedNamesOnly) {
    MaterialStreamHelpers h;
    RK_MATERIALSTREAM& s = h.t.s();
    ASSERT_EQ(s.ASSAYS.ElementCount(), 2);
    s.ASSAYS("CRUDE").SetDims();
    s.ASSAYS("LOST").SetDims();
    *s.ASSAYS("CRUDE").ZN("WATER").RealCell() = 0.1;
    *s.ASSAYS("LOST").ZN("WATER").RealCell() = 0.9;
    RK_StringSetIter water = h.On("WATER");
    testing::internal::CaptureStdout();
    EXPECT_DOUBLE_EQ(s.Sigma180911232(water), 0.75 * 0.1);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_THAT(printed, testing::HasSubstr("the assay 'LOST' is not among the feed names"));
    // Inside a pass the report goes to the pass, which then fails.
    tolvane::FailureSink sink("Model MATERIALSTREAM");
    EXPECT_DOUBLE_EQ(s.Sigma181007952(water), 0.75 * 0.1);
    EXPECT_TRUE(sink.Failed());
    EXPECT_THAT(sink.Message(), testing::HasSubstr("'LOST'"));
    // Without blends a blend part is 0.
    EXPECT_DOUBLE_EQ(s.Sigma180912184(water), 0.0);
}

} // namespace
