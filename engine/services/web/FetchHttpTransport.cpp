#include "engine/services/web/FetchHttpTransport.h"

#include "engine/services/HttpCompletionQueue.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <atomic>
#include <cstring>

namespace engine {

using Error = HttpResponse::Error;

std::unique_ptr<HttpTransport> HttpTransport::create(HttpCompletionQueue& queue) {
    return std::make_unique<FetchHttpTransport>(queue);
}

namespace {

// clang-format off
// emscripten_fetch_close frees the fetch but leaves its XMLHttpRequest running, which would
// later write into the freed memory; so the request is aborted first (abort fires neither load
// nor error).
EM_JS(void, pennow_abort_fetch, (unsigned id), {
    if (typeof Fetch !== 'undefined' && Fetch.xhrs && Fetch.xhrs[id - 1]) {
        try {
            Fetch.xhrs[id - 1].abort();
        } catch (e) {
        }
    }
});
// clang-format on

// Keys are never reused, not even by a later transport.
uint32_t s_nextKey = 1;

} // namespace

FetchHttpTransport::FetchHttpTransport(HttpCompletionQueue& queue) : m_completions(queue) {}

FetchHttpTransport::~FetchHttpTransport() {
    for (auto& [key, transfer] : m_transfers)
        cancel(transfer.get());
    m_transfers.clear();
}

void FetchHttpTransport::submit(Job job) {
    if (schemeOf(job.url) == "file") {
        static const std::atomic<bool> kNotStopping{false};
        return m_completions.deliver(readFileUrl(job, kNotStopping));
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->owner = this;
    transfer->key = s_nextKey++;
    transfer->job = std::move(job);
    transfer->startedMs = emscripten_get_now();

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = unsigned(transfer->job.limits.totalTimeout.count());
    attr.userData = transfer.get();
    attr.onsuccess = &FetchHttpTransport::onSuccess;
    attr.onerror = &FetchHttpTransport::onError;
    attr.onprogress = &FetchHttpTransport::onProgress;
    Transfer* t = transfer.get();
    m_transfers.emplace(t->key, std::move(transfer));
    // The call-backs come later, from the browser's event loop, never from inside this call.
    t->fetch = emscripten_fetch(&attr, t->job.url.c_str());
    if (!t->fetch) finish(t, failure(t->job, Error::Transfer, "cannot start the transfer"));
}

void FetchHttpTransport::finish(Transfer* transfer, Outcome outcome) {
    transfer->finished = true;
    m_completions.deliver(std::move(outcome));
    if (transfer->fetch) {
        if (transfer->fetch->readyState != 4) pennow_abort_fetch(transfer->fetch->id);
        emscripten_fetch_close(transfer->fetch);
    }
    m_transfers.erase(transfer->key);
}

void FetchHttpTransport::cancel(Transfer* transfer) {
    transfer->finished = true;
    if (!transfer->fetch) return;
    pennow_abort_fetch(transfer->fetch->id);
    emscripten_fetch_close(transfer->fetch);
    transfer->fetch = nullptr;
}

void FetchHttpTransport::onSuccess(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    if (!t || t->finished) return;
    const Job& job = t->job;
    if (uint64_t(fetch->numBytes) > job.limits.maxBodyBytes)
        return t->owner->finish(t, failure(job, Error::TooLarge, tooLargeText(job), fetch->status));
    Outcome o;
    o.id = job.id;
    o.status = fetch->status;
    if (fetch->data && fetch->numBytes > 0) o.body.assign(fetch->data, fetch->data + fetch->numBytes);
    if (o.status < 200 || o.status > 299) {
        o.error = Error::HttpStatus;
        o.text = "HTTP status " + std::to_string(o.status);
    }
    t->owner->finish(t, std::move(o));
}

void FetchHttpTransport::onError(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    if (!t || t->finished) return;
    const Job& job = t->job;
    int status = fetch->status;
    if (status >= 100 && status != 0xFFFF) {
        // An answer with a status outside 2xx: its body comes along, as natively.
        if (uint64_t(fetch->numBytes) > job.limits.maxBodyBytes)
            return t->owner->finish(t, failure(job, Error::TooLarge, tooLargeText(job), status));
        Outcome o;
        o.id = job.id;
        o.status = status;
        if (fetch->data && fetch->numBytes > 0) o.body.assign(fetch->data, fetch->data + fetch->numBytes);
        o.error = Error::HttpStatus;
        o.text = "HTTP status " + std::to_string(status);
        return t->owner->finish(t, std::move(o));
    }
    // No status: the browser reports a time-out and a refused connection alike.
    double elapsed = emscripten_get_now() - t->startedMs;
    if (job.limits.totalTimeout.count() > 0 && elapsed >= 0.95 * double(job.limits.totalTimeout.count()))
        return t->owner->finish(
            t, failure(job, Error::Timeout, "timed out after " + std::to_string(long(elapsed)) + " ms"));
    // The status text may be left over from an earlier state of the request: not shown.
    t->owner->finish(t, failure(job, Error::Connect, "cannot reach " + job.url));
}

void FetchHttpTransport::onProgress(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    if (!t || t->finished) return;
    const Job& job = t->job;
    // A declared length or what has arrived so far: either over the limit stops the download.
    uint64_t seen = std::max<uint64_t>(fetch->totalBytes, fetch->dataOffset + fetch->numBytes);
    if (seen > job.limits.maxBodyBytes)
        t->owner->finish(t, failure(job, Error::TooLarge, tooLargeText(job), fetch->status));
}

} // namespace engine
