/*
 * Keeps one base address for the whole process and joins download addresses onto it.
 */
#include "commonlib/ContentServer.h"

namespace {
std::string& Base() {
    static std::string base;
    return base;
}
} // namespace

void ContentServer::SetBaseURL(const std::string& url) {
    std::string base = url;
    // Drops repeated slashes too, since the path given to URLFor brings its own.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    Base() = base;
}

const std::string& ContentServer::GetBaseURL() {
    return Base();
}

std::string ContentServer::URLFor(const std::string& path, const std::string& name) {
    return Base() + path + name;
}
