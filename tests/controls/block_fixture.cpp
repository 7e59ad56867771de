/*
 * Lets the control-block tests look at a block in two ways: directly, through the calls JacPattern
 * records, its property names and its scripts, or on a flowsheet that builds and solves it.
 * OnDriver keeps one sheet whose block is named "B", and reaches a member as "B." plus its name.
 * Settings come first, then Solve, then the index operator reads the results.
 */
#include "block_fixture.h"

#include "support/recording.h"

namespace controltest {

std::vector<std::string> SubmittedFromScratch(RK_ModelType& block) {
    block.SetUpEquations();
    // The extra element keeps both arrays non-empty for a block without nonzeros.
    std::vector<int> rows(block.m_nNonZeros + 1), cols(rows.size());
    int* r = rows.data();
    int* c = cols.data();
    // Recording starts after SetUpEquations, so the texts are those of JacPattern alone.
    support::Recording recording;
    block.JacPattern(r, c, nullptr);
    return recording.Texts(&block, {"AddEquation", "AddCondExpress", "AddConditional"});
}

std::vector<std::string> PropertyNames(const RK_Containable& holder) {
    std::vector<std::string> names;
    for (const RK_Containable* p : holder.Properties()) names.emplace_back(p->Name());
    return names;
}

std::string ScriptText(RK_ModelType& block, const char* name) {
    std::u16string wide(name, name + std::char_traits<char>::length(name));
    const unsigned short* text =
        block.Script(reinterpret_cast<const unsigned short*>(wide.c_str()), 0);
    std::string out;
    // A null script gives an empty string.
    for (; text && *text; ++text) out += static_cast<char>(*text);
    return out;
}

OnDriver::OnDriver(const char* type) {
    EXPECT_TRUE(sheet.Add(type, "B")) << sheet.Error();
}

void OnDriver::Text(const std::string& member, const char* text) {
    EXPECT_TRUE(sheet.SetText("B." + member, text)) << member;
}

void OnDriver::Set(const std::vector<std::pair<std::string, double>>& values) {
    for (const auto& [member, value] : values)
        EXPECT_TRUE(sheet.SetValue("B." + member, value)) << member;
    EXPECT_TRUE(sheet.Build()) << sheet.Error();
}

void OnDriver::Solve() {
    // ASSERT_TRUE leaves only this function, so the calling test still runs its next lines after a
    // failure.
    ASSERT_TRUE(sheet.Build()) << sheet.Error();
    const auto report = sheet.Solve();
    ASSERT_TRUE(report.converged) << report.message;
}

double OnDriver::operator[](const std::string& member) const {
    const auto* v = dynamic_cast<const RK_REALVARIABLE*>(sheet.Find("B." + member));
    EXPECT_NE(v, nullptr) << member;
    return v ? v->v() : 0.0;
}

} // namespace controltest
