// How HttpClient's requests travel: libcurl on a worker thread natively (curl/), the browser's
// fetch on the web (web/). The client keeps the queue, the call-backs and the order; a transport
// only turns a job into an outcome and hands it to the completion queue, once per job.
#pragma once

#include "engine/services/HttpClient.h"
#include "engine/services/HttpResponse.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HttpCompletionQueue;

class HttpTransport {
public:
    struct Job {
        uint64_t id = 0;
        std::string url;
        HttpClient::Limits limits;
    };

    // What comes back; plain data, because Ref counts are not thread-safe.
    struct Outcome {
        uint64_t id = 0;
        int status = 0;
        std::vector<char> body;
        HttpResponse::Error error = HttpResponse::Error::None;
        std::string text;
    };

    // The transport of the platform that is built; it delivers into `queue`.
    static std::unique_ptr<HttpTransport> create(HttpCompletionQueue& queue);

    // Destroying a transport cancels what is in flight; cancelled jobs are never delivered.
    virtual ~HttpTransport() = default;
    // A job with an http, https or file URL (others are refused before they get here).
    virtual void submit(Job job) = 0;

    // Shared by the transports.
    static Outcome failure(const Job& job, HttpResponse::Error error, std::string text, int status = 0);
    static std::string tooLargeText(const Job& job);
    // The scheme in lower case, or empty when the URL has none.
    static std::string schemeOf(const std::string& url);
    // Reads a file:// URL under the job's size limit; `stopping` cancels a long read.
    static Outcome readFileUrl(const Job& job, const std::atomic<bool>& stopping);
};

} // namespace engine
