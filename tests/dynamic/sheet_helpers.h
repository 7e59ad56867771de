#pragma once
// Building the dynamic-run tests' flowsheets: test model types adopted by name, values set from
// a list, signals connected to the inputs they feed, and the flowsheets more than one test runs.
#include "first_order_models.h"
#include "sim/flowsheet.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace dynamic_test {

struct Setting {
    const char* path;
    double value;
};

template <class T> void Adopt(sim::Flowsheet& sheet, const char* name) {
    auto* model = new T;
    model->AddRef();
    ASSERT_TRUE(sheet.Adopt(model, name)) << sheet.Error();
}

// Whether the sweep runs its next point: every one, and in the sanitized build a fixed slice of
// them, every fifth. `point` counts the points.
inline bool Runs(int& point) {
#ifdef TOLVANE_SANITIZED_SLICE
    constexpr int kEvery = 5;
#else
    constexpr int kEvery = 1;
#endif
    return point++ % kEvery == 0;
}

inline void Set(sim::Flowsheet& sheet, std::initializer_list<Setting> settings) {
    for (const Setting& s : settings) ASSERT_TRUE(sheet.SetValue(s.path, s.value)) << s.path;
}

// A signal from `from` read by `to`, which a block keeps fixed until it is connected.
inline void Feed(sim::Flowsheet& sheet, const char* from, const char* to) {
    ASSERT_TRUE(sheet.ConnectSignal(from, to)) << sheet.Error();
    ASSERT_TRUE(sheet.SetSpec(to, RK_FREE)) << to;
}

// A latch G whose data is 1 until 0.3 h and whose memory follows it from 0.1 h on.
inline void LatchOnData(sim::Flowsheet& s) {
    Adopt<Pulse>(s, "DATA");
    Adopt<Pulse>(s, "ENABLE");
    ASSERT_TRUE(s.Add("LOGICGATE", "G")) << s.Error();
    ASSERT_TRUE(s.SetText("G.LOGICGA", "Latch"));
    ASSERT_TRUE(s.Build()) << s.Error();
    Feed(s, "DATA.OUT", "G.INPUT_.1");
    Feed(s, "ENABLE.OUT", "G.INPUT_.2");
    Set(s, {{"DATA.ON", 0.0},
            {"DATA.OFF", 0.3},
            {"ENABLE.ON", 0.1},
            {"ENABLE.OFF", 9.0},
            {"G.DEFAULT", 0.0}});
}

} // namespace dynamic_test
