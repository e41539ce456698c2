// A real loopback HTTP server for the download tests: Python's http.server over a temporary
// folder (tests/support/fault_http_server.py), where paths listed in the folder's _faults.json
// answer with an error status or trickle their body.
#pragma once

#include "tests/engine/services/TempDirectory.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

extern char** environ;

class FaultHttpServer {
public:
    FaultHttpServer() {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        std::string script = PENNOW_SOURCE_DIR "/tests/support/fault_http_server.py";
        std::string dir = m_root.path();
        const char* argv[] = {"python3", "-u", script.c_str(), dir.c_str(), nullptr};
        if (posix_spawnp(&m_pid, "python3", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        std::string line;
        char c;
        while (m_pid && line.find('\n') == std::string::npos && ::read(out[0], &c, 1) == 1)
            line += c;
        size_t at = line.find(" port ");
        if (at != std::string::npos) m_port = std::atoi(line.c_str() + at + 6);
        EXPECT_GT(m_port, 0) << "the loopback server did not start: " << line;
        m_out = out[0]; // kept open: the server logs each request to it
    }
    ~FaultHttpServer() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) ::close(m_out);
    }
    FaultHttpServer(const FaultHttpServer&) = delete;
    FaultHttpServer& operator=(const FaultHttpServer&) = delete;

    const TempDirectory& root() const { return m_root; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    void Faults(const std::string& json) const { m_root.write("_faults.json", json); }

private:
    TempDirectory m_root;
    pid_t m_pid = 0;
    int m_port = 0;
    int m_out = -1;
};
