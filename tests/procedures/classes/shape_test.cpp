// One procedure class of each argument shape, declared over 0, 1 and 3 components: where its
// arguments lie in the block, the dimension sizes its routine receives, the rows it creates and
// their non-zeros.
#include "procedures/caloric/caloric_procedures.h"
#include "procedures/equilibrium/equilibrium_procedures.h"
#include "procedures/flash/flash_procedures.h"
#include "procedures/local/local_procedures.h"
#include "procedures/procedure_fixture.h"
#include "procedures/transport/transport_procedures.h"
#include "procedures/utility/utility_procedures.h"
#include "zebexp/components.h"
#include "zebexp/parameters.h"

#include <gmock/gmock.h>

#include <deque>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using testing::ElementsAreArray;

// One argument as a model declares it: a real scalar, a real array of the given sizes, a string
// parameter, an array of string parameters, or an integer constant.
struct Arg {
    enum Kind { Real, Text, Integer } kind = Real;
    std::vector<int> sizes;
};

Arg R() {
    return {Arg::Real, {}};
}
Arg R(std::vector<int> sizes) {
    return {Arg::Real, std::move(sizes)};
}
Arg S() {
    return {Arg::Text, {}};
}
Arg S(int size) {
    return {Arg::Text, {size}};
}
Arg I() {
    return {Arg::Integer, {}};
}

// The objects a call binds, made once so that every declaration pass binds the same ones.
class Binding {
public:
    explicit Binding(std::vector<Arg> args) : m_args(std::move(args)) {
        for (const Arg& a : m_args) {
            int elements = 1;
            for (int n : a.sizes) elements *= n;
            for (int e = 0; e < elements; ++e) {
                if (a.kind == Arg::Real) m_reals.emplace_back();
                if (a.kind == Arg::Text) m_texts.emplace_back();
            }
        }
    }

    template <class P> void Declare(P& p) {
        auto real = m_reals.begin();
        auto text = m_texts.begin();
        for (const Arg& a : m_args) {
            if (a.kind == Arg::Integer) {
                p.Argument(1);
                continue;
            }
            if (a.sizes.empty()) {
                if (a.kind == Arg::Real)
                    p.Argument(*real++);
                else
                    p.Argument(*text++);
                continue;
            }
            p.Argument();
            int elements = 1;
            for (int n : a.sizes) {
                p.SetDimensionSize(n);
                elements *= n;
            }
            for (int e = 0; e < elements; ++e) {
                if (a.kind == Arg::Real)
                    p.Element(*real++);
                else
                    p.Element(*text++);
            }
        }
    }

private:
    std::vector<Arg> m_args;
    std::deque<RK_REALVARIABLE> m_reals;
    std::deque<RK_STRINGPARAMETER> m_texts;
};

// What the routine received on its last call.
struct Received {
    int inputDimEntries = 0;
    int outputDimEntries = 0;
    std::vector<int> inputDims;
    std::vector<int> outputDims;
    int calls = 0;
};
Received g_received;

void Capture(double* block, int* inputDims, double*, int* outputDims, int*, int* outputOffsets,
             int* ifail, int*, double*, int*, double*, int* nOutputs, int*, int*) {
    g_received.inputDims.assign(inputDims, inputDims + g_received.inputDimEntries);
    g_received.outputDims.assign(outputDims, outputDims + g_received.outputDimEntries);
    for (int o = 0; o < *nOutputs; ++o) block[outputOffsets[0] - RK_FORTRAN_BASE + o] = 0.0;
    ++g_received.calls;
    *ifail = RK_IFAIL_SUCCESS;
}

// The same for the 16-argument form.
void Capture16(int*, double*, int* inputDims, double*, int* outputDims, int*, int*, int*, double*,
               int*, int*, int*, int*, int*, double*, int* ifail) {
    g_received.inputDims.assign(inputDims, inputDims + g_received.inputDimEntries);
    g_received.outputDims.assign(outputDims, outputDims + g_received.outputDimEntries);
    ++g_received.calls;
    *ifail = RK_IFAIL_SUCCESS;
}

// What one call of a class showed.
struct Observed {
    bool created = false;
    std::vector<int> slots;
    std::vector<int> inputDims;
    std::vector<int> outputDims;
    std::vector<std::string> names;
    int equations = 0;
    int nonZeros = 0;
};

constexpr int kScalar = -1;

class ClassShapes;
using Runner = Observed (*)(ClassShapes&, int components);

