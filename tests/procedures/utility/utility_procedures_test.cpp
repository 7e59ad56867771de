// The utility procedures through the machinery on their real routine libraries: values, call
// types, pre- and post-calls, the skip and always-call rules, and the rows' derivatives.
#include "procedures/procedure_fixture.h"
#include "procedures/utility/routine_spy.h"
#include "procedures/utility/utility_procedures.h"
#include "zebexp/parameters.h"
#include "zebexp/simulation_mode.h"

#include <dlfcn.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// A model with the variables the procedures' arguments are declared on.
class UtilityModel : public proctest::ProcedureModel {
public:
    template <class P> RK_ProcedureType* Build(const std::function<void(P&)>& declare) {
        return Make<P>(declare);
    }
    void Reals(std::initializer_list<double> values) {
        int k = 0;
        for (double v : values) proctest::Set(x[k++], v);
    }
    void Texts(std::initializer_list<const char*> values) {
        int k = 0;
        for (const char* v : values) {
            RK_Value value = RK_Value::User(v);
            text[k++].Assign(&value);
        }
    }
    void Integer(int v) {
        RK_Value value = RK_Value::User(static_cast<double>(v));
        n.Assign(&value);
    }
    // The routine's values: each output variable minus its row's residual.
    std::vector<double> Values() {
        std::vector<double> r(rowsCreated);
        EXPECT_GE(Residuals(r), 0);
        for (int o = 0; o < rowsCreated; ++o) r[o] = y[o].Real() - r[o];
        return r;
    }

    RK_REALVARIABLE x[9];
    RK_REALVARIABLE y[3];
    RK_STRINGPARAMETER text[7];
    RK_INTEGERPARAMETER n;

protected:
    void SetUp() override {
        zeb::SetSimulationMode(zeb::kSteadyState);
        for (auto& v : y) proctest::Set(v, 0.0);
    }
};

// How the machinery treats a procedure.
enum Traits : unsigned {
    kPlain = 0,
    kDerivatives = 1,  // returns derivatives
    kPrecall = 2,      // takes pre-calls
    kPostcall = 4,     // takes post-calls
    kEveryRequest = 8, // called at every request: always called, or without inputs
};

