#include "brenik/generic.h"
#include "frame/container.h"
#include "support/alloc_guard.h"
#include "support/property_names.h"
#include "support/recording.h"
#include "types/parameters/holder_links.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using support::PropertyNames;

namespace {
// A real parameter that records every assignment the host receives for it.
class RecordingReal : public RK_REALPARAMETER {
public:
    using RK_REALPARAMETER::RK_REALPARAMETER;
    struct Entry {
        double value;
        unsigned flags;
        int context;
        int number;
    };
    static std::vector<Entry>& Log() {
        static std::vector<Entry> log;
        return log;
    }
    int Assign(RK_Value* value) override {
        Log().push_back({value->Real(), value->Flags(), value->Context(), value->Number()});
        return RK_REALPARAMETER::Assign(value);
    }
};
} // namespace

namespace tolvane::global {
struct A_FIRST {
    using Type = RecordingReal;
    static constexpr const char* kName = "A_FIRST";
    static constexpr const char* kDescription = nullptr;
    static constexpr double kDefault = 2.0;
};
struct Z_LAST {
    using Type = RecordingReal;
    static constexpr const char* kName = "Z_LAST";
    static constexpr const char* kDescription = nullptr;
    static constexpr double kDefault = 3.0;
};
} // namespace tolvane::global

namespace {
// A holder as the library's holders are built: links first, one line; the protocol registers them
// and assigns their library defaults. `lastNumber` keeps the assignment number the links ended
// with, as the holder's own assignments see it.
#define TEST_HOLDER(CLASS, LIST)                                                                   \
    class CLASS : public RK_GENERICMODEL {                                                         \
    public:                                                                                        \
        TOLVANE_GLOBAL_LINKS(LIST)                                                                 \
        int lastNumber = 0;                                                                        \
        TOLVANE_TYPE(CLASS, RK_GENERICMODEL, "Model " #CLASS "\t1", Assignments);                  \
    };                                                                                             \
    void CLASS::Assignments(tolvane::Assignments& a) {                                             \
        lastNumber = a.Next() - 1;                                                                 \
    }
TEST_HOLDER(PolymerStreamTestHolder, TOLVANE_POLYMERSTREAM_LINKS)
TEST_HOLDER(Flash4TestHolder, TOLVANE_PROPS_FLASH4_LINKS)
#define NUMBERED_LINKS(X) X(A_FIRST) X(GLOBALMAX_SITES) X(Z_LAST)
TEST_HOLDER(NumberedHolder, NUMBERED_LINKS)
#undef TEST_HOLDER

// A property model: its links, then its own option, into which it copies the global twin.
class PropertyModel : public RK_GENERICMODEL {
public:
    TOLVANE_GLOBAL_LINKS(TOLVANE_PROPERTY_MODEL_LINKS)
    RK_PROPERTYMODE PROPMODE;

    TOLVANE_TYPE(PropertyModel, RK_GENERICMODEL, "Model PROPS_TEST\t1", Members, Assignments);
};
void PropertyModel::Members(tolvane::Members& m) {
    TOLVANE_ADD(PROPMODE);
}
void PropertyModel::Assignments(tolvane::Assignments& a) {
    a(PROPMODE, (*GLOBALPROPMODE).String());
}

// A property model derived from another: it has its base's links and declares none.
class DerivedPropertyModel : public PropertyModel {
public:
    RK_REALVARIABLE S;

