/*
 * Carries flash results and starting guesses between a computed state and a routine's numbered
 * outputs, by way of one list of items in which an item's index is its output number. The same
 * list has to shape the routine, find the presets and write the results. Guesses are read from the
 * outputs themselves, so they must be taken before write_flash puts results there.
 */
#include "flash_outputs.h"

#include "props/flash_support.h"

#include <algorithm>
#include <cmath>

namespace wyl {
namespace {

bool is_vector(Item item) {
    return item == Item::Y || item == Item::X1 || item == Item::X2;
}

// Where the item stands among the outputs, if it is one.
std::optional<int> position(const std::vector<Item>& outputs, Item item) {
    const auto it = std::find(outputs.begin(), outputs.end(), item);
    if (it == outputs.end()) return std::nullopt;
    return static_cast<int>(it - outputs.begin());
}

// Members are filled by position from the brace lists in write_flash, so a change of order here
// must be made there too. The vectors are references into the state and are valid while that state
// lives.
struct Values {
    double t, p, vf, lf2, hv, hl1, hl2;
    const std::vector<double>&y, &x1, &x2;
};

void write(routine::Call& c, const std::vector<Item>& outputs, const Values& v) {
    for (std::size_t o = 0; o < outputs.size(); ++o) {
        const int a = static_cast<int>(o);
        switch (outputs[o]) {
        case Item::T:
            c.set(a, 0, v.t);
            break;
        case Item::P:
            c.set(a, 0, v.p);
            break;
        case Item::VF:
            c.set(a, 0, v.vf);
            break;
        case Item::LF2:
            c.set(a, 0, v.lf2);
            break;
        case Item::Y:
            c.set(a, v.y);
            break;
        case Item::X1:
            c.set(a, v.x1);
            break;
        case Item::X2:
            c.set(a, v.x2);
            break;
        case Item::HV:
            c.set(a, 0, v.hv);
            break;
        case Item::HL1:
            c.set(a, 0, v.hl1);
            break;
        case Item::HL2:
            c.set(a, 0, v.hl2);
            break;
        }
    }
}

} // namespace

routine::Shape flash_shape(std::vector<routine::Input> inputs, const std::vector<Item>& outputs) {
    routine::Shape shape{std::move(inputs), {}};
    // Rank 1 for a composition, 0 for a number: {Y, X1, VF, HV, HL1} gives {1, 1, 0, 0, 0}.
    for (const Item item : outputs) shape.outputs.push_back(is_vector(item) ? 1 : 0);
    return shape;
}

void write_flash(routine::Call& c, const std::vector<Item>& outputs,
                 const props::TwoPhaseState& s) {
    // With one liquid, LF2 is 0 and that liquid fills the places of both.
    write(c, outputs, {s.t, s.p, s.vf, 0.0, s.hv, s.hl, s.hl, s.y, s.x, s.x});
}

void write_flash(routine::Call& c, const std::vector<Item>& outputs,
                 const props::ThreePhaseState& s) {
    write(c, outputs, {s.t, s.p, s.vf, s.lf2, s.hv, s.hl1, s.hl2, s.y, s.x1, s.x2});
}

std::optional<double> preset_guess(const routine::Call& c, const std::vector<Item>& outputs,
                                   Item item) {
    const auto at = position(outputs, item);
    if (!at) return std::nullopt;
    const double v = c.preset(*at);
    // Both bounds are exclusive, and a NaN fails the comparisons, so it ends as no guess.
    if (item == Item::T && v > props::flash::kMinTemperature && v < props::flash::kMaxTemperature)
        return v;
    if (item == Item::P && v > props::flash::kMinPressure && v < props::flash::kMaxPressure)
        return v;
    return std::nullopt;
}

std::optional<props::TwoPhaseState>
preset_state(const routine::Call& c, const std::vector<Item>& outputs, std::size_t n, double t) {
    const auto vf = position(outputs, Item::VF), y = position(outputs, Item::Y),
               x = position(outputs, Item::X1);
    // The counts are compared before the loop reads n elements. A list without VF, such as the PV
    // flash's, gives no state.
    if (!vf || !y || !x || c.output_count(*y) != n || c.output_count(*x) != n) return std::nullopt;
    props::TwoPhaseState s{t, 0.0, c.preset(*vf), std::vector<double>(n), std::vector<double>(n)};
    for (std::size_t i = 0; i < n; ++i) {
        s.y[i] = c.preset(*y, i);
        s.x[i] = c.preset(*x, i);
    }
    return s;
}

} // namespace wyl
