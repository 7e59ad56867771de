// The running numbers of the rate laws' assignments: global links, the index set of both passes
// and every statement in its order, those of the branches not taken used up, over a table of
// configurations per law.
#include "rate_law_fixture.h"
#include "support/recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kintest;

namespace {

struct RateLawNumbersCase {
    RateLawCase law;
    // In the order of the calls, a loop's elements counted once.
    std::vector<int> numbers;
};

// The numbers the law's assignments hand the host, a run of equal numbers (the elements of one
// loop) taken once.
std::vector<int> RateLawNumbersOf(RateLawSetup& k) {
    k.State();
    RK_ModelType& m = k.Law();
    m.SetDims();
    support::Recording recording;
    EXPECT_EQ(m.ExecuteAssignments(kRootContext - 1000, 0), 0);
    std::vector<int> numbers;
    for (const zeb::RecordedCall& c : zeb::Recorded()) {
        if (c.op != "Assign" && c.op != "InitialiseInternalIndexSet") continue;
        const int n = std::stoi(c.args[2]);
        if (numbers.empty() || numbers.back() != n) numbers.push_back(n);
    }
    return numbers;
}

void RateLawExpectNumbers(const std::vector<RateLawNumbersCase>& cases) {
    for (const RateLawNumbersCase& c : cases) {
        SCOPED_TRACE(Describe(c.law));
        RateLawSetup k(c.law);
        EXPECT_EQ(RateLawNumbersOf(k), c.numbers);
    }
}

// The four links; the index set of the equilibrium-constant model (5, in each pass); the start
// constants; the model's configuration (8); floors, components and the fixed scale; the rate
// constant by method (15 to 17); concentrations, factors and the scale by basis (20, 21); the
// forward force; the reverse block, user-specified (23 to 25) or automatic (26 to 28) with its
// factors and force, or the irreversible one (31 to 33); the rate by basis (34, 35); and last the
// reverse constant's specification, which the irreversible rows leave unread (36).
TEST(RateLawNumbers, PowerLaw) {
    RateLawExpectNumbers({
        {{}, {1, 2, 3, 4, 5, 6, 7, 9, 11, 12, 13, 14, 15, 18, 19, 21, 22, 31, 32, 33, 34, 36, 5}},
        {{.basis = "Partial pressure",
          .kmethod = "Reference",
          .reversible = "Yes",
          .rbasis = "Cat-Wt"},
         {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
          16, 18, 19, 20, 22, 26, 27, 28, 29, 30, 35, 36, 5}},
        {{.reversible = "Yes", .revparam = "User-Specified"},
         {1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 13, 14,
          15, 18, 19, 21, 22, 23, 24, 25, 29, 30, 34, 36, 5}},
    });
}

// As the power law, with the model's configuration after the fixed scale (14), no statement of a
// unit scale, and the numbers ending at the rate (33, 34); the reverse constant's specification
// comes last (35).
TEST(RateLawNumbers, GeneralisedLhhw) {
    RateLawExpectNumbers({
        {{.law = "GLHHW"},
         {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 15, 18, 19, 21, 30, 31, 32, 33, 35, 5}},
        {{.law = "GLHHW",
          .basis = "Partial pressure",
          .kmethod = "Reference",
          .reversible = "Yes",
          .rbasis = "Cat-Wt"},
         {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
          16, 18, 19, 20, 21, 25, 26, 27, 28, 29, 34, 35, 5}},
        {{.law = "GLHHW", .reversible = "Yes", .revparam = "User-Specified"},
         {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
          15, 18, 19, 21, 22, 23, 24, 28, 29, 33, 35, 5}},
    });
}

// The adsorption statements between the defaults and the rate constant: terms (8), scales (12 to
// 15), the adsorbed powers' specifications, values and floors (19 to 21), then per term its scale
// at 25 C where partial pressures in N/sqm ask for it (24), ln Kads and Kads (25, 26), per term
// and component the power's specification and value (27, 28), the expression's scale (29, 30)
// and the expression (31); an irreversible reaction has no reverse statements.
TEST(RateLawNumbers, Lhhw) {
    RateLawExpectNumbers({
        {{.law = "LHHW"}, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 18, 19,
                           20, 21, 23, 25, 26, 27, 28, 27, 28, 30, 31, 32, 35, 37, 38, 47, 5}},
        {{.law = "LHHW",
          .basis = "Partial pressure",
          .kmethod = "Reference",
          .reversible = "Yes",
          .rbasis = "Cat-Wt",
          .terms = 2},
         {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
          18, 19, 20, 21, 22, 23, 24, 25, 26, 24, 25, 26, 27, 28, 27, 28, 27,
          28, 27, 28, 29, 31, 33, 35, 36, 38, 42, 43, 44, 45, 46, 48, 5}},
        {{.law = "LHHW", .reversible = "Yes", .revparam = "User-Specified", .terms = 0},
         {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 16, 17,
          18, 23, 30, 31, 32, 35, 37, 38, 39, 40, 41, 45, 46, 47, 5}},
    });
}

// No links and no index set: the defaults (1 to 14), then by method the concentrations with their
// product (15, 16) or their factors and product (17, 18), or the activities and mole fractions of
// the reaction phase in one loop (19, 20) with their product (21, 22); last the specifications
// that keep every free variable in a row (23 to 29).
TEST(RateLawNumbers, Equilibrium) {
    const std::vector<int> defaults = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    const std::vector<int> specifications = {23, 24, 25, 26, 27, 28, 29};
    const auto numbers = [&](std::vector<int> method) {
        std::vector<int> all = defaults;
        all.insert(all.end(), method.begin(), method.end());
        all.insert(all.end(), specifications.begin(), specifications.end());
        return all;
    };
    RateLawExpectNumbers({
        {{.law = "Equil"}, numbers({15, 16})},
        {{.law = "Equil", .powMethod = "Procedure"}, numbers({15, 17, 18})},
        {{.law = "Equil", .keqMethod = "Rigorous"}, numbers({19, 20, 19, 20, 19, 20, 21})},
        {{.law = "Equil", .powMethod = "Procedure", .keqMethod = "Rigorous"},
         numbers({19, 20, 19, 20, 19, 20, 22})},
    });
}

} // namespace
