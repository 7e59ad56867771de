/*
 * Gives the procedure tests routines under their control and a way to run the procedure that uses
 * them. Constructing a ScriptedRoutines registers the "testlib" names. A call to one of them packs
 * its arguments into a RoutineCall, which Run logs in the instance g_routines points to and then
 * hands to that instance's behaviour. Destroying the instance clears the host's routines and puts
 * back those of the recording library, which is loaded once and also registered before the first
 * test. ProcedureModel looks the procedure up in its model and checks how many values it wrote.
 */
#include "procedures/procedure_fixture.h"

#include "procedures/recording/recording.h"

#include <dlfcn.h>

namespace proctest {

namespace {

// The instance that receives calls. The constructor sets it and the destructor clears it, so one
// instance at a time can serve; a later one takes the calls over.
ScriptedRoutines* g_routines = nullptr;

// The call is logged before the behaviour runs, so a behaviour that reads Count() finds its own
// call included. Without a live instance the routine does nothing more, and the flag keeps the
// success value that Received stored.
void Run(RoutineCall& call) {
    if (!g_routines) return;
    g_routines->calls.push_back(call);
    if (g_routines->behaviour) g_routines->behaviour(call);
    // The log holds a copy made earlier, so a change the behaviour makes to ifailOnEntry has to be
    // carried over. Its changes to other fields of the call stay out of the log.
    g_routines->calls.back().ifailOnEntry = call.ifailOnEntry;
}

// What both forms receive. The flag's value on entry is kept; the routine then succeeds unless
// the behaviour says otherwise.
RoutineCall Received(const char* name, int form, int type, int* ifail, int mode, double* block,
                     int* inputDims, int* outputDims, int* inputOffsets, int* outputOffsets,
                     double* reals, int nReals, double* workspace) {
    RoutineCall call;
    call.routine = name;
    call.form = form;
    call.type = type;
    // Has to be read before success is stored through the same pointer below.
    call.ifailOnEntry = *ifail;
    call.mode = mode;
    call.nReals = nReals;
    call.realsGiven = reals != nullptr;
    call.activeComponents = RK_ActiveComponentCount();
    call.block = block;
    call.inputDims = inputDims;
    call.outputDims = outputDims;
    call.inputOffsets = inputOffsets;
    call.outputOffsets = outputOffsets;
    call.reals = reals;
    call.workspace = workspace;
    call.ifail = ifail;
    *ifail = RK_IFAIL_SUCCESS;
    return call;
}

// The routine names of "testlib" all lead here; which one was called is kept with the call.
template <const char* Name>
void Scripted14(double* inputValues, int* inputDims, double*, int* outputDims, int* inputOffsets,
                int* outputOffsets, int* ifail, int* mode, double* reals, int* nReals,
                double* workspace, int* nOutputs, int* nInputValues, int* callType) {
    RoutineCall call = Received(Name, 14, *callType, ifail, *mode, inputValues, inputDims,
                                outputDims, inputOffsets, outputOffsets, reals, *nReals, workspace);
    call.nOutputs = *nOutputs;
    call.nInputValues = *nInputValues;
    Run(call);
}

// This form passes no counts of outputs or input values, so nOutputs and nInputValues keep their
// -1.
template <const char* Name>
void Scripted16(int* callType, double* inputValues, int* inputDims, double*, int* outputDims,
                int* inputOffsets, int* outputOffsets, int* mode, double* reals, int* nReals,
                int* s1, int* s2, int* s3, int* s4, double* workspace, int* ifail) {
    RoutineCall call = Received(Name, 16, *callType, ifail, *mode, inputValues, inputDims,
                                outputDims, inputOffsets, outputOffsets, reals, *nReals, workspace);
    call.scratch[0] = *s1;
    call.scratch[1] = *s2;
    call.scratch[2] = *s3;
    call.scratch[3] = *s4;
    Run(call);
}

// Named arrays, because a string literal cannot be a template argument. Each array gives its own
// instantiation, and so a separate function to register.
constexpr char kTwo[] = "t_two";
constexpr char kWide[] = "t_wide";
constexpr char kVec[] = "t_vec";
constexpr char kOne[] = "t_one";
constexpr char kNone[] = "t_none";
constexpr char kAlways[] = "t_always";
constexpr char kDeriv[] = "t_deriv";
constexpr char kDeriv16[] = "t_deriv16";
constexpr char kPost[] = "t_post";
constexpr char kCalls[] = "t_calls";
constexpr char kPreset[] = "t_preset";
constexpr char kList[] = "t_list";
constexpr char kC[] = "t_c";
constexpr char kPhases[] = "t_phases";

} // namespace

ScriptedRoutines::ScriptedRoutines() : behaviour(Default) {
    g_routines = this;
    zeb::RegisterRoutine("testlib", kTwo, &Scripted14<kTwo>);
    zeb::RegisterRoutine("testlib", kWide, &Scripted14<kWide>);
    zeb::RegisterRoutine("testlib", kVec, &Scripted14<kVec>);
    zeb::RegisterRoutine("testlib", kOne, &Scripted14<kOne>);
    zeb::RegisterRoutine("testlib", kNone, &Scripted14<kNone>);
    zeb::RegisterRoutine("testlib", kAlways, &Scripted14<kAlways>);
    zeb::RegisterRoutine("testlib", kDeriv, &Scripted14<kDeriv>);
    // The one name registered with the 16-argument form; its argument order differs, so the
    // function has to match the form its procedure class calls.
    zeb::RegisterRoutine("testlib", kDeriv16, &Scripted16<kDeriv16>);
    zeb::RegisterRoutine("testlib", kPost, &Scripted14<kPost>);
    zeb::RegisterRoutine("testlib", kCalls, &Scripted14<kCalls>);
    zeb::RegisterRoutine("testlib", kPreset, &Scripted14<kPreset>);
    zeb::RegisterRoutine("testlib", kList, &Scripted14<kList>);
    zeb::RegisterRoutine("testlib", kC, &Scripted14<kC>);
    zeb::RegisterRoutine("testlib", kPhases, &Scripted14<kPhases>);
}

ScriptedRoutines::~ScriptedRoutines() {
    zeb::UnregisterRoutines();
    // The unregister call takes no library name, so the recording routines are put back here for
    // the tests that follow.
    RegisterRecordingRoutines();
    g_routines = nullptr;
}

void* RegisterRecordingRoutines() {
    // The static makes the load happen once; later calls just register again. The library is not
    // closed, so the function pointers given to the host stay valid. RTLD_NOW makes an unresolved
    // function fail here, not in the middle of a test.
    static void* const library =
        dlopen(TOLVANE_TEST_ROUTINE_DIR "/librecording.so", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        ADD_FAILURE() << "cannot load the recording routines: " << dlerror();
        return nullptr;
    }
    const auto entry = [](const char* routine) { return dlsym(library, routine); };
    // dlsym returns an untyped pointer, so the cast alone fixes the form; it has to agree with the
    // routine's real parameter list.
    zeb::RegisterRoutine("recording", "RecSquares14",
                         reinterpret_cast<RK_Routine14>(entry("RecSquares14")));
    zeb::RegisterRoutine("recording", "RecFail14",
                         reinterpret_cast<RK_Routine14>(entry("RecFail14")));
    zeb::RegisterRoutine("recording", "RecSquares16",
                         reinterpret_cast<RK_Routine16>(entry("RecSquares16")));
    return library;
}

namespace {
class RecordingRoutines : public testing::Environment {
public:
    void SetUp() override { RegisterRecordingRoutines(); }
};
// GoogleTest wants environments added before the tests run, which a static initialiser ensures; it
// also takes ownership of the object. The variable exists just to make the call.
[[maybe_unused]] testing::Environment* const g_recording =
    testing::AddGlobalTestEnvironment(new RecordingRoutines);
} // namespace

void ScriptedRoutines::Default(RoutineCall& call) {
    // The input count is the distance between the first input and the first output, which needs
    // one slot per value and no gaps. With offsets 1 and 3 there are two inputs; values 2 and 3
    // give outputs 5, 10 and so on.
    const int inputs = call.outputOffsets[0] - call.inputOffsets[0];
    double sum = 0.0;
    for (int j = 0; j < inputs; ++j) sum += call.In(j);
    // The 16-argument form leaves nOutputs at -1, which counts as one output here.
    const int outputs = call.nOutputs > 0 ? call.nOutputs : 1;
    for (int o = 0; o < outputs; ++o) call.Out(o) = (o + 1) * sum;
}

// Runs the model's own residuals first, then the procedure's, which write from position 0. The
// vector must have exactly the size the procedure fills, or the check on pos fails. A result of -1
// can also mean that no procedure was found.
int ProcedureModel::Residuals(std::vector<double>& out) {
    model.Residuals(out.data(), 0, 0);
    RK_ProcedureType* p = model.ProcedureEquation(1, kId);
    if (!p) return -1;
    int pos = 0;
    const int result = p->Residuals(out.data(), pos);
    EXPECT_EQ(pos, static_cast<int>(out.size()));
    return result;
}

// As for Residuals, with one slot for each nonzero: a scalar output with two scalar inputs needs
// three.
int ProcedureModel::Jacobian(std::vector<double>& out) {
    model.Jacobian(out.data(), 0, 0);
    RK_ProcedureType* p = model.ProcedureEquation(0, 0);
    if (!p) return -1;
    int pos = 0;
    const int result = p->Jacobian(out.data(), pos);
    EXPECT_EQ(pos, static_cast<int>(out.size()));
    return result;
}

// Writes the value cell directly, where Fix and Bound go through Assign with an RK_Value.
void Set(RK_REALVARIABLE& v, double x) {
    *v.RealCell() = x;
}

void Fix(RK_REALVARIABLE& v) {
    RK_Value spec(RK_FIXED, RK_Value::kUserFlag);
    v.SPEC().Assign(&spec);
}

void Bound(RK_REALVARIABLE& v, double lower, double upper) {
    RK_Value l = RK_Value::User(lower);
    RK_Value u = RK_Value::User(upper);
    v.LOWER().Assign(&l);
    v.UPPER().Assign(&u);
}

} // namespace proctest
