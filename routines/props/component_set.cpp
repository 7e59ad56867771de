/*
 * Turns lists of component names into sets of table rows with the NRTL parameters of their pairs,
 * and keeps the latest results for reuse. Both public resolve overloads first compare the names
 * with the kept lists under a mutex; on a miss, resolve_names builds the set without the lock and
 * the result then joins the kept lists. Copies of a set share one block of data, which is not
 * written again once resolve_names has returned.
 */
#include "props/component_set.h"

#include "props/activity_parameters.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>
#include <string>

namespace props {
namespace {

// NUL counts as a blank, so a name padded with spaces or NULs to a fixed width still matches;
// blanks inside the name stay.
std::string normalised(std::string_view name) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\0'; };
    while (!name.empty() && blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    std::string out(name);
    // The lambda takes unsigned char because std::toupper is undefined for negative values.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

} // namespace

// The tables are searched in order, so a species in both gets its component_table row. Callers
// below compare the returned pointers to tell whether two names mean one species.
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

ComponentSet::ComponentSet() {
    static const std::shared_ptr<const Data> empty = std::make_shared<const Data>();
    data_ = empty;
}

namespace {

// Every routine call resolves its component list by name; a flowsheet's calls name a few lists
// over and over, so the last lists resolved are kept (the tables never change), and a call of
// one of them takes its set without allocating. Shared by every thread, not kept per thread: the
// routine libraries that hold this package are loaded and unloaded, and the thread-local storage
// of an unloaded library is left behind.
struct ResolvedList {
    // Owned copies, since the caller's views may not outlive the call, in the caller's spelling:
    // "water" and "WATER" take two entries.
    std::vector<std::string> names;
    ComponentSet set;
};
constexpr std::size_t kResolvedLists = 8;
struct Recent {
    std::mutex guard;
    std::vector<ResolvedList> lists;
    // Counts replacements once the lists are full: the ninth list overwrites slot 0, the tenth
    // slot 1, so the oldest goes first.
    std::size_t next = 0;
};

Recent& recent() {
    static Recent r;
    return r;
}

// The set resolved lately for the n names `name(0)`, ..., `name(n - 1)`, if any.
template <class Name> std::optional<ComponentSet> recalled(std::size_t n, const Name& name) {
    Recent& r = recent();
    const std::lock_guard lock(r.guard);
    for (const ResolvedList& list : r.lists) {
        // The same names in another order do not match, because a set's indices follow its list.
        if (list.names.size() != n) continue;
        std::size_t i = 0;
        while (i < n && list.names[i] == name(i)) ++i;
        if (i == n) return list.set;
    }
    return std::nullopt;
}

} // namespace

Result<ComponentSet> ComponentSet::resolve(std::span<const std::string_view> names) {
    if (std::optional<ComponentSet> known =
            recalled(names.size(), [&](std::size_t i) { return names[i]; }))
        return std::move(*known);
    Result<ComponentSet> set = resolve_names(names);
    if (!set) return set;
    Recent& r = recent();
    // Built before locking, so the names are copied outside the lock. Failures have returned above
    // and are not kept.
    ResolvedList list{{names.begin(), names.end()}, set.value()};
    const std::lock_guard lock(r.guard);
    if (r.lists.size() < kResolvedLists)
        r.lists.push_back(std::move(list));
    else
        r.lists[r.next++ % kResolvedLists] = std::move(list);
    return set;
}

// The callback runs while the mutex is held, so it must not call resolve itself. On a miss the
// views gathered point at its texts, which must all stay valid until this returns.
Result<ComponentSet> ComponentSet::resolve(int n, const char* (*name)(int)) {
    const auto at = [name](std::size_t i) {
        const char* text = name(static_cast<int>(i));
        return std::string_view(text ? text : "");
    };
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (std::optional<ComponentSet> known = recalled(count, at)) return std::move(*known);
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < count; ++i) names.push_back(at(i));
    return resolve(names);
}

Result<ComponentSet> ComponentSet::resolve_names(std::span<const std::string_view> names) {
    const auto data = std::make_shared<Data>();
    for (std::string_view name : names) {
        const ComponentData* c = find_component(name);
        if (c == nullptr)
            return Result<ComponentSet>::failure("unknown component \"" + normalised(name) +
                                                 "\": not in the property package's table");
        // Compares rows, not spellings, so a name and its own alias count as a repeat.
        if (std::find(data->components.begin(), data->components.end(), c) !=
            data->components.end())
            return Result<ComponentSet>::failure("component \"" + normalised(name) +
                                                 "\" appears twice in the component list");
        data->components.push_back(c);
    }
    // Complete before anyone else holds it.
    const ComponentSet set(data);
    const std::size_t n = set.size();
    data->b.assign(n * n, 0.0);
    data->alpha.assign(n * n, 0.0);
    // Pairs with a species outside the list are skipped, and those without an entry keep zeros.
    // With n = 3, i = 0 and j = 2, b_ij goes to element 2 and b_ji to element 6.
    for (const NrtlPair& pair : nrtl_pairs()) {
        const auto i = set.index_of(pair.i);
        const auto j = set.index_of(pair.j);
        if (!i || !j) continue;
        data->b[*i * n + *j] = pair.b_ij;
        data->b[*j * n + *i] = pair.b_ji;
        data->alpha[*i * n + *j] = pair.alpha;
        data->alpha[*j * n + *i] = pair.alpha;
    }
    data->water = set.index_of("WATER");
    return set;
}

std::optional<std::size_t> ComponentSet::index_of(std::string_view name) const {
    const ComponentData* c = find_component(name);
    for (std::size_t i = 0; i < size(); ++i)
        if (data_->components[i] == c && c != nullptr) return i;
    return std::nullopt;
}

} // namespace props
