// Allocation failure, swept: a clean run counts the host allocations of a user's steps (create,
// attach components, connect, set, build, solve); then for every k the k-th allocation and all
// after it fail. Each step either succeeds or is refused, nothing crashes or leaks, a structure
// built under failure is the whole one, and once the failure is cleared the same flowsheet
// finishes its steps, builds and solves as the clean run did.
#include "sim/flowsheet.h"
#include "support/alloc_guard.h"
#include "sweep/exported_types.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using Step = std::function<bool(sim::Flowsheet&)>;

struct Outcome {
    bool built = false;
    int rows = 0;
    int unknowns = 0;
    bool converged = false;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << (o.built ? "built" : "not built") << ", " << o.rows << " rows, " << o.unknowns
               << " unknowns, " << (o.converged ? "converged" : "not converged");
}

// Takes the steps from `next` on until one is refused (`next` stays at it), then builds and
// solves. An outcome with built false and rows -1 tells that a step was refused.
Outcome Finish(sim::Flowsheet& sheet, const std::vector<Step>& steps, std::size_t& next) {
    for (; next < steps.size(); ++next)
        if (!steps[next](sheet)) return {false, -1, 0, false};
    Outcome o;
    o.built = sheet.Build();
    if (!o.built) return o;
    o.rows = sheet.Rows();
    o.unknowns = sheet.Unknowns();
    o.converged = sheet.Solve().converged;
    return o;
}

void Sweep(sim::Library& library, const std::vector<Step>& steps) {
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    Outcome clean;
    long calls = 0;
    {
        // A first run creates what lives as long as the process (globals, buffers).
        sim::Flowsheet warmUp(&library);
        std::size_t next = 0;
        Finish(warmUp, steps, next);
    }
    {
        sim::Flowsheet sheet(&library);
        std::size_t next = 0;
        const long before = zeb::AllocationCalls();
        clean = Finish(sheet, steps, next);
        calls = zeb::AllocationCalls() - before;
        ASSERT_EQ(next, steps.size()) << sheet.Error();
    }
    testing::Test::RecordProperty("allocations", static_cast<int>(calls));
    for (long k = 0; k < calls; ++k) {
        support::AllocGuard guard;
        {
            sim::Flowsheet sheet(&library);
            std::size_t next = 0;
            zeb::FailAllocationsAfter(k);
            const Outcome failing = Finish(sheet, steps, next);
            zeb::ClearAllocationFailure();
            if (failing.built) {
                EXPECT_EQ(failing.rows, clean.rows) << "k = " << k;
                EXPECT_EQ(failing.unknowns, clean.unknowns) << "k = " << k;
            }
            EXPECT_EQ(Finish(sheet, steps, next), clean) << "k = " << k << ": " << sheet.Error();
        }
        EXPECT_EQ(guard.Leaked(), 0) << "k = " << k;
        if (testing::Test::HasFailure()) return;
    }
}

struct RootCase {
    std::string type;
    bool components;
};

std::vector<RootCase> RootCases() {
    std::vector<RootCase> cases;
    for (const std::string& type : sweep::ExportedRootTypes(TOLVANE_LIBRARY_PATH))
        for (bool components : {false, true}) cases.push_back({type, components});
    return cases;
}

class AllocationSweep : public testing::TestWithParam<RootCase> {
protected:
    sim::Library library{TOLVANE_LIBRARY_PATH};
};

TEST_P(AllocationSweep, EveryFailureIsRefusedAndTheObjectRecovers) {
    const RootCase& c = GetParam();
    std::vector<Step> steps{[&](sim::Flowsheet& s) { return s.Add(c.type, "X"); }};
    if (c.components)
        steps.push_back([](sim::Flowsheet& s) {
            return s.SetComponents("X", {"WATER", "ETHANOL"});
        });
    Sweep(library, steps);
}

INSTANTIATE_TEST_SUITE_P(ExportedRootTypes, AllocationSweep, testing::ValuesIn(RootCases()),
                         [](const testing::TestParamInfo<RootCase>& info) {
                             return info.param.type +
                                    (info.param.components ? "_WithComponents" : "_Alone");
                         });

TEST(AllocationSweepFlowsheet, EveryFailureIsRefusedAndTheFlowsheetRecovers) {
    sim::Library library(TOLVANE_LIBRARY_PATH);
    std::vector<Step> steps;
    for (const char* name : {"W1", "W2"})
        steps.push_back([=](sim::Flowsheet& s) { return s.Add("WORKSTREAM", name); });
    for (const char* name : {"H1", "H2"})
        steps.push_back([=](sim::Flowsheet& s) { return s.Add("HEATSTREAM", name); });
    steps.push_back([](sim::Flowsheet& s) { return s.Connect("W1.OUT_WS", "W2.IN_WS"); });
    steps.push_back([](sim::Flowsheet& s) { return s.Connect("H1.OUT_HS", "H2.IN_HS"); });
    steps.push_back([](sim::Flowsheet& s) { return s.SetValue("W1.W", 250.0); });
    steps.push_back([](sim::Flowsheet& s) { return s.SetValue("H1.Q", -3.5); });
    Sweep(library, steps);
}

} // namespace
