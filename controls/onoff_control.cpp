#include "controls/onoff_control.h"

#include "controls/divisors.h"
#include "frame/vocabulary/options.h"
#include "procedures/machinery/procedure_call_site.h"
#include "procedures/utility/utility_procedures.h"

using namespace tolvane;

namespace {
// The identifier of the solution-mode query among the block's procedure calls.
constexpr int kSolutionModeCall = 180090304;
// The output lag, seconds times the output span: 3600 * 0.00001 as the product rounds.
constexpr double kOutputLag = 3600 * 0.00001;
} // namespace

const char* RK_ONOFFCONTROL::kScriptLines[] = {
    "Initialize",
    "' Initialize controller parameters using steady state values\n",
    "' of measured and manipulated variables\n",
    "\n",
    "On Error Resume Next\n",
    "\n",
    "MeasVal = 50  ' Default value in case not connected and next statement fails\n",
    "MeasVal = PV.InputVariable.Value\n",
    "SPo.value = MeasVal\n",
    "SP.Value = MeasVal\n",
    "PV.Value = MeasVal\n",
    "If MeasVal>0.0 Then\n",
    "  PVmax.Value = 2.0*MeasVal\n",
    "  PVmin.Value = 0.0\n",
    "Else\n",
    "  PVmax.Value = 0.0\n",
    "  PVmin.Value = 2.0*MeasVal\n",
    "End If\n",
    "\n",
    "If OP.OutputVariables.Count > 0 Then  ' Only initialize if output is connected\n",
    "  ManipVal = OP.OutputVariables.item(1).value\n",
    "  OPMan.Value = ManipVal\n",
    "  OP.Value = ManipVal\n",
    "  ' Check if the OP is connected to a valve position\n",
    "  If (OP.OutputVariables.Item(1).Parent.TypeName = \"Valve\") And _\n",
    "     (Right(OP.OutputVariables.Item(1).Name,3) = \"Pos\") Then\n",
    "    ' Set the output range appropriate for a valve position\n",
    "    OPmax.Value = 100.0\n",
    "    OPmin.Value = 0.0\n",
    "  Else\n",
    "    ' Set the output range \n",
    "    If ManipVal>0.0 Then \n",
    "      OPmax.Value = 2.0*ManipVal\n",
    "      OPmin.Value = 0.0\n",
    "    Else\n",
    "      OPmax.Value = 0.0\n",
    "      OPmin.Value = 2.0*ManipVal\n",
    "    End If\n",
    "  End If\n",
    "End If\n",
    "\n",
    "If (Abs(PVmax.value - PVmin.value) < 1E-5) or (Abs(OPmax.value - OPmin.value) < 1E-5) "
    "Then\n",
    "  MsgBox \"The range for PV or OP is unusually small.  Please check the values on the "
    "Ranges tab.\"\n",
    "End If\n",
    nullptr,
};

void RK_ONOFFCONTROL::Members(tolvane::Members& m) {
    TOLVANE_ADD(ACTION, "Controller action");
    TOLVANE_ADD(PVCLIPPING, "Clip PV between min and max");
    TOLVANE_ADD(SPCLIPPING, "Clip SP between min and max");
    TOLVANE_ADD(OPCLIPPING, "Clip output between min and max");
    TOLVANE_ADD(PVTRACK, "SP tracks PV when in manual");
    TOLVANE_ADD(TIMESCALER);
    TOLVANE_ADD(PV, "Process variable");
    TOLVANE_ADD(OP, "Controller output");
    TOLVANE_ADD(SP, "Set point");
    TOLVANE_ADD(AUTOMAN, "0=Auto, 1=Manual");
    TOLVANE_ADD(SPO, "Steady state set point");
    TOLVANE_ADD(DBLOW, "Lower dead band");
    TOLVANE_ADD(DBHI, "Upper dead band");
    TOLVANE_ADD(OPMAN, "Manual/initial output");
    TOLVANE_ADD(OPSS, "Steady state manual output");
    TOLVANE_ADD(OPMIN, "Output range minimum");
    TOLVANE_ADD(OPMAX, "Output range maximum");
    TOLVANE_ADD(PVMIN, "PV range minimum");
    TOLVANE_ADD(PVMAX, "PV range maximum");
    TOLVANE_ADD(PVFILTER, "PV filter time constant");
    TOLVANE_ADD(SPFILTER);
    TOLVANE_ADD(OPS, "Scaled output signal");
    TOLVANE_ADD(PVS, "Scaled input signal");
    TOLVANE_ADD(PVSF);
    TOLVANE_ADD(SPS, "Scaled current set point");
    TOLVANE_ADD(DBHIS, "Scaled Upper dead band");
    TOLVANE_ADD(DBLOWS, "Scaled lower dead band");
    TOLVANE_ADD(TOL);
    TOLVANE_ADD(OPMANS);
    TOLVANE_ADD(SOLMODE);
}

