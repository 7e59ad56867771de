#pragma once
// What the four-phase flash tests share: the flash inside its enclosing model with its polymer
// components and MONSET as given, set up; the rows each group holds for those sets; and a state
// of three phases with a polymer phase like the second liquid.
#include "props_flash3_fixture.h"

#include <string>
#include <vector>

namespace flash4test {

using namespace flash3test;

// The flash's sets: the component list's polymer option, the simulation-wide MONSET and the
// damping of the local parameters.
struct Flash4Sets {
    std::vector<std::string> polymers;
    std::vector<std::string> monomers;
    const char* damping = "Off";
};

// The enclosing model with the flash, over the components, its polymer option as given; built
// as the host builds it before the flash's own structure.
struct Flash4Holder : Attached<RK_FLASH4HOLDER> {
    Flash4Holder(const std::vector<std::string>& components,
                 const std::vector<std::string>& polymers)
        : Attached<RK_FLASH4HOLDER>(components, {"SEG-A"}) {
        list.Options().Set("POLYMER", TXValue::StringSet(polymers));
        model.F.POLYNRTL.SetComponents(components);
        support::Build(model);
    }
    RK_PROPS_FLASH4& F() { return model.F; }
};

// MONSET as the user sets it.
inline void SetMonomers(RK_PROPS_FLASH4& f, const std::vector<std::string>& monomers) {
    RK_Value v(RK_StrSetValue(TXValue::StringSet(monomers)), RK_Value::kUserFlag);
    ASSERT_GE((*f.MONSET).Assign(&v), 0);
}

// The flash assigned, MONSET and PROPDAMPING set, and set up; answers the group counter as the
// set-up found it.
inline int SetUpFlash4(RK_PROPS_FLASH4& f, const Flash4Sets& s) {
    f.SetDims();
    EXPECT_EQ(f.ExecuteAssignments(7, 3), 0);
    SetMonomers(f, s.monomers);
    SetOption(f.PROPDAMPING, s.damping);
    const int base = RK_ModelType::m_stLastGroup;
    support::SetUp(f);
    return base;
}

// The rows of each of the 29 groups with the components `c`: the balances and the phase factors,
// the parameter update, the equilibrium of each ordinary component with both liquids, the
// polymer components held out of each phase, the local properties, the K-values, the polymer
// phase's properties and closure, the partition of the ordinary components outside MONSET and
// the vapour-polymer equilibrium of MONSET's (each set taken within the components).
inline std::vector<int> Flash4GroupRows(const std::vector<std::string>& c, const Flash4Sets& s) {
    auto in = [](const std::vector<std::string>& set, const std::string& e) {
        for (const std::string& x : set)
            if (x == e) return true;
        return false;
    };
    int ordinary = 0, polymers = 0, monomers = 0, partitioned = 0;
    for (const std::string& e : c) {
        const bool polymer = in(s.polymers, e), monomer = in(s.monomers, e);
        polymers += polymer;
        monomers += monomer;
        ordinary += !polymer;
        partitioned += !polymer && !monomer;
    }
    const int n = static_cast<int>(c.size());
    std::vector<int> rows = {1, 1, 1, 1, 1, 1, 1, 3, 2 * ordinary, polymers, polymers, polymers};
    rows.insert(rows.end(), 9, 1);
    rows.insert(rows.end(), {1, n, n, 1, 1, 1, partitioned, monomers});
    return rows;
}

// The local data set fitted at the state, under the identifier its parameter update answers
// (DSID names no other model's data set), as the driver's pre-call fits it.
inline void SettleFlash4DataSet(RK_PROPS_FLASH4& f) {
    const auto& rows = f.Book().rows;
    std::vector<double> r(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].name != "Loc_flash3_par[1]") continue;
        ASSERT_EQ(f.Residuals(r.data(), rows[i].group, 0), static_cast<int>(rows.size()));
        *f.DSID.RealCell() -= r[i];
    }
}

// Three phases at the routines' state of the feed at kFeedT and kFeedP, the free water's
// composition moved toward the feed (none of its fractions near 0), the polymer phase the second
// liquid's with unit partition coefficients, the polymer data of a Flory-Huggins relation far
// from its singularities, and the local data set fitted there.
inline void SetFlash4State(RK_FLASH4HOLDER& h, const std::vector<std::string>& components,
                           const std::vector<double>& z) {
    const props::ThreePhaseState s = RoutineFlash(components, z, kFeedT, kFeedP);
    *h.T.RealCell() = kFeedT;
    *h.P.RealCell() = kFeedP;
    for (size_t i = 0; i < components.size(); ++i) {
        const char* c = components[i].c_str();
        *h.Y(c).RealCell() = s.y[i];
        *h.X1(c).RealCell() = 0.5 * (s.x1[i] + z[i]);
        *h.X2(c).RealCell() = 0.5 * (s.x2[i] + z[i]);
        *h.XP(c).RealCell() = 0.5 * (s.x2[i] + z[i]);
        *h.KP2(c).RealCell() = 1.0;
        *h.PSAT(c).RealCell() = 0.5 + i;
        *h.CHI(c).RealCell() = 0.4 + 0.1 * i;
    }
    *h.VF.RealCell() = s.vf;
    *h.LF1.RealCell() = s.lf1();
    *h.LF2.RealCell() = s.lf2;
    *h.PHIP.RealCell() = 0.3;
    *h.MWL2.RealCell() = 40;
    *h.MWP.RealCell() = 50;
    RK_PROPS_FLASH4& f = h.F;
    *f.VFACTOR.RealCell() = 0.1;
    *f.L1FACTOR.RealCell() = 0.2;
    *f.L2FACTOR.RealCell() = 0.3;
    *f.LOCK1.RealCell() = 0.0;
    *f.LOCK2.RealCell() = 0.1;
    SettleFlash4DataSet(f);
}

} // namespace flash4test
