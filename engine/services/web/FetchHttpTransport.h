// HTTP in the browser through emscripten_fetch: asynchronous on the main thread, no worker.
// File URLs read the page's own file system at once. The browser follows redirects itself
// (up to its own limit) and has one time-out for the whole request.
#pragma once

#include "engine/services/HttpTransport.h"

#include <cstdint>
#include <map>
#include <memory>

struct emscripten_fetch_t;

namespace engine {

class FetchHttpTransport : public HttpTransport {
public:
    explicit FetchHttpTransport(HttpCompletionQueue& queue);
    ~FetchHttpTransport() override;

    void submit(Job job) override;

private:
    struct Transfer {
        FetchHttpTransport* owner = nullptr;
        uint32_t key = 0;
        Job job;
        double startedMs = 0;
        emscripten_fetch_t* fetch = nullptr;
        bool finished = false;
    };

    static void onSuccess(emscripten_fetch_t* fetch);
    static void onError(emscripten_fetch_t* fetch);
    static void onProgress(emscripten_fetch_t* fetch);
    // Delivers and closes; the transfer is gone afterwards.
    void finish(Transfer* transfer, Outcome outcome);
    // Stops the browser's request and frees the fetch without delivering anything.
    static void cancel(Transfer* transfer);

    HttpCompletionQueue& m_completions;
    std::map<uint32_t, std::unique_ptr<Transfer>> m_transfers;
};

} // namespace engine
