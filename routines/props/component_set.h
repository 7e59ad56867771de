#pragma once

#include "props/component_data.h"
#include "props/result.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace props {

// The table row of a component name (case and surrounding blanks ignored), or null.
const ComponentData* find_component(std::string_view name);
// A polymer segment by name (any letter case), or null.
const SegmentData* find_segment(std::string_view name);

// A component list resolved once to table rows, in the list's order, with the activity-model
// parameters of its pairs. Every calculation takes one. A copy shares what was resolved: a
// routine call takes its list's set without allocating.
class ComponentSet {
public:
    // The empty list.
    ComponentSet();
    // Fails, naming it, on the first unknown or repeated component. A list of the same names as
    // one resolved lately answers what that one resolved.
    static Result<ComponentSet> resolve(std::span<const std::string_view> names);
    // The list of the n names `name(0)`, ..., `name(n - 1)` (a null one is empty), as above:
    // how a routine reads its call's list, whose names are gathered only where no list of
    // them was resolved lately.
    static Result<ComponentSet> resolve(int n, const char* (*name)(int));

    std::size_t size() const { return data_->components.size(); }
    const ComponentData& operator[](std::size_t i) const { return *data_->components[i]; }
    std::optional<std::size_t> index_of(std::string_view name) const;
    std::optional<std::size_t> water() const { return data_->water; }

    // NRTL parameters, row-major n x n: b(i, j) in K and alpha(i, j).
    double b(std::size_t i, std::size_t j) const { return data_->b[i * size() + j]; }
    double alpha(std::size_t i, std::size_t j) const { return data_->alpha[i * size() + j]; }

private:
    struct Data {
        std::vector<const ComponentData*> components;
        std::vector<double> b;
        std::vector<double> alpha;
        std::optional<std::size_t> water;
    };
    explicit ComponentSet(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
    static Result<ComponentSet> resolve_names(std::span<const std::string_view> names);

    std::shared_ptr<const Data> data_;
};

} // namespace props
