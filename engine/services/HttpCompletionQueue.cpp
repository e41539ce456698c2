/*
 * Counts started jobs and collects their outcomes under one mutex, so that worker threads can
 * deliver while the main thread takes the batch or waits.
 */
#include "engine/services/HttpCompletionQueue.h"

#include <utility>

namespace engine {

void HttpCompletionQueue::expect() {
    std::lock_guard lock(m_mutex);
    ++m_unfinished;
}

void HttpCompletionQueue::deliver(HttpTransport::Outcome outcome) {
    std::lock_guard lock(m_mutex);
    m_finished.push_back(std::move(outcome));
    // The outcome is stored under the same lock, so a waiter that sees zero also finds it in
    // takeFinished(). The test for zero keeps the unsigned count from wrapping.
    if (m_unfinished > 0 && --m_unfinished == 0) m_idle.notify_all();
}

std::vector<HttpTransport::Outcome> HttpCompletionQueue::takeFinished() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_finished, {});
}

size_t HttpCompletionQueue::unfinished() {
    std::lock_guard lock(m_mutex);
    return m_unfinished;
}

bool HttpCompletionQueue::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
#ifdef __EMSCRIPTEN__
    // One thread: the answers arrive only after control returns to the browser.
    (void)timeout;
    return m_unfinished == 0;
#else
    return m_idle.wait_for(lock, timeout, [this] { return m_unfinished == 0; });
#endif
}

} // namespace engine
