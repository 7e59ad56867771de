/*
 * Turns scripts given as arrays of C strings into zero-terminated 16-bit text and finds one by
 * name. The first string is the name; the others are joined without separators up to a null
 * pointer. Script walks an array of entries until one with a negative kind, which ends it.
 */
#include "zebexp/script.h"

#include <cctype>

RK_Script::RK_Script(const char** lines, int kind, int length)
    : m_lines(lines), m_kind(kind), m_length(length) {
    if (kind < 0 || !lines || !lines[0]) return;
    m_text.reserve(length > 0 ? length + 1 : 1);
    for (const char** line = lines + 1; *line; ++line)
        for (const char* c = *line; *c; ++c) m_text.push_back(static_cast<unsigned char>(*c));
    m_text.push_back(0);
}

RK_Script::~RK_Script() = default;

const char* RK_Script::Name() const {
    return m_lines && m_lines[0] ? m_lines[0] : "";
}

namespace {
bool sameName(const char* a, const unsigned short* b) {
    for (;; ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        // std::tolower takes only unsigned char values and EOF, so wider characters are compared
        // as they are.
        const int cb = *b < 128 ? std::tolower(*b) : *b;
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
}
} // namespace

const unsigned short* RK_Script::Script(const RK_Script* list, const unsigned short* name, int) {
    if (!list || !name) return nullptr;
    for (const RK_Script* s = list; s->m_kind >= 0; ++s)
        if (sameName(s->Name(), name)) return s->m_text.data();
    return nullptr;
}
