#pragma once
// What the three-phase flash tests share: the option cases (the flash's own and the liquids'
// stability check and damping), the row counts of each configuration, the models set up in one,
// the routines' own three-phase flash of the feed, the generic checks at its state and the
// feed's flash on the driver.
#include "properties/flash/three_phase/props_flash3.h"
#include "properties/flash/three_phase/props_flash3_ext.h"

#include "model_sheet.h"
#include "props_flash2w_fixture.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace flash3test {

using namespace flash2wtest;

// The flash's options with the liquids' stability check and their parameters' damping.
struct Flash3Options {
    Options flash;
    const char* stability;
    const char* damping;
};

inline std::string Flash3Text(const Flash3Options& o) {
    return Text(o.flash) + "/" + o.stability + "/" + o.damping;
}

// Every combination for a model (the polymer cases only where it has the option).
template <class M> std::vector<Flash3Options> Flash3OptionsOf() {
    std::vector<Flash3Options> all;
    for (const Options& o : OptionsOf<M>())
        for (const char* stability : {"On", "Off"})
            for (const char* damping : {"Off", "On"}) all.push_back({o, stability, damping});
    return all;
}

// The model assigned, the options set as written, and set up; answers the group counter as the
// set-up found it.
template <class M> int SetUpFlash3(M& model, const Flash3Options& o) {
    model.SetDims();
    EXPECT_EQ(model.ExecuteAssignments(7, 3), 0);
    SetFreeWaterOptions(model, o.flash);
    SetOption(model.LLSTABILITYCHECK, o.stability);
    SetOption(model.PROPDAMPING, o.damping);
    const int base = RK_ModelType::m_stLastGroup;
    support::SetUp(model);
    return base;
}

// The rows a three-phase flash declares with n components: the two balances, then a flash
// procedure with the properties it does not return, or the flash by equations with the local
// method or the rigorous one (whose locks come from the stability check, for non-polymers, or
// are held at 0).
inline int Flash3Rows(const Flash3Options& o, int n) {
    if (ByProcedure(o.flash)) return 20 + 5 * n;
    const int flash = 2 + n + 3 + (std::string(o.flash.basis) == "Equation" ? 4 : 3);
    if (std::string(o.flash.propmode) != "Rigorous") return flash + 14 + 4 * n;
    const bool check = std::string(o.stability) == "On" && std::string(o.flash.polymer) == "No";
    return flash + (check ? 3 : 2) + 11 + 4 * n;
}

// The rows the procedure calls created.
inline int ProcedureRows(const RK_ModelType& model) {
    int rows = 0;
    for (const auto& c : model.Book().calls) rows += c.rows;
    return rows;
}

// The routines' own flash of the hexane, water and toluene feed at t and kFeedP, the denser
// liquid second.
inline props::ThreePhaseState DensitySplitFlash(double t) {
    const std::vector<std::string_view> names(kHexaneWaterToluene.begin(),
                                              kHexaneWaterToluene.end());
    auto set = props::ComponentSet::resolve(names);
    EXPECT_TRUE(set.ok());
    const auto flash = props::flash3_tp(*set, t, kFeedP, kFeed,
                                        props::LiquidSplit{props::SecondLiquid::Density, {}});
    EXPECT_TRUE(flash.ok()) << flash.message();
    return *flash;
}

// The generic checks on a three-phase flash set up with the options, at the routines' three-phase
// state of the feed z with the free water's composition moved toward the feed (a second liquid
// of every component, none of whose fractions the checks move below 0) and the locks at 0.
template <class Model>
void CheckAtThreePhases(Model& f, const Flash3Options& o,
                        const std::vector<std::string>& components, const std::vector<double>& z) {
    SetUpFlash3(f, o);
    SetThreePhaseState(f, components, z, o.flash);
    for (size_t i = 0; i < components.size(); ++i) {
        double& x2 = *tolvane::Own(f.X2)(components[i].c_str()).RealCell();
        x2 = 0.5 * (x2 + z[i]);
    }
    *f.LOCK1.RealCell() = 0.0;
    *f.LOCK2.RealCell() = 0.0;
    support::CheckEquations(f);
}

// A three-phase flash "M" of a type on the driver, its options as given: the hexane, water and
// toluene feed and the entering vapour fixed, T and P given at kFeedT and kFeedP, the phases
// started at the routines' state with the phase factors at 0.1, the polymer moments no row of a
// non-polymer flash needs fixed.
class Flash3FeedSheet : public ModelSheet {
protected:
    Flash3FeedSheet(const std::string& type, const std::map<std::string, std::string>& options) {
        EXPECT_TRUE(m_sheet.Add(type, "M")) << m_sheet.Error();
        EXPECT_TRUE(m_sheet.SetComponents("M", kHexaneWaterToluene)) << m_sheet.Error();
        for (const auto& [option, value] : options)
            EXPECT_TRUE(m_sheet.SetText("M." + option, value)) << option;
        EXPECT_TRUE(m_sheet.Build()) << m_sheet.Error();
        const props::ThreePhaseState s = DensitySplitFlash(kFeedT);
        for (size_t i = 0; i < kHexaneWaterToluene.size(); ++i) {
            const std::string& c = kHexaneWaterToluene[i];
            Fix("Z." + c, kFeed[i]);
            Fix("YIN." + c);
            Start("Y." + c, s.y[i]);
            Start("X1." + c, s.x1[i]);
            Start("X2." + c, s.x2[i]);
        }
        Start("VF", s.vf);
        Start("LF1", s.lf1());
        Start("LF2", s.lf2);
        Fix("T", kFeedT);
        Fix("P", kFeedP);
        for (const char* factor : {"VFACTOR", "L1FACTOR", "L2FACTOR"}) Start(factor, 0.1);
        for (const char* unused : {"ZMOMC", "SMOMC"}) Fix(unused);
    }
};

} // namespace flash3test
