// One group of an object's rows evaluated alone, as the driver's start asks for it when it solves
// one row at a time: written where a whole evaluation writes it, procedure calls and the entries
// of conditional rows included, for every group the object declares at its last set-up, and
// offered only by an object of the type itself, not by one whose class may override the type's
// evaluations.
#include "engine/probe.h"
#include "support/engine_checks.h"

#include <gtest/gtest.h>

#include <vector>

namespace group_alone {

using enginetest::DoublingSite;
using enginetest::Probe;
using namespace tolvane;

constexpr int kId = 177831896;
constexpr int kStart = 2; // the object's rows and entries start here among the system's

// Three groups (a row; a procedure call; a conditional row) and, where `more`, a fourth and a
// fifth in front of them.
void ThreeGroups(Probe& t, Model& m, bool more) {
    if (more) {
        m.eq(t.Y, 4.0);
        m.eq(t.X, t.Z);
    }
    m.eq(t.X, t.Y);
    m.call(new DoublingSite(t.Z, t.X), kId, 0);
    m.add(If(t.X > t.Y, Res(-1.0 + t.Z), Eq0(t.Z)));
}

// The whole evaluation's values (its Jacobian's where `derivatives`), and each group's alone at
// the place the groups before it leave; false where a group is not offered.
bool AloneAsWhole(Probe& p, bool derivatives) {
    const auto& book = p.Book();
    const int count = static_cast<int>(derivatives ? book.entries.size() : book.rows.size());
    std::vector<double> whole(kStart + count, -9.0);
    if (derivatives)
        p.Jacobian(whole.data(), 0, kStart);
    else
        p.Residuals(whole.data(), 0, kStart);
    int at = kStart;
    for (const auto& g : book.groups) {
        const int n = derivatives ? g.entries : g.rows;
        if (n == 0) continue;
        std::vector<double> alone(kStart + count, -9.0);
        const int status = p.EvaluateGroup(g.group, alone.data(), kStart, at, derivatives);
        if (status == RK_ModelType::kNoGroupOffer) return false;
        EXPECT_EQ(status, 0);
        for (int i = 0; i < kStart + count; ++i)
            EXPECT_EQ(alone[i], i >= at && i < at + n ? whole[i] : -9.0)
                << (derivatives ? "entry " : "row ") << i << " of group " << g.group;
        at += n;
    }
    return true;
}

TEST(GroupAlone, WritesWhatTheWholeEvaluationWritesThere) {
    for (const auto& [x, y] : {std::pair{2.0, 1.0}, std::pair{1.0, 2.0}}) {
        Probe p;
        p.declare = [](Probe& t, Model& m) { ThreeGroups(t, m, false); };
        support::SetUp(p);
        p.Values(x, y, 5.0);
        EXPECT_TRUE(AloneAsWhole(p, false));
        EXPECT_TRUE(AloneAsWhole(p, true));
    }
}

// Set up again with other groups, the object offers those, and no longer the ones it had.
TEST(GroupAlone, FollowsTheLastSetUp) {
    Probe p;
    bool more = false;
    p.declare = [&](Probe& t, Model& m) { ThreeGroups(t, m, more); };
    support::SetUp(p);
    const int before = p.Book().groups.back().group;
    more = true;
    support::SetUp(p);
    p.Values(2.0, 1.0, 5.0);
    EXPECT_TRUE(AloneAsWhole(p, false));
    EXPECT_TRUE(AloneAsWhole(p, true));
    std::vector<double> out(16, 0.0);
    EXPECT_EQ(p.EvaluateGroup(before, out.data(), 0, 0, false), RK_ModelType::kNoGroupOffer);
}

class Overriding : public Probe {
public:
    int Residuals(double* residuals, int group, int offset) override {
        const int end = Probe::Residuals(residuals, group, offset);
        if (end >= 0) residuals[offset] += 1.0;
        return end;
    }
};

// Its evaluations are its own: the driver is left to ask for them.
TEST(GroupAlone, IsNotOfferedByAClassDerivedFromTheType) {
    Overriding p;
    p.declare = [](Probe& t, Model& m) { ThreeGroups(t, m, false); };
    support::SetUp(p);
    p.Values(2.0, 1.0, 5.0);
    EXPECT_FALSE(AloneAsWhole(p, false));
}

} // namespace group_alone
