/*
 * Registers the polymer stream's members, ties its arrays to their index sets, sizes the sets of
 * its conditional parts and hands the assignments and equations to the step functions in the
 * polymer namespace. The two member tables are expanded here twice, once to register and once to
 * bind, so a row's name and sets are written in one place. Equations first checks the list's
 * options and the attribute scales, reports what is wrong, and then has the equation groups built.
 */
#include "streams/polymer/polymer_stream.h"

#include "frame/vocabulary/components.h"
#include "frame/vocabulary/names.h"
#include "frame/vocabulary/options.h"
#include "streams/polymer/polymer_groups.h"
#include "streams/polymer/polymer_stream_steps.h"

#include <string>

using namespace tolvane;

namespace {

// The component set of the stream's list, as an array's binding names it.
struct ComponentSetOf {};
// Must stay const: a const tag matches the ComponentSetOf overload of Bind and the general one
// equally well, and the more specialised one then wins. A non-const tag would fit the general
// overload's Set& better and end up in SetDim.
constexpr ComponentSetOf kComponents;

// A row with empty SETS lands here, so single members can pass through the same macro as arrays.
template <class A> void Bind(RK_POLYMERSTREAM&, A&) {}
template <class A> void Bind(RK_POLYMERSTREAM& s, A& array, const ComponentSetOf&) {
    BindToComponents(array, s);
}
template <class A, class Set, class... Sets>
void Bind(RK_POLYMERSTREAM&, A& array, Set& set, Sets&... sets) {
    // The sets go in the row's order, which is the index order: (SEGMENTS, SITES) makes the
    // segment the first index and the site the second.
    array.SetDim(set, sets...);
}

} // namespace

