#pragma once
// What the flash-model tests share: the option cases of the flash models, the enclosing models of
// the variants with external state, the local data sets settled where the local calls read them,
// and the row counts of each configuration.
#include "properties/property_model_fixture.h"

#include "flash_holders.h"

#include "frame/vocabulary/components.h"
#include "properties/common/external_members.h"
#include "props/component_set.h"
#include "props/phase_properties.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace flashtest {

using namespace proptest;

inline const std::vector<std::string> kBases = {"Equation",    "SmoothEquation", "Procedure",
                                                "ProcedurePH", "ProcedurePV",    "ProcedureTV"};

struct Options {
    const char* basis;
    const char* propmode;
    const char* polymer;
    const char* efftype;
};

inline std::string Text(const Options& o) {
    return std::string(o.basis) + "/" + o.propmode + "/" + o.polymer + "/" + o.efftype;
}

inline bool ByProcedure(const Options& o) {
    return std::string(o.basis).rfind("Procedure", 0) == 0 ||
           std::string(o.basis).rfind("procedure", 0) == 0;
}

// Every combination of the flash basis, the property method, the polymer option and the
// efficiency form.
inline std::vector<Options> AllOptions() {
    std::vector<Options> all;
    for (const std::string& basis : kBases)
        for (const char* propmode : {"Rigorous", "Local"})
            for (const char* polymer : {"No", "Yes"})
                for (const char* efftype : {"Vaporization", "Murphree"})
                    all.push_back({basis.c_str(), propmode, polymer, efftype});
    return all;
}

// The options as the user sets them (outranking every assignment), on a model whose
// assignments already ran.
template <class M> void SetOptions(M& model, const Options& o) {
    SetOption(model.FLASHBASIS, o.basis);
    SetOption(model.PROPMODE, o.propmode);
    SetOption(model.POLYMERPROP, o.polymer);
    SetOption(tolvane::Own(model.EFFTYPE), o.efftype);
}

// The model assigned, the options set as written, and set up; answers the group counter as the
// set-up found it.
template <class M> int SetUpWith(Attached<M>& t, const Options& o) {
    t.model.SetDims();
    EXPECT_EQ(t.model.ExecuteAssignments(7, 3), 0);
    SetOptions(t.model, o);
    const int base = RK_ModelType::m_stLastGroup;
    support::SetUp(t.model);
    return base;
}

// The rows a flash model declares with n components, by the counts of each group.
inline int FlashRows(const Options& o, int n, bool entropy) {
    const bool rigorous = std::string(o.propmode) == "Rigorous";
    const bool polymer = std::string(o.polymer) != "No";
    const int balances = entropy ? 3 : 2;
    if (ByProcedure(o)) return balances + 3 * n + (entropy ? 14 : 12);
    const int flash = std::string(o.basis) == "Equation" ? n + 5 : n + 4;
    int methods = 0;
    if (!rigorous)
        methods = 2 * n + (entropy ? 12 : 8);
    else
        methods = (polymer ? 2 * n : n) + (entropy ? 9 : 7);
    return balances + flash + methods;
}

// The local data-set identifiers the local calls read, each set to what its parameter update
// (the row named) answers at the current state.
inline void SettleDataSets(RK_ModelType& model,
                           const std::vector<std::pair<std::string, RK_REALVARIABLE*>>& sets) {
    const auto& rows = model.Book().rows;
    std::vector<double> r(rows.size());
    ASSERT_EQ(model.Residuals(r.data(), 0, 0), static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        for (const auto& [name, variable] : sets)
            if (rows[i].name == name) *variable->RealCell() -= r[i];
}

// The mixture enthalpy of a liquid x and a vapour y at t and p with the vapour fraction vf, from
// the property routines' own package.
inline double MixtureEnthalpy(const std::vector<std::string>& components, double t, double p,
                              const std::vector<double>& x, const std::vector<double>& y,
                              double vf) {
    const std::vector<std::string_view> names(components.begin(), components.end());
    auto set = props::ComponentSet::resolve(names);
    EXPECT_TRUE(set.ok());
    return (1 - vf) * props::liquid_enthalpy(*set, t, p, x).value +
           vf * props::vapour_enthalpy(*set, t, p, y).value;
}

inline constexpr double kT = 95, kP = 1.2, kVF = 0.4;

// The liquid and vapour compositions of the state.
inline std::vector<double> Liquid(size_t n) {
    std::vector<double> x;
    for (size_t i = 0; i < n; ++i) x.push_back(0.5 * (1.0 / n + (i + 1.0) / (n * (n + 1) / 2.0)));
    return x;
}
inline std::vector<double> Vapour(size_t n) {
    return std::vector<double>(n, 1.0 / n);
}

template <class H> void SetState(H& h, const std::vector<std::string>& components) {
    using tolvane::Own;
    *Own(h.T).RealCell() = kT;
    *Own(h.P).RealCell() = kP;
    const std::vector<double> x = Liquid(components.size()), y = Vapour(components.size());
    for (size_t i = 0; i < components.size(); ++i) {
        *Own(h.X)(components[i].c_str()).RealCell() = x[i];
        *Own(h.Y)(components[i].c_str()).RealCell() = y[i];
    }
}

// The state with a mixture enthalpy that the phase split at it gives, so the PH flash finds a
// temperature; under that basis H is given (fixed), as a user gives it.
template <class M>
void SetFlashState(M& f, const std::vector<std::string>& components, const Options& o) {
    SetState(f, components);
    const size_t n = components.size();
    for (const std::string& c : components) *f.Z(c.c_str()).RealCell() = 1.0 / n;
    *tolvane::Own(f.VF).RealCell() = kVF;
    *tolvane::Own(f.LF).RealCell() = 1 - kVF;
    *f.H.RealCell() = MixtureEnthalpy(components, kT, kP, Liquid(n), Vapour(n), kVF);
    if (std::string(o.basis) == "ProcedurePH") {
        RK_Value fixed(RK_FIXED, RK_Value::kUserFlag);
        ASSERT_GE(f.H.SPEC().Assign(&fixed), 0);
    }
    *f.VFACTOR.RealCell() = 0.1;
    *f.LFACTOR.RealCell() = 0.2;
}

// The difference of a from b relative to b's size, and absolute below 1.
inline double Relative(double a, double b) {
    return std::fabs(a - b) / std::fmax(1.0, std::fabs(b));
}

} // namespace flashtest
