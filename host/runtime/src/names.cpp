#include "zebexp/names.h"

#include <cstdint>
#include <cstring>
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

const char* Pooled(const char* text) {
    Pool& pool = ThePool();
    const std::string_view key(text);
    std::lock_guard<std::mutex> hold(pool.lock);
    auto found = pool.texts.find(key);
    if (found == pool.texts.end()) found = pool.texts.emplace(key).first;
    return found->c_str();
}

} // namespace

// Names come mostly from the same places (a type's literals, one registration after another), so
// the copy last found for a place is tried first, by its text: a place may hold another by now.
const char* zeb::Held(const char* text) {
    if (!text) return nullptr;
    if (!*text) return "";
    struct Recent {
        const char* place = nullptr;
        const char* held = nullptr;
    };
    thread_local Recent recent[256];
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(text) >> 3) % 256];
    if (slot.place != text || std::strcmp(slot.held, text) != 0) slot = {text, Pooled(text)};
    return slot.held;
}
