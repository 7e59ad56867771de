/*
 * Exercises the declaration of a procedure's arguments, from their packing into a block of 8-byte
 * slots to the equation rows and matrix entries made from them. A declaration is a sequence:
 * Argument for each argument in order, SetDimensionSize and then Element for an array, and
 * LastArgument to close and judge it. The layout tests drive a procedure class of their own
 * directly and read its offsets and block, or have a registered routine read them during CallFn.
 * The remaining tests use the ProcedureModel fixture and mostly declare through its Make, then
 * check what reached the model, the recorded calls and the fixture's counters.
 */
#include "procedures/procedure_fixture.h"
#include "support/recording.h"
#include "zebexp/parameters.h"

#include <gmock/gmock.h>

#include <cstring>

using proctest::ProcedureModel;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

namespace {

// Integer, string and real arguments, scalars and arrays: more shapes than declared procedures
// use.
template <class Kind>
class LayoutProc : public RK_ProcedureTemplate<LayoutProc<Kind>, 5, 1, 3, Kind, 2> {
public:
    // The base class depends on Kind, so its members are found only through this->; a bare SetMode
    // would not compile.
    LayoutProc(bool sizing, int mode) { this->SetMode(sizing, mode); }
    static bool IsVariableInput(int) { return false; }
    // One entry per argument, 0 for a scalar and 1 for a one-dimensional array, so the six
    // arguments alternate between the two. The index must stay within 0 to 5, as nothing checks
    // it.
    static int Dimensions(int i) {
        static constexpr int dims[] = {0, 1, 0, 1, 0, 1};
        return dims[i];
    }
    // The codes run parallel to dims and to LayoutVariables::Declare: 2 for the integer pair, 5
    // for the string pair, 4 for the real pair. Changing the order in one of the three places
    // means changing it in all.
    static int Type(int i) {
        static constexpr int types[] = {2, 2, 5, 5, 4, 4};
        return types[i];
    }
    const char* ProcedureName() const override { return "t_layout"; }
    const char* DLLName() const override { return "testlib"; }
    const double* Block() const { return this->m_pBlock; }
};

// Owns the variables that the array arguments refer to, so it is created ahead of the procedure in
// each test and outlives it.
struct LayoutVariables {
    RK_REALVARIABLE i1, i2, i3, y1, y2;
    RK_STRINGPARAMETER s1, s2;

