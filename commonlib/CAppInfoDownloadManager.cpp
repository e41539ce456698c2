/*
 * Runs a download cycle as a state machine: Init arms it, tick does one step per call, and a
 * waiting state ends with the response or a new Init. Online, the cached lists are read at once,
 * each list is requested, the files are read again and the icons are walked one at a time.
 * Offline, the cycle goes straight to reading, and the walk requests nothing. The queries work on
 * m_appList, which ReadInfo rebuilds, so a position in it holds only until the next read.
 */
#include "commonlib/CAppInfoDownloadManager.h"

#include "commonlib/CGetMD5.h"
#include "commonlib/CSettingsBase.h"
#include "commonlib/ContentCheck.h"
#include "commonlib/ContentServer.h"
#include "commonlib/GameClock.h"
#include "commonlib/MyAPI.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/PlistValue.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

std::string IconName(const std::string& index) {
    return "app_icon_" + index + ".png";
}

// A missing key and a value that ReadText turns down both give none, so ReadInfo needs one test
// per field.
std::optional<std::string> TextOf(const engine::PlistValue& entry, const char* key) {
    const engine::PlistValue* v = entry.find(key);
    return v ? ContentCheck::ReadText(*v) : std::nullopt;
}

// ReadInfo dereferences "root" without a null check on the strength of this test, and a downloaded
// list must pass it before it replaces the cached file.
bool IsList(const engine::PlistValue& dict) {
    const engine::PlistValue* root = dict.find("root");
    return root && root->isArray();
}

} // namespace

CAppInfoDownloadManager* CAppInfoDownloadManager::sharedAppInfoDownloadManager() {
    static CAppInfoDownloadManager* manager = new CAppInfoDownloadManager();
    return manager;
}

void CAppInfoDownloadManager::Init() {
    m_listNames.assign(std::begin(kListNames), std::end(kListNames));
    m_settings = CSettingsBase::Instance();
    // A restart forgets the earlier cycle's queue and its request in flight, whose answer is ignored.
    m_listQueue.clear();
    m_outstandingIcons.clear();
    ++m_generation;
    m_state = kStateInit;
}

void CAppInfoDownloadManager::tick(float dt) {
    switch (m_state) {
    case kStateInit:
        tickStateInit();
        break;
    case kStateInitListDownload:
        tickStateInitListDownload(dt);
        break;
    case kStateInitReadInfo:
        tickStateInitReadInfo();
        break;
    case kStateInitDownload:
        tickStateInitDownload();
        break;
    case kStateSetDownloadQue:
        tickStateSetDownloadQue(dt);
        break;
    default:
        break;
    }
}

void CAppInfoDownloadManager::tickStateInit() {
    std::string dir;
    GetDstPath(dir);
    // Decided once per cycle. The icon walk and the time stamp at its end both go by this value,
    // even if the connection changes meanwhile.
    m_cycleOnline = !dir.empty() && ContentServer::IsConfigured() && MyAPI::IsInternetConnection();
    if (!m_cycleOnline) {
        m_state = kStateInitReadInfo;
        return;
    }
    // Reading the cached lists now gives the queries their apps while the new lists are still on
    // their way.
    ReadInfo();
    m_listQueue = m_listNames;
    m_state = kStateInitListDownload;
}

void CAppInfoDownloadManager::tickStateInitListDownload(float) {
    if (m_listQueue.empty()) {
        m_state = kStateInitReadInfo;
        return;
    }
    std::string name = m_listQueue.front();
    // The name leaves the queue before its request is sent, so a list that fails is not asked for
    // again in this cycle.
    m_listQueue.erase(m_listQueue.begin());
    RequestDownload(ContentServer::URLFor(kServerPath, ""), name);
    m_state = kStateWaitListDownload;
}

void CAppInfoDownloadManager::RequestDownload(const std::string& base, const std::string& name) {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(base + ContentCheck::PercentEncode(name));
    // The tag carries the plain name to the response handler, which stores the file under it; the
    // URL has the percent-encoded form.
    request->setTag(name);
    // Captured by value: once Init has raised m_generation from 4 to 5, an answer carrying 4 is
    // dropped before it can touch the state or the failure count.
    const uint32_t generation = m_generation;
    request->setResponseCallback(this, [this, generation](engine::HttpResponse* response) {
        if (generation == m_generation) onHttpRequestCompleted(engine::HttpClient::shared(), response);
    });
    engine::HttpClient::shared()->send(request);
}

