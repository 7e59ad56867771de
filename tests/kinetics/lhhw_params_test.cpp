// The LHHW reaction parameters: one adsorption structure and four fixed adsorption coefficients
// per term, as many terms as NADSTERM holds after its default.
#include "kinetics/structures/lhhw_params.h"
#include "support/engine_checks.h"
#include "support/recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Builds the LHHW parameter structure through its C factory and checks the registered order of its
// members, the sets it expands and the values, specs and assignment numbers it ends up with. Any
// term number of the user goes in before the build, because the term set and the coefficient array
// are sized from it. A recording made just before the build keeps the Assign calls, and they are
// looked up by the address of a member, so the structure must stay alive until the last lookup.
extern "C" RK_LHHWRXNPARAM* LHHWRXNPARAMFactory();

namespace {

// The last recorded Assign decides, so a member assigned more than once reports its final number.
// Without a recorded call the result is an empty string, which matches none of the numbers
// expected below.
std::string NumberOf(const support::Recording& recording, const void* target) {
    const auto calls = recording.Calls(target, {"Assign"});
    return calls.empty() ? "" : calls.back().args[2];
}

TEST(LhhwParameters, RegistersTheInternalSetBeforeItsArray) {
    RK_LHHWRXNPARAM s;
    std::vector<std::string> names;
    for (const auto* p : s.Properties()) names.push_back(p->Name());
    // The comparison is exact in content and order, so a new, renamed or moved member fails here;
    // both index sets must come before KADSCOEF, which they index.
    EXPECT_EQ(names, (std::vector<std::string>{"NADSTERM", "ADSTERMSET", "RK_KADSCOEF_SET2",
                                               "KADSCOEF", "ADS_POWER", "ADSPARAM", "AF", "BF",
                                               "CF", "DF", "AR", "BR", "CR", "DR"}));
}

TEST(LhhwParameters, HaveOneAdsorptionTermPerTermNumber) {
    struct Case {
        int userTerms; // 0: none set by the user
        int terms;
    };
    // 0 already means that the user sets nothing, so -1 stands for a user's explicit zero. The
    // three cases give one default term, three terms, and an empty term set.
    for (const Case c : {Case{0, 1}, Case{3, 3}, Case{-1, 0}}) {
        RK_LHHWRXNPARAM* s = LHHWRXNPARAMFactory();
        ASSERT_NE(s, nullptr);
        if (c.userTerms) {
            RK_Value user(c.userTerms == -1 ? 0 : c.userTerms, RK_Value::kUserFlag);
            ASSERT_EQ(s->NADSTERM.Assign(&user), 1);
        }
        // Created after the user's own Assign, so that the numbers read below come from the build.
        support::Recording recording;
        EXPECT_EQ(support::Build(*s).rows, 0);
        EXPECT_EQ(s->ADSTERMSET.Value().Integers().size(), static_cast<size_t>(c.terms));
        EXPECT_EQ(s->RK_KADSCOEF_SET2.Value().Integers(), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(s->LastIndexSetPass(), 1);
        for (int i = 1; i <= c.terms; ++i) {
            EXPECT_NE(s->ADSPARAM.Lookup(i), nullptr);
            for (int j = 1; j <= 4; ++j) {
                // The value and its spec are assigned separately, under numbers 4 and 5, and these
                // are the same for every element of the array.
                RK_REALVARIABLE& k = s->KADSCOEF(i, j);
                EXPECT_EQ(k.Real(), 0.0);
                EXPECT_EQ(k.CurrSpec(), RK_FIXED);
                EXPECT_EQ(NumberOf(recording, &k), "4");
                EXPECT_EQ(NumberOf(recording, &k.SPEC()), "5");
            }
        }
        // With no terms the loop above does not run, and this line then checks that even term 1 is
        // absent.
        EXPECT_EQ(s->ADSPARAM.Lookup(c.terms + 1), nullptr);
        EXPECT_EQ(NumberOf(recording, &s->ADS_POWER), "6");
        EXPECT_EQ(NumberOf(recording, &s->DR.SPEC()), "23");
        EXPECT_EQ(s->AR.Real(), -10.0);
        EXPECT_EQ(s->AR.CurrSpec(), RK_FIXED);
        // An object from the factory is given back with Release, so neither s nor references into
        // it may be used after this.
        s->Release();
    }
}

} // namespace
