// The downloads' test bed: the game's record launched in a temporary data directory, a host that
// is online (or not) with a caches directory, and a content server that is a folder reached by
// file:// URLs (tests of real HTTP point the base at a loopback server instead). Responses are
// delivered by hand, between ticks, as the director does between frames.
#pragma once

#include "SaveFixture.h"

#include "commonlib/ContentServer.h"
#include "engine/base/Ref.h"
#include "engine/services/HttpClient.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

class DownloadFixture : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        caches = dir + "/caches";
        server = dir + "/server";
        std::filesystem::create_directories(caches);
        std::filesystem::create_directories(server);
        ContentServer::SetBaseURL("file://" + server);
        host.answers["IsInternetConnection"] = [this](const HostCall&) { return HostResult::Bool(online); };
        host.answers["GetCachesPath"] = [this](const HostCall&) { return HostResult::Text(caches); };
        host.Strings({{"AdMediationFileName", "test_ad_info.plist"},
                      {"AppURLFormatGoogle", "https://store.example/details?id=%s"}});
        host.AnswerVoid("SelectViewAd");
        host.Answer("IsInstalledApp", HostResult::Bool(false));
        Launch();
    }
    void TearDown() override {
        engine::HttpClient::shutdown();
        engine::AutoreleasePool::shared().drain();
        ContentServer::SetBaseURL("");
        SaveFixture::TearDown();
    }

    // Waits for the requests in flight and runs their call-backs.
    static void Deliver() {
        engine::HttpClient::shared()->waitUntilIdle(std::chrono::seconds(60));
        engine::HttpClient::dispatchPendingCompletions();
        engine::AutoreleasePool::shared().drain();
    }
    // Ticks (delivering responses between ticks) until `done` or `limit` ticks.
    template <class M, class Done>
    static int Run(M& manager, Done done, int limit = 2000, float dt = 1.0f / 60) {
        int n = 0;
        while (!done() && n < limit) {
            Deliver();
            manager.tick(dt);
            ++n;
        }
        return n;
    }

    void Serve(const std::string& path, const std::string& bytes) const { WriteAt(server + path, bytes); }
    static void WriteAt(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFile(path, bytes);
    }
    // Every file under the caches directory, relative to it, sorted.
    std::vector<std::string> CacheFiles() const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::recursive_directory_iterator(caches))
            if (!e.is_directory()) out.push_back(std::filesystem::relative(e.path(), caches).string());
        std::sort(out.begin(), out.end());
        return out;
    }
    static ino_t Inode(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    }

    bool online = true;
    std::string caches;
    std::string server;
};
