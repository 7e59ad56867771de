// The sweeps' judging of a converged state, on states handed to it: the routine's own state
// passes (on "SmoothEquation", a lone liquid beside its like as the rows hold it, in even
// halves), and each fault the sweeps are there to catch is judged apart, whatever tolerance the
// basis takes: a lone liquid in the other slot, an absent phase's composition reversed, an
// enthalpy 1e-3 off on "SmoothEquation", a split of 0.5 handed in 0.1 K from a boiling point, a
// held unknown away from the routine's state. The states are water with n-hexane at 0 at 1 bar.
#include "support/phase_space_judging.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace phase_space::judging_test {

const System kWater{"water/n-hexane 1/0", {"WATER", "N-HEXANE"}, {1.0, 0.0}, 1.0, {}};

// The state of `r` as stream "S" on `phases` holds it, by path.
using State = std::map<std::string, double>;
State StateOf(const Reference& r, const char* phases) {
    State s{{"S.T", r.t}, {"S.P", r.p}, {"S.H", r.h}, {"S.VF", r.fractions[0]}};
    const bool two = std::string(phases) == kVL;
    const std::vector<std::string> arrays =
        two ? std::vector<std::string>{"Y.", "X."} : std::vector<std::string>{"Y.", "X1.", "X2."};
    if (!two) {
        s["S.LF1"] = r.fractions[1];
        s["S.LF2"] = r.fractions[2];
    }
    for (size_t k = 0; k < arrays.size(); ++k)
        for (size_t i = 0; i < kWater.components.size(); ++i)
            s["S." + arrays[k] + kWater.components[i]] = r.phases[k][i];
    return s;
}

Reader ReaderOf(const State& s) {
    return [&s](const std::string& path) {
        const auto at = s.find(path);
        return at == s.end() ? std::nan("") : at->second;
    };
}

// The routine's boiling point of the water at the system's pressure.
double Boiling() {
    std::string why;
    return ReferenceOf(kWater, kVLFW, Given::kVapourFraction, 0.0, why)->t;
}

Point At(const char* phases, const char* basis, double t) {
    return {&kWater,           phases,           basis, Given::kTemperature, t, t, Path::kFresh,
            kDefaultSmoothing, kDefaultTolerance};
}

struct Case {
    const char* what;
    const char* phases;
    const char* basis;
    double belowBoiling; // K: the temperature given
    // The state handed in, made from the routine's at what is given.
    std::function<void(State&, const Reference&)> handed;
    bool apart;
};

