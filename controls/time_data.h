#pragma once
// The time-data block: a table of data points X at the sample times TIMESET (0, SAMPLE_TIME,
// 2 SAMPLE_TIME, ... seconds), the choice between stepping and ramping between points, and the
// output OUTPUT_, fixed, which starts at the first data point. During a dynamic run the host
// drives the block as a timed task, and the task DOIT moves the output from point to point; every
// sample time is an event of the run, and the host tells the task which of them it has reached.
#include "brenik/generic.h"
#include "controls/doit_task.h"
#include "frame/container.h"
#include "types/parameters/option_types.h"
#include "types/parameters/parameter_arrays.h"
#include "types/variables/arrays.h"
#include "zebexp/timed_task.h"

class TOLVANE_EXPORT RK_TIMEDATA : public RK_GENERICMODEL, public RK_TimedTask {
public:
    std::vector<double> Start() override;
    int Drive(double seconds, size_t piece) override;
    // Whether NPTS and SAMPLE_TIME lie within their bounds, so that every sample time fits in an
    // integer.
    bool CountsInBounds() const;

    RK_DOIT DOIT;
    RK_INTEGERPARAMETER SAMPLE_TIME;
    RK_INTEGERPARAMETER NPTS;
    RK_COMPONENTS MODE;
    RK_REALVARIABLE OUTPUT_;
    RK_ARRAY_I<RK_INTEGERPARAMETER, RK_INTEGERPARAMETER> ARRAY;
    RK_INTEGERSET RK_ARRAY_SET1;
    RK_INTEGERSET TIMESET;
    RK_ARRAY_I<RK_REALPARAMETER, RK_REALPARAMETER> X;
    RK_REALVARIABLE DUMMY;

private:
    // The table as the run started: a run changes no parameter.
    RK_DOIT::Table m_run;

    TOLVANE_TYPE(RK_TIMEDATA, RK_GENERICMODEL, "Model TIMEDATA\t2006.5", Members, Dims, IndexSets,
                 Assignments, Equations);
};
TOLVANE_EXTERN_WRAPPERS(RK_TIMEDATA)