    TOLVANE_TYPE(DerivedPropertyModel, PropertyModel, "Model PROPS_TEST_ENTR\t1", Members,
                 Assignments);
};
void DerivedPropertyModel::Members(tolvane::Members& m) {
    TOLVANE_ADD(S);
}
void DerivedPropertyModel::Assignments(tolvane::Assignments& a) {
    a(S, 1.5);
}

// The library's assignments in the order the host received them: value, context, number, flags.
std::vector<std::vector<std::string>> AssignCalls() {
    std::vector<std::vector<std::string>> calls;
    for (const zeb::RecordedCall& c : zeb::Recorded())
        if (c.op == "Assign") calls.push_back(c.args);
    return calls;
}

template <class T> T& Global(const char* name) {
    auto* global = dynamic_cast<T*>(RK_GlobalRegistry::Current().Find(name));
    if (!global) throw std::logic_error(name);
    return *global;
}

class GlobalLinks : public ::testing::Test {
protected:
    void SetUp() override { RecordingReal::Log().clear(); }
    support::AllocGuard guard;  // clears any allocation failure a test leaves behind
    RK_GlobalRegistry registry; // the simulation's globals, current for the test
};

TEST_F(GlobalLinks, HolderRegistersItsLinksFirstInCaseInsensitiveNameOrder) {
    PropertyModel model;
    EXPECT_EQ(PropertyNames(model), (std::vector<std::string>{"GLOBALPROPMODE", "P_MAX", "P_MIN",
                                                              "T_MAX", "T_MIN", "PROPMODE"}));
    EXPECT_STREQ(model.GLOBALPROPMODE.Description(), "Global property mode");
    EXPECT_STREQ(model.P_MAX.Description(), "Pressure upper limit (bar)");
    EXPECT_EQ(model.P_MAX.Owner(), &model);
    EXPECT_EQ(model.P_MAX.BindStatus(), RK_GlobalBase::kBound);

    PolymerStreamTestHolder polymer;
    const std::vector<std::string> names = PropertyNames(polymer);
    ASSERT_EQ(names.size(), 47u);
    EXPECT_EQ(names[9], "CIS_FLOW_SCALE");
    EXPECT_EQ(names[10], "CISFLOW_SCALE");
    EXPECT_FALSE(polymer.ATTSET.HasDescription());
    EXPECT_STREQ(polymer.DISTRIBUTION.Description(), "Switch for Polymer MWD");
}

// A holder constructs its links first, in link order, each without a holder: the holder is
// named when the link registers.
TEST_F(GlobalLinks, LinksAreConstructedFirstWithoutAHolder) {
    support::Recording recording;
    PropertyModel model;
    const std::vector<zeb::RecordedCall>& calls = zeb::Recorded();
    const std::vector<const void*> links = {&model.GLOBALPROPMODE, &model.P_MAX, &model.P_MIN,
                                            &model.T_MAX, &model.T_MIN};
    ASSERT_GT(calls.size(), links.size());
    for (size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(calls[i].Text(), "RK_GlobalBase null");
        EXPECT_EQ(calls[i].object, links[i]);
        EXPECT_EQ(calls[i].target, nullptr);
    }
    EXPECT_NE(calls[links.size()].op, "RK_GlobalBase");
    EXPECT_EQ(model.P_MAX.Owner(), &model);
}

// Every holder's list stands in ascending order compared as lower case (the underscore sorts
// before letters), the order in which the holder registers its links.
TEST_F(GlobalLinks, EveryHolderListIsInCaseInsensitiveNameOrder) {
#define NAMES(LIST)                                                                                \
    std::vector<const char*> {                                                                     \
        LIST(TOLVANE_GLOBAL_LINK_NAME)                                                             \
    }
    const std::vector<std::vector<const char*>> lists = {
        NAMES(TOLVANE_PROPERTY_MODEL_LINKS), NAMES(TOLVANE_PROPS_LWE_LINKS),
        NAMES(TOLVANE_PROPS_LLE_LINKS),      NAMES(TOLVANE_PROPS_FLASH2_LINKS),
        NAMES(TOLVANE_PROPS_FLASH2W_LINKS),  NAMES(TOLVANE_PROPS_FLASH3_LINKS),
        NAMES(TOLVANE_PROPS_FLASH4_LINKS),   NAMES(TOLVANE_PROPS_EFLASH_LINKS),
        NAMES(TOLVANE_TIME_SCALED_LINKS),    NAMES(TOLVANE_MATERIALSTREAM_LINKS),
        NAMES(TOLVANE_POLYMERSTREAM_LINKS),  NAMES(TOLVANE_RATE_LAW_LINKS),
        NAMES(TOLVANE_CALCKEQ_LINKS),        NAMES(TOLVANE_GLHHWCLSDIST_LINKS),
        NAMES(TOLVANE_MF2CONC_LINKS)};
#undef NAMES
    for (const auto& list : lists)
        for (size_t i = 1; i < list.size(); ++i)
            EXPECT_LT(ZebCompareCI(list[i - 1], list[i]), 0) << list[i - 1] << " / " << list[i];
    EXPECT_FALSE(tolvane::AscendingCI({"CISFLOW_SCALE", "CIS_FLOW_SCALE"}));
}

// The first link of a name creates the global with its type's own default; the library default
// arrives with the holder's assignments.
TEST_F(GlobalLinks, FirstLinkCreatesTheGlobalWithItsTypesDefault) {
    Flash4TestHolder flash;
    EXPECT_STREQ(Global<RK_ONOFF>("GLOBALLLSTABILITYCHECK").String(), "Off");
    flash.ExecuteAssignments(5, 0);
    EXPECT_STREQ(Global<RK_ONOFF>("GLOBALLLSTABILITYCHECK").String(), "On");
    EXPECT_EQ(&*flash.GLOBALLLSTABILITYCHECK, &Global<RK_ONOFF>("GLOBALLLSTABILITYCHECK"));
}

TEST_F(GlobalLinks, RegistryKeepsOneGlobalPerNameInCaseInsensitiveOrder) {
    PolymerStreamTestHolder polymer;
    Flash4TestHolder flash;
    const std::vector<std::string> names = registry.Names();
    EXPECT_EQ(names.size(), 56u); // 47 of the polymer stream, 9 more of the flash
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_LT(ZebCompareCI(names[i - 1].c_str(), names[i].c_str()), 0);
    EXPECT_EQ(registry.Find("globalflashbasis"), registry.Find("GLOBALFLASHBASIS"));
    EXPECT_EQ(&*polymer.GLOBALFLASHBASIS, &*flash.GLOBALFLASHBASIS);
}

// Every global that a holder links to takes its library default from the holder: the host
// accepts each one for the global's type.
TEST_F(GlobalLinks, HoldersAssignTheLibraryDefaults) {
    PolymerStreamTestHolder polymer;
    Flash4TestHolder flash;
    polymer.ExecuteAssignments(7, 0);
    flash.ExecuteAssignments(7, 0);
    EXPECT_EQ(polymer.lastNumber, 48); // 47 links, the variable global takes two numbers
    EXPECT_EQ(flash.lastNumber, 10);

    EXPECT_EQ(Global<RK_REALPARAMETER>("P_MIN").v(), 1e-5);
    EXPECT_EQ(Global<RK_REALPARAMETER>("ZMOM_SCALE").v(), 0.001);
    EXPECT_EQ(Global<RK_REALPARAMETER>("UPDATEVERSION").v(), 13.2);
    EXPECT_EQ(Global<RK_INTEGERPARAMETER>("UPPER").Integer(), 100000);
    EXPECT_EQ(Global<RK_FLASHSMOOTHTOL>("GLOBALFLASHSMOOTHTOL").v(), 1e-6);
    EXPECT_FALSE(Global<RK_LOGICALPARAMETER>("GLOBALPDRIVEN").Logical());
    EXPECT_STREQ(Global<RK_YESNO>("POLYMERSTREAMATTS").String(), "No");
    EXPECT_STREQ(Global<RK_FLASHMODE>("GLOBALFLASHBASIS").String(), "Equation");
    EXPECT_EQ(Global<RK_STRINGSET>("MONSET").Size(), 0);
    const TXValue& segments = Global<RK_STRINGSET>("SEGATTSET").Value();
    EXPECT_EQ(segments.SetSize(), 7);
    EXPECT_TRUE(segments >= "CIS-FLOW");
    RK_NOTYPE& sites = Global<RK_NOTYPE>("GLOBALMAX_SITES");
    EXPECT_EQ(sites.v(), 1.0);
    EXPECT_EQ(sites.CurrSpec(), 1);
    for (const std::string& name : registry.Names())
        EXPECT_EQ(dynamic_cast<RK_VarParamProp&>(*registry.Find(name.c_str())).AssignedContext(), 7)
            << name;
}

// Links number their assignments 1, 2, ... in member order, a variable global taking one
// number for its value and the next for its specification; all carry the holder's context and
// flags.
TEST_F(GlobalLinks, AssignmentsRunOnTheHoldersNumbers) {
    NumberedHolder holder;
    holder.ExecuteAssignments(12, 3);
    ASSERT_EQ(RecordingReal::Log().size(), 2u);
    const RecordingReal::Entry first = RecordingReal::Log()[0];
    const RecordingReal::Entry last = RecordingReal::Log()[1];
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(first.value, 2.0);
    EXPECT_EQ(last.number, 4);
    EXPECT_EQ(last.value, 3.0);
    EXPECT_EQ(holder.lastNumber, 4);
    for (const auto& entry : RecordingReal::Log()) {
        EXPECT_EQ(entry.context, 12);
        EXPECT_EQ(entry.flags, 3u);
    }
    EXPECT_EQ((*holder.GLOBALMAX_SITES).CurrSpec(), 1);
    EXPECT_EQ((*holder.GLOBALMAX_SITES).SPEC().AssignedContext(), 12);
}

TEST_F(GlobalLinks, TwoHoldersShareOneObject) {
    PropertyModel first;
    PropertyModel second;
    EXPECT_EQ(&*first.GLOBALPROPMODE, &*second.GLOBALPROPMODE);
    EXPECT_EQ(&*first.T_MIN, &*second.T_MIN);
    first.ExecuteAssignments(3, 0);
    RK_Value local("Local", 0u, 4, 1);
    ASSERT_EQ((*first.GLOBALPROPMODE).Assign(&local), 1);
    EXPECT_STREQ((*second.GLOBALPROPMODE).String(), "Local");
    // The next assignment run of either holder gives the global its library default again.
    second.ExecuteAssignments(4, 0);
    EXPECT_STREQ((*first.GLOBALPROPMODE).String(), "Rigorous");
}

// A value the user sets on a global outranks every library assignment: it survives each
// holder's assignment runs, whatever their context, and reaches the holders' local options.
TEST_F(GlobalLinks, UserValueSurvivesEveryHoldersAssignments) {
    PropertyModel first;
    PropertyModel second;
    RK_Value user = RK_Value::User("Local");
    ASSERT_EQ(Global<RK_PROPERTYMODE>("GLOBALPROPMODE").Assign(&user), 1);
    RK_Value userMax = RK_Value::User(300.0);
    ASSERT_EQ(Global<RK_REALPARAMETER>("P_MAX").Assign(&userMax), 1);
    for (int run = 0; run < 2; ++run) {
        first.ExecuteAssignments(1000, 0);
        second.ExecuteAssignments(-1000, 0);
    }
    EXPECT_STREQ((*first.GLOBALPROPMODE).String(), "Local");
    EXPECT_EQ((*second.P_MAX).v(), 300.0);
    EXPECT_STREQ(first.PROPMODE.String(), "Local");
    EXPECT_STREQ(second.PROPMODE.String(), "Local");
}

// A link binds only to a global of exactly its own type; otherwise registration is refused and
// leaves the global as it was.
TEST_F(GlobalLinks, LinkToAGlobalOfAnotherTypeIsRefused) {
    ASSERT_EQ(registry.Define("P_MAX", new RK_STRINGPARAMETER(true)), 0);
    ASSERT_EQ(registry.Define("GLOBALPROPMODE", new RK_STRINGPARAMETER(true)), 0);
    RK_Containable* before = registry.Find("P_MAX");
    RK_GENERICMODEL owner(false);

    RK_Global<RK_REALPARAMETER> real;
    EXPECT_EQ(real.AddProperty(&owner, "P_MAX", nullptr, 0, false), nullptr);
    EXPECT_EQ(real.BindStatus(), RK_GlobalBase::kWrongType);
    EXPECT_EQ(real.GlobalLink(), nullptr);
    EXPECT_EQ(registry.Find("P_MAX"), before);

    // Deriving from the global's type is not enough: the option type is another type.
    RK_Global<RK_PROPERTYMODE> option;
    EXPECT_EQ(option.AddProperty(&owner, "GLOBALPROPMODE", nullptr, 0, false), nullptr);
    EXPECT_EQ(option.BindStatus(), RK_GlobalBase::kWrongType);

    RK_Global<RK_STRINGPARAMETER> same;
    EXPECT_EQ(same.AddProperty(&owner, "p_max", nullptr, 0, false), &same);
    EXPECT_EQ(same.GlobalLink(), before);
}

// A link of a type bound to a global before binds to it without an object of its type to
// compare, so without memory too; a link of another type is still refused, and a registry of its
// own knows nothing of what another bound.
TEST_F(GlobalLinks, ALinkOfATypeBoundBeforeBindsWithoutMakingAnObject) {
    RK_GENERICMODEL owner(false);
    RK_Global<RK_REALPARAMETER> first;
    ASSERT_EQ(first.AddProperty(&owner, "P_MAX", nullptr, 0, false), &first);
    const long before = zeb::AllocationCalls();
    RK_Global<RK_REALPARAMETER> again;
    zeb::FailAllocationsAfter(0);
    RK_GlobalBase* bound = again.AddProperty(&owner, "p_max", nullptr, 0, false);
    zeb::ClearAllocationFailure();
    EXPECT_EQ(bound, &again);
    EXPECT_EQ(again.BindStatus(), RK_GlobalBase::kBound);
    EXPECT_EQ(again.GlobalLink(), first.GlobalLink());
    EXPECT_EQ(zeb::AllocationCalls(), before); // nothing made

    RK_Global<RK_STRINGPARAMETER> other;
    EXPECT_EQ(other.AddProperty(&owner, "P_MAX", nullptr, 0, false), nullptr);
    EXPECT_EQ(other.BindStatus(), RK_GlobalBase::kWrongType);

    RK_GlobalRegistry own;
    ASSERT_EQ(own.Define("P_MAX", new RK_STRINGPARAMETER(true)), 0);
    RK_Global<RK_REALPARAMETER> elsewhere;
    EXPECT_EQ(elsewhere.AddProperty(&owner, "P_MAX", nullptr, 0, false), nullptr);
    EXPECT_EQ(elsewhere.BindStatus(), RK_GlobalBase::kWrongType);
}

// Without memory for the global the link is refused at registration; it binds at its next use
// once memory is back, so the holder builds then.
TEST_F(GlobalLinks, LinkLeftUnboundForWantOfMemoryBindsAtItsNextUse) {
    RK_GENERICMODEL owner(false);
    RK_Global<RK_REALPARAMETER> link;
    zeb::FailAllocationsAfter(0);
    RK_GlobalBase* registered = link.AddProperty(&owner, "P_MAX", nullptr, 0, false);
    zeb::ClearAllocationFailure();
    EXPECT_EQ(registered, nullptr);
    EXPECT_EQ(link.BindStatus(), RK_GlobalBase::kNoGlobal);
    EXPECT_EQ(registry.Find("P_MAX"), nullptr);

    ASSERT_NE(link.GlobalLink(), nullptr);
    EXPECT_EQ(link.BindStatus(), RK_GlobalBase::kBound);
    EXPECT_EQ(link.GlobalLink(), registry.Find("P_MAX"));
}

TEST_F(GlobalLinks, LinkWhoseNameCannotBeBoundIsRefused) {
    RK_GENERICMODEL owner(false);
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        RK_Global<RK_ONOFF> link;
        EXPECT_EQ(link.AddProperty(&owner, name, nullptr, 0, false), nullptr);
        EXPECT_EQ(link.BindStatus(), RK_GlobalBase::kNoGlobal);
    }
    RK_Global<RK_ONOFF> link;
    zeb::FailAllocationsAfter(0);
    EXPECT_EQ(link.AddProperty(&owner, "DISTRIBUTION", nullptr, 0, false), nullptr);
    zeb::ClearAllocationFailure();
    EXPECT_EQ(link.BindStatus(), RK_GlobalBase::kNoGlobal);
    EXPECT_TRUE(registry.Names().empty());
}

TEST_F(GlobalLinks, UsingALinkThatIsNotBoundStopsWithAMessage) {
    RK_Global<RK_ONOFF> link;
    EXPECT_DEATH(*link, "not bound");
}

TEST_F(GlobalLinks, NewDefaultGlobalBuildsTheTypeWithInitialisation) {
    std::unique_ptr<RK_REALPARAMETER> real(RK_Global<RK_REALPARAMETER>().NewDefaultGlobal());
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->SystemInitialisations(), 1);
    std::unique_ptr<RK_NOTYPE> variable(RK_Global<RK_NOTYPE>().NewDefaultGlobal());
    EXPECT_EQ(variable->v(), 1.0);
    std::unique_ptr<RK_YESNO> option(RK_Global<RK_YESNO>().NewDefaultGlobal());
    EXPECT_STREQ(option->String(), "Yes");
    zeb::FailAllocationsAfter(0);
    EXPECT_EQ(RK_Global<RK_STRINGSET>().NewDefaultGlobal(), nullptr);
    zeb::ClearAllocationFailure();
}

