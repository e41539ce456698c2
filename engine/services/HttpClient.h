// GET over http, https and file URLs, on one worker thread natively (curl) and asynchronously on
// the browser's main thread on the web (fetch). Finished requests wait in a queue
// until the director calls dispatchPendingCompletions() between frames, so every call-back runs
// on the main thread and never inside a tick. A sent request (and its target) stays alive until
// its call-back ran or the client shut down.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

namespace engine {

class HttpRequest;

class HttpClient {
public:
    struct Limits {
        std::chrono::milliseconds connectTimeout{10'000};
        std::chrono::milliseconds totalTimeout{30'000};
        size_t maxBodyBytes = 8u << 20; // a larger body fails the request
        int maxRedirects = 3;
    };

    // Created (with its worker) on first use.
    static HttpClient* shared();
    // Runs the call-backs of finished requests, oldest first. Nothing happens when the client
    // was never created. Requests finishing meanwhile wait for the next call.
    static void dispatchPendingCompletions();
    // Cancels requests in flight, joins the worker and drops undelivered responses (their
    // call-backs never run; targets are released). The next shared() starts afresh. Not from a
    // call-back.
    static void shutdown();
    // waitUntilIdle on the shared client when it was created; true at once when it was not.
    static bool waitForRequests(std::chrono::milliseconds timeout);

    void send(HttpRequest* request);

    // Applies to requests sent afterwards.
    void setLimits(const Limits& limits);
    Limits limits() const;

    // Requests sent whose call-backs have not run yet.
    size_t pendingCount() const;
    // Blocks until the worker holds no unfinished request (their call-backs then wait for the
    // next dispatch) or the timeout passes; true when idle. Lets a headless run be repeatable.
    // On the web nothing can block: it only tells whether anything is still in flight.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

    ~HttpClient();

private:
    HttpClient();
    void dispatch();

    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
