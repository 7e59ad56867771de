// The simulation-wide globals and every holder's links, checked against tables written out here
// independently of the library's own lists: each holder is built from the library's list, driven
// through its assignments, and what the host then holds is compared with the tables.
#include "brenik/generic.h"
#include "frame/container.h"
#include "support/alloc_guard.h"
#include "support/property_names.h"
#include "support/recording.h"
#include "types/parameters/holder_links.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

using support::PropertyNames;

namespace {

using Names = std::vector<std::string>;

// A library default: a text (string and option types), a real, an integer, a logical, the
// elements of a set, or the value and specification code of a variable.
struct Set {
    // Compared as a sequence, so the order counts as well as the content: the names have to stand
    // here in the order in which the host returns them.
    Names elements;
};
// Kept as a type of its own because a variable is checked on two points at once, its number and
// its specification code.
struct Variable {
    double value;
    int spec;
};
using Default = std::variant<const char*, double, int, bool, Set, Variable>;

// The way a default is written decides how it is checked. The 100 of NPTSMWD is an int and is read
// with Integer(), while the 500.0 of P_MAX is a double and is read with Real(). Dropping the
// decimal point from a real default would send it to the wrong accessor.
struct GlobalRow {
    const char* name;
    // A type_index and not a type_info, because rows are copied and type_info objects cannot be.
    std::type_index type;
    const char* description; // null: registered without one
    Default value;
};

const std::vector<GlobalRow>& GlobalTable() {
    using SP = RK_STRINGSET;
    // Built on the first call and kept for the rest of the run. Some rows differ from the default
    // of their own type: RK_ONOFF starts as "Off" but GLOBALLLSTABILITYCHECK expects "On", and
    // RK_YESNO starts as "Yes" but POLYMERSTREAMATTS expects "No". Such rows pass only if the
    // holder's assignment really reached the global.
    static const std::vector<GlobalRow> rows = {
        {"ATTSET", typeid(SP), nullptr,
         Set{{"FRAGFLOW", "HTHFLOW", "LCB", "LSMOM", "SCB", "SMOM", "TMOM", "ZMOM"}}},
        {"BAR_TO_N_M2", typeid(RK_REALPARAMETER), nullptr, 100000.0},
        {"C_TO_K", typeid(RK_REALPARAMETER), nullptr, 273.15},
        {"CATATTSET", typeid(SP), nullptr, Set{{"CDSFLOW", "CPSFLOW"}}},
        {"CATSITEATTSET", typeid(SP), nullptr,
         Set{{"CIONFLOW", "CISFLOW", "CVSFLOW", "P0FLOW", "PT0FLOW"}}},
        {"DISTRIBUTION", typeid(RK_ONOFF), "Switch for Polymer MWD", "Off"},
        {"DISTTYPE", typeid(RK_DISTTYPES), "Distribution plot style: MWD or CLD", "MWD"},
        {"GJ_TO_KJ", typeid(RK_REALPARAMETER), nullptr, 1000000.0},
        {"GLOBALFLASHBASIS", typeid(RK_FLASHMODE), "Global flash calculation method", "Equation"},
        {"GLOBALFLASHSMOOTHTOL", typeid(RK_FLASHSMOOTHTOL),
         "Global tolerance for SmoothEquation flash", 1e-6},
        {"GLOBALLLSTABILITYCHECK", typeid(RK_ONOFF),
         "Check for liquid-liquid stability - requires tearing = Update", "On"},
        {"GLOBALMAX_SITES", typeid(RK_NOTYPE), nullptr, Variable{1.0, 1}},
        {"GLOBALPDRIVEN", typeid(RK_LOGICALPARAMETER), "Simulation is pressure driven", false},
        {"GLOBALPROPDAMPING", typeid(RK_ONOFF), "Flag for damping local property coefficients",
         "Off"},
        {"GLOBALPROPMODE", typeid(RK_PROPERTYMODE), "Global property mode", "Rigorous"},
        {"GLOBALRFLOW", typeid(RK_LOGICALPARAMETER), "Simulation supports reverse flow", false},
        {"GLOBALTIMESCALER", typeid(RK_TIMESCALERPARAMETER), "Seconds per model time unit", 3600.0},
        {"HR_TO_S", typeid(RK_REALPARAMETER), nullptr, 3600.0},
        {"KMOLE_TO_MOLE", typeid(RK_REALPARAMETER), nullptr, 1000.0},
        {"MONSET", typeid(SP), nullptr, Set{}},
        {"MWW", typeid(RK_REALPARAMETER), nullptr, 18.01528},
        {"NPTSMWD", typeid(RK_INTEGERPARAMETER), "Number of points sampled in calculation of MWD",
         100},
        {"P_MAX", typeid(RK_REALPARAMETER), "Pressure upper limit (bar)", 500.0},
        {"P_MIN", typeid(RK_REALPARAMETER), "Pressure lower limit (bar)", 1e-5},
        {"POLYMERSTREAMATTS", typeid(RK_YESNO), nullptr, "No"},
        {"R", typeid(RK_REALPARAMETER), "Ideal gas constant (kJ/kmol/k)", 8.31433},
        {"SEGATTSET", typeid(SP), nullptr,
         Set{{"CIS-FLOW", "LEFLOW", "LSFLOW", "SFLOW", "TDBFLOW", "TRANSFLO", "XFLOW"}}},
        {"SITEATTSET", typeid(SP), nullptr,
         Set{{"ASSMOM", "ASTMOM", "DSSMOM", "DSTMOM", "LSSMOM", "LSTMOM", "SATFLOW", "SLCB", "SSCB",
              "SSMOM", "STMOM", "SZMOM"}}},
        {"SITESEGATTSET", typeid(SP), nullptr,
         Set{{"ASEFLOW", "ASSFLOW", "DSEFLOW", "DSSFLOW", "LSEFLOW", "LSSFLOW", "SSFLOW"}}},
        {"T_MAX", typeid(RK_REALPARAMETER), "Temperature upper limit (C)", 1995.0},
        {"T_MIN", typeid(RK_REALPARAMETER), "Temperature lower limit (C)", -214.0},
        {"UPDATEVERSION", typeid(RK_REALPARAMETER), nullptr, 13.2},
        {"UPPER", typeid(RK_INTEGERPARAMETER), "Upper limit on distribution", 100000},
        {"WATERID", typeid(RK_STRINGPARAMETER), "Water component ID", "Water"},
    };
    return rows;
}

// The polymer scale factors: real parameters without a description, named after an attribute.
const std::vector<std::pair<const char*, double>>& ScaleTable() {
    // The second member of the pair is a double, so a plain 1000 is stored as a real here. In the
    // table of the other globals the same spelling would become an integer.
    static const std::vector<std::pair<const char*, double>> rows = {
        {"ASEFLOW_SCALE", 1e-9},   {"ASSFLOW_SCALE", 1e-6}, {"ASSMOM_SCALE", 0.001},
        {"ASTMOM_SCALE", 1000},    {"CDSFLOW_SCALE", 1e-6}, {"CIONFLOW_SCALE", 1e-9},
        {"CIS_FLOW_SCALE", 0.001}, {"CISFLOW_SCALE", 1e-6}, {"CPSFLOW_SCALE", 1e-6},
        {"CVSFLOW_SCALE", 1e-6},   {"DSEFLOW_SCALE", 1e-9}, {"DSSFLOW_SCALE", 1e-6},
        {"DSSMOM_SCALE", 0.001},   {"DSTMOM_SCALE", 1000},  {"FRAGFLOW_SCALE", 1e-6},
        {"HTHFLOW_SCALE", 0.001},  {"LCB_SCALE", 0.001},    {"LEFLOW_SCALE", 1e-6},
        {"LSFLOW_SCALE", 1e-6},    {"LSMOM_SCALE", 0.001},  {"LSTMOM_SCALE", 1000},
        {"P0FLOW_SCALE", 1e-9},    {"PT0FLOW_SCALE", 1e-9}, {"SATFLOW_SCALE", 0.001},
        {"SCB_SCALE", 0.001},      {"SFLOW_SCALE", 0.001},  {"SMOM_SCALE", 1.0},
        {"TDBFLOW_SCALE", 0.001},  {"TMOM_SCALE", 1000},    {"TRANSFLO_SCALE", 0.001},
        {"XFLOW_SCALE", 0.001},    {"ZMOM_SCALE", 0.001},
    };
    return rows;
}

// A holder built on one of the library's link lists, with nothing of its own.
#define TABLE_HOLDER(CLASS, LIST)                                                                  \
    class CLASS : public RK_GENERICMODEL {                                                         \
    public:                                                                                        \
        TOLVANE_GLOBAL_LINKS(LIST)                                                                 \
        TOLVANE_TYPE(CLASS, RK_GENERICMODEL, "Model " #CLASS "\t1");                               \
    };
// One class for each link list of the library. The list comes from the library's macro while the
// expected names are typed out in HolderTable, so a change to either side alone shows up as a
// mismatch.
TABLE_HOLDER(PropertyModelHolder, TOLVANE_PROPERTY_MODEL_LINKS)
TABLE_HOLDER(LweHolder, TOLVANE_PROPS_LWE_LINKS)
TABLE_HOLDER(LleHolder, TOLVANE_PROPS_LLE_LINKS)
TABLE_HOLDER(Flash2Holder, TOLVANE_PROPS_FLASH2_LINKS)
TABLE_HOLDER(Flash2wHolder, TOLVANE_PROPS_FLASH2W_LINKS)
TABLE_HOLDER(Flash3Holder, TOLVANE_PROPS_FLASH3_LINKS)
TABLE_HOLDER(Flash4Holder, TOLVANE_PROPS_FLASH4_LINKS)
TABLE_HOLDER(EflashHolder, TOLVANE_PROPS_EFLASH_LINKS)
TABLE_HOLDER(TimeScaledHolder, TOLVANE_TIME_SCALED_LINKS)
TABLE_HOLDER(MaterialStreamHolder, TOLVANE_MATERIALSTREAM_LINKS)
TABLE_HOLDER(PolymerStreamHolder, TOLVANE_POLYMERSTREAM_LINKS)
TABLE_HOLDER(RateLawHolder, TOLVANE_RATE_LAW_LINKS)
TABLE_HOLDER(CalckeqHolder, TOLVANE_CALCKEQ_LINKS)
TABLE_HOLDER(GlhhwclsdistHolder, TOLVANE_GLHHWCLSDIST_LINKS)
TABLE_HOLDER(Mf2concHolder, TOLVANE_MF2CONC_LINKS)
#undef TABLE_HOLDER

template <class H> std::unique_ptr<RK_GENERICMODEL> Make() {
    // Returns the base type so that the functions for all holders have the same signature. That
    // lets HolderRow keep a plain function pointer to each of them.
    return std::make_unique<H>();
}

// The holder types that share one list, the list in registration order, and the library's
// holder built on it.
struct HolderRow {
    // These names are counted, and the first one labels failures. They are not used to look up a
    // type, because the check runs on the one holder built for the row.
    Names holders;
    // The order is significant: it is compared with the order of registration and again with the
    // order of assignment.
    Names links;
    // Makes a new holder on each call, so the tests do not share holder objects.
    std::unique_ptr<RK_GENERICMODEL> (*make)();
};

const std::vector<HolderRow>& HolderTable() {
    // Each row groups the holder types that share a list. The first one stands for 7 holders with
    // 5 links each, which contributes 35 to the total number of links.
    static const std::vector<HolderRow> rows = {
        {{"RK_PROPS_VAPOR", "RK_PROPS_LIQUID", "RK_PROPS_LIQUID_EXT", "RK_PROPS_LIQ_ENTR",
          "RK_PROPS_ENTR", "RK_PROPS_BUB2", "RK_PROPS_DEW2"},
         {"GLOBALPROPMODE", "P_MAX", "P_MIN", "T_MAX", "T_MIN"},
         Make<PropertyModelHolder>},
        {{"RK_PROPS_LWE"},
         {"GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALPROPMODE", "MWW", "P_MAX", "P_MIN",
          "T_MAX", "T_MIN", "WATERID"},
         Make<LweHolder>},
        {{"RK_PROPS_LLE", "RK_PROPS_LLE_EXT"},
         {"C_TO_K", "GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALLLSTABILITYCHECK",
          "GLOBALPROPMODE", "P_MAX", "P_MIN", "T_MAX", "T_MIN"},
         Make<LleHolder>},
        {{"RK_PROPS_FLASH2", "RK_PROPS_FLASH2_EXT", "RK_PROPS_FLASH2_ENTR"},
         {"GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALPROPDAMPING", "GLOBALPROPMODE",
          "P_MAX", "P_MIN", "T_MAX", "T_MIN"},
         Make<Flash2Holder>},
        {{"RK_PROPS_FLASH2W", "RK_PROPS_FLASH2W_EXT", "RK_PROPS_FLASH2W_ENTR"},
         {"GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALPROPDAMPING", "GLOBALPROPMODE", "MWW",
          "P_MAX", "P_MIN", "T_MAX", "T_MIN", "WATERID"},
         Make<Flash2wHolder>},
        {{"RK_PROPS_FLASH3", "RK_PROPS_FLASH3_EXT", "RK_PROPS_FLASH3_ENTR"},
         {"GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALLLSTABILITYCHECK", "GLOBALPROPDAMPING",
          "GLOBALPROPMODE", "P_MAX", "P_MIN", "T_MAX", "T_MIN"},
         Make<Flash3Holder>},
        {{"RK_PROPS_FLASH4"},
         {"GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALLLSTABILITYCHECK", "GLOBALPROPDAMPING",
          "GLOBALPROPMODE", "MONSET", "P_MAX", "P_MIN", "T_MAX", "T_MIN"},
         Make<Flash4Holder>},
        {{"RK_PROPS_EFLASH", "RK_PROPS_EFLASH_EXT"},
         {"GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "P_MAX", "P_MIN", "T_MAX", "T_MIN"},
         Make<EflashHolder>},
        {{"RK_STRMSENSOR", "RK_ONOFFCONTROL", "RK_LOGICGATE"},
         {"GLOBALTIMESCALER"},
         Make<TimeScaledHolder>},
        {{"RK_MATERIALSTREAM"},
         {"GLOBALFLASHBASIS", "GLOBALPDRIVEN", "GLOBALRFLOW", "UPDATEVERSION"},
         Make<MaterialStreamHolder>},
        {{"RK_POLYMERSTREAM"},
         {"ASEFLOW_SCALE",
          "ASSFLOW_SCALE",
          "ASSMOM_SCALE",
          "ASTMOM_SCALE",
          "ATTSET",
          "CATATTSET",
          "CATSITEATTSET",
          "CDSFLOW_SCALE",
          "CIONFLOW_SCALE",
          "CIS_FLOW_SCALE",
          "CISFLOW_SCALE",
          "CPSFLOW_SCALE",
          "CVSFLOW_SCALE",
          "DISTRIBUTION",
          "DISTTYPE",
          "DSEFLOW_SCALE",
          "DSSFLOW_SCALE",
          "DSSMOM_SCALE",
          "DSTMOM_SCALE",
          "FRAGFLOW_SCALE",
          "GLOBALFLASHBASIS",
          "GLOBALMAX_SITES",
          "GLOBALPDRIVEN",
          "HTHFLOW_SCALE",
          "LCB_SCALE",
          "LEFLOW_SCALE",
          "LSFLOW_SCALE",
          "LSMOM_SCALE",
          "LSTMOM_SCALE",
          "NPTSMWD",
          "P0FLOW_SCALE",
          "POLYMERSTREAMATTS",
          "PT0FLOW_SCALE",
          "SATFLOW_SCALE",
          "SCB_SCALE",
          "SEGATTSET",
          "SFLOW_SCALE",
          "SITEATTSET",
          "SITESEGATTSET",
          "SMOM_SCALE",
          "TDBFLOW_SCALE",
          "TMOM_SCALE",
          "TRANSFLO_SCALE",
          "UPDATEVERSION",
          "UPPER",
          "XFLOW_SCALE",
          "ZMOM_SCALE"},
         Make<PolymerStreamHolder>},
        {{"RK_POWERLAWRXNRATE", "RK_LHHWRXNRATE", "RK_GLHHWRXNRATE"},
         {"BAR_TO_N_M2", "C_TO_K", "HR_TO_S", "R"},
         Make<RateLawHolder>},
        {{"RK_CALCKEQ"}, {"C_TO_K", "GJ_TO_KJ", "HR_TO_S", "R"}, Make<CalckeqHolder>},
        {{"RK_GLHHWCLSDIST"}, {"BAR_TO_N_M2", "C_TO_K"}, Make<GlhhwclsdistHolder>},
        {{"RK_MF2CONC"}, {"BAR_TO_N_M2", "KMOLE_TO_MOLE", "WATERID"}, Make<Mf2concHolder>},
    };
    return rows;
}

// What the global of a row holds, in the row's terms.
struct Holds {
    // Taken as the common base of parameters, sets and variables; each overload casts it to the
    // class that offers the accessor it needs. The cast is to a reference, so a global of the
    // wrong family throws and fails the test.
    const RK_Containable& global;
    // Serves string parameters and option types alike, since both give their text through
    // String().
    void operator()(const char* text) const {
        EXPECT_STREQ(dynamic_cast<const RK_VarParamProp&>(global).String(), text);
    }
    // Compared for exact equality: the default is passed on without arithmetic, so no tolerance is
    // needed.
    void operator()(double real) const {
        EXPECT_EQ(dynamic_cast<const RK_VarParamProp&>(global).Real(), real);
    }
    void operator()(int integer) const {
        EXPECT_EQ(dynamic_cast<const RK_VarParamProp&>(global).Integer(), integer);
    }
    // Needed although an int overload exists: without it a bool would be promoted to int without a
    // warning, and the logical globals would be read with Integer().
    void operator()(bool logical) const {
        EXPECT_EQ(dynamic_cast<const RK_VarParamProp&>(global).Logical(), logical);
    }
    void operator()(const Set& set) const {
        // An empty list in the table, as for MONSET, requires that the set exists and holds
        // nothing.
        EXPECT_EQ(dynamic_cast<const RK_SetBase&>(global).Value().Strings(), set.elements);
    }
    void operator()(const Variable& variable) const {
        const auto& v = dynamic_cast<const RK_Variable&>(global);
        EXPECT_EQ(v.v(), variable.value);
        // The variable has to carry both parts, so a right number with a wrong specification code
        // still fails.
        EXPECT_EQ(v.CurrSpec(), variable.spec);
    }
};

class SimulationGlobals : public ::testing::Test {
protected:
    // Declared before the registry, so it is constructed first and destroyed last and its span
    // includes everything the registry allocates and releases.
    support::AllocGuard guard;
    // The tests do not pass it to the holders, yet they find in it the globals that the holders'
    // links name. GoogleTest makes a new fixture for each test, so each one has a registry object
    // of its own.
    RK_GlobalRegistry registry;
};

// The tables hold what they must: 66 globals (32 of them scale factors), 33 holders, 240 links.
TEST_F(SimulationGlobals, TablesAreComplete) {
    // The other globals make up the remaining 34 of the 66.
    EXPECT_EQ(GlobalTable().size() + ScaleTable().size(), 66u);
    EXPECT_EQ(ScaleTable().size(), 32u);
    size_t holders = 0;
    size_t links = 0;
    for (const HolderRow& row : HolderTable()) {
        holders += row.holders.size();
        // A shared list counts once for each holder that uses it: three holders with 8 links give
        // 24.
        links += row.holders.size() * row.links.size();
    }
    EXPECT_EQ(holders, 33u);
    EXPECT_EQ(links, 240u);
}

// Every holder registers exactly its links, in order and before anything else, and gives each
// its library default as RK_Value(default, flags, context, k) with k = 1, 2, ...
TEST_F(SimulationGlobals, EveryHolderRegistersAndAssignsItsLinksInOrder) {
    for (const HolderRow& row : HolderTable()) {
        // The checks below run for many holders on the same lines; the first name of the row tells
        // which one failed.
        SCOPED_TRACE(row.holders.front());
        std::unique_ptr<RK_GENERICMODEL> holder = row.make();
        ASSERT_NE(holder, nullptr);
        // Compares the whole sequence, so a missing, extra or displaced link fails. It looks at
        // the holder before any assignment has run.
        EXPECT_EQ(PropertyNames(*holder), row.links);

        // Maps the address of each global to its name, because a recorded call gives its target
        // only as an address. The map is filled after the holder is built and before its
        // assignments run, so registration alone must already have created the globals.
        std::map<const void*, std::string> globals;
        for (const std::string& name : registry.Names())
            globals[registry.Find(name.c_str())] = name;

        // Opened after the holder is built, so the calls read below come from the assignments and
        // not from registration.
        support::Recording recording;
        // The two arguments differ from each other and return in separate places of every recorded
        // assignment, 9 as the context and 2 as the flags. If they were swapped on the way, the
        // checks below would fail.
        ASSERT_EQ(holder->ExecuteAssignments(9, 2), 0);
        Names assigned;
        // Counts every assignment, including those whose target is not in the map of globals.
        int expected = 0;
        for (const zeb::RecordedCall& call : zeb::Recorded()) {
            // The recording also holds other operations; they take no number and are passed over.
            if (call.op != "Assign") continue;
            // Whether a variable global is fixed or free is its attribute, assigned right after it.
            if (auto global = globals.find(call.target); global != globals.end())
                assigned.push_back(global->second);
            EXPECT_EQ(call.args[1], "9");
            // The number advances for the attribute of a variable too. In the polymer stream
            // GLOBALMAX_SITES is the 22nd link and takes 22, its attribute takes 23, and
            // GLOBALPDRIVEN, the 23rd link, takes 24.
            EXPECT_EQ(call.args[2], std::to_string(++expected));
            EXPECT_EQ(call.args[3], "2");
        }
        // Only targets found in the map were collected, so the attribute of a variable does not
        // disturb the comparison with the list of links.
        EXPECT_EQ(assigned, row.links);
    }
}

// After every holder has run its assignments, the registry holds one global per name of the
// tables, of the table's type, with the table's library default; every link of a name registers
// the table's description.
TEST_F(SimulationGlobals, GlobalsHaveTheirTypesDescriptionsAndLibraryDefaults) {
    // Keeps all holders alive until the end, because the last loop reads the links that belong to
    // them.
    std::vector<std::unique_ptr<RK_GENERICMODEL>> holders;
    for (const HolderRow& row : HolderTable()) {
        holders.push_back(row.make());
        // All holders work on the same registry, so a name found in several lists, such as C_TO_K,
        // is assigned more than once and still has to end up as a single global with its library
        // default.
        ASSERT_EQ(holders.back()->ExecuteAssignments(1, 0), 0);
    }

    // A copy, so the scale factors can be appended without changing the shared table.
    std::vector<GlobalRow> rows = GlobalTable();
    for (const auto& [name, value] : ScaleTable())
        rows.push_back({name, typeid(RK_REALPARAMETER), nullptr, value});
    // Points into the rows, so it may be filled only after the last row was appended: growing the
    // vector can move its elements and leave the pointers dangling.
    std::map<std::string, const GlobalRow*> byName;
    for (const GlobalRow& row : rows) byName[row.name] = &row;

    const Names names = registry.Names();
    // Equal size together with the membership check below means that both sides have the same
    // names, whatever order the registry returns them in. A global that no table mentions fails as
    // much as a missing one.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), byName.size());
    for (const std::string& name : names) EXPECT_TRUE(byName.count(name)) << name;

    for (const GlobalRow& row : rows) {
        SCOPED_TRACE(row.name);
        const RK_Containable* global = registry.Find(row.name);
        // Ends the test on a null pointer, which the next lines would follow.
        ASSERT_NE(global, nullptr);
        // Reads the dynamic type of the object and compares it exactly. A plain RK_REALPARAMETER
        // in place of RK_FLASHSMOOTHTOL would fail even though it could hold the same number.
        EXPECT_EQ(std::type_index(typeid(*global)), row.type);
        // Picks the overload of Holds that matches the kind of default stored in the row.
        std::visit(Holds{*global}, row.value);
    }

    for (const auto& holder : holders)
        for (const RK_Containable* link : holder->Properties()) {
            // Throws for a link whose name is not in the tables, so an unknown link cannot be
            // skipped.
            const GlobalRow& row = *byName.at(link->Name());
            // Having no description is checked as a state of its own, so a link that was given one
            // where the table has null fails here.
            EXPECT_EQ(link->HasDescription(), row.description != nullptr) << row.name;
            if (row.description) {
                EXPECT_STREQ(link->Description(), row.description) << row.name;
            }
        }
}

} // namespace