void RK_ONOFFCONTROL::Assignments(tolvane::Assignments& a) {
    a(PVCLIPPING, "Yes");
    a(SPCLIPPING, "Yes");
    a(OPCLIPPING, "Yes");
    a(PVTRACK, "Yes");
    a(TIMESCALER, (*GLOBALTIMESCALER).v());
    a(PV.SPEC(), RK_FIXED);
    a(PV.RECORD(), true);
    a(OP.RECORD(), true);
    a(SP.SPEC(), RK_INITIAL);
    a(SP, 50);
    a(SP.RECORD(), true);
    a(AUTOMAN.SPEC(), RK_FIXED);
    a(AUTOMAN, 0);
    a(SPO.SPEC(), RK_FIXED);
    a(SPO, 50);
    a(DBLOW.SPEC(), RK_FIXED);
    a(DBLOW, 1);
    a(DBHI.SPEC(), RK_FIXED);
    a(DBHI, 1);
    a(OPMAN.SPEC(), RK_INITIAL);
    a(OPMAN, 50);
    a(OPSS.SPEC(), RK_FIXED);
    a(OPSS, 50);
    a(OPMIN.SPEC(), RK_FIXED);
    a(OPMIN, 0);
    a(OPMAX.SPEC(), RK_FIXED);
    a(OPMAX, 100);
    a(PVMIN.SPEC(), RK_FIXED);
    a(PVMIN, 0);
    a(PVMAX.SPEC(), RK_FIXED);
    a(PVMAX, 100);
    a(PVFILTER.SPEC(), RK_FIXED);
    a(PVFILTER, 1.0 / 30);
    a(PVFILTER.LOWER(), 0.001);
    a(SPFILTER, 1.0 / 60);
    a(OPS, 50);
    a(OPS.RECORD(), true);
    a(PVS, 50);
    a(PVS.RECORD(), true);
    a(PVSF.SPEC(), RK_RATEINITIAL);
    a(PVSF, 50);
    a(PVSF.RECORD(), true);
    a(SPS, 50);
    a(SPS.RECORD(), true);
    a(DBHIS, 50);
    a(DBLOWS, 50);
    a(TOL, 0.0001);
    a(OPMANS, 50);
    a(SOLMODE, 4);
    if (PV.ISCONNECTED().Logical()) a(PV.SPEC(), RK_FREE);
}