// A class, the shape in which a model declares it over n components, and what follows by hand.
struct ShapeCase {
    const char* name;
    Runner run;
    int components;
    std::vector<int> slots;
    std::vector<int> inputDims;
    std::vector<int> outputDims;
    // Per output: its number and its element count (kScalar for a scalar output).
    std::vector<std::pair<int, int>> rows;
    int nonZeros;
};

class ClassShapes : public proctest::ProcedureModel, public testing::WithParamInterface<ShapeCase> {
public:
    // Form: the routine form the class's interface version selects (14 or 16 arguments).
    template <class P, int Form = 14> Observed Run(const std::vector<Arg>& args, int components) {
        std::vector<std::string> names;
        for (int c = 0; c < components; ++c) names.push_back("C" + std::to_string(c + 1));
        list.SetComponents(names);
        Binding binding(args);
        const auto declare = [&](P& p) { binding.Declare(p); };
        P* p = nullptr;
        if constexpr (std::is_constructible_v<P, bool, int, RK_COMPONENTLISTNAME*>)
            p = Make<P>(declare, &list);
        else
            p = Make<P>(declare);

        Observed seen;
        seen.equations = rowsCreated;
        seen.nonZeros = model.m_nNonZeros;
        for (const auto& row : model.Book().rows)
            seen.names.push_back(row.name.substr(std::string("RK_Eqn4").size()));
        if (!p) return seen;
        seen.created = true;
        for (int i = 0; i < P::TotalArgs(); ++i) seen.slots.push_back(p->GetOffset(i));

        g_received = {};
        for (int i = 0; i < P::TotalArgs(); ++i)
            (i < P::InputArgs() ? g_received.inputDimEntries : g_received.outputDimEntries) +=
                P::Dimensions(i);
        if constexpr (Form == 16)
            zeb::RegisterRoutine(p->DLLName(), p->ProcedureName(), &Capture16);
        else
            zeb::RegisterRoutine(p->DLLName(), p->ProcedureName(), &Capture);
        std::vector<double> residuals(rowsCreated);
        EXPECT_EQ(Residuals(residuals), 0);
        EXPECT_EQ(g_received.calls, 1);
        seen.inputDims = g_received.inputDims;
        seen.outputDims = g_received.outputDims;
        return seen;
    }

    RK_COMPONENTLISTNAME list{"Mix"};
};

// The representatives and the shapes in which they are declared (n: the number of components).
// Scalars only: temperature and pressure into the free-water enthalpy.
Observed Scalars(ClassShapes& t, int n) {
    return t.Run<RKProc_PENTH_MOL_WAT>({R(), R(), R()}, n);
}
// Vectors over the components: T, P, Z into Y, X, VF, HV, HL.
Observed Vectors(ClassShapes& t, int n) {
    return t.Run<RKProc_PFLASH>({R(), R(), R({n}), R({n}), R({n}), R(), R(), R()}, n);
}
// Two string parameters and an array of two (the key set "0" and one key component).
Observed Strings(ClassShapes& t, int n) {
    return t.Run<RKProc_PFLASH3KC>(
        {R(), R(), R({n}), S(), S(), S(2), R({n}), R({n}), R({n}), R(), R(), R(), R(), R()}, n);
}
// An integer constant (the liquid number) after T, X and the data set.
Observed Integers(ClassShapes& t, int n) {
    return t.Run<RKProc_PENTH_MOL_LIQL>({R(), R({n}), R(), I(), R()}, n);
}
// Arrays of one, two and three dimensions (n, n x 2, n x 2 x 2, 2 x n) and one string; each
// result has the shape of its array input.
Observed Arrays(ClassShapes& t, int n) {
    return t.Run<RKProc_PREACTIONPIO_MOL>({R(), R(), R({n}), R({n, 2}), R({n, 2, 2}), R({2, n}),
                                           S(1), R({n}), R({n, 2}), R({n, 2, 2}), R({2, n})},
                                          n);
}
// No inputs: the component molecular weights.
Observed NoInputs(ClassShapes& t, int n) {
    return t.Run<RKProc_PMOLWEIGHTS>({R({n})}, n);
}
// Two scalar outputs: T, P, X1, Y into K1W and K2W.
Observed TwoOutputs(ClassShapes& t, int n) {
    return t.Run<RKProc_PKVALUES_WAT>({R(), R(), R({n}), R({n}), R(), R()}, n);
}

