/*
 * Hands HTTP jobs to the Android host under a process-wide key and turns its answers into
 * completions. submit() registers the key before starting the host, and deliver() looks it up,
 * removes it and passes the outcome to the owner's queue. Removing the entry is what claims a
 * request, so a second answer, or one after the transport is destroyed, finds nothing. The static
 * map, guarded by s_mutex, is the only link between a key and its transport.
 */
#include "engine/services/android/HostHttpTransport.h"

#include "engine/platform/android/AndroidHost.h"
#include "engine/services/HttpCompletionQueue.h"

#include <atomic>
#include <limits>
#include <vector>

namespace engine {

using Error = HttpResponse::Error;

std::mutex HostHttpTransport::s_mutex;
std::map<uint64_t, HostHttpTransport::InFlight> HostHttpTransport::s_inFlight;
uint64_t HostHttpTransport::s_nextKey = 1;

std::unique_ptr<HttpTransport> HttpTransport::create(HttpCompletionQueue& queue) {
    return std::make_unique<HostHttpTransport>(queue);
}

HostHttpTransport::HostHttpTransport(HttpCompletionQueue& queue) : m_completions(queue) {}

HostHttpTransport::~HostHttpTransport() {
    std::vector<uint64_t> keys;
    {
        std::lock_guard lock(s_mutex);
        for (auto it = s_inFlight.begin(); it != s_inFlight.end();) {
            if (it->second.owner == this) {
                keys.push_back(it->first);
                it = s_inFlight.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Outside the lock: the host may be answering one of them right now.
    if (AndroidHost* host = AndroidHost::current())
        for (uint64_t key : keys)
            host->httpCancel(key);
}

void HostHttpTransport::submit(Job job) {
    if (schemeOf(job.url) == "file") {
        // The read happens on the caller's thread before submit() returns, so it is given a stop
        // flag that stays false.
        static const std::atomic<bool> kNotStopping{false};
        return m_completions.deliver(readFileUrl(job, kNotStopping));
    }
    AndroidHost* host = AndroidHost::current();
    if (!host) return m_completions.deliver(failure(job, Error::Transfer, "no host to fetch " + job.url));
    AndroidHost::HttpStart start;
    start.url = job.url;
    // Keeps a time-out within 0 and the largest int: -5 ms becomes 0, and 3000000000 ms becomes
    // 2147483647 instead of wrapping to a negative number.
    auto clampMs = [](std::chrono::milliseconds ms) {
        return int(std::min<int64_t>(std::max<int64_t>(ms.count(), 0), std::numeric_limits<int>::max()));
    };
    start.connectTimeoutMs = clampMs(job.limits.connectTimeout);
    start.totalTimeoutMs = clampMs(job.limits.totalTimeout);
    start.maxBodyBytes = int64_t(std::min<uint64_t>(job.limits.maxBodyBytes, uint64_t(INT32_MAX)));
    start.maxRedirects = job.limits.maxRedirects;
    {
        // Registered before httpStart(), since the answer may arrive on another thread before that
        // call returns.
        std::lock_guard lock(s_mutex);
        start.key = s_nextKey++;
        s_inFlight[start.key] = {this, job.id, job.limits.maxBodyBytes};
    }
    if (!host->httpStart(start)) {
        {
            std::lock_guard lock(s_mutex);
            s_inFlight.erase(start.key);
        }
        m_completions.deliver(failure(job, Error::Transfer, "the host cannot start fetching " + job.url));
    }
}

void HostHttpTransport::deliver(uint64_t key, Outcome outcome) {
    // The delivery happens under the lock, so that a transport being destroyed never sees an
    // answer arrive in a queue it is about to leave.
    std::lock_guard lock(s_mutex);
    auto it = s_inFlight.find(key);
    if (it == s_inFlight.end()) return;
    // Copied, because erasing the entry invalidates the iterator.
    const InFlight f = it->second;
    s_inFlight.erase(it);
    // The original job is gone by now; its id and size limit are enough for the failure below.
    Job job{f.id, {}, {}};
    job.limits.maxBodyBytes = f.maxBodyBytes;
    if (outcome.body.size() > f.maxBodyBytes)
        return f.owner->m_completions.deliver(
            failure(job, Error::TooLarge, tooLargeText(job), outcome.status));
    outcome.id = f.id;
    HostHttpTransport* transport = f.owner;
    transport->m_completions.deliver(std::move(outcome));
}

} // namespace engine
