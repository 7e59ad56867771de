#pragma once
// What the property-model tests share: a model with a component list of its own, options set as
// written, and a model on the driver at a fixed state.
#include "props/component_set.h"
#include "props/three_phase_flash.h"
#include "sim/flowsheet.h"
#include "support/engine_checks.h"
#include "zebexp/components.h"
#include "zebexp/container.h"
#include "zebexp/globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace proptest {

// Component lists of 0, 1 and 3 components.
inline const std::vector<std::vector<std::string>> kComponentCases = {
    {}, {"WATER"}, {"WATER", "METHANOL", "ETHANOL"}};

// A root model with a component list of its own (with the option "SEGMENTS" when segments are
// given), and the simulation's globals current for it.
template <class M> struct Attached {
    explicit Attached(const std::vector<std::string>& components,
                      const std::vector<std::string>& segments = {}) {
        list.SetComponents(components);
        if (!segments.empty()) list.Options().Set("SEGMENTS", TXValue::StringSet(segments));
        model.SetComponentList(&list);
    }
    std::vector<std::string> RowNames() const {
        std::vector<std::string> names;
        for (const auto& r : model.Book().rows) names.push_back(r.name);
        return names;
    }
    RK_GlobalRegistry registry;
    RK_COMPONENTLISTNAME list{"LIST"};
    M model;
};

inline std::vector<std::string> PropertyNames(const RK_Containable& holder) {
    std::vector<std::string> names;
    for (const RK_Containable* p : holder.Properties()) names.emplace_back(p->Name());
    return names;
}

// A value as the user sets it.
inline void User(RK_VarParamProp& option, const char* value) {
    RK_Value v = RK_Value::User(value);
    ASSERT_GE(option.Assign(&v), 0);
}

// An option set as written, whatever its letter case or value: the valid set is emptied first.
inline void SetOption(RK_STRINGPARAMETER& option, const char* value) {
    RK_Value any(TXValue(), 0);
    ASSERT_GE(option.VALID().Assign(&any), 0);
    User(option, value);
    ASSERT_STREQ(option.String(), value);
}

// The model's structure in the branch the options select: dimensioned and assigned, then the
// options set as written, then set up. Answers the group counter as the set-up found it.
template <class M> int SetUpIn(Attached<M>& t, const char* propmode, const char* polymerprop) {
    t.model.SetDims();
    EXPECT_EQ(t.model.ExecuteAssignments(7, 3), 0);
    SetOption(t.model.PROPMODE, propmode);
    SetOption(t.model.POLYMERPROP, polymerprop);
    const int base = RK_ModelType::m_stLastGroup;
    const auto s = support::SetUp(t.model);
    EXPECT_EQ(s.setUp, static_cast<int>(t.model.Book().rows.size()));
    return base;
}

// The generic checks in the rigorous and the polymer branch, with 1 and 3 components, at the
// temperature and pressure given (the routines refuse a state without components).
template <class M> void CheckRigorousAndPolymer(double temperature, double pressure) {
    for (const char* polymer : {"No", "Yes"}) {
        for (const auto& components : kComponentCases) {
            if (components.empty()) continue;
            SCOPED_TRACE(std::string(polymer) + " n=" + std::to_string(components.size()));
            Attached<M> t(components, {"SEG-A"});
            User(t.model.POLYMERPROP, polymer);
            support::Build(t.model);
            *t.model.T.RealCell() = temperature;
            *t.model.P.RealCell() = pressure;
            support::CheckEquations(t.model);
        }
    }
}

// Water and n-hexane, 0.4 : 0.6, at 30 C and 5 bar: two liquids and no vapour.
const std::vector<std::string> kWaterHexane = {"WATER", "N-HEXANE"};
const std::vector<double> kWaterHexaneFeed = {0.4, 0.6};
constexpr double kWaterHexaneT = 30, kWaterHexaneP = 5;

// The three-phase flash routine's state of that feed, the second liquid as `kind` makes it.
inline props::ThreePhaseState WaterHexaneFlash(props::SecondLiquid kind) {
    const std::vector<std::string_view> names(kWaterHexane.begin(), kWaterHexane.end());
    auto set = props::ComponentSet::resolve(names);
    EXPECT_TRUE(set.ok());
    const auto flash = props::flash3_tp(*set, kWaterHexaneT, kWaterHexaneP, kWaterHexaneFeed,
                                        props::LiquidSplit{kind, {}});
    EXPECT_TRUE(flash.ok()) << flash.message();
    EXPECT_EQ(flash->vf, 0.0);
    return *flash;
}

// A root model "M" of the type on the driver at a fixed temperature, pressure and composition
// (`composition` names the member), in the method given, with the members that no equation of
// the method reads fixed, the start values and the options given (member paths below "M");
// solved.
struct OnDriver {
    OnDriver(const char* type, const char* method, const char* composition,
             const std::vector<std::string>& components, const std::vector<double>& z, double t,
             double p, const std::vector<std::string>& unused,
             const std::vector<std::pair<std::string, double>>& starts = {},
             const std::vector<std::pair<std::string, std::string>>& options = {}) {
        EXPECT_TRUE(sheet.Add(type, "M")) << sheet.Error();
        EXPECT_TRUE(sheet.SetComponents("M", components)) << sheet.Error();
        EXPECT_TRUE(sheet.SetText("M.PROPMODE", method)) << sheet.Error();
        for (const auto& [option, text] : options)
            EXPECT_TRUE(sheet.SetText("M." + option, text)) << sheet.Error();
        EXPECT_TRUE(sheet.SetValue("M.T", t));
        EXPECT_TRUE(sheet.SetSpec("M.T", RK_FIXED));
        EXPECT_TRUE(sheet.SetValue("M.P", p));
        EXPECT_TRUE(sheet.SetSpec("M.P", RK_FIXED));
        for (const std::string& u : unused) EXPECT_TRUE(sheet.SetSpec("M." + u, RK_FIXED)) << u;
        // The composition has its elements once the driver has dimensioned the model.
        EXPECT_TRUE(sheet.Build()) << sheet.Error();
        for (size_t i = 0; i < components.size(); ++i) {
            const std::string path = std::string("M.") + composition + "." + components[i];
            EXPECT_TRUE(sheet.SetValue(path, z[i])) << path;
            EXPECT_TRUE(sheet.SetSpec(path, RK_FIXED)) << path;
        }
        for (const auto& [member, value] : starts)
            EXPECT_TRUE(sheet.SetValue("M." + member, value)) << member;
        EXPECT_TRUE(sheet.Build()) << sheet.Error();
        const auto report = sheet.Solve();
        EXPECT_TRUE(report.converged) << report.message;
    }
    double operator[](const std::string& member) const {
        auto* v = dynamic_cast<RK_REALVARIABLE*>(sheet.Find("M." + member));
        return v ? v->v() : std::nan("");
    }
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
};

} // namespace proptest
