// Finished HTTP jobs waiting for the main thread. Transports deliver into it from any thread;
// the client takes them out between frames.
#pragma once

#include "engine/services/HttpTransport.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace engine {

class HttpCompletionQueue {
public:
    // A job was started; it counts as unfinished until delivered.
    void expect();
    void deliver(HttpTransport::Outcome outcome);
    std::vector<HttpTransport::Outcome> takeFinished();
    size_t unfinished();
    // True once nothing is unfinished. Where threads cannot block (the web) it only looks.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

private:
    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::vector<HttpTransport::Outcome> m_finished;
    size_t m_unfinished = 0;
};

} // namespace engine
