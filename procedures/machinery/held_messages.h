#pragma once
// Messages held back while a trial stands: passed on, as issued, to the listener it found where
// the trial's outcome stands (Release), dropped where the caller recovered from it (Drop, or the
// end of the scope).
#include "zebexp/messages.h"

#include <string>
#include <utility>
#include <vector>

namespace tolvane {

class HeldMessages final : zeb::MessageListener {
public:
    HeldMessages() : m_outer(zeb::ListenToMessages(this)) {}
    ~HeldMessages() { Stop(); }
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;
    void Release() {
        Stop();
        for (const auto& [severity, text] : m_held) zeb::Message(severity, text);
        m_held.clear();
    }
    void Drop() {
        Stop();
        m_held.clear();
    }

private:
    void Stop() {
        if (m_listening) zeb::ListenToMessages(m_outer);
        m_listening = false;
    }
    void Line(const char* text) override {
        if (!m_text.empty()) m_text += '\n';
        m_text += text;
    }
    void End(int severity) override {
        m_held.emplace_back(severity, std::move(m_text));
        m_text.clear();
    }
    zeb::MessageListener* m_outer;
    bool m_listening = true;
    std::string m_text;
    std::vector<std::pair<int, std::string>> m_held;
};

} // namespace tolvane
