/*
 * Builds a solid-substream port from options found by name. Two tables of member pointers drive
 * registration, dimensioning and index sets, so a new row is picked up by all three. The
 * assignments form a chain, and their order matters: the substream name leads to the name of the
 * size distribution, that name leads to the interval count and sizes, and the count fixes the
 * index sets over which SIZES and PSDZW run.
 */
#include "ports/solid_port.h"

#include "frame/vocabulary/components.h"
#include "frame/vocabulary/options.h"

namespace {

using tolvane::Option;
using tolvane::OptionName;

using Port = RK_SOLIDPORT;

// An attribute array over the components named by the option of the array's name.
struct AttributeArray {
    const char* name;
    Port::Attributes Port::*array;
    RK_STRINGSET Port::*components;
};

// Pointers to members keep one constant table for all ports; each use applies them to its own
// port. The name is both the registered name of the array and the option that lists its
// components, so the two cannot differ.
constexpr AttributeArray kAttributes[] = {
    {"CAUSR1", &Port::CAUSR1, &Port::RK_CAUSR1_SET1},
    {"CAUSR2", &Port::CAUSR2, &Port::RK_CAUSR2_SET1},
    {"CAUSR3", &Port::CAUSR3, &Port::RK_CAUSR3_SET1},
    {"CAUSR4", &Port::CAUSR4, &Port::RK_CAUSR4_SET1},
    {"CAUSR5", &Port::CAUSR5, &Port::RK_CAUSR5_SET1},
    {"CAUSRA", &Port::CAUSRA, &Port::RK_CAUSRA_SET1},
    {"CAUSRB", &Port::CAUSRB, &Port::RK_CAUSRB_SET1},
    {"CAUSRC", &Port::CAUSRC, &Port::RK_CAUSRC_SET1},
    {"CAUSRD", &Port::CAUSRD, &Port::RK_CAUSRD_SET1},
    {"CAUSRE", &Port::CAUSRE, &Port::RK_CAUSRE_SET1},
    {"CACLASS0", &Port::CACLASS0, &Port::RK_CACLASS0_SET1},
};

// An analysis: over the components named by the option of the analysis' name and its own fixed
// elements (a set literal, every element followed by a double quote).
struct Analysis {
    const char* name;
    Port::Attributes Port::*array;
    RK_STRINGSET Port::*components;
    RK_STRINGSET Port::*elements;
    const char* literal;
};

// Adjacent string literals join, so in GENANAL the quote that opens the second piece is the one
// that closes ELEM2.
constexpr Analysis kAnalyses[] = {
    {"PROXANAL", &Port::PROXANAL, &Port::RK_PROXANAL_SET1, &Port::RK_PROXANAL_SET2,
     "ASH\"FC\"MOISTURE\"VM\""},
    {"ULTANAL", &Port::ULTANAL, &Port::RK_ULTANAL_SET1, &Port::RK_ULTANAL_SET2,
     "ASH\"CARBON\"CHLORINE\"HYDROGEN\"NITROGEN\"OXYGEN\"SULFUR\""},
    {"SULFANAL", &Port::SULFANAL, &Port::RK_SULFANAL_SET1, &Port::RK_SULFANAL_SET2,
     "ORGANIC\"PYRITIC\"SULFATE\""},
    {"GENANAL", &Port::GENANAL, &Port::RK_GENANAL_SET1, &Port::RK_GENANAL_SET2,
     "ELEM1\"ELEM10\"ELEM11\"ELEM12\"ELEM13\"ELEM14\"ELEM15\"ELEM16\"ELEM17\"ELEM18\"ELEM19\"ELEM2"
     "\"ELEM20\"ELEM3\"ELEM4\"ELEM5\"ELEM6\"ELEM7\"ELEM8\"ELEM9\""},
};

constexpr const char* kAttributeElements =
    "ELEM1\"ELEM10\"ELEM2\"ELEM3\"ELEM4\"ELEM5\"ELEM6\"ELEM7\"ELEM8\"ELEM9\"";

// Bounds of every interval size, in the length parameter's base unit.
constexpr int kSizeLower = 0;
constexpr int kSizeUpper = 10;

// The option of `name` restricted to the port's components.
RK_StrSetValue ComponentsOf(const Port& port, const char* name) {
    TXValue names = tolvane::OptionNames(Option(port, name));
    // Names that are not components of the port drop out: with components A and B, an option
    // listing A and C leaves A. Without a component list the result is empty.
    names *= tolvane::Components(port);
    return RK_StrSetValue(names);
}

// A usable interval count: 0 to kMaxIntervals, anything else 0.
int IntervalCount(int count) {
    // A count out of range is not clamped: 1000 stays 1000, but 1001 and -1 both give 0.
    return count >= 0 && count <= Port::kMaxIntervals ? count : 0;
}

} // namespace

