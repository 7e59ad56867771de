#include "controls/time_data.h"

#include "frame/vocabulary/options.h"

#include <string>

using namespace tolvane;

namespace {
// The bounds of the point count and the spacing.
constexpr int kMinCount = 1;
constexpr int kMaxCount = 32767;
} // namespace

void RK_TIMEDATA::Members(tolvane::Members& m) {
    TOLVANE_ADD(DOIT);
    TOLVANE_ADD(SAMPLE_TIME, "seconds b/w data points");
    TOLVANE_ADD(NPTS, "number of data points");
    TOLVANE_ADD(MODE, "Step or ramp between points");
    TOLVANE_ADD(OUTPUT_);
    TOLVANE_ADD(RK_ARRAY_SET1);
    TOLVANE_ADD(ARRAY);
    TOLVANE_ADD(TIMESET);
    TOLVANE_ADD(X, "data point");
    TOLVANE_ADD(DUMMY);
}

bool RK_TIMEDATA::CountsInBounds() const {
    const auto within = [](int n) { return n >= kMinCount && n <= kMaxCount; };
    return within(NPTS.Integer()) && within(SAMPLE_TIME.Integer());
}

void RK_TIMEDATA::Dims() {
    ARRAY.SetDim(RK_ARRAY_SET1);
    X.SetDim(TIMESET);
}

void RK_TIMEDATA::IndexSets(tolvane::Assignments& a) {
    // No point for counts out of bounds: the assignments refuse them.
    a.indexSet(RK_ARRAY_SET1, RK_IntSetValue(0, CountsInBounds() ? NPTS.Integer() - 1 : -1));
}

// The sample times are set for the points 0 to NPTS - 1 whose elements exist: a changed number
// of points reaches the index set in the second pass, and the new elements their times at the
// next assignments. The output starts at the first data point once there is one. Both counts are
// held to their bounds, so that every sample time is an integer.
void RK_TIMEDATA::Assignments(tolvane::Assignments& a) {
    a(SAMPLE_TIME, 36);
    a(SAMPLE_TIME.LOWER(), 1);
    a(SAMPLE_TIME.UPPER(), 32767);
    a(NPTS, 1);
    a(NPTS.LOWER(), 1);
    a(NPTS.UPPER(), 32767);
    a(MODE.VALID(), RK_StrSetValue("Ramp\"Step\""));
    a(MODE, "Step");
    a(OUTPUT_.SPEC(), RK_FIXED);
    const int points = NPTS.Integer(), spacing = SAMPLE_TIME.Integer();
    const bool inBounds = CountsInBounds();
    if (!inBounds)
        FailureSink::Report("NPTS (" + std::to_string(points) + ") and SAMPLE_TIME (" +
                            std::to_string(spacing) + ") must lie between " +
                            std::to_string(kMinCount) + " and " + std::to_string(kMaxCount));
    TXValue reached = TXValue::IntegerSet({});
    for (int i = 0; inBounds && i < points; ++i)
        if (RK_ARRAY_SET1.Value().Contains(i)) reached += TXValue::IntegerSet({i});
    a.each(reached, [&](int i) { a(ARRAY(i), i * spacing); });
    TXValue sampleTimes = TXValue::IntegerSet({});
    EachElement(reached, [&](int i) { sampleTimes += TXValue::IntegerSet({ARRAY(i).Integer()}); });
    a(TIMESET, sampleTimes);
    if (reached.Contains(0)) a(OUTPUT_, X(ARRAY(0).Integer()).v());
}

std::vector<double> RK_TIMEDATA::Start() {
    m_run = {{}, {}, is(MODE, "Ramp")};
    EachElement(TIMESET.Value(), [&](int t) {
        m_run.times.push_back(t);
        m_run.data.push_back(X(t).v());
    });
    return m_run.times;
}

int RK_TIMEDATA::Drive(double seconds, size_t piece) {
    *OUTPUT_.RealCell() = RK_DOIT::Output(m_run, piece, seconds);
    return 0;
}

void RK_TIMEDATA::Equations(Model& m) {
    m.eq(DUMMY, sum(
                    TIMESET, [&](int t) -> auto& { return X(t); }) +
                    OUTPUT_);
}

TOLVANE_DEFINE_ROOT(TIMEDATA);
