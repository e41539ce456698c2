#include "engine/services/HttpClient.h"

#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

namespace engine {

namespace {

using Error = HttpResponse::Error;

struct Job {
    uint64_t id = 0;
    std::string url;
    HttpClient::Limits limits;
};

// What the worker hands back; plain data, because Ref counts are not thread-safe.
struct Outcome {
    uint64_t id = 0;
    int status = 0;
    std::vector<char> body;
    Error error = Error::None;
    std::string text;
};

Outcome failure(const Job& job, Error error, std::string text, int status = 0) {
    Outcome o;
    o.id = job.id;
    o.status = status;
    o.error = error;
    o.text = std::move(text);
    return o;
}

std::string tooLargeText(const Job& job) {
    return "the body is over the limit of " + std::to_string(job.limits.maxBodyBytes) + " bytes";
}

// The scheme in lower case, or empty when the URL has none.
std::string schemeOf(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        char c = url[i];
        bool ok =
            std::isalpha(static_cast<unsigned char>(c)) ||
            (i > 0 && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        scheme += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// file:///abs/path or file://localhost/abs/path, percent-decoded; other hosts are not local.
std::optional<std::string> localPathOf(const std::string& url) {
    std::string rest = url.substr(std::strlen("file://"));
    if (rest.rfind("localhost/", 0) == 0) rest.erase(0, std::strlen("localhost"));
    if (rest.empty() || rest[0] != '/') return std::nullopt;
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        int hi = i + 2 < rest.size() ? hexValue(rest[i + 1]) : -1;
        int lo = i + 2 < rest.size() ? hexValue(rest[i + 2]) : -1;
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
        path += char(hi * 16 + lo);
        i += 2;
    }
    return path;
}

Outcome readFileUrl(const Job& job, const std::atomic<bool>& stopping) {
    std::optional<std::string> path = localPathOf(job.url);
    if (!path) return failure(job, Error::Unsupported, "not a local file URL: " + job.url);
    // Non-blocking, so that a FIFO is refused by the type check instead of waiting for a writer.
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return failure(job, Error::FileRead, "cannot open " + *path + ": " + std::strerror(errno));
    Outcome o;
    o.id = job.id;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return failure(job, Error::FileRead, "not a regular file: " + *path);
    }
    if (uint64_t(st.st_size) > job.limits.maxBodyBytes) {
        ::close(fd);
        return failure(job, Error::TooLarge, tooLargeText(job));
    }
    char chunk[65536];
    while (!stopping) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::string why = std::strerror(errno);
            ::close(fd);
            return failure(job, Error::FileRead, "cannot read " + *path + ": " + why);
        }
        if (n == 0) {
            ::close(fd);
            return o;
        }
        if (o.body.size() + size_t(n) > job.limits.maxBodyBytes) { // grew since fstat
            ::close(fd);
            return failure(job, Error::TooLarge, tooLargeText(job));
        }
        o.body.insert(o.body.end(), chunk, chunk + n);
    }
    ::close(fd);
    return failure(job, Error::Transfer, "cancelled");
}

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

class HttpClient::Impl {
public:
    Impl();
    ~Impl();

    uint64_t submit(std::string url);
    std::vector<Outcome> takeFinished();
    size_t unfinished();
    bool waitUntilIdle(std::chrono::milliseconds timeout);

    // Main thread only.
    HttpClient::Limits limits;
    std::unordered_map<uint64_t, RefPtr<HttpRequest>> pending;
    std::thread::id mainThread = std::this_thread::get_id();

private:
    struct Transfer {
        Job job;
        std::vector<char> body;
        bool tooLarge = false;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    void run();
    void start(Job job);
    void finish(CURL* easy, CURLcode code);
    void deliver(Outcome outcome);
    static size_t onBody(char* data, size_t size, size_t count, void* user);

    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::deque<Job> m_queue;
    std::vector<Outcome> m_finished;
    size_t m_unfinished = 0;
    uint64_t m_nextId = 1;
    std::atomic<bool> m_stopping{false};
    std::string m_noProxy = noProxyList();

