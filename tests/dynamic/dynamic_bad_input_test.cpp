// A dynamic run checks what a user gives as a steady solve does: each row sets a flowsheet up from
// the library's defaults with a first-order lag to integrate beside one value a user plausibly
// gets wrong, and names what the refusal must say. A refused run integrates nothing, and nothing
// reaches standard error. A start outside its bounds is moved inside, with a warning, and a
// completed run warns of given values its solved state contradicts.
#include "first_order_models.h"
#include "sim/flowsheet.h"
#include "support/opened_sheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dynamic_input {

const std::vector<std::string> kBenzeneToluene = {"BENZENE", "TOLUENE"};

class Sheet : public test_support::OpenedSheet {
public:
    // A lag "TANK" from 40 toward its fixed input 60.
    void Lag() {
        auto* lag = new dynamic_test::Lag;
        lag->AddRef();
        Ok(m_sheet.Adopt(lag, "TANK"));
        Set("TANK.X", 40);
        Set("TANK.U", 60);
        Set("TANK.TAU", 0.1);
    }
    // The on/off controller "C" holding the lag in its band, as the control tests set it up.
    void Controlled() {
        Lag();
        Ok(m_sheet.Add("ONOFFCONTROL", "C"));
        Ok(m_sheet.ConnectSignal("TANK.X", "C.PV"));
        Ok(m_sheet.ConnectSignal("C.OP", "TANK.U"));
        Ok(m_sheet.SetSpec("TANK.U", RK_FREE));
        for (const auto& [path, value] : {std::pair{"C.SP", 50.0},
                                          {"C.SPO", 50.0},
                                          {"C.DBLOW", 1.0},
                                          {"C.DBHI", 1.0},
                                          {"C.OPMIN", 20.0},
                                          {"C.OPMAX", 80.0}})
            Set(path, value);
        Ok(m_sheet.SetText("C.ACTION", "Reverse"));
    }
    // A benzene/toluene feed "FEED" at 60 C and 1.2 bar, 100 kmol/h, on a composition basis.
    void Feed(const char* compbasis) {
        Ok(m_sheet.Add("MATERIALSTREAM", "FEED"));
        Ok(m_sheet.SetComponents("FEED", kBenzeneToluene));
        Ok(m_sheet.SetText("FEED.COMPBASIS", compbasis));
        Set("FEED.T", 60);
        Set("FEED.P", 1.2);
        Set("FEED.FR", 100);
    }
    // A two-phase flash "M" on the "Procedure" basis at 95 C and one atmosphere, its feed Z
    // fixed at `z` and every member its rows do not read fixed.
    void Flash(const std::vector<double>& z) {
        Ok(m_sheet.Add("PROPS_FLASH2", "M"));
        Ok(m_sheet.SetComponents("M", kBenzeneToluene));
        Ok(m_sheet.SetText("M.FLASHBASIS", "Procedure"));
        Ok(m_sheet.SetText("M.PROPMODE", "Rigorous"));
        Ok(m_sheet.Build());
        Fix("M.T", 95);
        Fix("M.P", 1.01325);
        for (size_t i = 0; i < kBenzeneToluene.size(); ++i) {
            Fix("M.Z." + kBenzeneToluene[i], z[i]);
            Ok(m_sheet.SetSpec("M.YIN." + kBenzeneToluene[i], RK_FIXED));
        }
        for (const char* member : {"M.ZMOMC", "M.SMOMC", "M.DSID"})
            Ok(m_sheet.SetSpec(member, RK_FIXED));
    }
    // Builds and runs for six minutes, capturing standard error meanwhile.
    sim::DynamicReport Run(std::string& errors) {
        testing::internal::CaptureStderr();
        Ok(m_sheet.Build());
        sim::DynamicOptions options;
        options.endTime = 0.1;
        options.interval = 0.01;
        options.record = {"TANK.X"};
        const sim::DynamicReport report = m_sheet.RunDynamic(options);
        errors = testing::internal::GetCapturedStderr();
        return report;
    }
};

struct Row {
    const char* name;
    std::function<void(Sheet&)> setUp;
    std::vector<std::string> expected; // every text appears in the refusal
};

