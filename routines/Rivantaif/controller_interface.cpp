/*
 * Turns each controller call into one line of text and keeps the latest lines in a queue shared by
 * the whole process. Record formats its line through Describe before taking the mutex, so the lock
 * covers the queue alone. Transcript and ClearTranscript take the same mutex; Lines does not, so
 * its callers must hold it.
 */
#include "controller_interface.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace rivanta {
namespace {

std::mutex g_mutex;
std::deque<std::string>& Lines() {
    static std::deque<std::string> lines;
    return lines;
}

// Reading the 17 digits back gives the same finite double; the longest, such as
// -1.7976931348623157e+308, has 24 characters and fits.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

const char* CallName(int callType) {
    switch (callType) {
    case 1:
        return "precall";
    case 2:
        return "postcall";
    case 4:
        return "derivatives";
    default:
        return "evaluate";
    }
}

std::string List(const char* kind, const std::vector<Tag>& tags) {
    std::string s = std::string(kind) + "{";
    for (std::size_t k = 0; k < tags.size(); ++k)
        s += (k ? "," : "") + tags[k].name + "[" + tags[k].unit + "]=" + Number(tags[k].value);
    return s + "}";
}

} // namespace

std::string Describe(const Exchange& e) {
    return std::string(CallName(e.callType)) + " " + e.application +
           " active=" + std::to_string(e.active) + " interval=" + Number(e.interval) + " " +
           List("MV", e.manipulated) + " " + List("CV", e.controlled) + " " +
           List("DV", e.disturbances);
}

void Record(const Exchange& exchange) {
    std::string line = Describe(exchange);
    std::lock_guard lock(g_mutex);
    Lines().push_back(std::move(line));
    // Each call adds one line, so one removal restores the limit: the 1001st call drops the first.
    if (Lines().size() > kTranscriptLines) Lines().pop_front();
}

std::string Transcript() {
    std::lock_guard lock(g_mutex);
    std::string text;
    for (const std::string& line : Lines()) text += line + "\n";
    return text;
}

void ClearTranscript() {
    std::lock_guard lock(g_mutex);
    Lines().clear();
}

} // namespace rivanta