void CAppInfoDownloadManager::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    // The state, not the request, selects the handler, and an answer that arrives in another state
    // is ignored.
    if (m_state == kStateWaitListDownload)
        onHttpRequestCompletedStateListDownload(response);
    else if (m_state == kStateWaitDownload)
        onHttpRequestCompletedStateDownload(response);
}

void CAppInfoDownloadManager::onHttpRequestCompletedStateListDownload(engine::HttpResponse* response) {
    // A list replaces the cached one only when it reads as a list.
    const std::vector<char>& body = response->body();
    std::string dir;
    GetDstPath(dir);
    // The size limit is the one ReadInfo passes when it reads the file back, and the tag is
    // checked because it becomes a file name.
    if (response->succeeded() && body.size() <= kMaxListBytes && !dir.empty() &&
        ContentCheck::IsSafeFileName(response->tag())) {
        std::optional<engine::PlistValue> list =
            ContentCheck::ParseDictionary(std::string_view(body.data(), body.size()));
        if (list && IsList(*list)) MyAPI::WriteFile(dir, response->tag(), body.data(), body.size());
    }
    // Success or failure, the next tick goes on to the next list. After a failure the cached file
    // stays for ReadInfo.
    m_state = kStateInitListDownload;
}

void CAppInfoDownloadManager::tickStateInitReadInfo() {
    ReadInfo();
    m_state = kStateInitDownload;
}

void CAppInfoDownloadManager::ReadInfo() {
    // Emptied before the directory test, so without a caches directory there are no apps rather
    // than those of an earlier read.
    m_appList.clear();
    std::string dir;
    GetDstPath(dir);
    if (dir.empty()) return;
    for (const std::string& name : m_listNames) {
        std::optional<engine::PlistValue> list =
            ContentCheck::ParseDictionaryFile(dir + "/" + name, kMaxListBytes);
        if (!list || !IsList(*list)) continue;
        for (const engine::PlistValue& entry : list->find("root")->items()) {
            // The cap runs across both lists in the order of m_listNames: if the first gave 200
            // apps, the second adds at most 56.
            if (m_appList.size() >= kMaxApps) return;
            if (!entry.isDictionary()) continue;
            std::optional<std::string> index = TextOf(entry, "index");
            std::optional<std::string> storeId = TextOf(entry, "app_id_android");
            std::optional<std::string> md5 = TextOf(entry, "md5_normal");
            // The index names a file; the store identifier goes into a link, the store call and a
            // package name, so it may have dots. An entry with either malformed is left out.
            if (!index || !storeId || !md5 || !ContentCheck::IsSafeName(*index) ||
                !ContentCheck::IsStoreId(*storeId) || md5->size() > ContentCheck::kMaxNameLength)
                continue;
            // A group that is missing, unreadable or outside 32 bits counts as 0; the entry itself
            // is kept.
            int32_t group = 0;
            if (const engine::PlistValue* g = entry.find("group_type")) {
                std::optional<int64_t> v = ContentCheck::ReadInteger(*g);
                if (v && *v >= INT32_MIN && *v <= INT32_MAX) group = int32_t(*v);
            }
            m_appList.emplace_back(AppDownloadInfo::create(group, *index, *storeId, *md5));
        }
    }
    // A refusal is forgotten once the list no longer holds that icon's digest.
    std::erase_if(m_refusedIcons, [this](const std::pair<std::string, std::string>& refused) {
        return std::none_of(m_appList.begin(), m_appList.end(), [&](const auto& app) {
            return app->m_index == refused.first && app->m_md5 == refused.second;
        });
    });
}

void CAppInfoDownloadManager::tickStateInitDownload() {
    // With no apps the cycle ends here, without the icon walk and the time stamp it sets.
    if (m_appList.empty()) {
        m_state = kStateIdle;
        return;
    }
    m_iconCursor = 0;
    m_iconDownloaded = false;
    m_iconFailures = 0;
    m_retryDelay = 0;
    m_state = kStateSetDownloadQue;
}