    CURLM* m_multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> m_transfers; // worker thread only
    std::thread m_thread;
};

HttpClient::Impl::Impl() {
    // Not thread-safe, so it runs here on the main thread before the worker exists.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_multi = curl_multi_init();
    // A burst of requests waits its turn rather than flooding a small server's accept queue.
    curl_multi_setopt(m_multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, 4L);
    m_thread = std::thread([this] { run(); });
}

HttpClient::Impl::~Impl() {
    m_stopping = true;
    curl_multi_wakeup(m_multi);
    m_thread.join();
    for (auto& [easy, transfer] : m_transfers) {
        curl_multi_remove_handle(m_multi, easy);
        curl_easy_cleanup(easy);
    }
    m_transfers.clear();
    curl_multi_cleanup(m_multi);
    curl_global_cleanup();
    // Requests and their targets are released here, on the main thread, without call-backs.
    for (auto& [id, request] : pending)
        request->forgetCallback();
    pending.clear();
}

uint64_t HttpClient::Impl::submit(std::string url) {
    uint64_t id;
    {
        std::lock_guard lock(m_mutex);
        id = m_nextId++;
        m_queue.push_back(Job{id, std::move(url), limits});
        ++m_unfinished;
    }
    curl_multi_wakeup(m_multi);
    return id;
}

std::vector<Outcome> HttpClient::Impl::takeFinished() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_finished, {});
}

size_t HttpClient::Impl::unfinished() {
    std::lock_guard lock(m_mutex);
    return m_unfinished;
}

bool HttpClient::Impl::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, timeout, [this] { return m_unfinished == 0; });
}

void HttpClient::Impl::deliver(Outcome outcome) {
    std::lock_guard lock(m_mutex);
    m_finished.push_back(std::move(outcome));
    if (--m_unfinished == 0) m_idle.notify_all();
}

void HttpClient::Impl::run() {
    while (!m_stopping) {
        std::deque<Job> jobs;
        {
            std::lock_guard lock(m_mutex);
            jobs.swap(m_queue);
        }
        for (Job& job : jobs) {
            if (m_stopping) break;
            start(std::move(job));
        }
        int running = 0;
        curl_multi_perform(m_multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m_multi, &left))
            if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
        if (m_stopping) break;
        // Curl shortens the wait to its own next time-out; submit() and shutdown wake it early.
        curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
    }
}

void HttpClient::Impl::start(Job job) {
    std::string scheme = schemeOf(job.url);
    if (scheme == "file") return deliver(readFileUrl(job, m_stopping));
    if (scheme != "http" && scheme != "https")
        return deliver(failure(job, Error::Unsupported,
                               "only http, https and file URLs are fetched, not \"" + job.url + "\""));
    CURL* easy = curl_easy_init();
    if (!easy) return deliver(failure(job, Error::Transfer, "cannot create a transfer"));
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
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(lim.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, m_noProxy.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "pennow");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        return deliver(failure(transfer->job, Error::Transfer, "cannot start the transfer"));
    }
    m_transfers.emplace(easy, std::move(transfer));
}

size_t HttpClient::Impl::onBody(char* data, size_t size, size_t count, void* user) {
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

void HttpClient::Impl::finish(CURL* easy, CURLcode code) {
    auto it = m_transfers.find(easy);
    assert(it != m_transfers.end());
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    m_transfers.erase(it);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(m_multi, easy);
    curl_easy_cleanup(easy);

    const Job& job = transfer->job;
    if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return deliver(failure(job, Error::TooLarge, tooLargeText(job), int(status)));
    if (code != CURLE_OK) {
        std::string text = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(code);
        return deliver(failure(job, errorOf(code), text, int(status)));
    }
    Outcome o;
    o.id = job.id;
    o.status = int(status);
    o.body = std::move(transfer->body);
    if (status < 200 || status > 299) {
        o.error = Error::HttpStatus;
        o.text = "HTTP status " + std::to_string(status);
    }
    deliver(std::move(o));
}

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
    uint64_t id = m_impl->submit(request->getUrl());
    m_impl->pending.emplace(id, RefPtr<HttpRequest>(request));
}

void HttpClient::dispatch() {
    assert(std::this_thread::get_id() == m_impl->mainThread && "HttpClient dispatch off the main thread");
    // In the order they were sent, not the order the network finished them: requests answered
    // in the same frame then reach the game the same way on every run.
    std::vector<Outcome> finished = m_impl->takeFinished();
    std::sort(finished.begin(), finished.end(),
              [](const Outcome& a, const Outcome& b) { return a.id < b.id; });
    for (Outcome& o : finished) {
        auto it = m_impl->pending.find(o.id);
        if (it == m_impl->pending.end()) continue;
        RefPtr<HttpRequest> request = std::move(it->second);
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
    return m_impl->waitUntilIdle(timeout);
}

} // namespace engine
