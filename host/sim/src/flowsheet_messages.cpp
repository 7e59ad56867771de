// What a flowsheet's calls report: the messages of the objects, the host and the routines,
// collected from the host's message channel with the object the driver was calling.
#include "sim/flowsheet.h"

#include <cstdio>
#include <set>
#include <utility>

namespace sim {

// With path "A", label "e1" and text "t" this gives "A (e1): t"; without a path it gives "(e1):
// t", and with neither just the text.
std::string Message::Describe() const {
    std::string where = path;
    if (!label.empty()) where += (where.empty() ? "" : " ") + ("(" + label + ")");
    return where.empty() ? text : where + ": " + text;
}

// Lines gather in m_text until End turns them into one message, separated by newlines.
void Flowsheet::Collector::Line(const char* text) {
    if (!m_text.empty()) m_text += '\n';
    m_text += text;
}

void Flowsheet::Collector::End(int severity) {
    // What an object, the host or a routine reports concerns the object the driver is calling,
    // and the equation or procedure in force where one is.
    std::string label = zeb::CurrentMessageLabel();
    if (label.empty()) label = m_flowsheet.m_label;
    m_flowsheet.Collect(severity,
                        m_flowsheet.m_calling ? m_flowsheet.PathOf(m_flowsheet.m_calling) : "",
                        std::move(label), std::move(m_text));
    // A moved-from string has unspecified contents, so it is cleared before the next message's
    // first Line tests it for emptiness.
    m_text.clear();
}

void Flowsheet::Collect(int severity, std::string path, std::string label, std::string text) {
    // The zero characters keep the fields apart: path "a" with label "bc" must not share a key
    // with path "ab" and label "c". The key copies the strings, so it has to be built before they
    // are moved into the message.
    std::string key = std::to_string(severity) + '\0' + path + '\0' + label + '\0' + text;
    // The stored index is the place the message takes at the push_back below, so nothing may be
    // added to m_messages in between. A repeat only raises the count of the first one and is not
    // echoed again.
    const auto [told, first] = m_told.try_emplace(std::move(key), m_messages.size());
    if (!first) {
        ++m_messages[told->second].count;
        return;
    }
    Message message{m_phase, severity, std::move(path), std::move(label), std::move(text)};
    if (m_echo)
        std::fprintf(stderr, "%s%s\n",
                     severity < 0    ? "Error: "
                     : severity == 1 ? "Warning: "
                                     : "",
                     message.Describe().c_str());
    m_messages.push_back(std::move(message));
}

void Flowsheet::Issue(int severity, std::string text) {
    Collect(severity, "", "", std::move(text));
}

void Flowsheet::Issue(int severity, const RK_Containable* object, std::string label,
                      std::string text) {
    Collect(severity, object ? PathOf(object) : "", std::move(label), std::move(text));
}

void Flowsheet::Blame(const RK_Containable* object, std::string label, std::string text) {
    m_blamed = {};
    BlameAlso(object, std::move(label), std::move(text));
}

// Reasons are held here, not collected: IssueError later passes them to Collect, which gives them
// the current phase. m_error is overwritten with the joined reasons, so text around them has to be
// added after the last call.
void Flowsheet::BlameAlso(const RK_Containable* object, std::string label, std::string text) {
    Message reason{"", -1, object ? PathOf(object) : "", std::move(label), std::move(text)};
    m_blamed.error += (m_blamed.error.empty() ? "" : "; ") + reason.Describe();
    m_blamed.reasons.push_back(std::move(reason));
    m_error = m_blamed.error;
}

void Flowsheet::IssueError() {
    // What the driver says around the blamed reasons (the time a run stopped, the rows it leaves
    // open) stays with them.
    const size_t at = m_blamed.error.empty() ? std::string::npos : m_error.find(m_blamed.error);
    if (at == std::string::npos) {
        Collect(-1, "", "", m_error);
        return;
    }
    // For an m_error of "at 5: A: x; B: y, stopped" with reasons A and B, A is told "at 5: x" and
    // B "y, stopped".
    const std::string before = m_error.substr(0, at);
    const std::string after = m_error.substr(at + m_blamed.error.size());
    // BlameAlso extends the error and the reasons together, so a blamed error found in m_error
    // means at least one reason and the subtraction cannot wrap.
    const size_t last = m_blamed.reasons.size() - 1;
    for (size_t k = 0; k <= last; ++k) {
        const Message& reason = m_blamed.reasons[k];
        Collect(-1, reason.path, reason.label,
                (k == 0 ? before : "") + reason.text + (k == last ? after : ""));
    }
}

// Rebuilds m_error from the collected errors, each distinct description once in order of arrival;
// with no errors it ends up empty.
void Flowsheet::GatherErrors() {
    std::set<std::string> told;
    std::string error;
    for (const Message& m : m_messages)
        if (std::string text = m.Describe(); m.severity < 0 && told.insert(text).second)
            error += (error.empty() ? "" : "; ") + text;
    m_error = std::move(error);
}

Flowsheet::Listening::Listening(Flowsheet& flowsheet, const char* phase)
    : m_flowsheet(flowsheet), m_globals(flowsheet.m_registry), m_outer(!flowsheet.m_listening) {
    // A nested Listening leaves everything to the outermost one, so messages already collected and
    // the outer phase survive an inner call.
    if (!m_outer) return;
    m_flowsheet.m_listening = true;
    m_flowsheet.m_messages.clear();
    // m_told holds indices into m_messages, so the two are emptied together.
    m_flowsheet.m_told.clear();
    m_flowsheet.m_blamed = {};
    m_flowsheet.m_phase = phase;
    m_flowsheet.m_calling = nullptr;
    m_flowsheet.m_label.clear();
    m_previous = zeb::ListenToMessages(&m_flowsheet.m_collector);
    if (m_flowsheet.m_library) m_flowsheet.m_library->RouteMessages();
}

Flowsheet::Listening::~Listening() {
    if (!m_outer) return;
    // Undoes the constructor's routing in reverse order. The messages stay readable until the next
    // outermost Listening clears them.
    if (m_flowsheet.m_library) m_flowsheet.m_library->RestoreMessages();
    zeb::ListenToMessages(m_previous);
    m_flowsheet.m_calling = nullptr;
    m_flowsheet.m_label.clear();
    m_flowsheet.m_listening = false;
}

} // namespace sim