#define TOLVANE_POLYMERSTREAM_UNPACK(...) __VA_ARGS__
#define TOLVANE_POLYMERSTREAM_REGISTER(NAME, KIND, ELEMENT, DESCRIPTION, SETS)                     \
    m.add(NAME, #NAME, DESCRIPTION);
// __VA_OPT__ drops the comma when a row has no sets: ZMOM gives Bind(*this, ZMOM), while ZR gives
// Bind(*this, ZR, FEEDINDEX).
#define TOLVANE_POLYMERSTREAM_BIND_(NAME, ...) Bind(*this, NAME __VA_OPT__(, ) __VA_ARGS__);
// UNPACK takes the parentheses off SETS, and the second macro lets the bare list be expanded
// before it is passed on as separate arguments.
#define TOLVANE_POLYMERSTREAM_BIND(NAME, KIND, ELEMENT, DESCRIPTION, SETS)                         \
    TOLVANE_POLYMERSTREAM_BIND_(NAME, TOLVANE_POLYMERSTREAM_UNPACK SETS)
// Each sub-model array comes right after its index set.
#define TOLVANE_POLYMERSTREAM_REGISTER_SUBMODEL_(NAME, ARRAY)                                      \
    TOLVANE_ADD(RK_##NAME##_SET1);                                                                 \
    TOLVANE_ADD(NAME);
#define TOLVANE_POLYMERSTREAM_REGISTER_SUBMODEL(NAME, ARRAY, PHASE, SWITCH)                        \
    TOLVANE_POLYMERSTREAM_PLAIN_##SWITCH(TOLVANE_POLYMERSTREAM_REGISTER_SUBMODEL_, NAME, ARRAY)
#define TOLVANE_POLYMERSTREAM_DIMENSION_SUBMODEL_(NAME, ARRAY) NAME.SetDim(RK_##NAME##_SET1);
#define TOLVANE_POLYMERSTREAM_DIMENSION_SUBMODEL(NAME, ARRAY, PHASE, SWITCH)                       \
    TOLVANE_POLYMERSTREAM_PLAIN_##SWITCH(TOLVANE_POLYMERSTREAM_DIMENSION_SUBMODEL_, NAME, ARRAY)

void RK_POLYMERSTREAM::Members(tolvane::Members& m) {
    TOLVANE_PORT(IN_F, "Input, (Optional)", kInlet, kPolymerPorts);
    TOLVANE_PORT(OUT_P, "Output, (Optional)", kOutlet, kPolymerPorts);
    TOLVANE_POLYMERSTREAM_STREAM_MEMBERS(TOLVANE_POLYMERSTREAM_REGISTER)
    TOLVANE_MATERIALSTREAM_SUBMODELS(TOLVANE_POLYMERSTREAM_REGISTER_SUBMODEL)
    TOLVANE_ADD(ASSAYS);
    TOLVANE_ADD(BLENDS);
    TOLVANE_ADD(RK_SSENSOR_SET1);
    // The sensor's stream temperature is the stream's T, its composition the stream's ZN.
    TOLVANE_ADD(SSENSOR)->ExternalsMap("TSTREAM\0T\0Z\0ZN\0");
    TOLVANE_POLYMERSTREAM_POLYMER_MEMBERS(TOLVANE_POLYMERSTREAM_REGISTER)
    TOLVANE_ADD(RK_RARRAY_SET1);
    TOLVANE_ADD(RARRAY);
    TOLVANE_ADD(N, "DPN or MWN");
}

// Every array over its sets, in declaration order.
void RK_POLYMERSTREAM::Dims() {
    TOLVANE_POLYMERSTREAM_STREAM_MEMBERS(TOLVANE_POLYMERSTREAM_BIND)
    TOLVANE_MATERIALSTREAM_SUBMODELS(TOLVANE_POLYMERSTREAM_DIMENSION_SUBMODEL)
    ASSAYS.SetDim(ASSAYNAMES);
    BLENDS.SetDim(BLENDNAMES);
    SSENSOR.SetDim(RK_SSENSOR_SET1);
    TOLVANE_POLYMERSTREAM_POLYMER_MEMBERS(TOLVANE_POLYMERSTREAM_BIND)
    RARRAY.SetDim(RK_RARRAY_SET1);
    // N is indexed by the chain length itself, not by the number of the sample point, because its
    // set is RSET.
    N.SetDim(RSET);
}

void RK_POLYMERSTREAM::IndexSets(tolvane::Assignments& a) {
// The range runs from 1 to the answer of Selects: 1..1 holds one instance of the sub-model, and
// 1..0 is empty, so there is none.
#define TOLVANE_POLYMERSTREAM_INDEX_SET_(NAME, ARRAY)                                              \
    a.indexSet(RK_##NAME##_SET1,                                                                   \
               RK_IntSetValue(1, polymer::Selects(*this, stream::submodel::NAME)));
#define TOLVANE_POLYMERSTREAM_INDEX_SET(NAME, ARRAY, PHASE, SWITCH)                                \
    TOLVANE_POLYMERSTREAM_PLAIN_##SWITCH(TOLVANE_POLYMERSTREAM_INDEX_SET_, NAME, ARRAY)
    TOLVANE_MATERIALSTREAM_SUBMODELS(TOLVANE_POLYMERSTREAM_INDEX_SET)
#undef TOLVANE_POLYMERSTREAM_INDEX_SET_
#undef TOLVANE_POLYMERSTREAM_INDEX_SET
    a.indexSet(RK_SSENSOR_SET1, RK_IntSetValue(1, stream::SensorActive(*this)));
    a.indexSet(RK_RARRAY_SET1, RK_IntSetValue(1, polymer::SamplePoints(*this)));
}

void RK_POLYMERSTREAM::Assignments(tolvane::Assignments& a) {
    polymer::StreamAssignments(a, *this);
    polymer::PolymerConfiguration(a, *this);
    polymer::AttributeSpecifications(a, *this);
}

void RK_POLYMERSTREAM::Equations(Model& m) {
    // The polymer and the catalyst that the list's options name are among its components: a
    // name outside it would drop them unsaid.
    for (const char* option : {"Polymer", "Catalyst"})
        AllDesignate(OptionNames(Option(*this, option)), Components(*this), "the component",
                     std::string("that the list's option ") + option +
                         " names is not in the component list");
    // Segments describe the polymer the list names: they go with none.
    if (SEGMENTS.Value().SetSize() > 0 && OptionNames(Option(*this, "Polymer")).SetSize() == 0)
        FailureSink::Report("the list's option Polymer names no component, so the segments "
                            "and degrees of polymerisation would describe nothing");
    // The rows of a tracked attribute divide by its scale.
    TXValue tracked = ATTS.Value();
    for (const RK_STRINGSET* set : {&SEGATTS, &SITEATTS, &SITESEGATTS}) tracked += set->Value();
    EachElement(tracked, [&](const char* attribute) {
        // An attribute for which Lookup finds no scale is passed over; only a scale that is there
        // and equals exactly 0 is reported.
        if (const RK_REALPARAMETER* scale = POLSCALES.Lookup(attribute);
            scale && scale->Real() == 0)
            FailureSink::Report(std::string("the scale of the attribute ") + attribute +
                                " is 0 (POLSCALES(" + attribute +
                                ")), and the attribute's rows divide by it");
    });
    polymer::BindingGroups(*this, m);
    polymer::PassThroughGroups(*this, m);
    polymer::FeedGroup(*this, m);
    polymer::ProductSideGroups(*this, m);
    polymer::AttributeGroup(*this, m);
    polymer::MomentGroup(*this, m);
}

RK_SetValue& RK_POLYMERSTREAM::UnionFn175455376() {
    // Points that share a chain length give one element: RARRAY values of 10, 100 and 100 make a
    // set of two. The result is kept in the member because the caller gets a reference to it.
    m_samplePoints =
        helper::Union(polymer::SampleIndices(*this), [&](int k) { return RARRAY(k).Integer(); });
    return m_samplePoints;
}

TOLVANE_DEFINE_ROOT(POLYMERSTREAM);
