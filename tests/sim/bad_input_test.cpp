// The driver under bad input: each row sets a flowsheet up, makes one call, and names what the
// refusal must say. A solve that is refused or fails returns within its iteration limit with
// every value finite and within the range of real values.
#include "sim/flowsheet.h"

#include "ports/heat_stream.h"
#include "zebexp/allocator.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A heat stream whose first row's residual or derivatives a row of the table changes after the
// stream has written its own: values[offset] onwards belong to that row (Q, then IN_HS.Q).
class AlteredStream : public RK_HEATSTREAM {
public:
    using Change = std::function<void(const AlteredStream&, double* values, int offset)>;
    // Either change may be an empty function, written {} by the factories below; that side then
    // stays as the heat stream computed it, so a row can spoil the residual and leave the
    // derivatives right, or the other way round.
    AlteredStream(Change residual, Change derivatives)
        : m_residual(std::move(residual)), m_derivatives(std::move(derivatives)) {}

    int Residuals(double* residuals, int group, int offset) override {
        return Changed(RK_HEATSTREAM::Residuals(residuals, group, offset), m_residual, residuals,
                       offset);
    }
    int Jacobian(double* values, int group, int offset) override {
        return Changed(RK_HEATSTREAM::Jacobian(values, group, offset), m_derivatives, values,
                       offset);
    }

private:
    // The base's return value is the offset after what it wrote. If it equals the offset passed
    // in, nothing was written for this group and values[offset] is not this stream's to change.
    // The same end is handed back, so the caller's count of entries is unaffected by the change.
    int Changed(int end, const Change& change, double* values, int offset) const {
        if (end > offset && change) change(*this, values, offset);
        return end;
    }
    Change m_residual;
    Change m_derivatives;
};

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

AlteredStream* NanResidual() {
    return new AlteredStream([](const AlteredStream&, double* r, int at) { r[at] = kNan; }, {});
}
AlteredStream* InfiniteDerivative() {
    return new AlteredStream({},
                             [](const AlteredStream&, double* v, int at) { v[at] = kInfinity; });
}
// Q = 1000 IN_HS.Q in place of Q = IN_HS.Q: downstream of a large heat flow the solution lies
// beyond the range of real values.
AlteredStream* Amplifying() {
    // The two functions have to agree, since one is the derivative of the other: the residual Q -
    // 1000 IN_HS.Q gives 1 by Q and -1000 by IN_HS.Q, stored in that order. With 1e5 coming in,
    // the row is met at Q = 1e8.
    return new AlteredStream(
        [](const AlteredStream& s, double* r, int at) { r[at] = s.Q.fv() - 1000 * s.IN_HS.Q.fv(); },
        [](const AlteredStream&, double* v, int at) {
            v[at] = 1;
            v[at + 1] = -1000;
        });
}

// A free variable that no equation mentions.
class LooseStream : public RK_HEATSTREAM {
public:
    // Registering EXTRA under the stream gives it the path N.EXTRA once the stream is adopted as
    // N; the test sets and finds it by that path. Residuals and Jacobian are inherited as they
    // are, so no row refers to it.
    LooseStream() { EXTRA.AddProperty(this, "EXTRA", nullptr, 0, false); }
    RK_REALVARIABLE EXTRA;
};

// A model with an array of variables over a set of its own, and no equations: nothing but the
// driver looks at the array.
class ArrayModel : public RK_GENERICMODEL {
public:
    class Values : public RK_BASE_S {
    public:
        RK_Type* NewElement() override { return new RK_REALVARIABLE(true); }
    };
    ArrayModel() {
        NAMES.AddProperty(this, "NAMES", nullptr, 0, false);
        VALUES.AddProperty(this, "VALUES", nullptr, 0, false);
        // The array takes its elements from NAMES, so assigning {"A", "B"} to the set is enough to
        // ask for elements. The memory row at the end of the table depends on this: it fails
        // allocations during that assignment alone.
        VALUES.SetDim(NAMES);
    }
    RK_STRINGSET NAMES;
    Values VALUES;
};

// The common form of every outcome: a plain call gives its bool and the sheet's error text, a
// steady solve or dynamic run gives its converged or completed flag and the report's own message.
// The table can then check them all alike.
struct Result {
    bool accepted;
    std::string message;
};