    // Makes the same calls on each run, so a test can repeat the declaration on one procedure. It
    // is a template because LayoutProc<RK_ProcedureType_F> and LayoutProc<RK_ProcedureType_C> are
    // unrelated types. Argument() without a value opens an array, which then needs its size and
    // exactly that many elements: three integers, two strings, two reals.
    template <class P> void Declare(P& p) {
        p.Argument(7);
        p.Argument();
        p.SetDimensionSize(3);
        for (auto* v : {&i1, &i2, &i3}) p.Element(*v);
        p.Argument("abc");
        p.Argument();
        p.SetDimensionSize(2);
        p.Element(s1);
        p.Element(s2);
        p.Argument(2.5);
        p.Argument();
        p.SetDimensionSize(2);
        p.Element(y1);
        p.Element(y2);
    }
};

struct LayoutCase {
    const char* name;
    // Selects the calling convention, and with it whether the offsets handed to the routine count
    // from one or from zero.
    bool fortran;
    std::vector<int> slots; // first slot of each argument
    // The start of the last argument plus its two reals: 19 + 2 = 21 for Fortran, 21 + 2 = 23 for
    // C.
    int blockSlots;
};

class Layout : public testing::TestWithParam<LayoutCase> {};

// Returns void because ASSERT_EQ leaves the function with a plain return. A refused declaration
// therefore stops here, before any offset is compared.
template <class Kind> void CheckLayout(const LayoutCase& c) {
    LayoutVariables v;
    LayoutProc<Kind> p(false, 0);
    v.Declare(p);
    ASSERT_EQ(p.LastArgument(), 0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(p.GetOffset(i), c.slots[i]) << "argument " << i;
        // GetOffset counts slots from zero in both conventions, while the stored offset is
        // one-based for Fortran. The string array at slot 8 has a stored offset of 9 there and 8
        // in C.
        EXPECT_EQ(*p.GetOffsets(i), c.slots[i] + (c.fortran ? 1 : 0)) << "argument " << i;
    }
    EXPECT_EQ(p.Slots(), c.blockSlots);
    // The output is the last argument, so the output part of the block starts where argument 5
    // does.
    EXPECT_EQ(p.FirstOutputSlot(), c.slots[5]);
}

TEST_P(Layout, ArgumentsTakeWholeSlotsInOrder) {
    const LayoutCase& c = GetParam();
    if (c.fortran)
        CheckLayout<RK_ProcedureType_F>(c);
    else
        CheckLayout<RK_ProcedureType_C>(c);
}

// An integer scalar takes one slot, three integers two, a string field five, two fields ten; the
// C convention puts a table of two 8-byte pointers (two slots) before its string array.
INSTANTIATE_TEST_SUITE_P(Conventions, Layout,
                         testing::Values(LayoutCase{"Fortran", true, {0, 1, 3, 8, 18, 19}, 21},
                                         LayoutCase{"C", false, {0, 1, 3, 8, 20, 21}, 23}),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the table from both sides: the routine follows the pointers during the call, and
// afterwards the test compares them with addresses in the block.
TEST(LayoutC, PointerTablesPointAtTheirOwnStringFields) {
    LayoutVariables v;
    RK_Value a("first", RK_Value::kUserFlag), b("second", RK_Value::kUserFlag);
    v.s1.Assign(&a);
    v.s2.Assign(&b);
    proctest::ScriptedRoutines routines;
    LayoutProc<RK_ProcedureType_C> p(false, 0);
    v.Declare(p);
    p.LastArgument();
    // The layout is already known after one pass, which is all CheckLayout needs; the tests that
    // read values back run the declaration a second time before the call.
    v.Declare(p);
    p.LastArgument();
    zeb::RegisterRoutine(
        "testlib", "t_layout",
        +[](double* block, int*, double*, int*, int* inputOffsets, int*, int* ifail, int*, double*,
            int*, double*, int*, int*, int*) {
            // C offsets are zero-based, so they can be added to the block directly. Argument 3
            // starts with the pointer table, whereas argument 2, a scalar string, has its
            // characters right at its offset.
            const char* const* table =
                reinterpret_cast<const char* const*>(block + inputOffsets[3]);
            *ifail = std::strcmp(table[0], "first") == 0 && std::strcmp(table[1], "second") == 0 &&
                             std::strcmp(reinterpret_cast<const char*>(block + inputOffsets[2]),
                                         "abc") == 0
                         ? 0
                         : 9;
        });
    EXPECT_EQ(p.CallFn(RK_ProcedureType_C::eResidualCall, false), 0);
    // Equal text alone would not show where the pointers lead. The table fills slots 8 and 9, so
    // the first field must start at slot 10 and the second one RK_STRING_FIELD, 40 bytes or five
    // slots, further on, at slot 15.
    const char* const* table = reinterpret_cast<const char* const*>(p.Block() + 8);
    EXPECT_EQ(table[0], reinterpret_cast<const char*>(p.Block() + 10));
    EXPECT_EQ(table[1], reinterpret_cast<const char*>(p.Block() + 10) + RK_STRING_FIELD);
}

// Reads the block as raw bytes, since integers and characters share an array of doubles with the
// reals.
TEST(LayoutF, ValuesArePackedInTheirFormats) {
    LayoutVariables v;
    proctest::Set(v.i1, 1);
    proctest::Set(v.i2, -2);
    proctest::Set(v.i3, 3);
    LayoutProc<RK_ProcedureType_F> p(false, 0);
    for (int pass = 0; pass < 2; ++pass) {
        v.Declare(p);
        p.LastArgument();
    }
    proctest::ScriptedRoutines routines;
    zeb::RegisterRoutine(
        "testlib", "t_layout",
        +[](double*, int*, double*, int*, int*, int*, int* ifail, int*, double*, int*, double*,
            int*, int*, int*) { *ifail = 0; });
    ASSERT_EQ(p.CallFn(RK_ProcedureType_F::eResidualCall, true), 0);
    const char* bytes = reinterpret_cast<const char*>(p.Block());
    std::int32_t ints[4];
    // The scalar 7 fills only the first four bytes of slot 0. The array starts at the next whole
    // slot, byte 8, and its three integers are adjacent, 12 bytes in all, so the two parts are
    // copied separately to step over the gap.
    std::memcpy(ints, bytes, 4);
    std::memcpy(ints + 1, bytes + 8, 12);
    EXPECT_THAT(ints, ElementsAre(7, 1, -2, 3));
    // The string starts at slot 3, byte 24, and is padded with blanks to the full field: 3
    // characters + 37 blanks = 40.
    EXPECT_EQ(std::string(bytes + 3 * 8, RK_STRING_FIELD), "abc" + std::string(37, ' '));
    EXPECT_EQ(p.Block()[18], 2.5);
}

// A scalar output's row carries just the output's number, an array's row the output and element
// numbers. Here b gives [1] and y1 to y3 give [2_1] to [2_3], so four rows come from two output
// arguments.
TEST_F(ProcedureModel, RowsAreNamedByOutputAndElement) {
    RK_REALVARIABLE a, x1, x2, b, y1, y2, y3;
    // Has to exist before Make, because the calls it is asked for later are made while the
    // procedure is being declared.
    support::Recording recording;
    auto* p = Make<TProc_Wide>([&](TProc_Wide& w) {
        w.Argument(a);
        w.Argument();
        w.SetDimensionSize(2);
        w.Element(x1);
        w.Element(x2);
        w.Argument(b);
        w.Argument();
        w.SetDimensionSize(3);
        for (auto* y : {&y1, &y2, &y3}) w.Element(*y);
    });
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(rowsCreated, 4);
    std::vector<std::string> names;
    for (const auto& r : model.Book().rows) names.push_back(r.name);
    EXPECT_THAT(names, ElementsAre("RK_Eqn4[1]", "RK_Eqn4[2_1]", "RK_Eqn4[2_2]", "RK_Eqn4[2_3]"));
    EXPECT_THAT(recording.Texts(&model, {"AddProcExpression"}),
                ElementsAre("AddProcExpression 1 0 RK_Eqn4", "AddProcExpression 2 1 RK_Eqn4",
                            "AddProcExpression 3 2 RK_Eqn4", "AddProcExpression 4 3 RK_Eqn4"));
    // Each row: its output, then the three solver-variable inputs.
    const std::vector<const void*> row0 = {&b, &a, &x1, &x2};
    std::vector<const void*> terms = recording.Targets(&model, {"AddTerm"});
    EXPECT_EQ(std::vector<const void*>(terms.begin(), terms.begin() + 4), row0);
    EXPECT_EQ(terms[4], &y1);
    // Four rows of four terms each, one output and three inputs; the fifth term therefore opens
    // the second row with y1.
    EXPECT_EQ(terms.size(), 16u);
    EXPECT_TRUE(model.PatternMatchesDeclaration());
    EXPECT_EQ(model.ProcedureEquation(1, kId), p);
}

// Each output's row holds the output itself and every solver input: 2 * (1 + 5) = 12. The
// parameter takes an element's place in the array but adds no entry.
TEST_F(ProcedureModel, TwoOutputsAndFiveSolverInputsGiveTwelveEntries) {
    RK_REALVARIABLE a, x[4], y1, y2;
    RK_REALPARAMETER notSolver;
    int equations = 0;
    TProc_Wide sizing(true, 0);
    sizing.Argument(a);
    sizing.Argument();
    // The size counts all elements, the four variables and the parameter, not just those the
    // solver works on.
    sizing.SetDimensionSize(5);
    for (auto& v : x) sizing.Element(v);
    sizing.Element(notSolver);
    sizing.Argument(y1);
    sizing.Argument();
    sizing.SetDimensionSize(1);
    sizing.Element(y2);
    {
        // Started after the declaration, so the list shows that the count itself makes a single
        // call on the model.
        support::Recording recording;
        EXPECT_EQ(sizing.NZAndEqnContribution(&model, 9, equations), 12);
        EXPECT_THAT(recording.Texts(&model), ElementsAre("SetGroupLimits 9"));
    }
    // The count of equations comes back through the reference argument, 0 before the call and one
    // per output after it.
    EXPECT_EQ(equations, 2);
}

TEST_F(ProcedureModel, AProcedureWithoutOutputElementsDeletesItself) {
    RK_REALVARIABLE x;
    // Taken once x exists, so that whatever x holds is in both counts and a difference can come
    // only from what follows.
    const long live = zeb::LiveBlocks();
    support::Recording recording;
    auto* p = Make<TProc_Vec>([&](TProc_Vec& v) {
        v.Argument();
        v.SetDimensionSize(1);
        v.Element(x);
        v.Argument();
        v.SetDimensionSize(0);
    });
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(rowsCreated, 0);
    EXPECT_EQ(zeb::LiveBlocks(), live);
    EXPECT_THAT(recording.Texts(&model, {"AddProcCall"}), ElementsAre("AddProcCall 3 0"));
    ASSERT_EQ(model.Book().calls.size(), 1u);
    // The call stays in the model's book although its procedure is gone, so whoever walks the
    // calls can meet a null procedure.
    EXPECT_EQ(model.Book().calls[0].procedure, nullptr);
}

// Declarations that do not fit the procedure: refused at LastArgument, and no rows are made.
struct BadDeclaration {
    const char* name;
    // Receives the procedure under declaration and one variable that may stand in any place, since
    // only the shape of the declaration matters here.
    std::function<void(TProc_Wide&, RK_REALVARIABLE&)> declare;
};

// Takes WithParamInterface rather than TestWithParam because ProcedureModel already brings the
// test base class, which must not be inherited twice.
class BadDeclarations : public ProcedureModel,
                        public testing::WithParamInterface<BadDeclaration> {};

TEST_P(BadDeclarations, FailWithANegativeStatusAtLastArgument) {
    RK_REALVARIABLE v;
    auto* p = Make<TProc_Wide>([&](TProc_Wide& w) { GetParam().declare(w, v); });
    EXPECT_EQ(lastArgument, kProcBadDeclaration);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(rowsCreated, 0);
}

// Size and element count are separate so that a case can make them disagree; the same variable is
// repeated for each element.
void Vector(TProc_Wide& w, RK_REALVARIABLE& v, int size, int elements) {
    w.Argument();
    w.SetDimensionSize(size);
    for (int k = 0; k < elements; ++k) w.Element(v);
}

// TProc_Wide takes a scalar and a vector as inputs, then a scalar and a vector as outputs. Each
// case departs from that shape in one respect.
INSTANTIATE_TEST_SUITE_P(Cases, BadDeclarations,
                         testing::Values(BadDeclaration{"ExtraArgument",
                                                        [](TProc_Wide& w, RK_REALVARIABLE& v) {
                                                            w.Argument(v);
                                                            Vector(w, v, 1, 1);
                                                            w.Argument(v);
                                                            Vector(w, v, 1, 1);
                                                            w.Argument(v);
                                                        }},
                                         BadDeclaration{"MissingArgument",
                                                        [](TProc_Wide& w, RK_REALVARIABLE& v) {
                                                            w.Argument(v);
                                                            Vector(w, v, 1, 1);
                                                            w.Argument(v);
                                                        }},
                                         BadDeclaration{"ExtraDimension",
                                                        [](TProc_Wide& w, RK_REALVARIABLE& v) {
                                                            w.Argument(v);
                                                            w.Argument();
                                                            w.SetDimensionSize(1);
                                                            // A vector has one dimension, so the second size has
                                                            // nothing to describe, even though it repeats the
                                                            // first.
                                                            w.SetDimensionSize(1);
                                                            w.Element(v);
                                                            w.Argument(v);
                                                            Vector(w, v, 1, 1);
                                                        }},
                                         BadDeclaration{"ExtraElement",
                                                        [](TProc_Wide& w, RK_REALVARIABLE& v) {
                                                            w.Argument(v);
                                                            Vector(w, v, 2, 3);
                                                            w.Argument(v);
                                                            Vector(w, v, 1, 1);
                                                        }},
                                         BadDeclaration{"MissingElement",
                                                        [](TProc_Wide& w, RK_REALVARIABLE& v) {
                                                            w.Argument(v);
                                                            Vector(w, v, 2, 1);
                                                            w.Argument(v);
                                                            Vector(w, v, 1, 1);
                                                        }},
                                         BadDeclaration{"ElementBeforeItsSize",
                                                        [](TProc_Wide& w, RK_REALVARIABLE& v) {
                                                            w.Argument(v);
                                                            w.Argument();
                                                            // The counts agree in the end, one element for a
                                                            // size of one; it is the order alone that is
                                                            // refused.
                                                            w.Element(v);
                                                            w.SetDimensionSize(1);
                                                            w.Argument(v);
                                                            Vector(w, v, 1, 1);
                                                        }},
                                         BadDeclaration{"ConstantInAnArraysPlace",
                                                        [](TProc_Wide& w, RK_REALVARIABLE& v) {
                                                            w.Argument(v);
                                                            // A constant is accepted for a scalar input, as in
                                                            // LayoutVariables, but the second argument here is a
                                                            // vector.
                                                            w.Argument(1.0);
                                                            w.Argument(v);
                                                            Vector(w, v, 1, 1);
                                                        }},
                                         BadDeclaration{"ConstantOutput",
                                                        [](TProc_Wide& w, RK_REALVARIABLE& v) {
                                                            w.Argument(v);
                                                            Vector(w, v, 1, 1);
                                                            // An output has to be a variable that can receive
                                                            // the result, so a constant is refused although the
                                                            // place is a scalar one.
                                                            w.Argument(2.0);
                                                            Vector(w, v, 1, 1);
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pattern's terms, the Jacobian's entries and the forward differences go by the solver
// status the inputs had when they were declared.
TEST_F(ProcedureModel, AStatusChangeWithoutRebuildMovesNoEntry) {
    RK_REALVARIABLE a, b, y;
    auto* p = Scalars<TProc_Two>(a, b, y);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(model.m_nNonZeros, 3);
    // Done after the declaration on purpose: a has its column by now and keeps it.
    proctest::Fix(a);
    // The filler shows that each entry is written. Were a left out, b's entry would move up to
    // index 1 and a -7 would remain at the end.
    std::vector<double> values(3, -7.0);
    EXPECT_EQ(Jacobian(values), 0);
    EXPECT_THAT(values, Pointwise(DoubleNear(1e-6), {1.0, -1.0, -1.0}));
}

} // namespace
