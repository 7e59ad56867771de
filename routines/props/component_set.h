#pragma once

#include "props/component_data.h"
#include "props/result.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace props {

// The table row of a component name (case and surrounding blanks ignored), or null.
const ComponentData* find_component(std::string_view name);
// A polymer segment by name (any letter case), or null.
const SegmentData* find_segment(std::string_view name);

// A component list resolved once to table rows, in the list's order, with the activity-model
// parameters of its pairs. Every calculation takes one.
class ComponentSet {
public:
    // Fails, naming it, on the first unknown or repeated component.
    static Result<ComponentSet> resolve(std::span<const std::string_view> names);

    std::size_t size() const { return components_.size(); }
    const ComponentData& operator[](std::size_t i) const { return *components_[i]; }
    std::optional<std::size_t> index_of(std::string_view name) const;
    std::optional<std::size_t> water() const { return water_; }

    // NRTL parameters, row-major n x n: b(i, j) in K and alpha(i, j).
    double b(std::size_t i, std::size_t j) const { return b_[i * size() + j]; }
    double alpha(std::size_t i, std::size_t j) const { return alpha_[i * size() + j]; }

private:
    static Result<ComponentSet> resolve_names(std::span<const std::string_view> names);

    std::vector<const ComponentData*> components_;
    std::vector<double> b_;
    std::vector<double> alpha_;
    std::optional<std::size_t> water_;
};

} // namespace props