TEST(DynamicInput, EveryRowIsRefusedBeforeTheRunNamingTheObjectAndTheValues) {
    const Row rows[] = {
        {"on/off controller filter time negative",
         [](Sheet& s) {
             s.Controlled();
             s.Set("C.PVFILTER", -1);
         },
         {"C.PVFILTER is -1", "below its lower bound 0.001"}},
        {"on/off controller tracking filter negative, in manual",
         [](Sheet& s) {
             s.Controlled();
             s.Set("C.AUTOMAN", 1);
             s.Set("C.SPFILTER", -1.0 / 60);
         },
         {"C: ", "ONOFFCONTROL C", "the fixed SPFILTER = -0.0166666667 is not above zero",
          "the set point runs away from the PV"}},
        {"on/off controller solution mode tolerance negative",
         [](Sheet& s) {
             s.Controlled();
             s.Set("C.TOL", -1e-4);
         },
         {"C: ", "ONOFFCONTROL C", "the fixed TOL = -0.0001 is negative"}},
        {"flash fractions over one",
         [](Sheet& s) {
             s.Lag();
             s.Flash({0.6, 0.6});
         },
         {"M: ", "PROPS_FLASH2 M", "Z(BENZENE) = 0.6", "Z(TOLUENE) = 0.6", "sum to 1.2"}},
        {"stream component flows all zero",
         [](Sheet& s) {
             s.Lag();
             s.Feed("Mole-Flow");
             s.Ok(s->Build());
             for (const std::string& c : kBenzeneToluene) s.Set("FEED.FCR." + c, 0);
         },
         {"FEED: ", "MATERIALSTREAM FEED", "FCR(BENZENE) = 0, FCR(TOLUENE) = 0 are all zero"}},
        {"stream total flow negative",
         [](Sheet& s) {
             s.Lag();
             s.Feed("Mole-Frac");
             s.Set("FEED.FR", -5);
         },
         {"FEED.FR is -5", "below its lower bound 0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sheet s;
        row.setUp(s);
        if (HasFailure()) return;
        std::string errors;
        const sim::DynamicReport report = s.Run(errors);
        EXPECT_FALSE(report.completed);
        EXPECT_EQ(report.status, -1);
        EXPECT_TRUE(report.table.times.empty());
        EXPECT_EQ(s->Error(), report.message);
        for (const std::string& text : row.expected)
            EXPECT_NE(report.message.find(text), std::string::npos) << text << " in:\n"
                                                                    << report.message;
        EXPECT_EQ(errors, "");
    }
}

// The filtered measurement is a state of the controller: started beyond its type's upper bound,
// the run starts it at the bound and says so, and the filter brings it into the band.
TEST(DynamicInput, AStateStartedOutsideItsBoundsStartsInsideWithAWarning) {
    Sheet s;
    s.Controlled();
    s.Set("C.PVSF", 5e9);
    std::string errors;
    const sim::DynamicReport report = s.Run(errors);
    ASSERT_TRUE(report.completed) << report.message;
    EXPECT_EQ(errors, "");
    const std::string warning = "C.PVSF: its start, 5e+09, is above its upper bound 1e+09";
    int warnings = 0;
    for (const sim::Message& m : s->Messages()) {
        EXPECT_GE(m.severity, 0) << m.Describe();
        warnings += m.severity == 1 && m.Describe().find(warning) != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
    const double filtered = dynamic_cast<RK_VarParam*>(s->Find("C.PVSF"))->fv();
    EXPECT_GT(filtered, 40);
    EXPECT_LT(filtered, 60);
}

// A completed run says what its solved state tells of the given values, as a converged solve
// does: concentrations of 100 kmol/m3 each are no liquid's at 60 C, whose density is near 10.
TEST(DynamicInput, ACompletedRunWarnsOfGivenValuesItsStateContradicts) {
    Sheet s;
    s.Lag();
    s.Feed("Mole-Conc");
    s.Ok(s->Build());
    for (const std::string& c : kBenzeneToluene) s.Set("FEED.C." + c, 100);
    std::string errors;
    const sim::DynamicReport report = s.Run(errors);
    ASSERT_TRUE(report.completed) << report.message;
    EXPECT_EQ(errors, "");
    std::vector<std::string> warnings;
    for (const sim::Message& m : s->Messages())
        if (m.severity == 1 && m.path == "FEED") warnings.push_back(m.text);
    ASSERT_EQ(warnings.size(), 1u);
    for (const char* text :
         {"MATERIALSTREAM FEED", "C(BENZENE) = 100, C(TOLUENE) = 100", "sum to 200, not to RHO = "})
        EXPECT_NE(warnings[0].find(text), std::string::npos) << text << " in " << warnings[0];
    const double rho = dynamic_cast<RK_VarParam*>(s->Find("FEED.RHO"))->fv();
    EXPECT_GT(rho, 5);
    EXPECT_LT(rho, 15);
}

} // namespace dynamic_input
