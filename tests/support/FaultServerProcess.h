// The loopback fault server (tests/support/fault_http_server.py) as a child process over a folder:
// started by the constructor, which reads the port it prints; stopped by the destructor. Free of
// any test framework, so that benchmarks can use it as well as tests.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

class FaultServerProcess {
public:
    // `script` is the server's path, `root` the folder it serves.
    FaultServerProcess(const std::string& script, const std::string& root) {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        const char* argv[] = {"python3", "-u", script.c_str(), root.c_str(), nullptr};
        if (posix_spawnp(&m_pid, "python3", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        char c;
        while (m_pid && m_banner.find('\n') == std::string::npos && ::read(out[0], &c, 1) == 1)
            m_banner += c;
        size_t at = m_banner.find(" port ");
        if (at != std::string::npos) m_port = std::atoi(m_banner.c_str() + at + 6);
        m_out = out[0]; // kept open: the server logs each request to it, and dies on a closed pipe
    }
    ~FaultServerProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) ::close(m_out);
    }
    FaultServerProcess(const FaultServerProcess&) = delete;
    FaultServerProcess& operator=(const FaultServerProcess&) = delete;

    // 0 when the server did not start; then banner() says what it printed.
    int port() const { return m_port; }
    const std::string& banner() const { return m_banner; }
    std::string base() const { return m_port ? "http://127.0.0.1:" + std::to_string(m_port) : ""; }

private:
    pid_t m_pid = 0;
    int m_port = 0;
    int m_out = -1;
    std::string m_banner;
};
