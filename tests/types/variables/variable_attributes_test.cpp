// A variable's attributes are made when first asked for. Until then each reads as the attribute
// would hold it had it been there from the start: read without making it, asked for, copied with
// the variable and assigned with it, for variable types whose defaults differ.
#include "types/variables/variables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Slot = RK_REALVARIABLE::Slot;

// What one attribute reads: its value, text, rank and flags.
struct Reading {
    double real;
    std::string text;
    int context;
    bool user;
    bool computed;
    bool operator==(const Reading&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reading& r) {
    return out << r.real << " \"" << r.text << "\" context " << r.context << (r.user ? " user" : "")
               << (r.computed ? " computed" : "");
}

RK_VarParamProp& Asked(RK_REALVARIABLE& v, Slot slot) {
    switch (slot) {
    case RK_REALVARIABLE::kLower:
        return v.LOWER();
    case RK_REALVARIABLE::kUpper:
        return v.UPPER();
    case RK_REALVARIABLE::kRecord:
        return v.RECORD();
    case RK_REALVARIABLE::kScale:
        return v.SCALE();
    case RK_REALVARIABLE::kQuantity:
        return v.PHYSICALQUANTITY();
    case RK_REALVARIABLE::kBaseUnit:
        return v.BASEUOMNAME();
    case RK_REALVARIABLE::kConnected:
        return v.ISCONNECTED();
    case RK_REALVARIABLE::kConnectedAsOutput:
        return v.ISCONNECTEDASOUTPUT();
    default:
        return v.ISMATCHED();
    }
}

Reading Read(RK_REALVARIABLE& v, Slot slot) {
    const RK_VarParamProp& a = Asked(v, slot);
    return {a.Real(), a.String(), a.AssignedContext(), a.IsUserSet(), a.IsComputed()};
}

std::vector<Reading> ReadAll(RK_REALVARIABLE& v) {
    std::vector<Reading> all;
    for (int s = 0; s < RK_REALVARIABLE::kSlots; ++s) all.push_back(Read(v, Slot(s)));
    return all;
}

// The variables the cases start from: types whose defaults differ (a base and its derived type
// among them), initialised or left bare, each with one attribute given by the user or none.
struct Start {
    const char* name;
    RK_REALVARIABLE* (*make)();
    int userSlot; // -1: none
};

const std::vector<Start>& Starts() {
    static const std::vector<Start> starts = {
        {"host variable", [] { return new RK_REALVARIABLE(true); }, -1},
        {"temperature", []() -> RK_REALVARIABLE* { return new RK_TEMPERATURE(true); }, -1},
        {"bare temperature", []() -> RK_REALVARIABLE* { return new RK_TEMPERATURE(false); }, -1},
        {"flow, lower given", []() -> RK_REALVARIABLE* { return new RK_FLOW_MOL(true); },
         RK_REALVARIABLE::kLower},
        {"reverse flow, unit given", []() -> RK_REALVARIABLE* { return new RK_FLOW_MOL_REV(true); },
         RK_REALVARIABLE::kBaseUnit},
        {"bare pressure, matched", []() -> RK_REALVARIABLE* { return new RK_PRESSURE(false); },
         RK_REALVARIABLE::kMatched},
    };
    return starts;
}

std::unique_ptr<RK_REALVARIABLE> Made(const Start& start) {
    std::unique_ptr<RK_REALVARIABLE> v(start.make());
    if (start.userSlot >= 0) {
        const auto slot = Slot(start.userSlot);
        RK_Value given = Asked(*v, slot).ValueKind() == RK_VarParamProp::Kind::Text
                             ? RK_Value::User("kmol/s")
                             : RK_Value::User(7.0);
        EXPECT_EQ(Asked(*v, slot).Assign(&given), 1) << start.name;
    }
    return v;
}

} // namespace

TEST(VariableAttributes, ReadWithoutBeingMadeAsTheyReadOnceAskedFor) {
    for (const Start& start : Starts()) {
        SCOPED_TRACE(start.name);
        std::unique_ptr<RK_REALVARIABLE> unasked = Made(start), asked = Made(start);
        for (int s = 0; s < RK_REALVARIABLE::kSlots; ++s) {
            const Reading a = Read(*asked, Slot(s));
            EXPECT_EQ(unasked->AttributeReal(Slot(s)), a.real) << s;
            EXPECT_EQ(std::string(unasked->AttributeText(Slot(s)).c_str()), a.text) << s;
        }
        // Asking again answers the same attribute.
        EXPECT_EQ(&asked->LOWER(), &asked->LOWER());
    }
}