// One flowsheet of the table, with the set-ups the rows share.
struct Sheet {
    // The sheet holds a pointer to the library, so the library must be declared first: members are
    // destroyed in reverse order, and the sheet is gone before the library it points to.
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};

    // S1 -> S2 -> S3, heat streams; S1.Q fixed at 5.
    void HeatChain() {
        // A failed ASSERT leaves only the function it stands in, which is also why the set-ups
        // return void. The caller carries on after it, so the table's loop asks HasFatalFailure
        // before it makes the row's call.
        ASSERT_TRUE(library.IsOpen()) << library.Error();
        for (const char* name : {"S1", "S2", "S3"}) ASSERT_TRUE(sheet.Add("HEATSTREAM", name));
        ASSERT_TRUE(sheet.Connect("S1.OUT_HS", "S2.IN_HS")) << sheet.Error();
        ASSERT_TRUE(sheet.Connect("S2.OUT_HS", "S3.IN_HS")) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("S1.Q", 5.0));
    }
    void BuiltHeatChain() {
        HeatChain();
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
    }
    // A heat stream S1 feeding a stream of the library's own base class, built.
    void Feeding(RK_HEATSTREAM* object) {
        // The adopted object is named N and takes its heat from S1, hence the N in the texts the
        // rows expect. S1.Q starts at 5; rows that need another inflow set it again after this
        // returns.
        ASSERT_TRUE(library.IsOpen()) << library.Error();
        ASSERT_TRUE(sheet.Add("HEATSTREAM", "S1"));
        ASSERT_TRUE(sheet.Adopt(object, "N")) << sheet.Error();
        ASSERT_TRUE(sheet.Connect("S1.OUT_HS", "N.IN_HS")) << sheet.Error();
        ASSERT_TRUE(sheet.SetValue("S1.Q", 5.0));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
    }
    // A benzene/toluene material stream S1 at (t, p), built, its fractions given.
    void BuiltStream(double t, double p) {
        ASSERT_TRUE(library.IsOpen()) << library.Error();
        ASSERT_TRUE(sheet.Add("MATERIALSTREAM", "S1"));
        ASSERT_TRUE(sheet.SetComponents("S1", {"BENZENE", "TOLUENE"}));
        ASSERT_TRUE(sheet.SetText("S1.COMPBASIS", "Mole-Frac"));
        ASSERT_TRUE(sheet.SetValue("S1.T", t));
        ASSERT_TRUE(sheet.SetValue("S1.P", p));
        ASSERT_TRUE(sheet.SetValue("S1.FR", 1.0));
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
        // Unlike T, P and FR, the fractions are set after Build, as their paths run over the
        // component names. They sum to 1, which leaves t and p, or the solve options, as the only
        // thing a row gets wrong.
        ASSERT_TRUE(sheet.SetValue("S1.ZR.BENZENE", 0.5));
        ASSERT_TRUE(sheet.SetValue("S1.ZR.TOLUENE", 0.5));
    }
    // Both models get the same two components before they are connected and built. Rows that
    // change the list of F.EXPORT afterwards therefore start from a structure that was consistent
    // and accepted.
    void BuiltCorvexPair() {
        ASSERT_TRUE(library.IsOpen()) << library.Error();
        ASSERT_TRUE(sheet.Add("CORVEXFEED", "F"));
        ASSERT_TRUE(sheet.Add("CORVEXPRODUCT", "P"));
        ASSERT_TRUE(sheet.SetComponents("F", {"WATER", "ETHANOL"}));
        ASSERT_TRUE(sheet.SetComponents("P", {"WATER", "ETHANOL"}));
        ASSERT_TRUE(sheet.Connect("F.FEED", "P.PROD")) << sheet.Error();
        ASSERT_TRUE(sheet.Build()) << sheet.Error();
    }

    // The argument is evaluated before the body runs, so a call written inside the parentheses has
    // finished by the time Error is read, and the text is the one that call left.
    Result Called(bool accepted) { return {accepted, sheet.Error()}; }

    // Runs the solve and checks on the way what must hold for any outcome, refused, failed or
    // converged: the iteration limit is respected, no variable appears or disappears, and no value
    // that was usable before becomes unusable.
    Result Solve(const sim::SolveOptions& options = {.tolerance = 1e-9, .maxIterations = 20}) {
        const auto before = sheet.Variables();
        const auto report = sheet.Solve(options);
        // A negative limit counts as zero here: with maxIterations = -3 the report must show no
        // iterations at all, as it must with a limit of 0.
        EXPECT_LE(report.iterations, std::max(options.maxIterations, 0L));
        const auto after = sheet.Variables();
        EXPECT_EQ(after.size(), before.size());
        // The shorter length bounds the loop, so a mismatch already reported above does not turn
        // into a read past the end.
        for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
            // Some rows put in nan, inf or 1e21 themselves. A refused solve leaves such a value in
            // place, so it could not pass the checks below, and nan does not even equal itself;
            // the other variables of the same sheet are still checked.
            if (!std::isfinite(before[i].value) || std::fabs(before[i].value) > 1e20) continue;
            // This catches nan as well as large values, because a comparison with nan is false.
            EXPECT_LE(std::fabs(after[i].value), 1e20) << after[i].path;
            // Refused before the first step, the solve leaves every value where it was; after
            // steps, at the last accepted iterate.
            if (report.iterations == 0) {
                EXPECT_EQ(after[i].value, before[i].value) << after[i].path;
            }
        }
        return {report.converged, report.message};
    }
};