// Globals belong to the registry current when the first link names them; a registry created
// later takes over until it is destroyed.
TEST_F(GlobalLinks, RegistriesNest) {
    PropertyModel outer;
    {
        RK_GlobalRegistry inner;
        EXPECT_EQ(&RK_GlobalRegistry::Current(), &inner);
        PropertyModel model;
        EXPECT_NE(&*model.P_MAX, &*outer.P_MAX);
        EXPECT_EQ(inner.Find("P_MAX"), &*model.P_MAX);
    }
    EXPECT_EQ(&RK_GlobalRegistry::Current(), &registry);
    EXPECT_EQ(registry.Find("P_MAX"), &*outer.P_MAX);
}

// The registry owns its globals; the probes that check a link's type are freed at once.
TEST(GlobalRegistry, FreesItsGlobalsAndEveryProbe) {
    support::AllocGuard guard;
    {
        RK_GlobalRegistry registry;
        ASSERT_EQ(registry.Define("R", new RK_STRINGPARAMETER(true)), 0);
        EXPECT_LT(registry.Define("r", new RK_STRINGPARAMETER(true)), 0); // taken: deleted
        EXPECT_LT(registry.Define("", new RK_STRINGPARAMETER(true)), 0);
        EXPECT_LT(registry.Define("NONE", nullptr), 0);
        PropertyModel first;
        PropertyModel second;
        RK_Global<RK_REALPARAMETER> wrong;
        wrong.AddProperty(&first, "R", nullptr, 0, false);
        EXPECT_EQ(guard.Leaked(), 6); // the five globals of the models and R
    }
    EXPECT_EQ(guard.Leaked(), 0);
}

