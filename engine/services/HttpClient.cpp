/*
 * Keeps the main-thread side of fetching: send() numbers a request, holds it in `pending` and
 * passes a job to the transport, whose outcome lands in `completions`. dispatch() later matches
 * outcomes to requests by that number and runs the call-backs. Requests themselves never go to the
 * transport, only their id, URL and limits. The static calls share one client, which shared()
 * alone creates.
 */
#include "engine/services/HttpClient.h"

#include "engine/services/HttpCompletionQueue.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/HttpTransport.h"

#include <algorithm>
#include <cassert>
#include <thread>
#include <unordered_map>

namespace engine {

// Main thread only; the transport delivers into `completions` from wherever it runs.
class HttpClient::Impl {
public:
    Impl() : transport(HttpTransport::create(completions)) {}
    ~Impl() {
        transport.reset(); // cancels what is in flight
        // Requests and their targets are released here, on the main thread, without call-backs.
        for (auto& [id, request] : pending)
            request->forgetCallback();
        pending.clear();
    }

    HttpClient::Limits limits;
    std::unordered_map<uint64_t, RefPtr<HttpRequest>> pending;
    std::thread::id mainThread = std::this_thread::get_id();
    uint64_t nextId = 1;
    // Declared before `transport`: it must exist when create() takes a reference to it, and must
    // outlive the transport that delivers into it.
    HttpCompletionQueue completions;
    std::unique_ptr<HttpTransport> transport;
};

namespace {
HttpClient* s_client = nullptr;
}

HttpClient* HttpClient::shared() {
    if (!s_client) s_client = new HttpClient();
    return s_client;
}

void HttpClient::dispatchPendingCompletions() {
    if (s_client) s_client->dispatch();
}

void HttpClient::shutdown() {
    delete s_client;
    s_client = nullptr;
}

bool HttpClient::waitForRequests(std::chrono::milliseconds timeout) {
    return s_client ? s_client->waitUntilIdle(timeout) : true;
}

HttpClient::HttpClient() : m_impl(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest* request) {
    assert(std::this_thread::get_id() == m_impl->mainThread && "HttpClient::send off the main thread");
    if (!request) return;
    // Ids rise with each send, which is what lets dispatch() restore the sending order. The limits
    // are copied, so a later setLimits() does not touch this job.
    HttpTransport::Job job{m_impl->nextId++, request->getUrl(), m_impl->limits};
    m_impl->pending.emplace(job.id, RefPtr<HttpRequest>(request));
    // Counted before anything can deliver: an outcome arriving first would find the count at zero
    // and leave it there, and this increment would then never be undone.
    m_impl->completions.expect();
    std::string scheme = HttpTransport::schemeOf(job.url);
    if (scheme != "http" && scheme != "https" && scheme != "file") {
        std::string text = "only http, https and file URLs are fetched, not \"" + job.url + "\"";
        // A refused URL takes the same way as a fetched one, so its call-back runs from dispatch()
        // and not inside send().
        return m_impl->completions.deliver(
            HttpTransport::failure(job, HttpResponse::Error::Unsupported, std::move(text)));
    }
    m_impl->transport->submit(std::move(job));
}

void HttpClient::dispatch() {
    assert(std::this_thread::get_id() == m_impl->mainThread && "HttpClient dispatch off the main thread");
    // In the order they were sent, not the order the network finished them: requests answered
    // in the same frame then reach the game the same way on every run.
    std::vector<HttpTransport::Outcome> finished = m_impl->completions.takeFinished();
    std::sort(finished.begin(), finished.end(),
              [](const HttpTransport::Outcome& a, const HttpTransport::Outcome& b) { return a.id < b.id; });
    for (HttpTransport::Outcome& o : finished) {
        auto it = m_impl->pending.find(o.id);
        if (it == m_impl->pending.end()) continue;
        RefPtr<HttpRequest> request = std::move(it->second);
        // Erased before the call-back runs, because that may send again and change `pending`; the
        // local reference keeps the request alive meanwhile.
        m_impl->pending.erase(it);
        auto* response =
            new HttpResponse(request.get(), o.status, std::move(o.body), o.error, std::move(o.text));
        request->complete(this, response);
        response->release();
    }
}

void HttpClient::setLimits(const Limits& limits) {
    m_impl->limits = limits;
}

HttpClient::Limits HttpClient::limits() const {
    return m_impl->limits;
}

size_t HttpClient::pendingCount() const {
    return m_impl->pending.size();
}

bool HttpClient::waitUntilIdle(std::chrono::milliseconds timeout) {
    return m_impl->completions.waitUntilIdle(timeout);
}

} // namespace engine
