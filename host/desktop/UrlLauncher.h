// Opens web addresses in the desktop's browser with xdg-open, started directly (no shell, so no
// character of an address can become a command). Only http:// and https:// addresses are opened.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class UrlLauncher {
public:
    UrlLauncher() = default;
    ~UrlLauncher();
    UrlLauncher(const UrlLauncher&) = delete;
    UrlLauncher& operator=(const UrlLauncher&) = delete;

    // The same addresses every host opens (HostMethods::IsOpenableUrl).
    static bool IsOpenable(const std::string& url);

    // False with `error` set when the address is refused or xdg-open cannot be started.
    bool Open(const std::string& url, std::string& error);

private:
    // Finished openers are collected on later calls, so none is left as a zombie.
    void Reap();

    std::vector<pid_t> m_children;
};
