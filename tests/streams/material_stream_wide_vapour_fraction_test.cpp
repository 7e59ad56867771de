// On the driver: a feed given a vapour fraction beyond 0 and 1, which the flash's rows read as
// the absent phase's shortfall (VFR = VF - VFACTOR + LFACTOR): beyond 1 the vapour alone, its
// liquid short of forming by VFR - 1 (1 - sum y / K); below 0 the liquid alone, its vapour short
// by -VFR (1 - sum K x). Judged by the routine's T-P flash at the converged state, called
// directly. The procedures of a vapour fraction take one within 0 and 1: given one beyond, they
// are refused, naming the basis.
#include "props/two_phase_flash.h"
#include "streams/stream_start_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

const stream_start::Feed kBenzeneToluene{
    {"BENZENE", "TOLUENE"}, {0.5, 0.5}, "Vapor-Liquid", 1.01325};

// The stream of benzene/toluene on `basis` given `vfr`, solved from the defaults.
std::pair<std::unique_ptr<stream_start::Sheet>, sim::SolveReport> Solved(const char* basis,
                                                                         double vfr) {
    auto s = stream_start::GivenStream(kBenzeneToluene, basis, "VFR");
    for (size_t i = 0; i < kBenzeneToluene.components.size(); ++i)
        EXPECT_TRUE(
            s->sheet.SetValue("S.ZR." + kBenzeneToluene.components[i], kBenzeneToluene.z[i]));
    EXPECT_TRUE(s->sheet.SetValue("S.VFR", vfr));
    const sim::SolveReport report = s->sheet.Solve({});
    return {std::move(s), report};
}

TEST(MaterialStreamWideVapourFraction, IsTheRoutinesStateWhoseAbsentPhaseFallsShortByItsExcess) {
    const props::ComponentSet set = stream_start::SetOf(kBenzeneToluene);
    for (const double vfr : {1.5, -0.5})
        for (const char* basis : {"Equation", "Procedure", "ProcedurePH"}) {
            SCOPED_TRACE(std::string(basis) + ", VFR = " + std::to_string(vfr));
            const auto [s, report] = Solved(basis, vfr);
            ASSERT_TRUE(report.converged) << report.message;
            EXPECT_FALSE(report.byBlocks);
            EXPECT_LE(report.iterations, 2);
            const props::TwoPhaseState routine =
                props::flash_tp(set, stream_start::Value(s->sheet, "S.T"), kBenzeneToluene.p,
                                kBenzeneToluene.z)
                    .value();
            EXPECT_EQ(routine.vf, vfr > 1.0 ? 1.0 : 0.0);
            EXPECT_NEAR(1.0 - routine.incipient_sum, vfr > 1.0 ? vfr - 1.0 : -vfr, 1e-6);
        }
}

TEST(MaterialStreamWideVapourFraction, IsRefusedByTheProceduresOfAVapourFraction) {
    for (const double vfr : {1.5, -0.5})
        for (const char* basis : {"ProcedurePV", "ProcedureTV"}) {
            SCOPED_TRACE(std::string(basis) + ", VFR = " + std::to_string(vfr));
            const auto [s, report] = Solved(basis, vfr);
            EXPECT_FALSE(report.converged);
            EXPECT_EQ(report.message.rfind("S.PFLASH2.1: ", 0), 0u) << report.message;
            EXPECT_NE(report.message.find("beyond 0 and 1"), std::string::npos) << report.message;
            EXPECT_NE(report.message.find(std::string("\"") + basis + "\""), std::string::npos)
                << report.message;
        }
}

} // namespace
