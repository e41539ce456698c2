/*
 * Runs HTTP and file jobs on one worker thread that drives a curl multi handle. submit() queues a
 * job and wakes the worker; run() takes the queue, starts the jobs, lets curl move data and gives
 * each finished transfer to finish(), which delivers the outcome. Only the job queue, under
 * m_mutex, and the stop flag are shared while the worker runs; the transfer map belongs to the
 * worker until the destructor has joined it. Response bodies gather in memory through onBody().
 */
#include "engine/services/curl/CurlHttpTransport.h"

#include "engine/services/HttpCompletionQueue.h"

#include <pthread.h>

#include <cassert>
#include <csignal>
#include <cstdlib>

namespace engine {

using Error = HttpResponse::Error;

std::unique_ptr<HttpTransport> HttpTransport::create(HttpCompletionQueue& queue) {
    return std::make_unique<CurlHttpTransport>(queue);
}

namespace {

Error errorOf(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return Error::Connect;
    case CURLE_OPERATION_TIMEDOUT:
        return Error::Timeout;
    case CURLE_FILESIZE_EXCEEDED:
        return Error::TooLarge;
    case CURLE_TOO_MANY_REDIRECTS:
        return Error::TooManyRedirects;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return Error::Unsupported;
    default:
        return Error::Transfer;
    }
}

// The user's no_proxy list plus loopback: a local server is never reached through a proxy.
std::string noProxyList() {
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"})
        if (const char* v = std::getenv(name); v && *v) return list + "," + v;
    return list;
}

} // namespace

CurlHttpTransport::CurlHttpTransport(HttpCompletionQueue& queue)
    : m_completions(queue), m_noProxy(noProxyList()) {
    // Not thread-safe, so it runs here on the main thread before the worker exists.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_multi = curl_multi_init();
    // A burst of requests waits its turn rather than flooding a small server's accept queue.
    curl_multi_setopt(m_multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, 4L);
    m_thread = std::thread([this] {
        // A server that hangs up mid-send must not raise SIGPIPE (with NOSIGNAL curl does not
        // ignore it itself); blocked here, the send just fails. The program's own SIGPIPE, a
        // closed log pipe, still reaches the other threads.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        run();
    });
}

CurlHttpTransport::~CurlHttpTransport() {
    // The flag comes before the wake-up, so that the woken worker sees it and leaves its loop.
    // Curl's handles may be touched from this thread only after the join.
    m_stopping = true;
    curl_multi_wakeup(m_multi);
    m_thread.join();
    // Transfers still running are dropped without a completion, as are jobs left in the queue.
    // Each easy handle leaves the multi handle before either is cleaned up.
    for (auto& [easy, transfer] : m_transfers) {
        curl_multi_remove_handle(m_multi, easy);
        curl_easy_cleanup(easy);
    }
    m_transfers.clear();
    curl_multi_cleanup(m_multi);
    curl_global_cleanup();
}

void CurlHttpTransport::submit(Job job) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    // The one multi call here that curl allows from another thread while the worker is polling.
    curl_multi_wakeup(m_multi);
}

void CurlHttpTransport::run() {
    while (!m_stopping) {
        std::deque<Job> jobs;
        {
            std::lock_guard lock(m_mutex);
            // Swapping empties the queue in one step, so submit() never waits for a transfer to be
            // set up or a file to be read.
            jobs.swap(m_queue);
        }
        for (Job& job : jobs) {
            if (m_stopping) break;
            start(std::move(job));
        }
        int running = 0;
        curl_multi_perform(m_multi, &running);
        int left = 0;
        // One perform can finish several transfers, so the messages are drained. finish() gets the
        // handle and result by value, because the message does not outlive the handle's removal
        // from the multi handle.
        while (CURLMsg* msg = curl_multi_info_read(m_multi, &left))
            if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
        if (m_stopping) break;
        // Curl shortens the wait to its own next time-out; submit() and shutdown wake it early.
        curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
    }
}

void CurlHttpTransport::start(Job job) {
    // Read on the worker itself, so the network transfers stand still meanwhile.
    if (schemeOf(job.url) == "file") return m_completions.deliver(readFileUrl(job, m_stopping));
    CURL* easy = curl_easy_init();
    if (!easy) return m_completions.deliver(failure(job, Error::Transfer, "cannot create a transfer"));
    // Curl keeps raw pointers to the Transfer and its error buffer, so it lives on the heap, where
    // moving its owner into the map does not change its address.
    auto transfer = std::make_unique<Transfer>();
    transfer->job = std::move(job);
    const HttpClient::Limits& lim = transfer->job.limits;
    curl_easy_setopt(easy, CURLOPT_URL, transfer->job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(lim.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(lim.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(lim.totalTimeout.count()));
    // Stops a transfer early when the server announces a larger length; onBody() counts what
    // really arrives.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(lim.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, m_noProxy.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "pennow");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlHttpTransport::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        return m_completions.deliver(failure(transfer->job, Error::Transfer, "cannot start the transfer"));
    }
    m_transfers.emplace(easy, std::move(transfer));
}

// Returning fewer bytes than were offered makes curl abort the transfer with a write error. With a
// limit of 1000 and 900 bytes held, a piece of 100 is kept and one of 101 ends the transfer.
size_t CurlHttpTransport::onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // A chunked answer has no length for curl to check up front.
    if (transfer->body.size() + bytes > transfer->job.limits.maxBodyBytes) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->body.insert(transfer->body.end(), data, data + bytes);
    return bytes;
}

void CurlHttpTransport::finish(CURL* easy, CURLcode code) {
    auto it = m_transfers.find(easy);
    assert(it != m_transfers.end());
    // Taken out of the map but kept alive to the end of this function, since the job, body and
    // error text below are read from it.
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    m_transfers.erase(it);
    long status = 0;
    // The status has to be read before the easy handle is cleaned up.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(m_multi, easy);
    curl_easy_cleanup(easy);

    const Job& job = transfer->job;
    // Checked before the general case: a stop by onBody() reaches here as a write error, which
    // errorOf() would report as Transfer.
    if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return m_completions.deliver(failure(job, Error::TooLarge, tooLargeText(job), int(status)));
    if (code != CURLE_OK) {
        // Curl does not always fill the buffer; its general text for the code stands in then.
        std::string text = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(code);
        return m_completions.deliver(failure(job, errorOf(code), text, int(status)));
    }
    Outcome o;
    o.id = job.id;
    o.status = int(status);
    o.body = std::move(transfer->body);
    // A completed exchange with a status such as 404 is still an error, but unlike the failures
    // above it carries the body it received.
    if (status < 200 || status > 299) {
        o.error = Error::HttpStatus;
        o.text = "HTTP status " + std::to_string(status);
    }
    m_completions.deliver(std::move(o));
}

} // namespace engine
