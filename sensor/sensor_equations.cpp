/*
 * Builds the equations of a stream sensor from its option strings. Equations first checks the
 * externals, then runs one helper per group of rows, each writing into the same Model and sharing
 * the sensor's members and the component set. The selected property sub-model is tied to the
 * stream and to the sensor's phase variables; from these come the reported temperature and ZPROPS,
 * the composition that the assay and pH calls take. Mixture densities, true-component flows,
 * cumulative flows and polymer attributes are added when their options ask for them.
 */
#include "frame/printer.h"
#include "procedures/transport/transport_procedures.h"
#include "procedures/utility/utility_procedures.h"
#include "properties/common/external_types.h"
#include "properties/common/property_method.h"
#include "sensor/sensor_terms.h"

using namespace tolvane;
using namespace tolvane::sensor;

namespace {

// The liquid phases of the options with two liquids.
bool TwoLiquids(const RK_STRMSENSOR& s) {
    return is(s.VALIDPHASES, kLiquidFreeWater) || is(s.VALIDPHASES, kVaporLiquidFreeWater) ||
           is(s.VALIDPHASES, kVaporLiquidLiquid);
}

// Whether the phase that `PROPPHASE` names is one the selected sub-model computes. A phase it
// does not compute ("Vapor" with "Liquid-FreeWater", a single liquid with "Vapor-Liquid") would
// leave ZPROPS bound to compositions nothing determines, or to nothing at all; the property
// procedures then take the stream's composition instead.
bool PhaseComputed(const RK_STRMSENSOR& s) {
    if (is(s.PROPPHASE, "Vapor"))
        return is(s.VALIDPHASES, kVaporLiquid) || is(s.VALIDPHASES, kVaporLiquidFreeWater) ||
               is(s.VALIDPHASES, kVaporLiquidLiquid);
    // Separate liquids exist with two-liquid options alone, whereas the plain "Liquid" below also
    // accepts the single liquid of a vapour-liquid flash.
    if (is(s.PROPPHASE, "1st liquid") || is(s.PROPPHASE, "2nd liquid")) return TwoLiquids(s);
    if (is(s.PROPPHASE, "Liquid")) return is(s.VALIDPHASES, kVaporLiquid) || TwoLiquids(s);
    // "Total" and unrecognised names end here, as does a one-phase option whatever PROPPHASE says;
    // the caller then binds ZPROPS to the stream's composition.
    return false;
}

// The liquids' fractions summing to no more than this, the row that weighs the liquids'
// compositions by them holds within the solve's absolute tolerance whatever ZPROPS is: the state
// has no liquid whose composition the procedures could take (a vapour, or one at its dew point).
constexpr double kNoLiquid = 1e-9;
constexpr const char* kNoLiquidWhy =
    "PROPPHASE \"Liquid\" takes the liquids' mixture, weighed by their fractions, and the state "
    "holds no liquid: the row leaves ZPROPS undetermined";

// Every external stands for a member of the enclosing stream of its own type; else the first
// that does not is reported to the set-up.
bool Bound(RK_STRMSENSOR& s) {
    // These members are reached through pointers that the groups dereference, so the check has to
    // pass before a row is written.
    return ExternalsOfTheirTypes(s.F, s.FV, s.H, s.MWC, s.P, s.TSTREAM, s.Z);
}

// The reported temperature, and the composition the property procedures take.
void TemperatureAndComposition(Model& m, RK_STRMSENSOR& s, const TXValue& c) {
    const bool calc = is(s.CALCPHASEPROPS, "Yes");
    m.number(1);
    // TFLASH is the temperature bound to the selected sub-model. Without phase properties nothing
    // is flashed, and the stream's own temperature is reported.
    m.when(
        calc, [&] { m.eq(s.T, s.TFLASH); }, [&] { m.eq(s.T, *s.TSTREAM); });
    // Returns a deferred action, so the composition rows are written only for the branch that is
    // taken.
    const auto each = [&](auto& phase) {
        return [&] { m.each(c, [&](const char* i) { m.eq(s.ZPROPS(i), phase(i)); }); };
    };
    const bool mixture = is(s.CALCPHASEPROPS, "No") || is(s.VALIDPHASES, kVaporOnly) ||
                         is(s.VALIDPHASES, kLiquidOnly) || is(s.PROPPHASE, "Total") ||
                         !PhaseComputed(s);
    // The nested choices exclude one another, so ZPROPS(i) gets one defining row per component.
    // Adding a phase means extending PhaseComputed as well, or the mixture test catches it before
    // its branch is reached.
    m.when(mixture, each(*s.Z), [&] {
        m.when(is(s.PROPPHASE, "Vapor"), each(s.Y), [&] {
            m.when(is(s.PROPPHASE, "1st liquid") && TwoLiquids(s), each(s.X1), [&] {
                m.when(is(s.PROPPHASE, "2nd liquid") && TwoLiquids(s), each(s.X2), [&] {
                    m.when(is(s.PROPPHASE, "Liquid") && is(s.VALIDPHASES, kVaporLiquid), each(s.X),
                           [&] {
                               // Both liquids are merged by their fractions: with LF1 = 0.2, LF2 =
                               // 0.3, X1(i) = 0.5 and X2(i) = 0.1 the row reads 0.5 ZPROPS(i) =
                               // 0.13, so ZPROPS(i) = 0.26. Keeping the sum as a factor on the
                               // left avoids dividing by zero when there is no liquid, but the row
                               // then becomes 0 = 0, which is the case the threshold and message
                               // given to m.weights describe.
                               m.when(is(s.PROPPHASE, "Liquid") && TwoLiquids(s), [&] {
                                   m.weights({&s.LF1, &s.LF2}, kNoLiquid, kNoLiquidWhy);
                                   m.each(c, [&](const char* i) {
                                       m.eq((s.LF1 + s.LF2) * s.ZPROPS(i),
                                            s.LF1 * s.X1(i) + s.LF2 * s.X2(i));
                                   });
                               });
                           });
                });
            });
        });
    });
}

// Each group binds one member of the selected property sub-model to the stream or the sensor.
void SubModelBindings(Model& m, RK_STRMSENSOR& s, const TXValue& c) {
    using W = RK_PROPS_LWE;
    using F2 = RK_PROPS_FLASH2;
    // The conditions repeat those of IndexSets, which creates element 1 of a sub-model array only
    // for the selected option. The two must change together, or a block would refer to a sub-model
    // that was not created.
    m.number(9);
    // The last argument names the member holding the composition, since the vapour sub-model calls
    // it Y and the liquid one X.
    SinglePhaseBlock(m, s, s.PVAP, Selects(s, kVaporOnly), c, &RK_PROPS_VAPOR::Y);
    SinglePhaseBlock(m, s, s.PLIQ, Selects(s, kLiquidOnly), c, &RK_PROPS_LIQUID::X);
    Block(m, s.PLIQW, Selects(s, kLiquidFreeWater), c, Scalar(&W::T, s.TFLASH), Scalar(&W::P, *s.P),
          Composition(&W::Z, *s.Z), Composition(&W::X1, s.X1), Composition(&W::X2, s.X2),
          Scalar(&W::LF1, s.LF1), Scalar(&W::LF2, s.LF2), Scalar(&W::H, *s.H),
          Scalar(&W::HL1, s.HL1), Scalar(&W::HL2, s.HL2), Scalar(&W::RHOL1, s.RHOL1),
          Scalar(&W::RHOL2, s.RHOL2), Scalar(&W::MWL1, s.MWL1), Scalar(&W::MWL2, s.MWL2));
    // Pressure, feed composition and enthalpy are tied to the stream, while T goes to the sensor's
    // own TFLASH. This fits the "ProcedurePH" basis set in Assignments: the flash takes P and H,
    // and the temperature is a result.
    Block(m, s.PFLASH2, Selects(s, kVaporLiquid), c, Scalar(&F2::T, s.TFLASH), Scalar(&F2::P, *s.P),
          Composition(&F2::Z, *s.Z), Composition(&F2::X, s.X), Composition(&F2::Y, s.Y),
          Scalar(&F2::VF, s.VF), Scalar(&F2::LF, s.LF), Scalar(&F2::H, *s.H), Scalar(&F2::HL, s.HL),
          Scalar(&F2::HV, s.HV), Scalar(&F2::RHOV, s.RHOV), Scalar(&F2::RHOL, s.RHOL),
          Scalar(&F2::MWV, s.MWV), Scalar(&F2::MWL, s.MWL));
    // The free-water and the rigorous three-phase sub-models share one template, so a binding
    // changed there affects both options.
    ThreePhaseBlock<RK_PROPS_FLASH2W>(m, s, s.PFLASH2W, Selects(s, kVaporLiquidFreeWater), c);
    ThreePhaseBlock<RK_PROPS_FLASH3>(m, s, s.PFLASH3, Selects(s, kVaporLiquidLiquid), c);
}

// The mixture's molar weight and densities from the phases'.
void MixtureProperties(Model& m, RK_STRMSENSOR& s, const TXValue& c) {
    const auto molarWeight = [&] { m.eq(s.MW, helper::Sum(c, MolarMass(s))); };
    const auto massDensity = [&](RK_VarParam& mass, RK_VarParam& molar, RK_VarParam& weight) {
        m.eq(mass, molar * weight);
    };
    m.number(87);
    m.when(is(s.CALCPHASEPROPS, "Yes"), [&] {
        m.when(
            is(s.VALIDPHASES, kLiquidFreeWater),
            [&] {
                molarWeight();
                // Molar volumes add, weighted by mole fraction: LF1 = 0.25, RHOL1 = 10 and RHOL2 =
                // 50 give 0.025 + 0.015 = 0.04, hence RHO = 25. The second share is written as 1 -
                // LF1, so the shares always sum to one in this row.
                m.eq(1, s.RHO * (s.LF1 / s.RHOL1 + (1 - s.LF1) / s.RHOL2));
                massDensity(s.RHOML1, s.RHOL1, s.MWL1);
                massDensity(s.RHOML2, s.RHOL2, s.MWL2);
            },
            [&] {
                m.when(
                    is(s.VALIDPHASES, kVaporLiquid),
                    [&] {
                        molarWeight();
                        m.eq(1, s.RHO * (s.VF / s.RHOV + (1 - s.VF) / s.RHOL));
                        massDensity(s.RHOML, s.RHOL, s.MWL);
                        massDensity(s.RHOMV, s.RHOV, s.MWV);
                    },
                    [&] {
                        m.when(is(s.VALIDPHASES, kVaporLiquidLiquid) ||
                                   is(s.VALIDPHASES, kVaporLiquidFreeWater),
                               [&] {
                                   molarWeight();
                                   // The second liquid takes what the other phases leave: VF = 0.5
                                   // and LF1 = 0.3 give it a share of 0.2.
                                   m.eq(1, s.RHO * (s.VF / s.RHOV + s.LF1 / s.RHOL1 +
                                                    (1 - s.VF - s.LF1) / s.RHOL2));
                                   massDensity(s.RHOML1, s.RHOL1, s.MWL1);
                                   massDensity(s.RHOML2, s.RHOL2, s.MWL2);
                                   massDensity(s.RHOMV, s.RHOV, s.MWV);
                               });
                    });
            });
        // Sits outside the phase choice because it applies to every option with phase properties.
        // For vapour only or liquid only no branch above matches, and this is the one row the
        // group writes.
        massDensity(s.RHOM, s.RHO, s.MW);
    });
}

// Gate for the optional groups. A name tested here must also be in the list that Assignments
// stores in VALIDPROPERTIES, otherwise Equations tells the user that it selects nothing even
// though its rows are written.
bool Listed(const RK_STRMSENSOR& s, const char* property) {
    return set_contains(property, &s.PROPERTYLIST.Value());
}

// The true components of the stream's composition, and their flows by phase.
void TrueComposition(Model& m, RK_STRMSENSOR& s, const TXValue& c) {
    m.number(101);
    m.when(Listed(s, "True Composition"), [&] {
        // Arguments are positional: temperature, pressure and composition go in, then come the
        // vapour, liquid and solid compositions, the vapour and solid fractions and the mole
        // ratio. Swapping two of the same kind would still compile and would mix up the phases.
        m.call(Procedure<RKProc_PTRUECMPVLS>(0, s.ComponentList(),
                                             [&](auto& p) {
                                                 p.Argument(s.T);
                                                 p.Argument(*s.P);
                                                 ArrayArgument(p, *s.Z, c);
                                                 ArrayArgument(p, s.TRUE_Y, c);
                                                 ArrayArgument(p, s.TRUE_X, c);
                                                 ArrayArgument(p, s.TRUE_S, c);
                                                 p.Argument(s.TRUE_VF);
                                                 p.Argument(s.TRUE_SF);
                                                 p.Argument(s.TRUEAPPRATIO);
                                             }),
               180622464, 0);
        m.eq(s.TRUETOTALFLOW, *s.F * s.TRUEAPPRATIO);
        // Liquid is the remainder, as the call returns no liquid fraction. A true total of 100
        // with TRUE_VF = 0.3 and TRUE_SF = 0.1 splits into 60 liquid, 10 solid and 30 vapour.
        m.eq(s.TRUETOTALLIQUIDFLOW, s.TRUETOTALFLOW * (1 - s.TRUE_SF - s.TRUE_VF));
        m.eq(s.TRUETOTALSOLIDFLOW, s.TRUETOTALFLOW * s.TRUE_SF);
        m.eq(s.TRUETOTALVAPORFLOW, s.TRUETOTALFLOW * s.TRUE_VF);
        m.each(c, [&](const char* i) {
            m.eq(s.TRUESOLIDFLOW(i), s.TRUE_S(i) * s.TRUETOTALFLOW * s.TRUE_SF);
            m.eq(s.TRUELIQUIDFLOW(i), s.TRUE_X(i) * s.TRUETOTALLIQUIDFLOW);
            m.eq(s.TRUEVAPORFLOW(i), s.TRUE_Y(i) * s.TRUETOTALFLOW * s.TRUE_VF);
        });
        // Summing the phase flows gives the component total without needing an overall true
        // composition, which the procedure does not return.
        m.each(c, [&](const char* i) {
            m.eq(s.TRUEFLOW(i), s.TRUESOLIDFLOW(i) + s.TRUELIQUIDFLOW(i) + s.TRUEVAPORFLOW(i));
        });
    });
}

// The assay properties and the pH of the property composition, one group each: the property's
// name in `PROPERTYLIST`, its call and the call's arguments after the composition.
template <class Proc, class Extra>
void PropertyCall(Model& m, RK_STRMSENSOR& s, const TXValue& c, const char* property,
                  const char* code, int id, Extra extra) {
    // The hook extra runs twice, with true before the composition and false after it, so one
    // template serves procedures whose arguments differ on either side. A null code leaves out the
    // leading property code.
    m.when(Listed(s, property), [&] {
        m.call(Procedure<Proc>(0, s.ComponentList(),
                               [&](auto& p) {
                                   if (code) p.Argument(code);
                                   extra(p, true);
                                   ArrayArgument(p, s.ZPROPS, c);
                                   extra(p, false);
                               }),
               id, 0);
    });
}

// Each call evaluates ZPROPS, so PROPPHASE decides which phase these results describe.
void AssayProperties(Model& m, RK_STRMSENSOR& s, const TXValue& c) {
    // Covers the properties with a single output and no further input. The returned hook keeps a
    // reference, so it must be given a member of the sensor, not a temporary.
    const auto then = [](RK_VarParam& out) {
        return [&out](auto& p, bool before) {
            if (!before) p.Argument(out);
        };
    };
    m.number(110);
    PropertyCall<RKProc_PPROPZ>(m, s, c, "Specific Gravity (60/60 F)", "SG", 180627040, then(s.SG));
    PropertyCall<RKProc_PPROPZ>(m, s, c, "Watson UOP K-factor", "WAT", 180627728, then(s.WAT));
    PropertyCall<RKProc_PPROPZ>(m, s, c, "Cetane Number", "CETANENO", 180628432, then(s.CETANENO));
    PropertyCall<RKProc_PPROPZ>(m, s, c, "Reid Vapor Pressure", "REIDVP", 180630144,
                                then(s.REIDVP));
    // The distilled percentage is an extra input, so it precedes the result after the composition.
    PropertyCall<RKProc_PPROPZPCT>(m, s, c, "ASTM D86 Temperature", "D86T", 180630952,
                                   [&](auto& p, bool before) {
                                       if (before) return;
                                       p.Argument(s.PROPLVOLPCDIST);
                                       p.Argument(s.D86T);
                                   });
    // Takes the pressure ahead of the percentage; the order differs from the D86 call by that one
    // argument.
    PropertyCall<RKProc_PPROPZPPCT>(m, s, c, "ASTM D1160 Temperature", "D1160T", 180631832,
                                    [&](auto& p, bool before) {
                                        if (before) return;
                                        p.Argument(s.PROPPRESSURE);
                                        p.Argument(s.PROPLVOLPCDIST);
                                        p.Argument(s.D1160T);
                                    });
    // The pH call has no property code and needs temperature and pressure ahead of the
    // composition, which is why the hook acts on both passes.
    PropertyCall<RKProc_PPH>(m, s, c, "pH", nullptr, 180632672, [&](auto& p, bool before) {
        if (before) {
            p.Argument(s.T);
            p.Argument(*s.P);
        } else {
            p.Argument(s.PH);
        }
    });
}

// The cumulative flows: integrated from the stream's flows, or, in the solution mode 1, tied to
// minus their own derivatives; the branch follows the mode at every evaluation.
void CumulativeFlows(Model& m, RK_STRMSENSOR& s, const TXValue& c) {
    m.number(117);
    m.when(Listed(s, "Cumulative flows"), [&] {
        // The mode is itself a variable obtained from a procedure, so the choice below cannot be
        // settled while the rows are being built, unlike the option tests made with m.when.
        m.call(Procedure<RKProc_PSOLMODE>(0, [&](auto& p) { p.Argument(s.SOLMODE); }), 180633280,
               0);
        m.ifNumber(21);
        // SOLMODE is a real number, hence the tolerance: 1 gives 0 and takes the first branch, 0
        // gives 1 and takes the second. Both branches hold the same number of rows, two per
        // component plus one (7 for three components), and must stay matched so that the system
        // keeps its size when the mode changes.
        m.conditional(
            fabs(-1.0 + s.SOLMODE) < 1e-05,
            [&] {
                // Where the derivative is zero, this row holds the total at 0.
                m.each(c, [&](const char* i) { m.res(der(s.FCCUM(i)) + s.FCCUM(i)); });
                m.each(c, [&](const char* i) { m.res(der(s.FMCCUM(i)) + s.FMCCUM(i)); });
                m.res(der(s.FVCUM) + s.FVCUM);
            },
            [&] {
                m.each(c, [&](const char* i) {
                    // The factor converts between the model's time unit and the flow's: at
                    // TIMESCALER = 3600 it is 1, and at TIMESCALER = 1 a component flow of 7200
                    // gives a derivative of 2.
                    m.eq(der(s.FCCUM(i)) * (3600 / s.TIMESCALER), *s.F * (*s.Z)(i));
                });
                m.each(c, [&](const char* i) {
                    m.eq(der(s.FMCCUM(i)) * (3600 / s.TIMESCALER), *s.F * (*s.Z)(i) * (*s.MWC)(i));
                });
                m.eq(der(s.FVCUM) * (3600 / s.TIMESCALER), *s.FV);
            });
        // The overall moles and mass are sums of the integrated component totals, not states of
        // their own, so they need no initial value. FVCUM has no component parts and is integrated
        // directly above.
        m.eq(s.FCUM, helper::Sum(c, CumulativeMoles(s)));
        m.eq(s.FMCUM, helper::Sum(c, CumulativeMass(s)));
    });
}

// A polymer stream's attributes, copied from the sub-model with a liquid phase.
template <class E> void PolymerCopies(Model& m, RK_STRMSENSOR& s, E& e) {
    m.eq(e.ZMOMC, s.ZMOMC);
    // Only segments known to both sides get a row; one missing from either set would index a flow
    // that is not there.
    m.each(Intersection(e.SEGMENTS.Value(), s.SEGMENTS.Value()),
           [&](const char* g) { m.eq(e.SFLOWC(g), s.SFLOWC(g)); });
    m.eq(e.SMOMC, s.SMOMC);
}

void PolymerAttributes(Model& m, RK_STRMSENSOR& s) {
    // The element is looked up inside the inner function, when its branch runs, because array(1)
    // exists only for the selected option.
    const auto copies = [&](auto& array) { return [&] { PolymerCopies(m, s, array(1)); }; };
    m.number(126);
    m.when(is(s.POLYMER_IN_STREAM, "Yes") && is(s.CALCPHASEPROPS, "Yes"), [&] {
        // The options tested are those for which Assignments passes the segments on. Vapour only
        // is absent, so it writes no rows here.
        m.when(is(s.VALIDPHASES, kLiquidOnly), copies(s.PLIQ), [&] {
            m.when(is(s.VALIDPHASES, kLiquidFreeWater), copies(s.PLIQW), [&] {
                m.when(is(s.VALIDPHASES, kVaporLiquid), copies(s.PFLASH2), [&] {
                    m.when(is(s.VALIDPHASES, kVaporLiquidFreeWater), copies(s.PFLASH2W), [&] {
                        m.when(is(s.VALIDPHASES, kVaporLiquidLiquid), copies(s.PFLASH3));
                    });
                });
            });
        });
    });
}

} // namespace

void RK_STRMSENSOR::Equations(Model& m) {
    // Stops before any group is written, since the rows below dereference the externals.
    if (!Bound(*this)) return;
    // A name that is no property the sensor computes selects nothing; the user is told so.
    EachElement(Difference(PROPERTYLIST.Value(), VALIDPROPERTIES.Value()), [&](const char* name) {
        // A notice only: the set-up carries on, and the other names in the list keep their effect.
        TxPrint(1,
                "%s: PROPERTYLIST names \"%s\", which is no property the sensor computes; it "
                "selects nothing",
                engine::ObjectName(*this).c_str(), name);
    });
    const TXValue& c = Components(*this);
    TemperatureAndComposition(m, *this, c);
    SubModelBindings(m, *this, c);
    MixtureProperties(m, *this, c);
    TrueComposition(m, *this, c);
    AssayProperties(m, *this, c);
    CumulativeFlows(m, *this, c);
    PolymerAttributes(m, *this);
    m.number(141);
}
