#pragma once
// A solve from where a flowsheet stands that must converge by Newton steps alone, within a limit.
#include "sim/flowsheet.h"

#include <gtest/gtest.h>

// Solves `sheet`: a failure where it does not converge, where the blocks finish it or where it
// takes more than `steps` Newton steps. Whether it converged.
inline bool SolvedWithin(sim::Flowsheet& sheet, long steps) {
    const sim::SolveReport report = sheet.Solve({});
    EXPECT_TRUE(report.converged) << report.message;
    EXPECT_FALSE(report.byBlocks);
    EXPECT_LE(report.iterations, steps);
    return report.converged;
}