// Two-dimensional arrays (n x 2) in the 16-argument form: the non-conventional solid's enthalpy.
Observed Matrices(ClassShapes& t, int n) {
    return t.Run<RKProc_PENTH_MASS_NCSOLID, 16>(
        {R(), R(), R({n}), R({n, 2}), R({n, 2}), R({n, 2}), R({n, 2}), R()}, n);
}
// Twenty-three inputs with an integer constant, a string and a string array (the key set "0" and
// one key component) into three scalars: the three-phase parameter update.
Observed ParameterUpdate(ClassShapes& t, int n) {
    std::vector<Arg> args = {R(), R(), R({n}), R({n}), R({n}), R(), R(), R({n}), R({n})};
    for (int k = 0; k < 11; ++k) args.push_back(R());
    for (Arg a : {I(), S(), S(2), R(), R(), R()}) args.push_back(a);
    return t.Run<RKProc_PFLASH3KC_PAR>(args, n);
}
// Vectors around two scalars and a string array of two, into one scalar.
Observed StringArrayInput(ClassShapes& t, int n) {
    return t.Run<RKProc_PACT_COEFF_LIQ_INIT>({R({n}), R(), R(), R({n}), S(2), R()}, n);
}
// The C convention: a string, six string arrays of two (a pointer and a field per element),
// three real vectors, an integer and a real into a vector.
Observed CStrings(ClassShapes& t, int n) {
    return t.Run<RKProc_PRIVANTA>(
        {S(), S(2), S(2), S(2), S(2), S(2), S(2), R({n}), R({n}), R({n}), I(), R(), R({n})}, n);
}

std::vector<std::string> Names(const std::vector<std::pair<int, int>>& rows) {
    std::vector<std::string> names;
    for (auto [output, elements] : rows) {
        if (elements == kScalar) names.push_back("[" + std::to_string(output) + "]");
        for (int e = 1; e <= elements; ++e)
            names.push_back("[" + std::to_string(output) + "_" + std::to_string(e) + "]");
    }
    return names;
}

TEST_P(ClassShapes, LayOutTheBlockAndCreateTheirRows) {
    const ShapeCase& c = GetParam();
    const Observed seen = c.run(*this, c.components);
    const std::vector<std::string> names = Names(c.rows);
    EXPECT_THAT(seen.names, ElementsAreArray(names));
    EXPECT_EQ(seen.equations, static_cast<int>(names.size()));
    EXPECT_EQ(seen.nonZeros, c.nonZeros);
    // A call without output elements leaves no object behind to call.
    EXPECT_EQ(seen.created, !names.empty());
    if (!seen.created) return;
    EXPECT_THAT(seen.slots, ElementsAreArray(c.slots));
    EXPECT_THAT(seen.inputDims, ElementsAreArray(c.inputDims));
    EXPECT_THAT(seen.outputDims, ElementsAreArray(c.outputDims));
}

