#pragma once
// Workload (b), shaped like a large stream model: 14 blocks over component sets of 6 to 20,
// each with ten single-row groups (sums over the set, two conditional rows, a power, fmax2 and
// fmin2, products and plain equalities) and one loop with a row per component: 154 groups,
// 341 rows, the blocks' shapes distinct by their set sizes.
#include "frame/engine/model.h"

#include <array>

namespace bench {

constexpr std::array<int, 14> kComponents = {6, 8, 10, 12, 14, 15, 16, 18, 20, 20, 19, 17, 15, 11};
constexpr int kMaxComponents = 20;
constexpr int kStreamVariables = 4001;

// The part each operand plays in its block.
enum Role {
    kX,
    kFeed,
    kA,
    kB,
    kWeight,
    kComponentFlow,
    kFlow,
    kZ,
    kEnthalpy,
    kT,
    kY,
    kPressure,
    kCoefficient,
    kSpread,
    kX1,
    kX2,
    kX3,
    kX4,
    kW,
    kWIn,
    kDuty,
    kU,
    kArea,
    kT1,
    kT2,
    kExcess,
    kEntropy,
};

// The variable of a block's role and component: scattered over the pool, as members of a large
// type are over its memory.
constexpr int Operand(int block, Role role, int component = 0) {
    return (block * 389 + role * 53 + component * 7) % kStreamVariables;
}

// The declaration of the workload's equations, for a bench::BenchModel.
void DeclareStream(void* self, tolvane::Model& m);

} // namespace bench
