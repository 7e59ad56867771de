#pragma once
// What the three-phase flash tests share: the enclosing model of the variant with external state,
// the option cases (the flash's own and the liquids' stability check and damping), the row counts
// of each configuration and the models set up in one.
#include "properties/flash/three_phase/props_flash3.h"
#include "properties/flash/three_phase/props_flash3_ext.h"

#include "props_flash2w_fixture.h"

#include <string>
#include <vector>

// An enclosing model that holds the three-phase flash with external state as its member F, with
// every member F stands for.
class RK_FLASH3HOLDER : public RK_GENERICMODEL {
public:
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
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X1;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> X2;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> Y;
    RK_PROPS_FLASH3_EXT F;

    TOLVANE_TYPE(RK_FLASH3HOLDER, RK_GENERICMODEL, "Model FLASH3HOLDER\t2006.5", Members, Dims,
                 Assignments);
};

inline void RK_FLASH3HOLDER::Members(tolvane::Members& m) {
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
    TOLVANE_ADD(F);
}

inline void RK_FLASH3HOLDER::Dims() {
    for (auto* x : {&X1, &X2, &Y}) tolvane::BindToComponents(*x, *this);
}

inline void RK_FLASH3HOLDER::Assignments(tolvane::Assignments& a) {
    a(EFFTYPE, "Vaporization");
    for (auto* x : {&X1, &X2, &Y}) tolvane::AssignEvenFractions(a, *x, tolvane::Components(*this));
}

namespace flash3test {

using namespace flash2wtest;

// The flash's options with the liquids' stability check and their parameters' damping.
struct Flash3Options {
    Options flash;
    const char* stability;
    const char* damping;
};

inline std::string Flash3Text(const Flash3Options& o) {
    return Text(o.flash) + "/" + o.stability + "/" + o.damping;
}

// Every combination for a model (the polymer cases only where it has the option).
template <class M> std::vector<Flash3Options> Flash3OptionsOf() {
    std::vector<Flash3Options> all;
    for (const Options& o : OptionsOf<M>())
        for (const char* stability : {"On", "Off"})
            for (const char* damping : {"Off", "On"}) all.push_back({o, stability, damping});
    return all;
}

// The model assigned, the options set as written, and set up; answers the group counter as the
// set-up found it.
template <class M> int SetUpFlash3(M& model, const Flash3Options& o) {
    model.SetDims();
    EXPECT_EQ(model.ExecuteAssignments(7, 3), 0);
    SetFreeWaterOptions(model, o.flash);
    SetOption(model.LLSTABILITYCHECK, o.stability);
    SetOption(model.PROPDAMPING, o.damping);
    const int base = RK_ModelType::m_stLastGroup;
    support::SetUp(model);
    return base;
}

// The rows a three-phase flash declares with n components: the two balances, then a flash
// procedure with the properties it does not return, or the flash by equations with the local
// method or the rigorous one (whose locks come from the stability check, for non-polymers, or
// are held at 0).
inline int Flash3Rows(const Flash3Options& o, int n) {
    if (ByProcedure(o.flash)) return 20 + 5 * n;
    const int flash = 2 + n + 3 + (std::string(o.flash.basis) == "Equation" ? 4 : 3);
    if (std::string(o.flash.propmode) != "Rigorous") return flash + 14 + 4 * n;
    const bool check = std::string(o.stability) == "On" && std::string(o.flash.polymer) == "No";
    return flash + (check ? 3 : 2) + 11 + 4 * n;
}

// The rows the procedure calls created.
inline int ProcedureRows(const RK_ModelType& model) {
    int rows = 0;
    for (const auto& c : model.Book().calls) rows += c.rows;
    return rows;
}

} // namespace flash3test
