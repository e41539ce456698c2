// HTTP through libcurl's multi interface on one worker thread; file URLs are read there too.
#pragma once

#include "engine/services/HttpTransport.h"

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class CurlHttpTransport : public HttpTransport {
public:
    explicit CurlHttpTransport(HttpCompletionQueue& queue);
    ~CurlHttpTransport() override;

    void submit(Job job) override;

private:
    // Held by unique_ptr in m_transfers, so its address stays the same while other transfers come
    // and go.
    struct Transfer {
        Job job;
        std::vector<char> body;
        bool tooLarge = false;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    void run();
    void start(Job job);
    void finish(CURL* easy, CURLcode code);
    // In libcurl's write call-back the chunk is size * count bytes and has no terminating zero;
    // returning any other number than that makes libcurl end the transfer.
    static size_t onBody(char* data, size_t size, size_t count, void* user);

    HttpCompletionQueue& m_completions;
    std::mutex m_mutex;
    std::deque<Job> m_queue;
    std::atomic<bool> m_stopping{false};
    std::string m_noProxy;

    CURLM* m_multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> m_transfers; // worker thread only
    // Declared last, so the members above exist before it; it must be joined before it is
    // destroyed.
    std::thread m_thread;
};

} // namespace engine
