// The host finds a procedure call of the residual sweep by the call's first row and id: the first
// call registered with both, whatever order the calls were registered in, and none where no call
// has both (a call without rows stands at row -1 with id 0).
#include "zebexp/equations.h"

#include <gtest/gtest.h>

namespace {

RK_ProcedureType* Marker(int k) {
    static char places[8];
    return reinterpret_cast<RK_ProcedureType*>(&places[k]);
}

TEST(CallLookup, TheFirstCallRegisteredWithTheRowAndId) {
    zeb::EquationBook book;
    using Call = zeb::EquationBook::ProcedureCall;
    // procedure, group, id, first row, rows; registered out of row order, two with one key.
    for (const Call& c :
         {Call{Marker(0), 1, 7, 12, 3}, Call{Marker(1), 1, 7, 2, 4}, Call{Marker(2), 2, 0, -1, 0},
          Call{Marker(3), 2, 9, 2, 1}, Call{Marker(4), 3, 7, 12, 2}, Call{Marker(5), 3, 5, 20, 1}})
        book.AddCall(c);
    struct Case {
        int firstRow, id;
        RK_ProcedureType* found;
    };
    for (const Case& c : {Case{12, 7, Marker(0)}, Case{2, 7, Marker(1)}, Case{2, 9, Marker(3)},
                          Case{20, 5, Marker(5)}, Case{-1, 0, Marker(2)}, Case{12, 9, nullptr},
                          Case{3, 7, nullptr}, Case{0, 0, nullptr}, Case{21, 5, nullptr}}) {
        SCOPED_TRACE(testing::Message() << "row " << c.firstRow << ", id " << c.id);
        EXPECT_EQ(book.CallAt(c.firstRow, c.id), c.found);
    }
    EXPECT_EQ(book.calls.size(), 6u);
    EXPECT_EQ(book.calls[1].procedure, Marker(1)); // registration order kept
    // The markers are no procedures: the book must not release them.
    book.calls.clear();
    book.callKeys.clear();
    EXPECT_EQ(book.CallAt(12, 7), nullptr);
}

} // namespace