TEST(VariableAttributes, InitialisationResetsWhatWasMadeAndWhatWasNot) {
    RK_TEMPERATURE t(false);
    RK_Value low = RK_Value::User(-10.0);
    t.LOWER().Assign(&low);
    t.InitializeSystemAttributes();
    EXPECT_EQ(t.LOWER().Real(), -246.0);
    EXPECT_FALSE(t.LOWER().IsUserSet());
    EXPECT_EQ(t.AttributeReal(RK_REALVARIABLE::kUpper), 5000.0);
    EXPECT_STREQ(t.AttributeText(RK_REALVARIABLE::kBaseUnit).c_str(), "C");
    EXPECT_EQ(t.UPPER().Real(), 5000.0);
}

// A copy reads every attribute as its original does; a copy assignment takes the six attributes
// of the variable's type and leaves the connection flags and the assignment counts as they were.
TEST(VariableAttributes, CopiesAndCopyAssignmentsReadAsTheOriginal) {
    for (const Start& from : Starts()) {
        std::unique_ptr<RK_REALVARIABLE> original = Made(from);
        const std::vector<Reading> expected = ReadAll(*Made(from));
        {
            SCOPED_TRACE(std::string("copy of ") + from.name);
            RK_REALVARIABLE copy(*original);
            EXPECT_EQ(ReadAll(copy), expected);
            EXPECT_EQ(copy.UnitRow(), original->UnitRow());
        }
        for (const Start& to : Starts()) {
            SCOPED_TRACE(std::string(from.name) + " assigned to " + to.name);
            std::unique_ptr<RK_REALVARIABLE> target = Made(to);
            const std::vector<Reading> before = ReadAll(*Made(to));
            const int counted = Made(to)->LOWER().AssignmentCount();
            *target = *original;
            for (int s = 0; s < RK_REALVARIABLE::kSlots; ++s) {
                const bool flag = s >= RK_REALVARIABLE::kConnected;
                EXPECT_EQ(Read(*target, Slot(s)), flag ? before[s] : expected[s]) << s;
            }
            EXPECT_EQ(target->LOWER().AssignmentCount(), counted);
            EXPECT_EQ(target->UnitRow(), original->UnitRow());
        }
    }
}

TEST(VariableAttributes, TheTimeDerivativeIsMadeOnceWhenAskedFor) {
    RK_TEMPERATURE t;
    EXPECT_EQ(t.ExistingDerivative(), nullptr);
    RK_Derivative& d = t.DERIVATIVE();
    EXPECT_TRUE(d.IsDerivative());
    EXPECT_EQ(d.fv(), 0.0);
    EXPECT_EQ(t.ExistingDerivative(), &d);
    EXPECT_EQ(&t.DERIVATIVE(), &d);
    RK_TEMPERATURE copy(t);
    EXPECT_EQ(copy.ExistingDerivative(), nullptr); // a copy has a derivative of its own
}

// Variables that share a value share its time derivative, made before the sharing or after it.
TEST(VariableAttributes, ADerivativeMadeLaterTakesTheCellItWasGiven) {
    RK_TEMPERATURE made, later;
    made.DERIVATIVE().ShareRealCell(nullptr);
    double cell = 2.5;
    made.ShareDerivativeCell(&cell);
    later.ShareDerivativeCell(&cell);
    EXPECT_EQ(later.ExistingDerivative(), nullptr);
    EXPECT_EQ(later.SharedDerivativeCell(), &cell);
    EXPECT_EQ(later.DerivativeValue(), 2.5);
    EXPECT_EQ(later.DERIVATIVE().RealCell(), &cell);
    EXPECT_EQ(made.DERIVATIVE().RealCell(), &cell);
    *later.DERIVATIVE().RealCell() = 4.0;
    EXPECT_EQ(made.DERIVATIVE().fv(), 4.0);
    // Given back, each has its own cell again, a later one from the start.
    made.ShareDerivativeCell(nullptr);
    RK_TEMPERATURE returned;
    returned.ShareDerivativeCell(&cell);
    returned.ShareDerivativeCell(nullptr);
    EXPECT_EQ(made.SharedDerivativeCell(), nullptr);
    EXPECT_NE(returned.DERIVATIVE().RealCell(), &cell);
    EXPECT_EQ(returned.DerivativeValue(), 0.0);
}
