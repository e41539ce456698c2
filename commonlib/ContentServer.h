// The base address of the maker's content server, a setting of the program rather than a host
// call: the downloads of the ad settings and the app lists are made relative to it. Empty means
// no server, and nothing is requested.
#pragma once

#include <string>

class ContentServer {
public:
    // "http://host:port", "https://..." or "file:///dir"; a trailing slash is dropped.
    static void SetBaseURL(const std::string& url);
    static const std::string& GetBaseURL();
    static bool IsConfigured() { return !GetBaseURL().empty(); }
    // The base followed by `path` (which starts with "/") and `name`.
    static std::string URLFor(const std::string& path, const std::string& name);
};
