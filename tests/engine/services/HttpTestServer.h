// A real HTTP server for the client's tests: `python3 -m http.server` on a free loopback port,
// serving a temporary directory. The port is the one the server reports once it listens.
#pragma once

#include "tests/engine/services/TempDirectory.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Owns the child process and the directory it serves. The constructor blocks until the child
// prints its first line or its output ends, so url() can be requested as soon as it returns.
class HttpTestServer {
public:
    HttpTestServer() {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        std::string dir = m_root.path();
        // With -u Python does not buffer its output; stdout is a pipe here, so the startup line
        // would otherwise stay in the buffer and the read below would wait. Port 0 lets the system
        // pick a free port.
        const char* argv[] = {"python3",   "-u",          "-m",        "http.server", "--bind",
                              "127.0.0.1", "--directory", dir.c_str(), "0",           nullptr};
        if (posix_spawnp(&m_pid, "python3", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            m_pid = 0;
        // The parent then closes its own write end. While that stayed open, a child that died
        // without printing would never give end of file to the loop below.
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // "Serving HTTP on 127.0.0.1 port 40123 (http://127.0.0.1:40123/) ..." comes once it listens.
        std::string line;
        char c;
        while (m_pid && line.find('\n') == std::string::npos && ::read(out[0], &c, 1) == 1)
            line += c;
        ::close(out[0]);
        size_t at = line.find(" port ");
        // Skips the six characters of " port "; atoi stops at the space after the digits, so the
        // sample line gives 40123.
        if (at != std::string::npos) m_port = std::atoi(line.c_str() + at + 6);
        EXPECT_GT(m_port, 0) << "python3 -m http.server did not start: " << line;
    }
    ~HttpTestServer() {
        // The test for zero matters: kill(0, ...) would signal the whole process group, the test
        // runner included.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // A copy would signal and wait for the same child twice.
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    const TempDirectory& root() const { return m_root; }
    int port() const { return m_port; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    // Destroyed after the destructor's body, so the directory outlives the server that reads it.
    TempDirectory m_root;
    pid_t m_pid = 0;
    int m_port = 0;
};
