#pragma once
// One material stream on the driver, given as a new user gives it (components, phases, flash
// basis, temperature, pressure, flow and mole fractions; everything else at the library's
// defaults), and what its solved state is compared by.
#include "props/component_set.h"
#include "sim/flowsheet.h"
#include "zebexp/globals.h"
#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace stream_start {

// A flowsheet with the simulation's globals of its own.
struct Sheet {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    RK_GlobalRegistry globals;
    sim::Flowsheet sheet{&library};
};

inline double Value(const sim::Flowsheet& sheet, const std::string& path) {
    const auto* v = dynamic_cast<const RK_VarParam*>(sheet.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return v ? v->fv() : std::nan("");
}

struct Feed {
    std::vector<std::string> components;
    std::vector<double> z;
    const char* phases; // null: the stream's default
    double p;
};

// The routine's component set of a feed.
inline props::ComponentSet SetOf(const Feed& feed) {
    const std::vector<std::string_view> names(feed.components.begin(), feed.components.end());
    return *props::ComponentSet::resolve(names);
}

// Stream "S" of `feed` at `t` on `basis` (null: the default basis), of the stream type `type`,
// built.
inline std::unique_ptr<Sheet> Stream(const Feed& feed, const char* basis, double t,
                                     const char* type = "MATERIALSTREAM") {
    auto s = std::make_unique<Sheet>();
    sim::Flowsheet& sheet = s->sheet;
    EXPECT_TRUE(s->library.IsOpen()) << s->library.Error();
    EXPECT_TRUE(sheet.Add(type, "S")) << sheet.Error();
    EXPECT_TRUE(sheet.SetComponents("S", feed.components));
    if (feed.phases) {
        EXPECT_TRUE(sheet.SetText("S.VALIDPHASES", feed.phases));
    }
    if (basis) {
        EXPECT_TRUE(sheet.SetText("S.FLASHBASIS", basis));
    }
    EXPECT_TRUE(sheet.SetText("S.COMPBASIS", "Mole-Frac"));
    EXPECT_TRUE(sheet.SetValue("S.T", t));
    EXPECT_TRUE(sheet.SetValue("S.P", feed.p));
    EXPECT_TRUE(sheet.SetValue("S.FR", 100));
    EXPECT_TRUE(sheet.Build()) << sheet.Error();
    for (size_t i = 0; i < feed.components.size(); ++i)
        EXPECT_TRUE(sheet.SetValue("S.ZR." + feed.components[i], feed.z[i]));
    return s;
}

// Stream "S" of `feed` on `basis`, given its pressure and `given` ("T", or "H", "VFR", ... fixed
// with T free), built; what is given and the composition are set after.
inline std::unique_ptr<Sheet> GivenStream(const Feed& feed, const char* basis,
                                          const std::string& given) {
    auto s = std::make_unique<Sheet>();
    sim::Flowsheet& sheet = s->sheet;
    EXPECT_TRUE(sheet.Add("MATERIALSTREAM", "S")) << sheet.Error();
    EXPECT_TRUE(sheet.SetComponents("S", feed.components));
    EXPECT_TRUE(sheet.SetText("S.VALIDPHASES", feed.phases));
    EXPECT_TRUE(sheet.SetText("S.FLASHBASIS", basis));
    EXPECT_TRUE(sheet.SetText("S.COMPBASIS", "Mole-Frac"));
    EXPECT_TRUE(sheet.SetValue("S.P", feed.p));
    EXPECT_TRUE(sheet.SetSpec("S.P", RK_FIXED));
    EXPECT_TRUE(sheet.SetValue("S.FR", 100));
    if (given != "T") {
        EXPECT_TRUE(sheet.SetSpec("S." + given, RK_FIXED)) << sheet.Error();
        EXPECT_TRUE(sheet.SetSpec("S.T", RK_FREE)) << sheet.Error();
    }
    EXPECT_TRUE(sheet.Build()) << sheet.Error();
    return s;
}

// A phase's composition, normalised: a phase that is absent is its incipient composition, which
// the equation bases hold unnormalised (its factor closes it to one) and the routine normalised.
inline std::vector<double> Phase(const sim::Flowsheet& sheet, const std::string& array,
                                 const std::vector<std::string>& components) {
    std::vector<double> x;
    double sum = 0;
    for (const std::string& c : components) sum += x.emplace_back(Value(sheet, array + c));
    for (double& v : x) v /= sum;
    return x;
}

// The stream's flow, temperature and enthalpy (or the `totals` named) against the reference's,
// relatively.
inline void ExpectTotals(const sim::Flowsheet& sheet, const sim::Flowsheet& expected,
                         double tolerance,
                         std::initializer_list<const char*> totals = {"S.F", "S.T", "S.H"}) {
    for (const char* total : totals) {
        const double e = Value(expected, total);
        EXPECT_NEAR(Value(sheet, total), e, tolerance * std::max(1.0, std::fabs(e))) << total;
    }
}

struct Basis {
    const char* name; // null: the default basis
    double tolerance;
};
// The default basis states the phase closures exactly; the smooth one relaxes them by its
// tolerance; the procedure basis is the reference itself.
inline const Basis kBases[] = {{nullptr, 1e-7}, {"SmoothEquation", 1e-4}, {"Procedure", 1e-7}};

} // namespace stream_start