void RK_SOLIDPORT::Members(tolvane::Members& m) {
    TOLVANE_ADD(SUBSTREAMTYPE, "Substream type");
    TOLVANE_ADD(SUBSTREAMNAME, "Substream Name");
    TOLVANE_ADD(FM, "Mass flow rate");
    TOLVANE_ADD(ZM, "Mass fractions");
    TOLVANE_ADD(VM, "Mass specific volume");
    TOLVANE_ADD(HM, "Mass specific enthalpy");
    TOLVANE_ADD(PSDNAME, "Name of the PSD");
    TOLVANE_ADD(NINTERVALS, "Number of PSD intervals");
    TOLVANE_ADD(INTERVALS);
    TOLVANE_ADD(INTERVALS1);
    TOLVANE_ADD(SIZES, "PSD size range");
    TOLVANE_ADD(PSDZW, "PSD weight fractions");
    TOLVANE_ADD(CAUSRELEMENTS, "Names of Comp. Attr. Elements");
    for (const auto& a : kAttributes) {
        m.indexSet(this->*a.components, a.name, 1);
        m.add(this->*a.array, a.name, a.name);
    }
    // An analysis registers a second index set of its own, whereas the attribute arrays above
    // share CAUSRELEMENTS as their second dimension.
    for (const auto& a : kAnalyses) {
        m.indexSet(this->*a.components, a.name, 1);
        m.indexSet(this->*a.elements, a.name, 2);
        m.add(this->*a.array, a.name, a.name);
    }
}

void RK_SOLIDPORT::Dims() {
    tolvane::BindToComponents(ZM, *this);
    // Sizes are the boundaries of the intervals, one more than there are intervals, while weight
    // fractions belong to the intervals themselves.
    SIZES.SetDim(INTERVALS1);
    PSDZW.SetDim(INTERVALS);
    for (const auto& a : kAttributes) (this->*a.array).SetDim(this->*a.components, CAUSRELEMENTS);
    for (const auto& a : kAnalyses) (this->*a.array).SetDim(this->*a.components, this->*a.elements);
}

void RK_SOLIDPORT::IndexSets(tolvane::Assignments& a) {
    for (const auto& attribute : kAttributes)
        a.indexSet(this->*attribute.components, ComponentsOf(*this, attribute.name));
    for (const auto& analysis : kAnalyses) {
        a.indexSet(this->*analysis.components, ComponentsOf(*this, analysis.name));
        a.indexSet(this->*analysis.elements, RK_StrSetValue(analysis.literal));
    }
}

void RK_SOLIDPORT::Assignments(tolvane::Assignments& a) {
    a(SUBSTREAMNAME.VALID(), Option(*this, "SUBSTREAM-NAMES"));
    tolvane::AssignEvenFractions(a, ZM, tolvane::Components(*this));
    // The option's name is built from the current substream name, so another substream name can
    // select another distribution.
    const std::string psd = OptionName(SUBSTREAMNAME.String(), "_PSDNAME");
    a(PSDNAME, tolvane::OptionString(Option(*this, psd.c_str())).c_str());
    // Stands as the count when no distribution is named.
    a(NINTERVALS, 0);

    // Kept in a variable because the count here and the sizes further down depend on the same
    // test.
    const bool named = PSDNAME.Text().CompareCI("") != 0;
    if (named) {
        const std::string count = OptionName(PSDNAME.String(), "_INTERVALS");
        a(NINTERVALS, IntervalCount(tolvane::OptionInteger(Option(*this, count.c_str()))));
    }
    a.number(25);
    // Read back from the parameter, not from the option, as the user may have set another count.
    // That value has not been through the range check, hence the second call.
    const int n = IntervalCount(NINTERVALS.Integer());
    // For n = 3, INTERVALS covers 1 to 3 and INTERVALS1 covers 1 to 4. For n = 0, INTERVALS1 still
    // holds 1, so the loops below visit SIZES(1).
    a(INTERVALS, RK_IntSetValue(1, n));
    a(INTERVALS1, RK_IntSetValue(1, n + 1));
    a.each(INTERVALS1, [&](int i) { a(SIZES(i).LOWER(), kSizeLower); });
    a.each(INTERVALS1, [&](int i) { a(SIZES(i).UPPER(), kSizeUpper); });
    if (named) {
        a.each(INTERVALS1, [&](int i) {
            const std::string name =
                OptionName(PSDNAME.String(), "_SIZEOFINTERVAL_", std::to_string(i).c_str());
            a(SIZES(i), tolvane::OptionReal(Option(*this, name.c_str())));
        });
    }
    a.number(30);
    a(CAUSRELEMENTS, RK_StrSetValue(kAttributeElements));
}

TOLVANE_DEFINE(RK_SOLIDPORT);