// Failures, wait and the downloaded mark belong to the icon at the cursor. They are cleared
// together with the move, or the next icon would start with some of its tries used up.
void CAppInfoDownloadManager::NextIcon() {
    ++m_iconCursor;
    m_iconDownloaded = false;
    m_iconFailures = 0;
    m_retryDelay = 0;
}

// Handles at most one icon per tick. After a response the same icon comes through here again, so a
// stored file is confirmed by its digest on disk before the cursor moves on.
void CAppInfoDownloadManager::tickStateSetDownloadQue(float dt) {
    if (m_retryDelay > 0) {
        // The tick that uses up the wait also returns. With 1 s to wait and ticks of 0.5 s, two
        // ticks pass and the third may send the request.
        m_retryDelay = std::max(0.0f, m_retryDelay - dt);
        return;
    }
    if (size_t(m_iconCursor) >= m_appList.size()) {
        // Only a cycle that fetched its lists counts as a download. The time is clamped into
        // the 32 bits the save keeps, so a clock past 2038 cannot wrap it negative.
        if (m_cycleOnline && m_settings) {
            int64_t now = std::clamp<int64_t>(GameClock::Now(), 0, INT32_MAX);
            m_settings->m_timeAppInfoDownload = int32_t(now);
            m_settings->SaveCommonSettings();
        }
        m_state = kStateIdle;
        return;
    }
    const AppDownloadInfo& app = *m_appList[size_t(m_iconCursor)];
    std::string path, md5;
    GetAppIconFileNameCore(app.m_index, "", path);
    MyAPI::GetMD5String(path, md5);
    // An empty digest does not count as a match, even against an entry whose own digest is empty.
    if (!md5.empty() && md5 == app.m_md5) {
        NextIcon();
        return;
    }
    // One download per icon per cycle, and none offline: a digest that still differs, or an
    // icon that keeps failing, waits for the next cycle.
    if (!m_cycleOnline || m_iconDownloaded || m_iconFailures >= kMaxIconFailures ||
        m_refusedIcons.count({app.m_index, app.m_md5}) || !MyAPI::IsInternetConnection()) {
        NextIcon();
        return;
    }
    RequestDownload(ContentServer::URLFor(kServerPath, ""), IconName(app.m_index));
    // The response handler takes this entry off and resumes the walk once the vector is empty.
    m_outstandingIcons.push_back(m_iconCursor);
    m_state = kStateWaitDownload;
}

void CAppInfoDownloadManager::onHttpRequestCompletedStateDownload(engine::HttpResponse* response) {
    if (!m_outstandingIcons.empty()) m_outstandingIcons.erase(m_outstandingIcons.begin());
    const std::vector<char>& body = response->body();
    std::string dir;
    GetDstPath(dir);
    IconResult result = IconResult::kFailed;
    if (response->succeeded() && !dir.empty() && ContentCheck::IsSafeFileName(response->tag()))
        result = StoreIcon(dir, response->tag(), body);
    if (result == IconResult::kStored) {
        m_iconDownloaded = true;
    } else if (result == IconResult::kRefused && IsValid(m_iconCursor) &&
               CGetMD5::HexOf(body.data(), body.size()) == m_appList[size_t(m_iconCursor)]->m_md5) {
        // The bytes match the list's digest, so the server sent what it meant to and a retry would
        // bring the same. Refused bytes with another digest count as a failure below and may be
        // asked for again.
        const AppDownloadInfo& app = *m_appList[size_t(m_iconCursor)];
        m_refusedIcons.emplace(app.m_index, app.m_md5);
    } else if (++m_iconFailures < kMaxIconFailures) {
        // The wait is 1 s after the first failure (2 to the power 0) and 2 s after the second. The
        // third sets none, since the next tick gives the icon up.
        m_retryDelay = std::min(kMaxRetryDelay, kFirstRetryDelay * std::exp2(float(m_iconFailures - 1)));
    }
    if (m_outstandingIcons.empty()) m_state = kStateSetDownloadQue;
}

