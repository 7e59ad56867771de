#include "controls/time_data.h"

using namespace tolvane;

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

void RK_TIMEDATA::Dims() {
    ARRAY.SetDim(RK_ARRAY_SET1);
    X.SetDim(TIMESET);
}

void RK_TIMEDATA::IndexSets(tolvane::Assignments& a) {
    a.indexSet(RK_ARRAY_SET1, RK_IntSetValue(0, NPTS.Integer() - 1));
}

// The sample times are set for the elements the index set holds: a changed number of points
// reaches the index set in the second pass, and the new elements their times at the next
// assignments. The output starts at the first data point once there is one.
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
    a.each(RK_ARRAY_SET1, [&](int i) { a(ARRAY(i), i * SAMPLE_TIME.Integer()); });
    TXValue sampleTimes = TXValue::IntegerSet({});
    EachElement(RK_ARRAY_SET1.Value(),
                [&](int i) { sampleTimes += TXValue::IntegerSet({ARRAY(i).Integer()}); });
    a(TIMESET, sampleTimes);
    if (RK_ARRAY_SET1.Value().Contains(0)) a(OUTPUT_, X(ARRAY(0).Integer()).v());
}

void RK_TIMEDATA::Equations(Model& m) {
    m.eq(DUMMY, sum(
                    TIMESET, [&](int t) -> auto& { return X(t); }) +
                    OUTPUT_);
}

TOLVANE_DEFINE_ROOT(TIMEDATA);
