#pragma once
// The lone flash models of the sweep: a two-phase, free-water or three-phase flash added alone to
// a flowsheet ("F"), given its pressure and feed and its temperature, molar vapour fraction or
// enthalpy, or its feed, temperature and molar vapour fraction (the pressure found), as a user
// gives them; everything else at the library's defaults. Each point is judged as the stream's
// points are.
#include "sweep/lone_flash.h"
#include "sweep/phase_space_sweep.h"

#include <cstddef>
#include <vector>

namespace phase_space {

// A lone flash model of each configuration a stream can hold, plain and with entropy.
struct LoneModel {
    const char* phases;
    const char* plain;
    const char* withEntropy;
};
const std::vector<LoneModel>& LoneModels();

// The path of the n-th lone point: a fifth moved, a fifth moved in composition (a period prime
// to the three or four bases of a value, so that each basis takes every path), a tenth re-solved
// as it stands.
Path LonePathOf(size_t n);

// Whether the routine has the state a moved point is first solved at: a move from a state that no
// flash of the configuration holds (a vapour fraction that no pressure gives at the temperature
// given) is no re-solve, and such a point is solved fresh.
bool HasStateBefore(const Point& p);

// The point run on its lone model.
Swept OnItsOwn(const LonePoint& lone);

} // namespace phase_space
