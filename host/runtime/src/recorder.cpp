/*
 * Keeps a log of calls in memory, each with its operation, object, target and argument texts.
 * Starting empties the log; stopping leaves it readable.
 */
#include "zebexp/recorder.h"

#include "zebexp/type.h"

namespace {
bool g_recording = false;
std::vector<zeb::RecordedCall> g_calls;
} // namespace

namespace zeb {

std::string RecordedCall::Text() const {
    std::string text = op;
    for (const auto& a : args) text += " " + a;
    return text;
}

void StartRecording() {
    g_calls.clear();
    g_recording = true;
}
void StopRecording() {
    g_recording = false;
}
bool IsRecording() {
    return g_recording;
}
const std::vector<RecordedCall>& Recorded() {
    return g_calls;
}
void ClearRecorded() {
    g_calls.clear();
}

// The caller builds the arguments even while recording is off, so a costly caller should ask
// IsRecording first.
void Record(const char* op, const void* object, const void* target, std::vector<std::string> args) {
    if (g_recording) g_calls.push_back({op, object, target, std::move(args)});
}

// Names are put in front while climbing the owners, and the topmost object is left out: c in b in
// the root gives "b.c". Null or the root itself gives "?".
std::string PathOf(const RK_Containable* object) {
    std::string path;
    for (const RK_Containable* c = object; c && c->Owner(); c = c->Owner())
        path = path.empty() ? std::string(c->Name()) : std::string(c->Name()) + "." + path;
    return path.empty() ? "?" : path;
}

} // namespace zeb
