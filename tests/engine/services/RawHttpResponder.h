// A minimal HTTP/1.0 server on a loopback port, for answers the stock Python server never gives
// (redirect chains, bodies without a length). Each connection gets the handler's raw reply for
// the requested path, then the connection closes.
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

// Serves one connection at a time on its own thread. The handler runs on that thread too, so state
// it shares with the test needs synchronization.
class RawHttpResponder {
public:
    using Handler = std::function<std::string(const std::string& path)>;

    explicit RawHttpResponder(Handler handler) : m_handler(std::move(handler)) {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The port in addr is still 0, so bind() takes a free one from the kernel and
        // getsockname() writes it back into addr. The && keeps this order and stops at the first
        // failure.
        bool ok = ::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), len) == 0 &&
                  ::listen(m_listener, 16) == 0 &&
                  ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
        EXPECT_TRUE(ok) << "cannot listen on loopback";
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~RawHttpResponder() {
        // Set before the shutdown, so that the loop in serve() finds it true once accept4() fails.
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR); // wakes the blocked accept()
        // The listener is closed only after the thread has ended, so accept4() can't run on a
        // closed or reused descriptor.
        m_thread.join();
        ::close(m_listener);
    }
    RawHttpResponder(const RawHttpResponder&) = delete;
    RawHttpResponder& operator=(const RawHttpResponder&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    void serve() {
        while (!m_stopping) {
            int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            std::string request;
            char buffer[1024];
            // The request head may arrive in several pieces; the blank line ends it.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, size_t(n));
            }
            // "GET /path HTTP/1.1"
            size_t start = request.find(' ') + 1, end = request.find(' ', start);
            // Here start is 4 and end is 9, which gives "/path". If the client sent nothing, npos
            // + 1 wraps to 0 and the handler gets an empty path.
            std::string reply = m_handler(request.substr(start, end - start));
            for (size_t sent = 0; sent < reply.size();) {
                // send() may take only part of the reply. MSG_NOSIGNAL makes a client that has
                // gone away an error here instead of a SIGPIPE that would end the test process.
                ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += size_t(n);
            }
            ::close(client);
        }
    }

    Handler m_handler;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};
