// The engine's generic checks on the five flash and saturation types, over every flash basis,
// property method, polymer option and efficiency form, with one and three components.
#include "properties/flash/saturation/props_saturation.h"
#include "properties/flash/two_phase/props_flash2.h"
#include "properties/flash/two_phase/props_flash2_entr.h"

#include "flash_fixture.h"

#include <gtest/gtest.h>

using namespace flashtest;

namespace {

const std::vector<std::vector<std::string>> kCheckedComponents = {
    {"BENZENE"}, {"BENZENE", "TOLUENE", "N-HEXANE"}};

// A state inside the routines' range: compositions apart from each other, both phases present.
// The local calls read the data set their parameter update names by a whole number, which finite
// differences cannot move: the local branches are checked on their structure and on the driver.
std::vector<Options> Checked() {
    std::vector<Options> checked;
    for (const Options& o : AllOptions())
        if (ByProcedure(o) || std::string(o.propmode) == "Rigorous") checked.push_back(o);
    return checked;
}

template <class M> void CheckFlash() {
    for (const Options& o : Checked()) {
        for (const auto& components : kCheckedComponents) {
            SCOPED_TRACE(Text(o) + " n=" + std::to_string(components.size()));
            Attached<M> t(components, {"SEG-A"});
            SetUpWith(t, o);
            SetFlashState(t.model, components, o);
            support::CheckEquations(t.model);
        }
    }
}

TEST(FlashGenericChecks, TwoPhaseFlash) {
    CheckFlash<RK_PROPS_FLASH2>();
}

TEST(FlashGenericChecks, TwoPhaseFlashWithEntropy) {
    CheckFlash<RK_PROPS_FLASH2_ENTR>();
}

TEST(FlashGenericChecks, TwoPhaseFlashWithExternalState) {
    for (const Options& o : Checked()) {
        for (const auto& components : kCheckedComponents) {
            SCOPED_TRACE(Text(o) + " n=" + std::to_string(components.size()));
            Attached<RK_FLASHHOLDER> holder(components, {"SEG-A"});
            support::Build(holder.model);
            RK_PROPS_FLASH2_EXT& f = holder.model.F;
            f.SetDims();
            ASSERT_EQ(f.ExecuteAssignments(7, 3), 0);
            SetOptions(f, o);
            support::SetUp(f);
            SetFlashState(f, components, o);
            support::CheckEquations(f);
        }
    }
}

template <class M> void CheckSaturation() {
    for (const auto& components : kCheckedComponents) {
        SCOPED_TRACE("n=" + std::to_string(components.size()));
        Attached<M> t(components);
        support::Build(t.model);
        SetState(t.model, components);
        support::CheckEquations(t.model);
    }
}

TEST(FlashGenericChecks, BubblePoint) {
    CheckSaturation<RK_PROPS_BUB2>();
}

TEST(FlashGenericChecks, DewPoint) {
    CheckSaturation<RK_PROPS_DEW2>();
}

} // namespace
