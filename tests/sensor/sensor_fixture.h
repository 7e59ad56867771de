#pragma once
// What the sensor tests share: a stream as far as its sensor sees it (the members the sensor's
// externals stand for, and the sensor as element 1 of its conditional array, with the stream's
// mapping of TSTREAM to T and Z to ZN), and the sensor built under options set as written.
#include "properties/property_model_fixture.h"
#include "sensor/strmsensor.h"

#include "frame/vocabulary/components.h"
#include "zebexp/values.h"

#include <string>
#include <vector>

class RK_SENSORHOLDER : public RK_GENERICMODEL {
public:
    RK_FLOW_MOL_REV F;
    RK_FLOW_VOL_REV FV;
    RK_ENTH_MOL H;
    RK_ARRAY_S<RK_MOLWEIGHT, RK_MOLWEIGHT> MWC;
    RK_PRESSURE P;
    RK_TEMPERATURE T;
    RK_ARRAY_S<RK_MOLEFRACTION, RK_MOLEFRACTION> ZN;
    RK_SSENSOR_ARRAY SSENSOR;
    RK_INTEGERSET RK_SSENSOR_SET1;

    RK_STRMSENSOR& Sensor() { return SSENSOR(1); }

    TOLVANE_TYPE(RK_SENSORHOLDER, RK_GENERICMODEL, "Model SENSORHOLDER\t2006.5", Members, Dims,
                 IndexSets, Assignments);
};

namespace sensortest {

using namespace proptest;

inline const std::vector<std::string> kPhases = {"Vapor-Only",
                                                 "Liquid-Only",
                                                 "Liquid-FreeWater",
                                                 "Vapor-Liquid",
                                                 "Vapor-Liquid-FreeWater",
                                                 "Vapor-Liquid-Liquid"};

// The names of the results `PROPERTYLIST` can ask for.
inline const std::vector<std::string> kProperties = {
    "True Composition",    "Specific Gravity (60/60 F)", "Watson UOP K-factor",    "Cetane Number",
    "Reid Vapor Pressure", "ASTM D86 Temperature",       "ASTM D1160 Temperature", "pH",
    "Cumulative flows"};

struct Options {
    std::string phases = "Vapor-Liquid";
    std::string calc = "No";
    std::string propphase = "Total";
    std::vector<std::string> properties;
    std::string polymer = "No";
};

inline std::string Text(const Options& o) {
    std::string text = o.phases + "/" + o.calc + "/" + o.propphase + "/" + o.polymer + "/[";
    for (const std::string& p : o.properties) text += p + ";";
    return text + "]";
}

inline void UserSet(RK_VarParamProp& target, const TXValue& value) {
    RK_Value v(value, RK_Value::kUserFlag);
    ASSERT_GE(target.Assign(&v), 0);
}

// The property sub-model that exists, or null.
inline RK_ModelType* SubModel(RK_STRMSENSOR& s) {
    for (RK_BASE_I* array : std::initializer_list<RK_BASE_I*>{&s.PVAP, &s.PLIQ, &s.PLIQW,
                                                              &s.PFLASH2, &s.PFLASH2W, &s.PFLASH3})
        if (array->ElementCount() > 0) return dynamic_cast<RK_ModelType*>(array->Find(1));
    return nullptr;
}

// A holder of n components with its sensor, dimensioned and assigned as the host walks them
// (the deeper an object, the lower the rank of its own assignments):
// the options set as the user writes them before the sensor's assignments, the sub-model they
// select dimensioned and assigned after them.
struct Sensor {
    explicit Sensor(const Options& o, const std::vector<std::string>& components,
                    const std::vector<std::string>& segments = {})
        : t(components, segments) {
        t.model.SetDims();
        EXPECT_EQ(t.model.ExecuteAssignments(30, 3), 0);
        RK_STRMSENSOR& s = sensor();
        SetOption(s.VALIDPHASES, o.phases.c_str());
        SetOption(s.CALCPHASEPROPS, o.calc.c_str());
        SetOption(s.PROPPHASE, o.propphase.c_str());
        SetOption(s.POLYMER_IN_STREAM, o.polymer.c_str());
        UserSet(s.PROPERTYLIST, TXValue::StringSet(o.properties));
        if (!segments.empty()) UserSet(s.SEGMENTS, TXValue::StringSet(segments));
        s.SetDims();
        EXPECT_EQ(s.ExecuteAssignments(20, 3), 0);
        if (RK_ModelType* sub = SubModel(s)) {
            sub->SetDims();
            EXPECT_GE(sub->ExecuteAssignments(10, 3), 0);
        }
    }
    RK_STRMSENSOR& sensor() { return t.model.Sensor(); }
    std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        for (const auto& r : sensor().Book().rows) names.push_back(r.name);
        return names;
    }
    Attached<RK_SENSORHOLDER> t;
};

} // namespace sensortest
