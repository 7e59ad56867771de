#include "props/component_set.h"

#include "props/activity_parameters.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>

namespace props {
namespace {

std::string normalised(std::string_view name) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\0'; };
    while (!name.empty() && blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    std::string out(name);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

} // namespace

const ComponentData* find_component(std::string_view name) {
    const std::string key = normalised(name);
    for (const auto table : {component_table(), formula_only_table()})
        for (const ComponentData& c : table)
            if (c.name == key ||
                std::find(c.aliases.begin(), c.aliases.end(), key) != c.aliases.end())
                return &c;
    return nullptr;
}

const SegmentData* find_segment(std::string_view name) {
    const std::string key = normalised(name);
    for (const SegmentData& s : segment_table())
        if (s.name == key) return &s;
    return nullptr;
}

namespace {

// Every routine call resolves its component list by name; a flowsheet's calls name a few lists
// over and over, so the last lists resolved are kept (the tables never change).
struct ResolvedList {
    std::vector<std::string> names;
    ComponentSet set;
};
constexpr std::size_t kResolvedLists = 8;

const ComponentSet* recalled(const std::vector<ResolvedList>& lists,
                             std::span<const std::string_view> names) {
    for (const ResolvedList& list : lists)
        if (std::equal(list.names.begin(), list.names.end(), names.begin(), names.end()))
            return &list.set;
    return nullptr;
}

} // namespace

Result<ComponentSet> ComponentSet::resolve(std::span<const std::string_view> names) {
    // Shared by every thread, not kept per thread: the routine libraries that hold this package
    // are loaded and unloaded, and the thread-local storage of an unloaded library is left behind.
    static std::mutex guard;
    static std::vector<ResolvedList> lists;
    static std::size_t next = 0;
    {
        const std::lock_guard lock(guard);
        if (const ComponentSet* known = recalled(lists, names)) return *known;
    }
    Result<ComponentSet> set = resolve_names(names);
    if (!set) return set;
    ResolvedList list{{names.begin(), names.end()}, set.value()};
    const std::lock_guard lock(guard);
    if (lists.size() < kResolvedLists)
        lists.push_back(std::move(list));
    else
        lists[next++ % kResolvedLists] = std::move(list);
    return set;
}

Result<ComponentSet> ComponentSet::resolve_names(std::span<const std::string_view> names) {
    ComponentSet set;
    for (std::string_view name : names) {
        const ComponentData* c = find_component(name);
        if (c == nullptr)
            return Result<ComponentSet>::failure("unknown component \"" + normalised(name) +
                                                 "\": not in the property package's table");
        if (std::find(set.components_.begin(), set.components_.end(), c) != set.components_.end())
            return Result<ComponentSet>::failure("component \"" + normalised(name) +
                                                 "\" appears twice in the component list");
        set.components_.push_back(c);
    }
    const std::size_t n = set.size();
    set.b_.assign(n * n, 0.0);
    set.alpha_.assign(n * n, 0.0);
    for (const NrtlPair& pair : nrtl_pairs()) {
        const auto i = set.index_of(pair.i);
        const auto j = set.index_of(pair.j);
        if (!i || !j) continue;
        set.b_[*i * n + *j] = pair.b_ij;
        set.b_[*j * n + *i] = pair.b_ji;
        set.alpha_[*i * n + *j] = pair.alpha;
        set.alpha_[*j * n + *i] = pair.alpha;
    }
    set.water_ = set.index_of("WATER");
    return set;
}

std::optional<std::size_t> ComponentSet::index_of(std::string_view name) const {
    const ComponentData* c = find_component(name);
    for (std::size_t i = 0; i < size(); ++i)
        if (components_[i] == c && c != nullptr) return i;
    return std::nullopt;
}

} // namespace props
