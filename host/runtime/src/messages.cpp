/*
 * Sends messages line by line to one installed listener, or to stderr while there is none. After
 * its lines a message ends with its severity, which only a listener receives. Separately, scoped
 * labels form a chain on each thread, and the innermost is turned into text only when asked for.
 */
#include "zebexp/messages.h"

#include "zebexp/procedures.h"

#include <cstdio>

namespace zeb {
namespace {
MessageListener* g_listener = nullptr;
thread_local MessageLabel* g_label = nullptr;
} // namespace

MessageListener* ListenToMessages(MessageListener* listener) {
    MessageListener* previous = g_listener;
    g_listener = listener;
    return previous;
}

bool MessagesHeard() {
    return g_listener != nullptr;
}

void MessageLine(const char* text) {
    if (g_listener)
        g_listener->Line(text ? text : "");
    else
        std::fprintf(stderr, "%s\n", text ? text : "");
}

void EndMessage(int severity) {
    if (g_listener) g_listener->End(severity);
}

// Splits at newlines: "a\nb" gives two lines, a final newline adds an empty one, and an empty text
// still gives one line.
void Message(int severity, const std::string& text) {
    if (!g_listener && severity < 0) std::fputs("Error: ", stderr);
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        MessageLine(text.substr(start, end - start).c_str());
        start = end + 1;
    }
    MessageLine(text.substr(start).c_str());
    EndMessage(severity);
}

// The text is kept by pointer, so it must outlive the label. Labels must end in reverse order of
// creation, since each restores the one it found.
MessageLabel::MessageLabel(const char* label) : m_text(label), m_outer(g_label) {
    g_label = this;
}

MessageLabel::MessageLabel(const RK_ProcedureType& procedure)
    : m_procedure(&procedure), m_outer(g_label) {
    g_label = this;
}

MessageLabel::~MessageLabel() {
    g_label = m_outer;
}

std::string CurrentMessageLabel() {
    if (!g_label) return "";
    if (g_label->m_procedure) return ProcedureLabel(*g_label->m_procedure);
    return g_label->m_text ? g_label->m_text : "";
}

} // namespace zeb
