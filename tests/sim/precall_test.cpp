// The procedures' pre-calls and post-calls around a solve: local data sets are fitted before they
// are read, and two models never share one, not even on the first evaluation.
#include "sim/flowsheet.h"

#include "zebexp/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Model {
    std::string name;
    std::vector<std::string> components;
    double t;
};

double Value(const sim::Flowsheet& sheet, const std::string& path) {
    auto* v = dynamic_cast<RK_REALVARIABLE*>(sheet.Find(path));
    return v ? v->v() : std::nan("");
}

void AddVapour(sim::Flowsheet& sheet, const Model& m, const char* method) {
    ASSERT_TRUE(sheet.Add("PROPS_VAPOR", m.name)) << sheet.Error();
    ASSERT_TRUE(sheet.SetComponents(m.name, m.components)) << sheet.Error();
    ASSERT_TRUE(sheet.SetText(m.name + ".PROPMODE", method)) << sheet.Error();
    ASSERT_TRUE(sheet.SetValue(m.name + ".T", m.t));
    ASSERT_TRUE(sheet.SetSpec(m.name + ".T", RK_FIXED));
    ASSERT_TRUE(sheet.SetValue(m.name + ".P", 1.2));
    ASSERT_TRUE(sheet.SetSpec(m.name + ".P", RK_FIXED));
    // The composition has its elements once the driver has dimensioned the model.
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    for (const std::string& c : m.components) {
        ASSERT_TRUE(sheet.SetValue(m.name + ".Y." + c, 1.0 / m.components.size()));
        ASSERT_TRUE(sheet.SetSpec(m.name + ".Y." + c, RK_FIXED));
    }
    // The polymer inputs and, in the rigorous method, the data set are in no equation.
    for (const std::string unused : {".ZMOMC", ".SMOMC", ".DSID"}) {
        if (std::string(method) == "Rigorous" || unused != ".DSID") {
            ASSERT_TRUE(sheet.SetSpec(m.name + unused, RK_FIXED));
        }
    }
}

// The second model's data set holds none of the first one's components: read through the
// identifier both start with, it would fail the first evaluation.
TEST(Precalls, TwoLocalModelsEachReadTheirOwnDataSet) {
    const std::vector<Model> models = {{"A", {"WATER", "METHANOL"}, 120},
                                       {"B", {"ETHANOL", "BENZENE", "TOLUENE"}, 180}};
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet local{&library};
    sim::Flowsheet rigorous{&library};
    for (const Model& m : models) {
        AddVapour(local, m, "Local");
        AddVapour(rigorous, m, "Rigorous");
    }
    for (sim::Flowsheet* sheet : {&local, &rigorous}) {
        ASSERT_TRUE(sheet->Build()) << sheet->Error();
        const sim::SolveReport report = sheet->Solve();
        ASSERT_TRUE(report.converged) << report.message;
    }
    EXPECT_NE(Value(local, "A.DSID"), Value(local, "B.DSID"));
    // Each data set is fitted at its model's state, where the local models give the rigorous
    // values.
    for (const Model& m : models)
        for (const char* v : {".H", ".RHO", ".MW"}) {
            const double expected = Value(rigorous, m.name + v);
            EXPECT_NEAR(Value(local, m.name + v), expected, 1e-6 * std::fabs(expected))
                << m.name << v;
        }
}

// A second solve refits in place: each model keeps its identifier.
TEST(Precalls, ASecondSolveKeepsEveryModelsDataSet) {
    sim::Library library{TOLVANE_LIBRARY_PATH};
    sim::Flowsheet sheet{&library};
    AddVapour(sheet, {"A", {"WATER", "METHANOL"}, 120}, "Local");
    AddVapour(sheet, {"B", {"WATER", "ETHANOL"}, 140}, "Local");
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    ASSERT_TRUE(sheet.Solve().converged) << sheet.Error();
    const double a = Value(sheet, "A.DSID"), b = Value(sheet, "B.DSID");
    ASSERT_TRUE(sheet.SetValue("B.T", 160));
    ASSERT_TRUE(sheet.Solve().converged) << sheet.Error();
    EXPECT_EQ(Value(sheet, "A.DSID"), a);
    EXPECT_EQ(Value(sheet, "B.DSID"), b);
}

} // namespace
