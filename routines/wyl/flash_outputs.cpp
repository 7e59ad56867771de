#include "flash_outputs.h"

#include "props/flash_support.h"

#include <algorithm>
#include <cmath>

namespace wyl {
namespace {

bool is_vector(Item item) {
    return item == Item::Y || item == Item::X1 || item == Item::X2;
}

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
    for (const Item item : outputs) shape.outputs.push_back(is_vector(item) ? 1 : 0);
    return shape;
}

void write_flash(routine::Call& c, const std::vector<Item>& outputs,
                 const props::TwoPhaseState& s) {
    write(c, outputs, {s.t, s.p, s.vf, 0.0, s.hv, s.hl, s.hl, s.y, s.x, s.x});
}

void write_flash(routine::Call& c, const std::vector<Item>& outputs,
                 const props::ThreePhaseState& s) {
    write(c, outputs, {s.t, s.p, s.vf, s.lf2, s.hv, s.hl1, s.hl2, s.y, s.x1, s.x2});
}

std::optional<double> preset_guess(const routine::Call& c, const std::vector<Item>& outputs,
                                   Item item) {
    const auto it = std::find(outputs.begin(), outputs.end(), item);
    if (it == outputs.end()) return std::nullopt;
    const double v = c.preset(static_cast<int>(it - outputs.begin()));
    if (item == Item::T && v > props::flash::kMinTemperature && v < props::flash::kMaxTemperature)
        return v;
    if (item == Item::P && v > props::flash::kMinPressure && v < props::flash::kMaxPressure)
        return v;
    return std::nullopt;
}

} // namespace wyl