// Slots count from 0, one per real or integer value and five per 40-character string. Each row
// has the output and every real input element that is a variable: its non-zeros.
INSTANTIATE_TEST_SUITE_P(
    Representatives, ClassShapes,
    testing::Values(
        // T 0, P 1, HL2 2; one row of 3.
        ShapeCase{"Scalars0", Scalars, 0, {0, 1, 2}, {}, {}, {{1, kScalar}}, 3},
        ShapeCase{"Scalars1", Scalars, 1, {0, 1, 2}, {}, {}, {{1, kScalar}}, 3},
        ShapeCase{"Scalars3", Scalars, 3, {0, 1, 2}, {}, {}, {{1, kScalar}}, 3},
        // T 0, P 1, Z 2, Y 2+n, X 2+2n, VF 2+3n, HV 3+3n, HL 4+3n; 2n+3 rows of n+3.
        ShapeCase{"Vectors0",
                  Vectors,
                  0,
                  {0, 1, 2, 2, 2, 2, 3, 4},
                  {0},
                  {0, 0},
                  {{1, 0}, {2, 0}, {3, kScalar}, {4, kScalar}, {5, kScalar}},
                  9},
        ShapeCase{"Vectors1",
                  Vectors,
                  1,
                  {0, 1, 2, 3, 4, 5, 6, 7},
                  {1},
                  {1, 1},
                  {{1, 1}, {2, 1}, {3, kScalar}, {4, kScalar}, {5, kScalar}},
                  20},
        ShapeCase{"Vectors3",
                  Vectors,
                  3,
                  {0, 1, 2, 5, 8, 11, 12, 13},
                  {3},
                  {3, 3},
                  {{1, 3}, {2, 3}, {3, kScalar}, {4, kScalar}, {5, kScalar}},
                  54},
        // T 0, P 1, Z 2, RIGOR 2+n, LIQIDMETHOD 7+n, KEYCOMPSA 12+n (two strings), Y 22+n,
        // X1 22+2n, X2 22+3n, then VF, LF2, HV, HL1, HL2 from 22+4n; 3n+5 rows of n+3.
        ShapeCase{"Strings0",
                  Strings,
                  0,
                  {0, 1, 2, 2, 7, 12, 22, 22, 22, 22, 23, 24, 25, 26},
                  {0, 2},
                  {0, 0, 0},
                  {{1, 0},
                   {2, 0},
                   {3, 0},
                   {4, kScalar},
                   {5, kScalar},
                   {6, kScalar},
                   {7, kScalar},
                   {8, kScalar}},
                  15},
        ShapeCase{"Strings1",
                  Strings,
                  1,
                  {0, 1, 2, 3, 8, 13, 23, 24, 25, 26, 27, 28, 29, 30},
                  {1, 2},
                  {1, 1, 1},
                  {{1, 1},
                   {2, 1},
                   {3, 1},
                   {4, kScalar},
                   {5, kScalar},
                   {6, kScalar},
                   {7, kScalar},
                   {8, kScalar}},
                  32},
        ShapeCase{"Strings3",
                  Strings,
                  3,
                  {0, 1, 2, 5, 10, 15, 25, 28, 31, 34, 35, 36, 37, 38},
                  {3, 2},
                  {3, 3, 3},
                  {{1, 3},
                   {2, 3},
                   {3, 3},
                   {4, kScalar},
                   {5, kScalar},
                   {6, kScalar},
                   {7, kScalar},
                   {8, kScalar}},
                  84},
        // T 0, X 1, DSID 1+n, liquid number 2+n, H 3+n; one row of n+3.
        ShapeCase{"Integers0", Integers, 0, {0, 1, 1, 2, 3}, {0}, {}, {{1, kScalar}}, 3},
        ShapeCase{"Integers1", Integers, 1, {0, 1, 2, 3, 4}, {1}, {}, {{1, kScalar}}, 4},
        ShapeCase{"Integers3", Integers, 3, {0, 1, 4, 5, 6}, {3}, {}, {{1, kScalar}}, 6},
        // Scalars 0 and 1, arrays from 2 with 9n values, the string at 2+9n, the results from
        // 7+9n (n, 2n, 4n, 2n values); 9n rows of 9n+3.
        ShapeCase{"Arrays0", Arrays, 0, {}, {}, {}, {}, 0},
        ShapeCase{"Arrays1",
                  Arrays,
                  1,
                  {0, 1, 2, 3, 5, 9, 11, 16, 17, 19, 23},
                  {1, 1, 2, 1, 2, 2, 2, 1, 1},
                  {1, 1, 2, 1, 2, 2, 2, 1},
                  {{1, 1}, {2, 2}, {3, 4}, {4, 2}},
                  108},
        ShapeCase{"Arrays3",
                  Arrays,
                  3,
                  {0, 1, 2, 5, 11, 23, 29, 34, 37, 43, 55},
                  {3, 3, 2, 3, 2, 2, 2, 3, 1},
                  {3, 3, 2, 3, 2, 2, 2, 3},
                  {{1, 3}, {2, 6}, {3, 12}, {4, 6}},
                  810},
        // MWC 0; n rows of 1.
        ShapeCase{"NoInputs0", NoInputs, 0, {}, {}, {}, {}, 0},
        ShapeCase{"NoInputs1", NoInputs, 1, {0}, {}, {1}, {{1, 1}}, 1},
        ShapeCase{"NoInputs3", NoInputs, 3, {0}, {}, {3}, {{1, 3}}, 3},
        // T 0, P 1, X1 2, Y 2+n, K1W 2+2n, K2W 3+2n; two rows of 2n+3.
        ShapeCase{"TwoOutputs0",
                  TwoOutputs,
                  0,
                  {0, 1, 2, 2, 2, 3},
                  {0, 0},
                  {},
                  {{1, kScalar}, {2, kScalar}},
                  6},
        ShapeCase{"TwoOutputs1",
                  TwoOutputs,
                  1,
                  {0, 1, 2, 3, 4, 5},
                  {1, 1},
                  {},
                  {{1, kScalar}, {2, kScalar}},
                  10},
        ShapeCase{"TwoOutputs3",
                  TwoOutputs,
                  3,
                  {0, 1, 2, 5, 8, 9},
                  {3, 3},
                  {},
                  {{1, kScalar}, {2, kScalar}},
                  18},
        // T 0, P 1, X 2, four n x 2 arrays from 2+n; the result at 2+9n; one row of 9n+3.
        ShapeCase{"Matrices0",
                  Matrices,
                  0,
                  {0, 1, 2, 2, 2, 2, 2, 2},
                  {0, 0, 2, 0, 2, 0, 2, 0, 2},
                  {},
                  {{1, kScalar}},
                  3},
        ShapeCase{"Matrices1",
                  Matrices,
                  1,
                  {0, 1, 2, 3, 5, 7, 9, 11},
                  {1, 1, 2, 1, 2, 1, 2, 1, 2},
                  {},
                  {{1, kScalar}},
                  12},
        ShapeCase{"Matrices3",
                  Matrices,
                  3,
                  {0, 1, 2, 5, 11, 17, 23, 29},
                  {3, 3, 2, 3, 2, 3, 2, 3, 2},
                  {},
                  {{1, kScalar}},
                  30},
        // T 0, P 1, X1, X2, Y from 2, LF1 2+3n, LF2 3+3n, K1 4+3n, K2 4+4n, eleven scalars from
        // 4+5n, the integer 15+5n, LIQIDMETHOD 16+5n, KEYCOMPSA 21+5n (two strings), DSID,
        // LOCK1, LOCK2 from 31+5n; three rows of 5n+16.
        ShapeCase{"ParameterUpdate0",
                  ParameterUpdate,
                  0,
                  {0, 1, 2,  2,  2,  2,  3,  4,  4,  4,  5,  6,  7,
                   8, 9, 10, 11, 12, 13, 14, 15, 16, 21, 31, 32, 33},
                  {0, 0, 0, 0, 0, 2},
                  {},
                  {{1, kScalar}, {2, kScalar}, {3, kScalar}},
                  48},
        ShapeCase{"ParameterUpdate1",
                  ParameterUpdate,
                  1,
                  {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                   13, 14, 15, 16, 17, 18, 19, 20, 21, 26, 36, 37, 38},
                  {1, 1, 1, 1, 1, 2},
                  {},
                  {{1, kScalar}, {2, kScalar}, {3, kScalar}},
                  63},
        ShapeCase{"ParameterUpdate3",
                  ParameterUpdate,
                  3,
                  {0,  1,  2,  5,  8,  11, 12, 13, 16, 19, 20, 21, 22,
                   23, 24, 25, 26, 27, 28, 29, 30, 31, 36, 46, 47, 48},
                  {3, 3, 3, 3, 3, 2},
                  {},
                  {{1, kScalar}, {2, kScalar}, {3, kScalar}},
                  93},
        // A 0, two scalars n and n+1, B n+2, the strings 2n+2 (two fields), the result 2n+12;
        // one row of 2n+3.
        ShapeCase{"StringArrayInput0",
                  StringArrayInput,
                  0,
                  {0, 0, 1, 2, 2, 12},
                  {0, 0, 2},
                  {},
                  {{1, kScalar}},
                  3},
        ShapeCase{"StringArrayInput1",
                  StringArrayInput,
                  1,
                  {0, 1, 2, 3, 4, 14},
                  {1, 1, 2},
                  {},
                  {{1, kScalar}},
                  5},
        ShapeCase{"StringArrayInput3",
                  StringArrayInput,
                  3,
                  {0, 3, 4, 5, 8, 18},
                  {3, 3, 2},
                  {},
                  {{1, kScalar}},
                  9},
        // The string 0 (5 slots), six string arrays from 5 (12 slots each: two pointers, two
        // fields), three vectors from 77, the integer 77+3n, the real 78+3n, the result 79+3n;
        // n rows of 3n+2.
        ShapeCase{"CStrings0", CStrings, 0, {}, {}, {}, {}, 0},
        ShapeCase{"CStrings1",
                  CStrings,
                  1,
                  {0, 5, 17, 29, 41, 53, 65, 77, 78, 79, 80, 81, 82},
                  {2, 2, 2, 2, 2, 2, 1, 1, 1},
                  {1},
                  {{1, 1}},
                  5},
        ShapeCase{"CStrings3",
                  CStrings,
                  3,
                  {0, 5, 17, 29, 41, 53, 65, 77, 80, 83, 86, 87, 88},
                  {2, 2, 2, 2, 2, 2, 3, 3, 3},
                  {3},
                  {{1, 3}},
                  33}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
