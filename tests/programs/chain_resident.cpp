// Builds and solves the benchmarks' chain of N material streams, then exits: 0 when the solve
// converged. A test runs it as a process of its own and reads its peak resident size, which within
// one process only ever rises.
#include "chain.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int n = argc == 2 ? std::atoi(argv[1]) : 0;
    if (n < 1) {
        std::fprintf(stderr, "usage: chain_resident STREAMS\n");
        return 2;
    }
    sim::Library library(TOLVANE_LIBRARY_PATH);
    if (!bench::Opened(library)) return 1;
    sim::Flowsheet sheet(&library);
    if (!bench::TwoPhaseChain(sheet, n)) {
        std::fprintf(stderr, "the chain: %s\n", sheet.Error().c_str());
        return 1;
    }
    const sim::SolveReport report = sheet.Solve();
    if (!report.converged) std::fprintf(stderr, "the solve: %s\n", report.message.c_str());
    return report.converged ? 0 : 1;
}
