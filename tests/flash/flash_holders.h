#pragma once
// The enclosing models of the flash models with external state: one template that holds a flash
// as its member F beside the members the flash stands for, which a record of them names,
// dimensions and starts. One record per family of flashes: the vapour-liquid flash's, the
// flashes with two liquids (free-water and three-phase), and the four-phase polymer flash's.
#include "properties/flash/four_phase/props_flash4.h"
#include "properties/flash/free_water/props_flash2w_ext.h"
#include "properties/flash/three_phase/props_flash3_ext.h"
#include "properties/flash/two_phase/props_flash2_ext.h"

#include "frame/assignments.h"
#include "frame/members.h"
#include "frame/vocabulary/components.h"

#include <array>
#include <initializer_list>

namespace flashtest {

using Fractions = RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION>;

// The vapour-liquid flash's state.
struct VapourLiquidState {
    RK_EFFICTYPE EFFTYPE;
    RK_ENTH_MOL_LIQ HL;
    RK_ENTH_MOL_VAP HV;
    RK_LIQFRACTION LF;
    RK_MOLWEIGHT MWV;
    RK_PRESSURE P;
    RK_DENS_MOL_VAP RHOV;
    RK_TEMPERATURE T;
    RK_VAPFRACTION VF;
    Fractions X;
    Fractions Y;

    void Register(tolvane::Members& m) {
        TOLVANE_ADD(EFFTYPE);
        TOLVANE_ADD(HL);
        TOLVANE_ADD(HV);
        TOLVANE_ADD(LF);
        TOLVANE_ADD(MWV);
        TOLVANE_ADD(P);
        TOLVANE_ADD(RHOV);
        TOLVANE_ADD(T);
        TOLVANE_ADD(VF);
        TOLVANE_ADD(X);
        TOLVANE_ADD(Y);
    }
    std::array<Fractions*, 2> Compositions() { return {&X, &Y}; }
    template <class H> void Bind(H&) {}
};

// The state of a flash with two liquids.
struct TwoLiquidState {
    RK_EFFICTYPE EFFTYPE;
    RK_ENTH_MOL_LIQ HL1;
    RK_ENTH_MOL_LIQ HL2;
    RK_ENTH_MOL_VAP HV;
    RK_LIQFRACTION LF1;
    RK_LIQFRACTION LF2;
    RK_MOLWEIGHT MWV;
    RK_PRESSURE P;
    RK_DENS_MOL_VAP RHOV;
    RK_TEMPERATURE T;
    RK_VAPFRACTION VF;
    Fractions X1;
    Fractions X2;
    Fractions Y;

    void Register(tolvane::Members& m) {
        TOLVANE_ADD(EFFTYPE);
        TOLVANE_ADD(HL1);
        TOLVANE_ADD(HL2);
        TOLVANE_ADD(HV);
        TOLVANE_ADD(LF1);
        TOLVANE_ADD(LF2);
        TOLVANE_ADD(MWV);
        TOLVANE_ADD(P);
        TOLVANE_ADD(RHOV);
        TOLVANE_ADD(T);
        TOLVANE_ADD(VF);
        TOLVANE_ADD(X1);
        TOLVANE_ADD(X2);
        TOLVANE_ADD(Y);
    }
    std::array<Fractions*, 3> Compositions() { return {&X1, &X2, &Y}; }
    template <class H> void Bind(H&) {}
};

// The four-phase polymer flash's state, polymer phase and polymer data.
struct FourPhaseState {
#define TOLVANE_FLASH4_HELD(TYPE, NAME) TYPE NAME;
    TOLVANE_FLASH4_STATE(TOLVANE_FLASH4_HELD)
#undef TOLVANE_FLASH4_HELD

    void Register(tolvane::Members& m) {
        TOLVANE_FLASH4_STATE(TOLVANE_FLASH4_REGISTER);
    }
    std::array<Fractions*, 4> Compositions() {
        return {&X1, &X2, &Y, &XP};
    }
    // The per-component data over the components, the segment flows over the flash's segments.
    template <class H> void Bind(H& h) {
        for (RK_BASE_S* a :
             std::initializer_list<RK_BASE_S*>{&CHI, &KP2, &MWC, &PSAT, &XMA, &XMM, &XMP})
            tolvane::BindToComponents(*a, h);
        SFLOWC.SetDim(h.F.SEGMENTS);
    }
};

} // namespace flashtest

// An enclosing model that holds the flash `Flash` with external state as its member F, with
// every member F stands for; it starts them with the efficiency form the flash reads (where it
// has one) and even compositions.
template <class State, class Flash> class RK_FLASHHOLDER_OF : public RK_GENERICMODEL, public State {
public:
    Flash F;

    TOLVANE_TYPE(RK_FLASHHOLDER_OF, RK_GENERICMODEL, "Model FLASHHOLDER\t2006.5", Members, Dims,
                 Assignments);
};

template <class State, class Flash>
void RK_FLASHHOLDER_OF<State, Flash>::Members(tolvane::Members& m) {
    State::Register(m);
    TOLVANE_ADD(F);
}

template <class State, class Flash> void RK_FLASHHOLDER_OF<State, Flash>::Dims() {
    for (auto* x : State::Compositions()) tolvane::BindToComponents(*x, *this);
    State::Bind(*this);
}

template <class State, class Flash>
void RK_FLASHHOLDER_OF<State, Flash>::Assignments(tolvane::Assignments& a) {
    if constexpr (requires { State::EFFTYPE; }) a(State::EFFTYPE, "Vaporization");
    for (auto* x : State::Compositions())
        tolvane::AssignEvenFractions(a, *x, tolvane::Components(*this));
}

using RK_FLASHHOLDER = RK_FLASHHOLDER_OF<flashtest::VapourLiquidState, RK_PROPS_FLASH2_EXT>;
using RK_FLASH2WHOLDER = RK_FLASHHOLDER_OF<flashtest::TwoLiquidState, RK_PROPS_FLASH2W_EXT>;
using RK_FLASH3HOLDER = RK_FLASHHOLDER_OF<flashtest::TwoLiquidState, RK_PROPS_FLASH3_EXT>;
using RK_FLASH4HOLDER = RK_FLASHHOLDER_OF<flashtest::FourPhaseState, RK_PROPS_FLASH4>;