void RK_ONOFFCONTROL::Equations(Model& m) {
    RequireDivisor(TIMESCALER);
    // The ranges scale the signals to percent; an empty dead band leaves an automatic output
    // nothing to rest in, so that a run could only switch it back and forth without end.
    m.above(OPMAX, OPMIN);
    m.above(PVMAX, PVMIN);
    m.positiveInRuns({&DBLOW, &DBHI}, "the dead band is empty: the output would only chatter",
                     [this] { return AUTOMAN.fv() < 0.5; });
    // The solution mode is steady within TOL of 1: below 0 nothing is, and a steady solve would
    // take the rows of a run.
    m.notNegative(TOL, "the tolerance of the solution mode: below 0 no solve is steady");
    // Percent of a range.
    const auto scaled = [](RK_VarParam& x, RK_VarParam& low, RK_VarParam& high) {
        return 100 * (x - low) / (high - low);
    };
    const auto dynamic = [&] { return fabs(-1.0 + SOLMODE) > TOL; };
    const auto manual = [&] { return AUTOMAN > 0.5 && AUTOMAN < 1.5; };
    const auto automatic = [&] { return AUTOMAN < 0.5; };
    const auto insideBand = [&] { return SPS - PVSF < DBLOWS && PVSF - SPS < DBHIS; };
    const auto towardMinimum = [&] {
        return (SPS - PVSF > 0 && text("Direct") == ACTION) ||
               (SPS - PVSF < 0 && text("Reverse") == ACTION);
    };
    const auto lagTo = [&](RK_VarParam& end) {
        return Res(kOutputLag * der(OPMAN) / TIMESCALER / (OPMAX - OPMIN) + (OPMAN - end));
    };
    const auto steadyOutput = [&] { return Eq(OP, fmin2(fmax2(OPMIN, OPSS), OPMAX)); };
    // A dynamic, automatic output outside the band lags to the end its direction gives.
    const auto automaticOutput = [&] {
        return If(insideBand(), Eq0(der(OPMAN)), If(towardMinimum(), lagTo(OPMIN), lagTo(OPMAX)));
    };

    // The solution-mode query runs always; it stands under the block's first condition number.
    m.when(true, [&] {
        m.call(Procedure<RKProc_PSOLMODE>(0, [&](auto& p) { p.Argument(SOLMODE); }),
               kSolutionModeCall, 0);
    });
    m.ifNumber(2);
    // The PV is clipped in dynamic runs only.
    m.add(If(text("Yes") == PVCLIPPING && dynamic(),
             Eq(PVS, fmax2(0, fmin2(100, scaled(PV, PVMIN, PVMAX)))),
             Eq(PVS, scaled(PV, PVMIN, PVMAX))));
    m.when(
        is(SPCLIPPING, "Yes"), [&] { m.eq(SPS, fmax2(0, fmin2(100, scaled(SP, PVMIN, PVMAX)))); },
        [&] { m.eq(SPS, scaled(SP, PVMIN, PVMAX)); });
    m.eq(DBHIS, 100 * DBHI / (PVMAX - PVMIN));
    m.eq(DBLOWS, 100 * DBLOW / (PVMAX - PVMIN));
    m.eq(OPS, scaled(OP, OPMIN, OPMAX));
    m.eq(OPMANS, scaled(OPMAN, OPMIN, OPMAX));
    m.res(60.0 * (PVFILTER * der(PVSF)) / TIMESCALER + (PVSF - PVS));

    // The set point: held in dynamic runs, tracking the PV in manual when asked to.
    const bool tracking = is(PVTRACK, "Yes");
    if (tracking) {
        RequireDivisor(SPFILTER);
        // In manual a run moves the set point towards the PV at the rate 1 / SPFILTER.
        m.positiveInRuns({&SPFILTER},
                         "the set point's tracking filter: below 0 the set point runs away from "
                         "the PV",
                         [this] { return AUTOMAN.fv() > 0.5 && AUTOMAN.fv() < 1.5; });
    }
    m.number(11);
    m.add(If(dynamic(),
             If(manual(),
                Pick(tracking,
                     Eq(3600 * der(SP) / TIMESCALER / fmax2(1, PVMAX),
                        60 / SPFILTER / fmax2(1, PVMAX) * (PV - SP)),
                     Eq0(der(SP))),
                Eq0(der(SP))),
             If(manual(), Pick(tracking, Eq(SP, PV), Eq(SP, SPO)), Eq(SP, SPO))));

    // The output: a block whose OP drives another variable holds OPMAN at steady state in
    // automatic; otherwise the steady state fixes OP by OPSS.
    m.ifNumber(9);
    m.when(
        OP.ISCONNECTEDASOUTPUT().Logical(),
        [&] {
            m.add(If(dynamic(), If(automatic(), automaticOutput(), Eq0(der(OPMAN))),
                     If(automatic(), Eq0(der(OPMAN)), steadyOutput())));
        },
        [&] {
            m.add(
                If(dynamic(), If(automatic(), automaticOutput(), Eq0(der(OPMAN))), steadyOutput()));
        });
    m.ifNumber(19);
    m.when(
        is(OPCLIPPING, "Yes"), [&] { m.eq(OP, fmax2(OPMIN, fmin2(OPMAX, OPMAN))); },
        [&] { m.eq(OP, OPMAN); });
}

TOLVANE_DEFINE_ROOT(ONOFFCONTROL);
