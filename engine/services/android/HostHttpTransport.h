// HTTP on Android through the host: java.net.HttpURLConnection on the host's own worker, with
// the client's time-outs, size limit and redirect limit. Answers come back from that thread
// through deliver() into the completion queue, which hands them to the GL thread between frames.
// File URLs are read here, on the calling thread.
#pragma once

#include "engine/services/HttpTransport.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace engine {

class HostHttpTransport : public HttpTransport {
public:
    explicit HostHttpTransport(HttpCompletionQueue& queue);
    // Cancels what the host still fetches; its late answers are dropped.
    ~HostHttpTransport() override;

    void submit(Job job) override;

    // The host's answer to the request started under `key` (outcome.id is ignored); from any
    // thread. An answer for a key that is not in flight (cancelled, answered) is dropped.
    static void deliver(uint64_t key, Outcome outcome);

private:
    HttpCompletionQueue& m_completions;
    // Host keys in flight and the client's job ids they answer; shared by every transport, so
    // that a key is never reused, not even by a later client.
    static std::mutex s_mutex;
    struct InFlight {
        HostHttpTransport* owner;
        uint64_t id;
        size_t maxBodyBytes; // checked again here: the host's own count is not trusted
    };
    static std::map<uint64_t, InFlight> s_inFlight;
    static uint64_t s_nextKey;
};

} // namespace engine
