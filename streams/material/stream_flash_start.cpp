// A flash solved by its own equations cannot start with both phases at the feed's composition,
// as the flash model's own assignments start them: where the vapour and the liquid are alike,
// the component balances do not tell how much of each there is, and the phase-factor relations,
// met already with the factors at zero, do not change with the fractions there either, so the
// Newton iteration meets a singular Jacobian at its first step.
// The stream therefore starts each two-phase flash it holds at the state it hands it
// (temperature, pressure, composition) and its phases as the flash routine splits that state;
// the flash basis does not matter, every basis starts better there. The stream's assignments
// outrank the flash's own, and a value the user gives outranks both. A state the routine cannot
// flash (or a flash whose arrays the host has not made yet) leaves the phases as the flash
// starts them: the solve reports what is wrong with such a state.
#include "streams/material/stream_flash_start.h"

#include "frame/vocabulary/components.h"
#include "procedures/flash/flash_procedures.h"
#include "procedures/machinery/procedure_call_site.h"
#include "properties/common/property_method.h"
#include "streams/material/stream_selection.h"

#include <optional>
#include <vector>

namespace tolvane::stream {
namespace {

// The mode the flash models construct their flash procedures with.
constexpr int kFlashStartMode = 100;

struct FlashSplit {
    std::vector<double> y, x;
    double vf = 0.0;
};

// Whether every component of the flash has its composition elements.
bool FlashArraysMade(RK_PROPS_FLASH2& f, const TXValue& c) {
    bool made = true;
    EachElement(
        c, [&](const char* i) { made = made && f.X.Lookup(i) && f.Y.Lookup(i) && f.Z.Lookup(i); });
    return made;
}

// The split the flash routine gives the flash's temperature, pressure and composition: the
// flash procedure declared and evaluated once, its residuals (each output's value less the
// routine's) turned back into the routine's values.
std::optional<FlashSplit> SplitOf(RK_PROPS_FLASH2& f) {
    const TXValue& c = Components(f);
    const int n = set_size(&c);
    if (n == 0) return std::nullopt;
    ArgumentRecord call;
    call.Argument(f.T);
    call.Argument(f.P);
    ArrayArgument(call, f.Z, c);
    ArrayArgument(call, f.Y, c);
    ArrayArgument(call, f.X, c);
    call.Argument(f.VF);
    call.Argument(f.HV);
    call.Argument(f.HL);
    RKProc_PFLASH flash(false, kFlashStartMode, f.ComponentList());
    for (int pass = 0; pass < 2; ++pass)
        if (call.Replay(flash) != 0 || flash.LastArgument() < 0) return std::nullopt;
    std::vector<double> residuals(2 * n + 3);
    int row = 0;
    if (flash.Residuals(residuals.data(), row) < 0) return std::nullopt;
    FlashSplit split;
    row = 0;
    EachElement(c, [&](const char* i) { split.y.push_back(f.Y(i).v() - residuals[row++]); });
    EachElement(c, [&](const char* i) { split.x.push_back(f.X(i).v() - residuals[row++]); });
    split.vf = f.VF.v() - residuals[row];
    return split;
}

// Seven statements from `first`: the flash's temperature, pressure and composition (over the
// components it shares with `z`), then its vapour and liquid compositions and fractions.
template <class Z>
void StartFlash(Assignments& a, int first, RK_PFLASH2_ARRAY& array, bool selected,
                RK_REALVARIABLE& t, RK_REALVARIABLE& p, Z& z, const TXValue& zComponents) {
    a.number(first);
    if (RK_PROPS_FLASH2* f = selected ? array.Lookup(1) : nullptr;
        f && FlashArraysMade(*f, Components(*f))) {
        const TXValue& c = Components(*f);
        a(f->T, t.v());
        a(f->P, p.v());
        a.each(Intersection(c, zComponents), [&](const char* i) { a(f->Z(i), z(i).v()); });
        if (const std::optional<FlashSplit> split = SplitOf(*f)) {
            size_t k = 0;
            a.each(c, [&](const char* i) { a(f->Y(i), split->y[k++]); });
            k = 0;
            a.each(c, [&](const char* i) { a(f->X(i), split->x[k++]); });
            a(f->VF, split->vf);
            a(f->LF, 1.0 - split->vf);
        }
    }
    a.number(first + 7);
}

} // namespace

void FlashStarts(Assignments& a, RK_MATERIALSTREAM& s) {
    StartFlash(a, 165, s.PFLASH2, Selects(s, submodel::PFLASH2, false), s.T, s.P, s.IN_F.Z,
               Components(s.IN_F));
    StartFlash(a, 172, s.PFLASH2_REV, Selects(s, submodel::PFLASH2, true), s.OUT_P.TREV, s.P,
               s.OUT_P.ZREV, Components(s.OUT_P));
}

} // namespace tolvane::stream