// The protocol of a property model: its links first, then its own members; at every assignment
// run the library defaults in link order with the numbers 1 to 5, then the copy of the global
// twin into the local option with 6, all with the holder's context and flags.
TEST_F(GlobalLinks, APropertyModelAssignsItsDefaultsThenCopiesTheTwin) {
    PropertyModel model;
    support::Recording recording;
    EXPECT_EQ(model.ExecuteAssignments(7, 3), 0);
    using Call = std::vector<std::string>;
    EXPECT_EQ(AssignCalls(), (std::vector<Call>{{"Rigorous", "7", "1", "3"},
                                                {std::to_string(500.0), "7", "2", "3"},
                                                {std::to_string(1e-5), "7", "3", "3"},
                                                {std::to_string(1995.0), "7", "4", "3"},
                                                {std::to_string(-214.0), "7", "5", "3"},
                                                {"Rigorous", "7", "6", "3"}}));
    EXPECT_STREQ(model.PROPMODE.String(), "Rigorous");
}

// A holder derived from a holder: the base level registers and assigns the links, once, with the
// base's context; the derived level numbers its own assignments from 1.
TEST_F(GlobalLinks, ADerivedHolderLeavesItsLinksToItsBase) {
    DerivedPropertyModel model;
    EXPECT_EQ(PropertyNames(model), (std::vector<std::string>{"GLOBALPROPMODE", "P_MAX", "P_MIN",
                                                              "T_MAX", "T_MIN", "PROPMODE", "S"}));
    support::Recording recording;
    EXPECT_EQ(model.ExecuteAssignments(7, 0), 0);
    const auto calls = AssignCalls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"Rigorous", "6", "1", "0"}));
    EXPECT_EQ(calls[5], (std::vector<std::string>{"Rigorous", "6", "6", "0"}));
    EXPECT_EQ(calls[6], (std::vector<std::string>{std::to_string(1.5), "7", "1", "0"}));
}

} // namespace
