// The maker's app lists and their icons, kept up to date in the caches directory: each cycle (at
// launch and on every return to the foreground) downloads both list files, reads them, then
// checks every cached icon against the list's MD5 and downloads what is missing or stale.
// Consumers see only apps whose icon is on the device. Main thread only; one request at a time.
#pragma once

#include "commonlib/AppDownloadInfo.h"
#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class HttpClient;
class HttpResponse;
} // namespace engine

class CSettingsBase;

class CAppInfoDownloadManager : public engine::Ref {
public:
    enum State {
        kStateIdle = 0,
        kStateInit = 1,
        kStateInitListDownload = 2,
        kStateWaitListDownload = 3,
        kStateInitReadInfo = 4,
        kStateInitDownload = 5,
        kStateWaitDownload = 6,
        kStateSetDownloadQue = 7,
    };
    static constexpr const char* kServerPath = "/wendlow/app_info/";
    static constexpr const char* kListNames[2] = {"app_info_list_old.txt", "app_info_list.txt"};
    // Apps read from both lists together; the rest are ignored.
    static constexpr size_t kMaxApps = 256;
    static constexpr size_t kMaxListBytes = 256 * 1024;
    // What a real store icon can be; a larger one is neither stored nor shown.
    static constexpr size_t kMaxIconBytes = 1024 * 1024;
    static constexpr uint32_t kMaxIconSide = 1024;
    // A failing icon is tried this often in a cycle, waiting 1 s, then twice as long each time.
    static constexpr int kMaxIconFailures = 3;
    static constexpr float kFirstRetryDelay = 1, kMaxRetryDelay = 60;

    static CAppInfoDownloadManager* sharedAppInfoDownloadManager();
    CAppInfoDownloadManager() = default;

    void Init();
    void tick(float dt);
    void onHttpRequestCompleted(engine::HttpClient* sender, engine::HttpResponse* response);

    int GetAppInfoCount() const { return int(m_appList.size()); }
    // Positions in list order of the apps of `groupType` (every group when negative) whose icon
    // is on the device and, with `excludeInstalled`, that are not installed.
    void GetAppInfoIndex(std::vector<int>& out, bool excludeInstalled, int groupType) const;
    void GetEnableAppInfoIndex(std::vector<int>& out, int groupType) const {
        GetAppInfoIndex(out, true, groupType);
    }
    // Where consumers find app i's icon: the file the downloader stores, on every device (the
    // double-scale ones draw the normal icon scaled).
    void GetAppIconFileName(int i, std::string& out) const;
    void GetAppIconFileNameCore(const std::string& index, const std::string& prefix, std::string& out) const;
    void GetAppURL(int i, std::string& out) const;
    void GetAppInfo(int i, std::string& index, std::string& storeId) const;
    // The icon directory, "<caches>/app_info"; empty without a caches directory.
    void GetDstPath(std::string& out) const;

    int GetState() const { return m_state; }
    const AppDownloadInfo* GetAppDownloadInfo(int i) const;
    int GetIconCursor() const { return m_iconCursor; }

private:
    void tickStateInit();
    void tickStateInitListDownload(float dt);
    void tickStateInitReadInfo();
    void tickStateInitDownload();
    void tickStateSetDownloadQue(float dt);
    void onHttpRequestCompletedStateListDownload(engine::HttpResponse* response);
    void onHttpRequestCompletedStateDownload(engine::HttpResponse* response);

    void RequestDownload(const std::string& base, const std::string& name);
    // kRefused: the bytes are not an icon the row can draw (too large, cut off, undecodable),
    // and nothing is written. kFailed: it could not be written.
    enum class IconResult { kStored, kRefused, kFailed };
    IconResult StoreIcon(const std::string& dir, const std::string& name, const std::vector<char>& body);
    void ReadInfo();
    void NextIcon();
    bool IsValid(int i) const { return i >= 0 && size_t(i) < m_appList.size(); }

    CSettingsBase* m_settings = nullptr;
    std::vector<engine::RefPtr<AppDownloadInfo>> m_appList;
    std::vector<std::string> m_listNames;
    std::vector<std::string> m_listQueue;
    std::vector<int32_t> m_outstandingIcons;
    int m_state = kStateIdle;
    int32_t m_iconCursor = -1;
    // Counts the cycles: a response to a request of an earlier cycle is ignored.
    uint32_t m_generation = 0;
    // Whether this cycle asked the server for its lists (it was online, with a server and a cache).
    bool m_cycleOnline = false;
    // The icon at the cursor in this cycle: downloaded once already, failures, wait before a retry.
    bool m_iconDownloaded = false;
    int m_iconFailures = 0;
    float m_retryDelay = 0;
    // (index, digest) of icons the server sent as the list describes them but that were refused:
    // the same bytes would come again, so they are not asked for until the list's digest changes.
    std::set<std::pair<std::string, std::string>> m_refusedIcons;
};
