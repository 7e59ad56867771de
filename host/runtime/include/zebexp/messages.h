#pragma once
// The host's message channel: what the library's objects, the host itself and the routines
// report while the host calls them reaches one listener, the driver's collector of the call in
// progress. Without a listener a message goes to standard error, so that nothing is lost.
#pragma GCC visibility push(default)
#include <string>

namespace zeb {

// Receives the lines of each message, then its end with the severity (negative: an error,
// 1 a warning, 0 a note).
class MessageListener {
public:
    virtual void Line(const char* text) = 0;
    virtual void End(int severity) = 0;

protected:
    ~MessageListener() = default;
};

// Makes `listener` the channel's own (null: none) and answers the one it replaces.
MessageListener* ListenToMessages(MessageListener* listener);
// Whether a listener receives the channel's messages now.
bool MessagesHeard();
// One line of the message in progress, and the end of it; without a listener the line goes to
// standard error (an error's first line marked as one).
void MessageLine(const char* text);
void EndMessage(int severity);
// A whole message of one or more lines ('\n' separates them).
void Message(int severity, const std::string& text);

} // namespace zeb

#pragma GCC visibility pop
