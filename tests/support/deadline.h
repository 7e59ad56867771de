#pragma once
// A limit on a test's wall time.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// Fails the test program where it is still running `limit` after it was made: a solve that
// never ends fails the run that waits on it, not blocks it.
class Deadline {
public:
    explicit Deadline(std::chrono::seconds limit)
        : m_watch([this, limit] {
              std::unique_lock lock(m_mutex);
              if (m_ended.wait_for(lock, limit, [this] { return m_done; })) return;
              std::fprintf(stderr, "Failure: the solve did not end within %lld s\n",
                           static_cast<long long>(limit.count()));
              std::fflush(nullptr);
              std::_Exit(EXIT_FAILURE);
          }) {}
    ~Deadline() {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_one();
        m_watch.join();
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_watch;
};
