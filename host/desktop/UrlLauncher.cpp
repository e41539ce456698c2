/*
 * Hands a web address to xdg-open as a separate process and does not wait for it; ended children
 * are collected at the next Open or in the destructor, so they don't pile up as zombies.
 */
#include "host/desktop/UrlLauncher.h"

#include "host/common/HostMethods.h"

#include <signal.h>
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
    // The game ignores SIGPIPE and SIGXFSZ for itself; the browser gets the usual defaults.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    // posix_spawnp returns the error number itself and need not set errno, hence strerror(rc).
    if (rc != 0) {
        error = std::string("cannot start xdg-open: ") + std::strerror(rc);
        return false;
    }
    m_children.push_back(pid);
    return true;
}

void UrlLauncher::Reap() {
    // With WNOHANG, waitpid returns 0 for a child still running, which stays listed; a collected
    // pid, or -1 for one that cannot be waited for, is dropped.
    m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                    [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                     m_children.end());
}
