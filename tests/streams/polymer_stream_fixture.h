#pragma once
// What the polymer stream tests share: a stream whose component list names its polymer,
// catalyst, segments, sites and tracked attributes through its options, the globals as the user
// sets them, and the running numbers of the assignments a call makes.
#include "material_stream_fixture.h"
#include "streams/polymer/polymer_stream.h"

#include <string>
#include <vector>

namespace polymertest {

using namespace streamtest;

inline const std::vector<std::string> kPolymerComponents = {"STYRENE", "PS", "TICL4"};

// A stream dimensioned with its ports as the host does.
struct PolymerStream {
    explicit PolymerStream(const std::vector<std::string>& components = kPolymerComponents)
        : t(components) {
        t.model.SetDims();
        t.model.IN_F.SetDims();
        t.model.OUT_P.SetDims();
    }
    RK_POLYMERSTREAM& s() { return t.model; }
    // The component-list option `name` as a set of names.
    void Option(const char* name, const std::vector<std::string>& names) {
        t.list.Options().Set(name, TXValue::StringSet(names));
    }
    // A polystyrene of two segments, with the attributes `attributes` selected.
    void Polymer(const std::vector<std::string>& attributes) {
        Option("Polymer", {"PS"});
        Option("Segments", {"STY", "BD"});
        Option("POLY-ATT", attributes);
    }
    // Runs the assignments under a recording; answers their status.
    long Assign() {
        support::Recording recording;
        const long status = t.model.ExecuteAssignments(30, 3);
        numbers.clear();
        for (const zeb::RecordedCall& call : zeb::Recorded())
            if (call.op == "Assign") numbers.push_back(std::stoi(call.args[2]));
        return status;
    }
    Attached<RK_POLYMERSTREAM> t;
    // The running number of every assignment made, in order.
    std::vector<int> numbers;
};

// The index sets of the stream that hold elements, by name.
inline std::vector<std::string> FilledSets(RK_POLYMERSTREAM& s) {
    std::vector<std::string> filled;
    for (const RK_Containable* p : s.Properties()) {
        const auto* set = dynamic_cast<const RK_INTEGERSET*>(p);
        const std::string name = p->Name();
        if (set && set->Size() > 0 && name.rfind("RK_", 0) == 0) filled.push_back(name);
    }
    return filled;
}

// A global's value as the user gives it.
template <class V> void UserGlobal(RK_VarParamProp& global, V value) {
    RK_Value v(value, RK_Value::kUserFlag);
    ASSERT_GE(global.Assign(&v), 0);
}

} // namespace polymertest
