#include "types/parameters/numeric_types.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// A new object of each numeric type holds its own default value within its own bounds (the
// integer type keeps the host's bounds) and hands the value over with the right kind.
template <class T>
void ExpectDefaults(double value, double lower, double upper, RK_Value::Kind kind) {
    T parameter;
    EXPECT_EQ(parameter.SystemInitialisations(), 1);
    EXPECT_EQ(parameter.v(), value);
    EXPECT_EQ(parameter.LOWER().Real(), lower);
    EXPECT_EQ(parameter.UPPER().Real(), upper);
    EXPECT_EQ(parameter.RK_DefaultVALUE()->kind(), kind);
    EXPECT_EQ(parameter.RK_DefaultVALUE()->Flags(), 0u);
    // Built once: every object hands the host the same values.
    T other(false);
    EXPECT_EQ(other.SystemInitialisations(), 0);
    EXPECT_EQ(other.RK_DefaultVALUE(), parameter.RK_DefaultVALUE());
    EXPECT_EQ(other.RK_DefaultLOWER(), parameter.RK_DefaultLOWER());
    EXPECT_EQ(other.RK_DefaultUPPER(), parameter.RK_DefaultUPPER());
}

template <class T> std::string ExternalTypeName() {
    return RK_External<T>().ExternalTypeName();
}
template <class T> std::string VirtualBaseType() {
    return RK_Virtual<T>().VirtualBaseType();
}
} // namespace

TEST(NumericTypes, DefaultValuesAndBounds) {
    RK_INTEGERPARAMETER host;
    ExpectDefaults<RK_FLASHSMOOTHTOL>(1e-06, 0.0, 0.1, RK_Value::Kind::Real);
    ExpectDefaults<RK_TIMESCALERPARAMETER>(3600.0, 1e-09, 1e9, RK_Value::Kind::Real);
    ExpectDefaults<RK_INTEGERPARAMETER0>(0, host.LOWER().Real(), host.UPPER().Real(),
                                         RK_Value::Kind::Integer);
}

TEST(NumericTypes, OnlyTheTimeScalerDescribesItself) {
    EXPECT_STREQ(RK_TIMESCALERPARAMETER().RK_DefaultDESCRIPTION(), "Seconds per model time unit");
    EXPECT_STREQ(RK_FLASHSMOOTHTOL().RK_DefaultDESCRIPTION(),
                 RK_REALPARAMETER().RK_DefaultDESCRIPTION());
}

// The host keeps a value within the type's bounds: the zero lower bound of the flash tolerance
// is a real bound, not an absent one.
TEST(NumericTypes, HostKeepsValuesWithinTheTypesBounds) {
    RK_FLASHSMOOTHTOL tolerance;
    for (double refused : {-1e-12, 0.2}) {
        RK_Value value(refused, 0u, 1, 1);
        EXPECT_LT(tolerance.Assign(&value), 0) << refused;
    }
    RK_Value zero(0.0, 0u, 1, 2);
    EXPECT_EQ(tolerance.Assign(&zero), 1);
}

TEST(NumericTypes, WrappersAnswerTheHostBase) {
    EXPECT_EQ(ExternalTypeName<RK_FLASHSMOOTHTOL>(), RK_REALPARAMETER::RK_ContainerId());
    EXPECT_EQ(VirtualBaseType<RK_TIMESCALERPARAMETER>(), RK_REALPARAMETER::RK_ContainerId());
    EXPECT_EQ(ExternalTypeName<RK_INTEGERPARAMETER0>(), RK_INTEGERPARAMETER::RK_ContainerId());
    EXPECT_EQ(VirtualBaseType<RK_INTEGERPARAMETER0>(), RK_INTEGERPARAMETER::RK_ContainerId());
    std::unique_ptr<RK_Type> scaler(RK_Virtual<RK_TIMESCALERPARAMETER>().NewDefaultVirtual());
    auto* made = dynamic_cast<RK_TIMESCALERPARAMETER*>(scaler.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->v(), 3600.0);
}