// The set-up has to succeed and the call has to be refused. Keeping them apart means that a set-up
// which breaks is reported as such and is not taken for the refusal the row is about.
struct Case {
    const char* name;
    std::function<void(Sheet&)> setUp;
    std::function<Result(Sheet&)> call;
    std::vector<std::string> expected; // every text appears in the refusal
};

// The lambdas below are the table's vocabulary: some make set-ups, some make calls, and some turn
// a Flowsheet operation into a call. They capture by copy, since the functions they return are
// used long after their own parameters are gone.
TEST(BadInput, EveryRowIsRefusedWithWhatWentWrong) {
    auto set = [](const char* path, double value) {
        return [=](Sheet& t) { ASSERT_TRUE(t.sheet.SetValue(path, value)) << path; };
    };
    // The value is set before Build, and Build has to accept it. The refusal a row expects must
    // therefore come from the solve, which looks at the values, and not from the build.
    auto built = [](std::function<void(Sheet&)> first) {
        return [=](Sheet& t) {
            t.HeatChain();
            first(t);
            ASSERT_TRUE(t.sheet.Build()) << t.sheet.Error();
        };
    };
    auto solve = [](Sheet& t) { return t.Solve(); };
    // Options given here replace the default argument of Sheet::Solve as a whole. A row that names
    // only the tolerance gets the iteration limit of SolveOptions itself, not the 20 used
    // elsewhere.
    auto solveWith = [](sim::SolveOptions options) {
        return [=](Sheet& t) { return t.Solve(options); };
    };
    auto stream = [](Sheet& t) { t.BuiltStream(90, 1.01325); };
    // For operations that are refused on the spot: the operation's own false and the error it
    // leaves make the result, and no solve follows.
    auto called = [](std::function<bool(sim::Flowsheet&)> call) {
        return [=](Sheet& t) { return t.Called(call(t.sheet)); };
    };
    // The change itself must succeed, since altering a built sheet is allowed. What has to be
    // refused is the solve after it, with a message that says what changed since the last Build.
    auto changedThenSolve = [](std::function<bool(sim::Flowsheet&)> change) {
        return [=](Sheet& t) {
            EXPECT_TRUE(change(t.sheet)) << t.sheet.Error();
            return t.Solve();
        };
    };
    // The chain already holds S1, S2 and S3. Adding "s2" must clash with S2, so root names are
    // compared without regard to case.
    auto adding = [=](const char* name) {
        return called([=](sim::Flowsheet& s) { return s.Add("HEATSTREAM", name); });
    };
    // In the chain S3.IN_HS is already fed by S2.OUT_HS, so S1.OUT_HS is a second outlet for it.
    // Spelled s3.In_Hs it is still the same port, and the message repeats the spelling of the
    // caller.
    auto connecting = [=](const char* from, const char* to) {
        return called([=](sim::Flowsheet& s) { return s.Connect(from, to); });
    };
    // The number does not matter in these rows; the target does. A model, a port and a text
    // parameter each have to be refused as something that takes no number, with the reason that
    // fits.
    auto setting = [=](const char* path, double value) {
        return called([=](sim::Flowsheet& s) { return s.SetValue(path, value); });
    };
    auto heatChain = [](Sheet& t) { t.HeatChain(); };
    // An on/off controller C whose filter time constant is below its bound.
    auto controller = [](Sheet& t) {
        // The filter time of -1 goes in before Build, which must still succeed. The steady solve
        // and the dynamic run share this set-up and have to refuse it with the same words, against
        // the bound of 0.001.
        ASSERT_TRUE(t.sheet.Add("ONOFFCONTROL", "C"));
        ASSERT_TRUE(t.sheet.SetValue("C.PVFILTER", -1));
        ASSERT_TRUE(t.sheet.Build()) << t.sheet.Error();
    };
    auto builtHeatChain = [](Sheet& t) { t.BuiltHeatChain(); };

    // A row's expected texts are pieces of the message, not the whole of it: they name the object
    // or value at fault and the reason, and leave the rest of the wording free.
    const Case cases[] = {
        // Structure and order of calls.
        {"solve before build", heatChain, solve, {"not built", "call Build"}},
        {"components changed after build",
         [](Sheet& t) { t.BuiltCorvexPair(); },
         changedThenSolve([](sim::Flowsheet& s) { return s.SetComponents("F.EXPORT", {"WATER"}); }),
         {"structure changed", "components of F.EXPORT", "call Build again"}},
        {"connection made after build",
         [](Sheet& t) {
             // The two streams are built unconnected, which makes the later connection the only
             // difference between what was built and what is solved.
             ASSERT_TRUE(t.sheet.Add("HEATSTREAM", "A"));
             ASSERT_TRUE(t.sheet.Add("HEATSTREAM", "B"));
             ASSERT_TRUE(t.sheet.Build()) << t.sheet.Error();
         },
         changedThenSolve([](sim::Flowsheet& s) { return s.Connect("A.OUT_HS", "B.IN_HS"); }),
         {"structure changed", "A.OUT_HS was connected to B.IN_HS"}},
        {"spec changed after build",
         builtHeatChain,
         changedThenSolve([](sim::Flowsheet& s) { return s.SetSpec("S1.Q", RK_FREE); }),
         {"structure changed", "whether S1.Q is fixed or free was changed"}},
        {"object added after build",
         builtHeatChain,
         changedThenSolve([](sim::Flowsheet& s) { return s.Add("HEATSTREAM", "S4"); }),
         {"structure changed", "S4 was added"}},
        // Values the equations read.
        {"fixed value not a number", built(set("S1.Q", kNan)), solve, {"S1.Q is nan"}},
        {"infinite start value", built(set("S2.Q", kInfinity)), solve, {"S2.Q is inf"}},
        {"start value whose square overflows",
         built(set("S2.Q", 1e154)),
         solve,
         {"S2.Q is 1e+154", "beyond the range of real values"}},
        {"fixed value above the range",
         built(set("S1.Q", 1e21)),
         solve,
         {"S1.Q is 1e+21", "beyond the range of real values"}},
        {"residual not a number",
         [](Sheet& t) { t.Feeding(NanResidual()); },
         solve,
         {"N (RK_Eqn1): the residual is nan"}},
        {"derivative infinite",
         [](Sheet& t) { t.Feeding(InfiniteDerivative()); },
         solve,
         {"N (RK_Eqn1): the derivative by N.Q is inf"}},
        {"fixed value above its bound",
         [](Sheet& t) {
             t.Feeding(Amplifying());
             // This replaces the 5 set by Feeding. 1e18 is not yet beyond the range of real
             // values, as the 1e21 of an earlier row is, so the complaint has to be about the
             // upper bound of 100000.
             ASSERT_TRUE(t.sheet.SetValue("S1.Q", 1e18));
         },
         solve,
         {"S1.Q is 1e+18", "above its upper bound 100000"}},
        {"solution beyond the bounds",
         [](Sheet& t) {
             t.Feeding(Amplifying());
             // 1e5 lies exactly on the upper bound and is accepted as an input. The trouble comes
             // one stream later: N.Q would have to be 1000 * 1e5 = 1e8, so the message names N.Q
             // and the inflow that leads to it.
             ASSERT_TRUE(t.sheet.SetValue("S1.Q", 1e5));
         },
         solve,
         {"N.Q would be 1e+08, above its upper bound 100000", "with S1.OUT_HS.Q = 100000"}},
        {"stream temperature below absolute zero",
         [](Sheet& t) { t.BuiltStream(-300, 1.01325); },
         solve,
         {"S1.T is -300", "below its lower bound"}},
        {"stream pressure zero",
         [](Sheet& t) { t.BuiltStream(90, 0); },
         solve,
         {"S1.P is 0", "below its lower bound"}},
        // Solve options: refused before the start moves any value.
        {"solve tolerance NaN", stream, solveWith({.tolerance = kNan}), {"tolerance", "not nan"}},
        {"solve tolerance infinite",
         stream,
         solveWith({.tolerance = kInfinity}),
         {"tolerance", "positive number, not inf"}},
        {"solve tolerance zero", stream, solveWith({.tolerance = 0.0}), {"tolerance", "not 0"}},
        {"solve tolerance negative",
         stream,
         solveWith({.tolerance = -1e-9}),
         {"tolerance", "not -1e-09"}},
        {"iteration limit zero",
         stream,
         solveWith({.maxIterations = 0}),
         {"iteration limit must be at least 1, not 0"}},
        {"iteration limit negative",
         stream,
         solveWith({.maxIterations = -3}),
         {"iteration limit", "not -3"}},
        {"on/off controller filter time negative",
         controller,
         solve,
         {"C.PVFILTER is -1", "below its lower bound 0.001"}},
        {"on/off controller filter time negative in a dynamic run",
         controller,
         [](Sheet& t) {
             // An end time of 0.1 at an interval of 0.01 keeps the run short, should it start at
             // all. The completed flag takes the place of converged in the result.
             sim::DynamicOptions options;
             options.endTime = 0.1;
             options.interval = 0.01;
             const sim::DynamicReport report = t.sheet.RunDynamic(options);
             return Result{report.completed, report.message};
         },
         {"C.PVFILTER is -1", "below its lower bound 0.001"}},

        // Paths and names.
        {"value on a model",
         heatChain,
         setting("S1", 1),
         {"cannot set S1", "no variable or parameter"}},
        {"value on a port",
         heatChain,
         setting("S1.IN_HS", 1),
         {"cannot set S1.IN_HS", "no variable or parameter"}},
        {"value on a text parameter",
         [](Sheet& t) { t.BuiltCorvexPair(); },
         setting("P.FLASHTYPE", 1),
         {"cannot set P.FLASHTYPE", "holds a text"}},
        {"text on a variable",
         heatChain,
         called([](sim::Flowsheet& s) { return s.SetText("S1.Q", "hot"); }),
         {"cannot set S1.Q"}},
        {"duplicate root name", heatChain, adding("s2"), {"s2 exists already"}},
        {"empty root name", heatChain, adding(""), {"no root name"}},
        {"root name with a dot", heatChain, adding("A.B"), {"\"A.B\" is no root name"}},
        {"root name with a blank", heatChain, adding("A B"), {"\"A B\" is no root name"}},
        {"the same object twice",
         heatChain,
         called(
             [](sim::Flowsheet& s) { return s.Adopt(dynamic_cast<RK_Type*>(s.Find("S1")), "S9"); }),
         {"in the flowsheet already"}},

        // Component lists.
        {"list option on an object without a list",
         heatChain,
         called([](sim::Flowsheet& s) {
             return s.SetListOption("S1", "Polymer", TXValue::StringSet({"PS"}));
         }),
         {"cannot set the list option Polymer of S1", "no component list attached"}},
        {"list option on an object below the one with the list",
         [](Sheet& t) { t.BuiltCorvexPair(); },
         called([](sim::Flowsheet& s) {
             // The list was given to F, one level up. The option has to be refused for F.EXPORT
             // instead of being applied to the list of the object above it.
             return s.SetListOption("F.EXPORT", "Polymer", TXValue::StringSet({"WATER"}));
         }),
         {"cannot set the list option Polymer of F.EXPORT"}},
        {"list option on no object",
         heatChain,
         called([](sim::Flowsheet& s) {
             return s.SetListOption("NOSUCH", "Segments", TXValue::StringSet({"STY"}));
         }),
         {"cannot set the list option Segments of NOSUCH"}},

        // Connections.
        {"two outlets on one inlet",
         heatChain,
         connecting("S1.OUT_HS", "S3.IN_HS"),
         {"S3.IN_HS is connected to S2.OUT_HS already"}},
        {"two outlets on one inlet named otherwise",
         heatChain,
         connecting("S1.OUT_HS", "s3.In_Hs"),
         {"s3.In_Hs is connected to S2.OUT_HS already"}},
        {"work to heat",
         [](Sheet& t) {
             // Neither stream is connected to anything yet, so the kinds of the two ports are the
             // only possible reason for a refusal.
             ASSERT_TRUE(t.sheet.Add("WORKSTREAM", "W"));
             ASSERT_TRUE(t.sheet.Add("HEATSTREAM", "H"));
         },
         connecting("W.OUT_WS", "H.IN_HS"),
         {"cannot connect W.OUT_WS to H.IN_HS", "WORKPORT", "HEATPORT", "not compatible"}},
        {"outlet to outlet",
         heatChain,
         connecting("S3.OUT_HS", "S1.OUT_HS"),
         {"cannot connect S3.OUT_HS to S1.OUT_HS", "S1.OUT_HS is an outlet"}},
        {"inlet to inlet",
         heatChain,
         connecting("S3.IN_HS", "S1.IN_HS"),
         {"cannot connect S3.IN_HS to S1.IN_HS", "S3.IN_HS is an inlet"}},

        // Memory.
        {"an array element the host could not allocate",
         [](Sheet& t) {
             auto* model = new ArrayModel;
             model->AddRef();
             ASSERT_TRUE(t.sheet.Adopt(model, "M"));
         },
         [](Sheet& t) {
             auto* model = dynamic_cast<ArrayModel*>(t.sheet.Find("M"));
             RK_Value names(TXValue::StringSet({"A", "B"}), RK_Value::kUserFlag);
             // Allocations fail during the assignment only and work again before Build. The error
             // that Build reports must therefore have been kept from the moment the element could
             // not be made, as the result of Assign is not looked at here.
             zeb::FailAllocationsAfter(1);
             model->NAMES.Assign(&names);
             zeb::ClearAllocationFailure();
             return t.Called(t.sheet.Build());
         },
         {"M.VALUES: an element of the array could not be created"}},
        {"no memory for a component list",
         heatChain,
         called([](sim::Flowsheet& s) {
             zeb::FailAllocationsAfter(0);
             // The result is kept in a variable so that the failure can be cleared before
             // returning; left armed, it would reach into the rest of the test.
             const bool done = s.SetComponents("S1", {"WATER"});
             zeb::ClearAllocationFailure();
             return done;
         }),
         {"no memory for the list"}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets a library and a sheet of its own, so nothing a refusal leaves behind can
        // reach the next row.
        Sheet t;
        c.setUp(t);
        // A broken set-up ends the whole table, not just its row, because the fatal failure stays
        // on record for the running test.
        if (HasFatalFailure()) return;
        const Result r = c.call(t);
        EXPECT_FALSE(r.accepted);
        for (const std::string& text : c.expected)
            EXPECT_NE(r.message.find(text), std::string::npos) << r.message;
    }
}

// A model may declare variables that none of its equations reads (a stream's phase enthalpies
// in a configuration without their phase): they are no unknowns of the solve and keep their values.
TEST(BadInput, AFreeVariableInNoEquationIsLeftOutOfTheSolve) {
    Sheet t;
    auto* loose = new LooseStream;
    loose->AddRef();
    t.Feeding(loose);
    ASSERT_TRUE(t.sheet.SetValue("N.EXTRA", 7.0));
    // S1.Q = 5 passes through Q = IN_HS.Q, so N.Q must come out as 5, while EXTRA keeps its 7.
    // Counted as an unknown, EXTRA would leave the solve with one more unknown than it has
    // equations.
    const Result r = t.Solve();
    EXPECT_TRUE(r.accepted) << r.message;
    EXPECT_EQ(dynamic_cast<RK_REALVARIABLE*>(t.sheet.Find("N.EXTRA"))->fv(), 7.0);
    EXPECT_EQ(dynamic_cast<RK_REALVARIABLE*>(t.sheet.Find("N.Q"))->fv(), 5.0);
}

// Goes through a refusal and out of it again on one sheet: the changed component list makes the
// solve refuse, a new Build takes the change in, and the next solve must converge.
TEST(BadInput, AfterARefusalTheSameFlowsheetBuildsAndSolves) {
    Sheet t;
    t.BuiltCorvexPair();
    sim::Flowsheet& sheet = t.sheet;
    ASSERT_TRUE(sheet.SetComponents("F.EXPORT", {"WATER"}));
    EXPECT_FALSE(sheet.Solve().converged);
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    // F.EXPORT is down to one component after the change, so the fraction of WATER is the whole,
    // 1.0.
    ASSERT_TRUE(sheet.SetValue("F.EXPORT.Z.WATER", 1.0));
    // The exported state in SI units: 25 C, so that the feed's temperature lies within its bounds.
    ASSERT_TRUE(sheet.SetValue("F.EXPORT.T", 298.15));
    const auto report = sheet.Solve();
    EXPECT_TRUE(report.converged) << report.message;
}

} // namespace
