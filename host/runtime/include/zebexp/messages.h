#pragma once
// The host's message channel: what the library's objects, the host itself and the routines
// report while the host calls them reaches one listener, the driver's collector of the call in
// progress. Without a listener a message goes to standard error, so that nothing is lost.
#pragma GCC visibility push(default)
#include <string>

class RK_ProcedureType;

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

// The equation or procedure that the messages issued while it stands concern: a message takes
// the label of the innermost one standing when it ends. A procedure is named by its own class
// (as "RKProc_PFLASH"), worked out only when a message asks for it; a text label must outlive
// the scope.
class MessageLabel {
public:
    explicit MessageLabel(const char* label);
    explicit MessageLabel(const RK_ProcedureType& procedure);
    ~MessageLabel();
    MessageLabel(const MessageLabel&) = delete;
    MessageLabel& operator=(const MessageLabel&) = delete;

private:
    friend std::string CurrentMessageLabel();
    const char* m_text = nullptr;
    const RK_ProcedureType* m_procedure = nullptr;
    MessageLabel* m_outer;
};
// The label of the innermost MessageLabel standing, or "".
std::string CurrentMessageLabel();

} // namespace zeb

#pragma GCC visibility pop
