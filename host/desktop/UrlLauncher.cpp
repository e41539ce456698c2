/*
 * Starts one xdg-open process per accepted address without waiting for it, keeps its pid, and
 * clears finished ones on the next Open or on destruction.
 */
#include "host/desktop/UrlLauncher.h"

#include "host/common/HostMethods.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

extern char** environ;

UrlLauncher::~UrlLauncher() {
    Reap();
}

bool UrlLauncher::IsOpenable(const std::string& url) {
    return HostMethods::IsOpenableUrl(url);
}

bool UrlLauncher::Open(const std::string& url, std::string& error) {
    Reap();
    if (!IsOpenable(url)) {
        error = "only http:// and https:// addresses are opened";
        return false;
    }
    std::string program = "xdg-open", address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        error = std::string("cannot start xdg-open: ") + std::strerror(rc);
        return false;
    }
    m_children.push_back(pid);
    return true;
}

void UrlLauncher::Reap() {
    // With WNOHANG, waitpid gives 0 only while the child still runs; its pid (now collected) and
    // -1 (no such child) both drop the entry.
    m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                    [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                     m_children.end());
}
