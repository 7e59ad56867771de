// The assay properties of a mixture holding a species known by its formula weight only: each is
// refused, naming the species, never given as a value that is not a number.
#include "props/assay.h"

#include "mixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace props {
namespace {

TEST(AssayProperties, AComponentWithoutDataIsRefusedByName) {
    const Mixture m{{"TOLUENE", "TICL4"}, {0.8, 0.2}, 25.0, 1.0};
    const ComponentSet set = set_of(m);
    const auto why = [](const auto& r) { return r ? std::string("ok") : r.message(); };
    const std::pair<const char*, std::function<std::string()>> properties[] = {
        {"specific gravity", [&] { return why(specific_gravity(set, m.z)); }},
        {"Watson K", [&] { return why(watson_k(set, m.z)); }},
        {"cetane index", [&] { return why(cetane_index(set, m.z)); }},
        {"Reid vapour pressure", [&] { return why(reid_vapour_pressure(set, m.z)); }},
        {"D86", [&] { return why(d86_temperature(set, m.z, 50.0)); }},
        {"D1160", [&] { return why(d1160_temperature(set, m.z, 0.1, 50.0)); }},
        {"liquid volume fractions", [&] { return why(liquid_volume_fractions(set, m.z, m.t)); }},
    };
    for (const auto& [property, refusal] : properties) {
        const std::string message = refusal();
        EXPECT_NE(message.find("TICL4"), std::string::npos) << property << ": " << message;
    }
}

} // namespace
} // namespace props
