// What a flowsheet's calls report: the messages of the objects, the host and the routines,
// collected from the host's message channel with the object the driver was calling.
#include "sim/flowsheet.h"

#include <cstdio>
#include <set>
#include <utility>

namespace sim {

std::string Message::Describe() const {
    std::string where = path;
    if (!label.empty()) where += (where.empty() ? "" : " ") + ("(" + label + ")");
    return where.empty() ? text : where + ": " + text;
}

void Flowsheet::Collector::Line(const char* text) {
    if (!m_text.empty()) m_text += '\n';
    m_text += text;
}

void Flowsheet::Collector::End(int severity) {
    m_flowsheet.Collect(severity, std::move(m_text));
    m_text.clear();
}

void Flowsheet::Collect(int severity, std::string text) {
    Message message{m_phase, severity, m_calling ? PathOf(m_calling) : "", m_label,
                    std::move(text)};
    if (m_echo)
        std::fprintf(stderr, "%s%s\n",
                     severity < 0    ? "Error: "
                     : severity == 1 ? "Warning: "
                                     : "",
                     message.Describe().c_str());
    m_messages.push_back(std::move(message));
}

void Flowsheet::Issue(int severity, std::string text) {
    const RK_Containable* calling = std::exchange(m_calling, nullptr);
    const std::string label = std::exchange(m_label, "");
    Collect(severity, std::move(text));
    m_calling = calling;
    m_label = label;
}

// An evaluation repeated by the solver's line search repeats its messages: each is told once.
void Flowsheet::GatherErrors() {
    std::set<std::string> told{m_error};
    for (const Message& m : m_messages)
        if (std::string text = m.Describe(); m.severity < 0 && told.insert(text).second)
            m_error += "; " + text;
}

Flowsheet::Listening::Listening(Flowsheet& flowsheet, const char* phase)
    : m_flowsheet(flowsheet), m_globals(flowsheet.m_registry), m_outer(!flowsheet.m_listening) {
    if (!m_outer) return;
    m_flowsheet.m_listening = true;
    m_flowsheet.m_messages.clear();
    m_flowsheet.m_phase = phase;
    m_flowsheet.m_calling = nullptr;
    m_flowsheet.m_label.clear();
    m_previous = zeb::ListenToMessages(&m_flowsheet.m_collector);
    if (m_flowsheet.m_library) m_flowsheet.m_library->RouteMessages();
}

Flowsheet::Listening::~Listening() {
    if (!m_outer) return;
    if (m_flowsheet.m_library) m_flowsheet.m_library->RestoreMessages();
    zeb::ListenToMessages(m_previous);
    m_flowsheet.m_calling = nullptr;
    m_flowsheet.m_label.clear();
    m_flowsheet.m_listening = false;
}

} // namespace sim