// One procedure: its routine's calling form, how the machinery treats it, what its routine
// answers (empty: any finite value) within a relative tolerance, and how a model declares it (its
// real inputs are x[0], x[1], ... in order, its outputs y[0], ...).
struct Row {
    const char* name;
    int form;
    unsigned traits;
    std::vector<double> expected;
    double tolerance;
    RK_ProcedureType* (*build)(UtilityModel&);
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// The real inputs x[0] .. x[count - 1], each a scalar argument.
template <class P> void RealInputs(UtilityModel& f, P& p, int count) {
    for (int k = 0; k < count; ++k) p.Argument(f.x[k]);
}

template <class P> void Vector(P& p, std::initializer_list<RK_VarParam*> elements) {
    p.Argument();
    p.SetDimensionSize(static_cast<int>(elements.size()));
    for (RK_VarParam* e : elements) p.Element(*e);
}

RK_ProcedureType* Copy1(UtilityModel& f) {
    f.Reals({2.5});
    return f.Build<RKProc_PCOPY1>([&f](auto& p) {
        p.Argument(f.x[0]);
        p.Argument(f.y[0]);
    });
}

RK_ProcedureType* CopyZ(UtilityModel& f) {
    f.Reals({0.2, 0.3, 0.5});
    return f.Build<RKProc_PCOPYZ>([&f](auto& p) {
        Vector(p, {&f.x[0], &f.x[1], &f.x[2]});
        Vector(p, {&f.y[0], &f.y[1], &f.y[2]});
    });
}

RK_ProcedureType* Limit(UtilityModel& f) {
    f.Reals({1.7});
    return f.Build<RKProc_PLIMIT>([&f](auto& p) {
        p.Argument(f.x[0]);
        p.Argument(0.0);
        p.Argument(1.0);
        p.Argument(f.y[0]);
    });
}

RK_ProcedureType* DeadBand(UtilityModel& f) {
    f.Reals({6.5, 2.0, 5.0, 0.0, 10.0});
    return f.Build<RKProc_PDBAND>([&f](auto& p) {
        RealInputs(f, p, 5);
        p.Argument(f.y[0]);
    });
}

RK_ProcedureType* Power(UtilityModel& f) {
    f.Reals({4.0});
    return f.Build<RKProc_PPOW>([&f](auto& p) {
        p.Argument(f.x[0]);
        p.Argument(0.5);
        p.Argument(1e-35);
        p.Argument(f.y[0]);
    });
}

RK_ProcedureType* SolutionMode(UtilityModel& f) {
    return f.Build<RKProc_PSOLMODE>([&f](auto& p) { p.Argument(f.y[0]); });
}

RK_ProcedureType* RunMode(UtilityModel& f) {
    return f.Build<RKProc_PSPRMOD>([&f](auto& p) { p.Argument(f.y[0]); });
}

RK_ProcedureType* ManualAuto(UtilityModel& f) {
    f.Texts({"Auto", "Remote"});
    f.Reals({30.0, 40.0, 0.0, 100.0, 50.0, 60.0, 0.0, 100.0, 45.0});
    return f.Build<RKProc_PMANW>([&f](auto& p) {
        p.Argument(f.text[0]);
        p.Argument(f.text[1]);
        RealInputs(f, p, 9);
        p.Argument("Direct");
        for (auto& out : f.y) p.Argument(out);
    });
}

RK_ProcedureType* ControllerInterface(UtilityModel& f) {
    f.Texts({"APC1", "FIC101.SP", "TI200.PV", "FI300.PV", "m3/h", "C", "kg/s"});
    f.Reals({12.5, 80.0, 2.25});
    f.Integer(1);
    return f.Build<RKProc_PRIVANTA>([&f](auto& p) {
        p.Argument(f.text[0]);
        for (int k = 1; k < 7; ++k) Vector(p, {&f.text[k]});
        for (int k = 0; k < 3; ++k) Vector(p, {&f.x[k]});
        p.Argument(f.n);
        p.Argument(60.0);
        Vector(p, {&f.y[0]});
    });
}

RK_ProcedureType* Gaussian(UtilityModel& f) {
    return f.Build<RKProc_PGAUSS>([&f](auto& p) {
        p.Argument(12345.0);
        p.Argument(f.y[0]);
    });
}

RK_ProcedureType* IntegerPart(UtilityModel& f) {
    f.Reals({-2.7});
    return f.Build<RKProc_PINT>([&f](auto& p) {
        p.Argument(f.x[0]);
        p.Argument(f.y[0]);
    });
}

RK_ProcedureType* Prbs(UtilityModel& f) {
    f.Texts({"Run"});
    f.Reals({0.0, 1.0, 1.0, 0.0});
    return f.Build<RKProc_PPRBS>([&f](auto& p) {
        p.Argument(f.text[0]);
        RealInputs(f, p, 4);
        p.Argument(1.0);
        p.Argument(f.y[0]);
    });
}

RK_ProcedureType* Lmtd(UtilityModel& f) {
    f.Reals({150.0, 90.0, 30.0, 70.0});
    return f.Build<RKProc_PLMTD>([&f](auto& p) {
        RealInputs(f, p, 4);
        p.Argument("Countercurrent");
        p.Argument(f.y[0]);
    });
}

RK_ProcedureType* ConeVolume(UtilityModel& f) {
    f.Reals({2.0, 4.0, 0.8, 0.5, 1.0});
    return f.Build<RKProc_PVHORIZCONE>([&f](auto& p) {
        RealInputs(f, p, 5);
        p.Argument(f.y[0]);
    });
}

RK_ProcedureType* TorisphericalVolume(UtilityModel& f) {
    f.Reals({2.0, 0.0, 0.5, 0.1, 0.5, 0.0});
    f.Integer(2);
    return f.Build<RKProc_PVOLHORIZTORVL>([&f](auto& p) {
        RealInputs(f, p, 6);
        p.Argument(f.n);
        p.Argument(f.y[0]);
    });
}

RK_ProcedureType* ConeWettedArea(UtilityModel& f) {
    f.Reals({2.0, 4.0, 0.0, 0.0, 1.0});
    return f.Build<RKProc_PAWCONESIMPSON>([&f](auto& p) {
        RealInputs(f, p, 5);
        p.Argument(10);
        p.Argument(f.y[0]);
    });
}

RK_ProcedureType* TorisphericalWettedArea(UtilityModel& f) {
    f.Reals({2.0, 0.0, 0.5, 0.1, 0.5, 0.1, 0.5, 0.0});
    return f.Build<RKProc_PAWTORUSSIMPSON>([&f](auto& p) {
        RealInputs(f, p, 8);
        p.Argument(200);
        p.Argument(f.y[0]);
    });
}

// Seed 1 leaves the register's taps clear, so the PRBS's first bit is 0. The vessels: half full
// with conical heads; two hemispherical heads and no cylinder (a sphere, here its segment and
// zone of height 0.5); flat ends, half full.
const Row kRows[] = {
    {"PCOPY1", 14, kPlain, {2.5}, 0.0, Copy1},
    {"PCOPYZ", 14, kPlain, {0.2, 0.3, 0.5}, 0.0, CopyZ},
    {"PLIMIT", 14, kDerivatives, {1.0}, 0.0, Limit},
    {"PDBAND", 14, kPrecall, {5.5}, 0.0, DeadBand},
    {"PPOW", 16, kDerivatives, {2.0}, 1e-15, Power},
    {"PSOLMODE", 14, kEveryRequest, {1.0}, 0.0, SolutionMode},
    {"PSPRMOD", 14, kEveryRequest, {1.0}, 0.0, RunMode},
    {"PMANW", 14, kPrecall, {30.0, 60.0, 15.0}, 0.0, ManualAuto},
    {"PRIVANTA", 14, kPrecall | kPostcall, {12.5}, 0.0, ControllerInterface},
    {"PGAUSS", 14, kPlain, {}, 0.0, Gaussian},
    {"PINT", 14, kPlain, {-2.0}, 0.0, IntegerPart},
    {"PPRBS", 14, kPrecall, {-1.0}, 0.0, Prbs},
    {"PLMTD", 14, kDerivatives, {20.0 / std::log(80.0 / 60.0)}, 1e-12, Lmtd},
    {"PVHORIZCONE", 16, kPlain, {kPi * (4.0 + 1.3 / 3.0) / 2.0}, 1e-12, ConeVolume},
    {"PVOLHORIZTORVL", 16, kPlain, {kPi * 0.25 * 2.5 / 3.0}, 1e-9, TorisphericalVolume},
    {"PAWCONESIMPSON", 16, kEveryRequest, {5.0 * kPi}, 1e-12, ConeWettedArea},
    {"PAWTORUSSIMPSON", 16, kEveryRequest, {kPi}, 1e-9, TorisphericalWettedArea},
};

class UtilityProcedures : public UtilityModel, public testing::WithParamInterface<Row> {
protected:
    RK_ProcedureType* Procedure() {
        RK_ProcedureType* p = GetParam().build(*this);
        EXPECT_EQ(lastArgument, 0);
        return p;
    }
    bool Has(unsigned trait) const { return (GetParam().traits & trait) != 0; }
};

TEST_P(UtilityProcedures, TheRoutineAnswersThroughTheMachinery) {
    const Row& row = GetParam();
    ASSERT_NE(Procedure(), nullptr);
    const std::vector<double> values = Values();
    if (row.expected.empty()) {
        ASSERT_EQ(values.size(), 1u);
        EXPECT_TRUE(std::isfinite(values[0]));
        return;
    }
    ASSERT_EQ(values.size(), row.expected.size());
    for (std::size_t o = 0; o < values.size(); ++o)
        EXPECT_NEAR(values[o], row.expected[o], row.tolerance * std::fabs(row.expected[o])) << o;
}

// A procedure that returns derivatives turns a residual request into a derivative call, which
// also serves the Jacobian; the others make residual calls.
TEST_P(UtilityProcedures, EvaluationCallTypes) {
    RK_ProcedureType* p = Procedure();
    ASSERT_NE(p, nullptr);
    utiltest::RoutineSpy spy(p->DLLName(), p->ProcedureName(), GetParam().form);
    std::vector<double> residuals(rowsCreated), values(model.m_nNonZeros);
    ASSERT_GE(Residuals(residuals), 0);
    ASSERT_GE(Jacobian(values), 0);
    ASSERT_FALSE(spy.Types().empty());
    if (Has(kDerivatives)) {
        EXPECT_EQ(spy.Types(), std::vector<int>{RK_CALL_DERIVATIVES});
        return;
    }
    for (int type : spy.Types()) EXPECT_EQ(type, RK_CALL_RESIDUAL);
}

TEST_P(UtilityProcedures, PrecallsAndPostcallsReachOnlyTheRoutinesThatTakeThem) {
    RK_ProcedureType* p = Procedure();
    ASSERT_NE(p, nullptr);
    utiltest::RoutineSpy spy(p->DLLName(), p->ProcedureName(), GetParam().form);
    std::vector<double> residuals(rowsCreated);
    ASSERT_GE(Residuals(residuals), 0);
    spy.Clear();
    EXPECT_EQ(p->Precall(true), 0);
    EXPECT_EQ(p->Postcall(true), 0);
    std::vector<int> expected;
    if (Has(kPrecall)) expected.push_back(RK_CALL_PRECALL);
    if (Has(kPostcall)) expected.push_back(RK_CALL_POSTCALL);
    EXPECT_EQ(spy.Types(), expected);
}

// With unchanged inputs a request is skipped, unless the procedure is always called or has no
// inputs.
TEST_P(UtilityProcedures, RepeatedRequestsCallTheRoutineOnlyWhenTheyMust) {
    RK_ProcedureType* p = Procedure();
    ASSERT_NE(p, nullptr);
    utiltest::RoutineSpy spy(p->DLLName(), p->ProcedureName(), GetParam().form);
    std::vector<double> residuals(rowsCreated);
    for (int k = 0; k < 3; ++k) ASSERT_GE(Residuals(residuals), 0);
    EXPECT_EQ(spy.Types().size(), Has(kEveryRequest) ? 3u : 1u);
}

// Each row's Jacobian entries (from the routine, or the machinery's forward differences) against
// differences of its residuals in the real inputs: central ones, or one-sided where an input sits
// at the edge of its routine's range (a hemispherical head, a flat end, no cylinder).
TEST_P(UtilityProcedures, JacobianMatchesDifferencesOfTheResiduals) {
    ASSERT_NE(Procedure(), nullptr);
    const int rows = rowsCreated;
    const int columns = model.m_nNonZeros / rows - 1;
    std::vector<double> values(model.m_nNonZeros), base(rows), up(rows), down(rows);
    ASSERT_GE(Residuals(base), 0);
    ASSERT_GE(Jacobian(values), 0);
    for (int c = 0; c < columns; ++c) {
        const double v = x[c].Real();
        const double h = 1e-6 * std::max(1.0, std::fabs(v));
        proctest::Set(x[c], v + h);
        const bool above = Residuals(up) >= 0;
        proctest::Set(x[c], v - h);
        const bool below = Residuals(down) >= 0;
        proctest::Set(x[c], v);
        ASSERT_TRUE(above || below) << "column " << c;
        for (int o = 0; o < rows; ++o) {
            const double difference = above && below ? (up[o] - down[o]) / (2.0 * h)
                                      : above        ? (up[o] - base[o]) / h
                                                     : (base[o] - down[o]) / h;
            EXPECT_EQ(values[o * (columns + 1)], 1.0);
            EXPECT_NEAR(values[o * (columns + 1) + 1 + c], difference,
                        1e-5 * std::max(1.0, std::fabs(difference)))
                << "row " << o << " column " << c;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, UtilityProcedures, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

// Pre-calls, post-calls and preset outputs of the signal procedures, seen in their outputs.
class SignalProcedures : public UtilityModel {
protected:
    RK_ProcedureType* Named(const std::string& name) {
        for (const Row& row : kRows)
            if (name == row.name) return row.build(*this);
        ADD_FAILURE() << name;
        return nullptr;
    }
};

// The model's texts reach the controller interface through the C convention's packing, and a
// pre-call, an evaluation and a post-call each hand them over once.
TEST_F(SignalProcedures, ControllerInterfaceExchangesWhatTheModelDeclares) {
    void* library =
        dlopen((std::string(TOLVANE_ROUTINE_DIR) + "/libRivantaif.so").c_str(), RTLD_NOW);
    ASSERT_NE(library, nullptr);
    auto transcript = reinterpret_cast<const char* (*)()>(dlsym(library, "RivantaifTranscript"));
    auto clear = reinterpret_cast<void (*)()>(dlsym(library, "RivantaifClearTranscript"));
    ASSERT_TRUE(transcript && clear);
    clear();
    RK_ProcedureType* p = Named("PRIVANTA");
    ASSERT_NE(p, nullptr);
    std::vector<double> residuals(1);
    EXPECT_EQ(p->Precall(true), 0);
    EXPECT_GE(Residuals(residuals), 0);
    EXPECT_EQ(p->Postcall(true), 0);
    const std::string exchange =
        " APC1 active=1 interval=60 MV{FIC101.SP[m3/h]=12.5} CV{TI200.PV[C]=80} "
        "DV{FI300.PV[kg/s]=2.25}\n";
    EXPECT_EQ(transcript(), "precall" + exchange + "evaluate" + exchange + "postcall" + exchange);

    Integer(0);
    proctest::Set(y[0], 7.0);
    EXPECT_EQ(Values(), std::vector<double>{7.0});
    dlclose(library);
}

TEST_F(SignalProcedures, HeldPrbsKeepsItsOutputVariablesValue) {
    ASSERT_NE(Named("PPRBS"), nullptr);
    Texts({"Hold"});
    proctest::Set(y[0], 3.75);
    EXPECT_EQ(Values(), std::vector<double>{3.75});
}

// Signal 6.5 and width 2: held at 5 the output is 5.5; the hold 9 given later counts only from
// the next pre-call, and then the output is 7.5.
TEST_F(SignalProcedures, DeadBandTakesItsHoldAtPrecalls) {
    RK_ProcedureType* p = Named("PDBAND");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Values(), std::vector<double>{5.5});
    proctest::Set(x[2], 9.0);
    EXPECT_EQ(Values(), std::vector<double>{5.5});
    EXPECT_EQ(p->Precall(true), 0);
    EXPECT_EQ(Values(), std::vector<double>{7.5});
}

} // namespace
