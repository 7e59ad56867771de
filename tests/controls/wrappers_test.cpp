// The external and replaceable wrappers of the six control types: the type's own id, and a new
// object of the type as the replaceable default.
#include "controls/logic_compare.h"
#include "controls/logic_gate.h"
#include "controls/onoff_control.h"
#include "controls/signal_selector.h"
#include "controls/time_data.h"
#include "zebexp/globals.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

template <class T> void ExpectWrappers() {
    SCOPED_TRACE(T::RK_ContainerId());
    RK_GlobalRegistry registry;
    RK_External<T> external;
    RK_Virtual<T> replaceable;
    EXPECT_STREQ(external.ExternalTypeName(), T::RK_ContainerId());
    EXPECT_STREQ(replaceable.VirtualBaseType(), T::RK_ContainerId());
    std::unique_ptr<RK_Type> made(replaceable.NewDefaultVirtual());
    auto* object = dynamic_cast<T*>(made.get());
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->RK_DefaultDESCRIPTION(), T::RK_ContainerId());
}

TEST(ControlWrappers, NameTheirTypeAndMakeOneByDefault) {
    ExpectWrappers<RK_ONOFFCONTROL>();
    ExpectWrappers<RK_LOGICCOMPARE>();
    ExpectWrappers<RK_LOGICGATE>();
    ExpectWrappers<RK_SIGNALSELECTOR>();
    ExpectWrappers<RK_TIMEDATA>();
    ExpectWrappers<RK_DOIT>();
}

} // namespace