TEST(SweepJudging, TheRoutinesStatePassesAndEachFaultStandsApart) {
    const auto routine = [](State&, const Reference&) {};
    // The lone liquid's share 0.001 in the routine's slot, 0.999 in the other, of its composition.
    const auto otherSlot = [](State& s, const Reference& r) {
        const bool first = r.fractions[1] > 0.0;
        const double liquid = r.fractions[1] + r.fractions[2];
        s["S.LF1"] = (first ? 0.001 : 0.999) * liquid;
        s["S.LF2"] = (first ? 0.999 : 0.001) * liquid;
        const std::vector<std::string>& c = kWater.components;
        for (size_t i = 0; i < c.size(); ++i)
            s[std::string("S.") + (first ? "X2." : "X1.") + c[i]] = r.phases[first ? 1 : 2][i];
    };
    const auto absentReversed = [](State& s, const Reference& r) {
        s["S.Y.WATER"] = r.phases[0][1];
        s["S.Y.N-HEXANE"] = r.phases[0][0];
    };
    const auto enthalpyOff = [](State& s, const Reference& r) { s["S.H"] = 1.001 * r.h; };
    // The two-phase state at the boiling point, at the temperature given.
    const auto halfBoiled = [](State& s, const Reference& r) {
        std::string why;
        const std::optional<Reference> half =
            ReferenceOf(kWater, kVLFW, Given::kVapourFraction, 0.5, why);
        s = StateOf(*half, kVLFW);
        s["S.T"] = r.t;
    };
    // Two alike liquids held as even halves of the routine's lone one.
    const auto halves = [](State& s, const Reference& r) {
        const double liquid = r.fractions[1] + r.fractions[2];
        s["S.LF1"] = s["S.LF2"] = 0.5 * liquid;
        for (const std::string& c : kWater.components) s["S.X2." + c] = s["S.X1." + c];
    };
    // On "SmoothEquation" the rows hold the water's lone liquid as even halves beside its like,
    // the faults handed in on those.
    const auto smooth = [&](auto fault) {
        return [=](State& s, const Reference& r) {
            halves(s, r);
            fault(s, r);
        };
    };
    const Case cases[] = {
        {"the routine's state", kVLFW, "Equation", 1.0, routine, false},
        {"the routine's state", kVLFW, "Procedure", 1.0, routine, false},
        {"the routine's state", kVLFW, "SmoothEquation", -1.0, routine, false},
        {"its halves", kVLFW, "SmoothEquation", 1.0, halves, false},
        {"its halves", kVLL, "SmoothEquation", 1.0, halves, false},
        {"the routine's lone liquid, its like absent", kVLL, "SmoothEquation", 1.0, routine, true},
        {"its halves", kVLL, "Equation", 1.0, halves, true},
        {"the lone liquid in the other slot", kVLFW, "Equation", 1.0, otherSlot, true},
        {"the lone liquid in the other slot", kVLFW, "SmoothEquation", 1.0, otherSlot, true},
        {"the absent vapour reversed", kVLFW, "Equation", 1.0, absentReversed, true},
        {"the absent vapour reversed", kVLFW, "SmoothEquation", 1.0, smooth(absentReversed), true},
        {"the enthalpy 1e-3 off", kVLFW, "SmoothEquation", 1.0, smooth(enthalpyOff), true},
        {"the enthalpy 1e-3 off", kVLFW, "SmoothEquation", -1.0, enthalpyOff, true},
        {"a split of 0.5 0.1 K from boiling", kVLFW, "SmoothEquation", 0.1, halfBoiled, true},
        {"a split of 0.5 0.1 K from boiling", kVLFW, "SmoothEquation", -0.1, halfBoiled, true},
    };
    const double boiling = Boiling();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + c.phases + ", " + c.basis + ", " +
                     std::to_string(c.belowBoiling) + " K below boiling");
        const Point p = At(c.phases, c.basis, boiling - c.belowBoiling);
        std::string why;
        const std::optional<Reference> r =
            ReferenceOf(kWater, c.phases, Given::kTemperature, p.value, why);
        ASSERT_TRUE(r) << why;
        State s = StateOf(*r, c.phases);
        c.handed(s, *r);
        const Reader value = ReaderOf(s);
        const std::string apart = Apart(value, "S", p, *r);
        const bool judgedApart = !apart.empty() && !SmoothStateNear(value, "S", p);
        EXPECT_EQ(judgedApart, c.apart) << apart;
    }
}

TEST(SweepJudging, EachHeldUnknownIsTheRoutinesOrStandsApart) {
    struct HeldCase {
        sim::HeldUnknown held;
        const char* apart; // what the account holds, or null where it is the routine's
    };
    const HeldCase cases[] = {
        {{0, 0.0, "S.PFLASH2W.1.Y.N-HEXANE"}, nullptr},
        {{0, 1.0, "S.PFLASH2W.1.LF2"}, nullptr},
        {{0, 0.999, "S.PFLASH2W.1.LF2"}, "where the routine gives 1"},
        {{0, 1e-3, "S.PFLASH2W.1.X1.N-HEXANE"}, "where the routine gives 0"},
        {{0, 1.0, "S.PFLASH2W.1.L2FACTOR"}, "which the sweep does not judge"},
    };
    const Point p = At(kVLFW, "Equation", Boiling() - 1.0);
    std::string why;
    const std::optional<Reference> r =
        ReferenceOf(kWater, kVLFW, Given::kTemperature, p.value, why);
    ASSERT_TRUE(r) << why;
    for (const HeldCase& c : cases) {
        State s = StateOf(*r, kVLFW);
        for (const auto& [path, v] : State(s)) s["S.PFLASH2W.1." + path.substr(2)] = v;
        s[c.held.path] = c.held.value;
        const std::string apart = HeldApart({c.held}, ReaderOf(s), p, *r);
        if (!c.apart)
            EXPECT_EQ(apart, "") << c.held.path;
        else
            EXPECT_NE(apart.find(c.apart), std::string::npos) << c.held.path << ": " << apart;
    }
}

} // namespace phase_space::judging_test