// The bytes reach the final name only by the rename at the end, after the file has decoded. Until
// then the icon cached earlier stays as it was, and the failures after writing remove the part
// file.
CAppInfoDownloadManager::IconResult CAppInfoDownloadManager::StoreIcon(const std::string& dir,
                                                                       const std::string& name,
                                                                       const std::vector<char>& body) {
    std::string_view bytes(body.data(), body.size());
    std::optional<std::pair<uint32_t, uint32_t>> size = ContentCheck::PngSize(bytes);
    // The sides come from the PNG data and are tested before decoding, so a small file that
    // declares a huge picture does not reach the loader. A side of 1024 passes, 1025 is refused.
    if (body.size() > kMaxIconBytes || !ContentCheck::IsCompletePng(bytes) || !size ||
        size->first > kMaxIconSide || size->second > kMaxIconSide)
        return IconResult::kRefused;
    // Decoded by the loader that will draw it, from a file beside the cached one.
    const std::string path = dir + "/" + name, part = path + ".part";
    if (!MyAPI::WriteFile(dir, name + ".part", body.data(), body.size())) return IconResult::kFailed;
    if (!engine::Image::load(part)) {
        engine::FileUtils::removeFile(part);
        return IconResult::kRefused;
    }
    if (!engine::FileUtils::renameFile(part, path)) {
        engine::FileUtils::removeFile(part);
        return IconResult::kFailed;
    }
    // The next row shows the new picture, not the one the texture cache still holds.
    if (engine::Texture2D* old = engine::TextureCache::shared()->textureForKey(path))
        engine::TextureCache::shared()->removeTexture(old);
    return IconResult::kStored;
}

// Appends to `out` without clearing it. The positions are those that GetAppURL, GetAppInfo and
// GetAppIconFileName take.
void CAppInfoDownloadManager::GetAppInfoIndex(std::vector<int>& out, bool excludeInstalled,
                                              int groupType) const {
    for (size_t i = 0; i < m_appList.size(); ++i) {
        const AppDownloadInfo& app = *m_appList[i];
        if (groupType >= 0 && app.m_groupType != groupType) continue;
        std::string path;
        GetAppIconFileName(int(i), path);
        if (!MyAPI::IsFileExist(path)) continue;
        if (excludeInstalled && MyAPI::IsInstalledApp(app.m_installId)) continue;
        out.push_back(int(i));
    }
}

// A position out of range leaves `out` as it was, whereas a missing caches directory empties it.
void CAppInfoDownloadManager::GetAppIconFileName(int i, std::string& out) const {
    if (!IsValid(i)) return;
    GetAppIconFileNameCore(m_appList[size_t(i)]->m_index, "", out);
}

void CAppInfoDownloadManager::GetAppIconFileNameCore(const std::string& index, const std::string& prefix,
                                                     std::string& out) const {
    std::string dir;
    GetDstPath(dir);
    if (dir.empty()) {
        out.clear();
        return;
    }
    // For index "abc" and no prefix this ends in "/app_info/app_icon_abc.png". The name has to
    // agree with the one requested as the download's tag, hence the shared IconName.
    out = dir + "/" + prefix + IconName(index);
}

void CAppInfoDownloadManager::GetAppURL(int i, std::string& out) const {
    if (!IsValid(i)) return;
    std::string format;
    MyAPI::GetAppStoreLinkFormat(0, format);
    // The identifier is encoded because it is placed inside a link; GetAppInfo hands it out
    // unencoded.
    out = MyAPI::FormatOneString(format, ContentCheck::PercentEncode(m_appList[size_t(i)]->m_storeId));
}

void CAppInfoDownloadManager::GetAppInfo(int i, std::string& index, std::string& storeId) const {
    if (!IsValid(i)) return;
    index = m_appList[size_t(i)]->m_index;
    storeId = m_appList[size_t(i)]->m_storeId;
}

void CAppInfoDownloadManager::GetDstPath(std::string& out) const {
    std::string caches;
    MyAPI::GetCachesPath(caches);
    // Callers take an empty path as "no cache", so the suffix must not be added to an empty
    // directory.
    out = caches.empty() ? std::string() : caches + "/app_info";
}

// The pointer is borrowed from m_appList; do not keep it across a tick or Init, as ReadInfo drops
// the list's references.
const AppDownloadInfo* CAppInfoDownloadManager::GetAppDownloadInfo(int i) const {
    return IsValid(i) ? m_appList[size_t(i)].get() : nullptr;
}
