#include "zebexp/names.h"

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

namespace {

struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

// Never destroyed: objects may still be named while static objects are destroyed at exit. The
// set's nodes do not move, so a text's pointer stays where it is as the set grows.
struct Pool {
    std::mutex lock;
    std::unordered_set<std::string, Hash, std::equal_to<>> texts;
};

Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

} // namespace

const char* zeb::Held(const char* text) {
    if (!text) return nullptr;
    if (!*text) return "";
    Pool& pool = ThePool();
    const std::string_view key(text);
    std::lock_guard<std::mutex> hold(pool.lock);
    auto found = pool.texts.find(key);
    if (found == pool.texts.end()) found = pool.texts.emplace(key).first;
    return found->c_str();
}
