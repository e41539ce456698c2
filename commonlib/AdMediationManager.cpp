/*
 * Fetches the ad settings, loads them from the cache and then hands the host one banner function
 * name at a time. Each tick runs the step for m_state, from download to load to selection, and the
 * machine then rests in idle until a rotation or a reset wakes it. The download only refreshes the
 * cached file; the load reads that file whether or not the download worked. The rotation calls set
 * m_rotationPosition, which the selection step uses as a position in m_adFunctionNames. The
 * machine starts in idle, and Init sets the first load going.
 */
#include "commonlib/AdMediationManager.h"

#include "commonlib/AppMainBase.h"
#include "commonlib/CSettingsBase.h"
#include "commonlib/ContentCheck.h"
#include "commonlib/ContentServer.h"
#include "commonlib/GameRandom.h"
#include "commonlib/MyAPI.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/PlistValue.h"

#include <algorithm>
#include <climits>
#include <map>

namespace {

const engine::PlistValue* Find(const engine::PlistValue& dict, const char* key) {
    return dict.find(key);
}

// An integer that fits 32 bits, or none.
std::optional<int32_t> ReadInt32(const engine::PlistValue* value) {
    // A missing key gives none, so callers can pass the result of Find directly. A number such as
    // 2147483648 also gives none, where the cast alone would wrap it to -2147483648.
    if (!value) return std::nullopt;
    std::optional<int64_t> v = ContentCheck::ReadInteger(*value);
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    return int32_t(*v);
}

// A weight: what does not read as an integer counts as 0 (the table caps large ones).
int64_t ReadRate(const engine::PlistValue* value) {
    // The value must not be null: both callers test the entry's "rate" first. A negative rate also
    // becomes 0.
    std::optional<int64_t> v = ContentCheck::ReadInteger(*value);
    return v && *v > 0 ? *v : 0;
}

} // namespace

AdMediationManager* AdMediationManager::sharedAdMediationManager() {
    static AdMediationManager* manager = new AdMediationManager();
    return manager;
}

void AdMediationManager::Init() {
    m_application = AppMainBase::Instance();
    // This name stays in use until LoadRoot reads a "root" array with entries in it.
    m_adFunctionNames.push_back(kDefaultAdFunction);
    ++m_generation;
    m_state = MyAPI::IsEnableDownloadSSPSetting() ? kStateInitSettingDownload : kStateLoadSetting;
}

void AdMediationManager::tick(float dt) {
    switch (m_state) {
    case kStateInitSettingDownload:
        tickStateInitSettingDownload();
        break;
    case kStateLoadSetting:
        tickStateLoadSetting();
        break;
    case kStateSelectAd:
        tickStateSelectAd(dt);
        break;
    // Idle and the wait for the download have nothing to do here; the response callback ends the
    // wait.
    default:
        break;
    }
}

std::string AdMediationManager::SettingFileName() {
    std::string name;
    MyAPI::GetString("AdMediationFileName", name, -1);
    // The name goes into both the request's address and the cache path. One that fails the check
    // becomes empty, and both callers then do without the file.
    return ContentCheck::IsSafeFileName(name) ? name : std::string();
}

bool AdMediationManager::IsEnableShowAd() const {
    // With no application to ask, as before Init, ads count as enabled.
    return !m_application || m_application->IsEnableShowAd();
}

void AdMediationManager::tickStateInitSettingDownload() {
    std::string name = SettingFileName();
    std::string caches;
    MyAPI::GetCachesPath(caches);
    // Without a network, a server, a name or a place to keep the file, the cached copy is used.
    if (!MyAPI::IsInternetConnection() || !ContentServer::IsConfigured() || name.empty() || caches.empty()) {
        m_state = kStateLoadSetting;
        return;
    }
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(ContentServer::URLFor(kServerPath, name));
    // The tag comes back with the response and names the cache file to write.
    request->setTag(name);
    // Captured by value: if ResetRollover runs while the request is in flight, m_generation moves
    // on, say from 1 to 2, and the late answer neither writes the file nor changes the state.
    const uint32_t generation = m_generation;
    request->setResponseCallback(this, [this, generation](engine::HttpResponse* response) {
        if (generation == m_generation) onHttpRequestCompleted(engine::HttpClient::shared(), response);
    });
    engine::HttpClient::shared()->send(request);
    m_state = kStateWaitSettingDownload;
}

void AdMediationManager::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    // Kept only when it is what it should be: a sign-in page, an empty answer or a cut-off body
    // leaves the cached copy as it was.
    const std::vector<char>& body = response->body();
    std::string caches;
    MyAPI::GetCachesPath(caches);
    if (response->succeeded() && body.size() <= kMaxSettingsBytes && !caches.empty() &&
        ContentCheck::IsSafeFileName(response->tag()) &&
        ContentCheck::ParseDictionary(std::string_view(body.data(), body.size())))
        MyAPI::WriteFile(caches, response->tag(), body.data(), body.size());
    // Set after a failure too; otherwise the machine would stay in the waiting state, in which
    // tick does nothing.
    m_state = kStateLoadSetting;
}

void AdMediationManager::tickStateLoadSetting() {
    std::string name = SettingFileName();
    std::string caches;
    MyAPI::GetCachesPath(caches);
    std::optional<engine::PlistValue> settings;
    if (!name.empty() && !caches.empty())
        settings = ContentCheck::ParseDictionaryFile(caches + "/" + name, kMaxSettingsBytes);
    // Without readable settings the names, tables and rates already held stay in force, and
    // selection follows all the same.
    if (settings) {
        if (const engine::PlistValue* root = Find(*settings, "root"); root && root->isArray())
            LoadRoot(*root);
        // True only when the common settings object exists and one of its fields changed, so the
        // save below needs no null test.
        bool changed = LoadCommonSettings(*settings);
        if (const engine::PlistValue* v = Find(*settings, "enableRotateAdRandom"))
            m_isRotateAdRandom = ContentCheck::ReadBool(*v);
        if (std::optional<int32_t> rate = ReadInt32(Find(*settings, "resumePopupAdRate")))
            m_resumePopupRate = std::clamp(*rate, 0, 100);
        if (const engine::PlistValue* popup = Find(*settings, "popupAd"); popup && popup->isArray())
            LoadPopupAd(*popup);
        // Only the common keys: the game's record is saved when the game chooses.
        if (changed) CSettingsBase::Instance()->SaveCommonSettings();
        // Draws the starting position, so it has to come after both the table and the random
        // switch are loaded. In fixed rotation, false leaves the position as it was.
        RotateAdRandom(false);
    }
    m_state = kStateSelectAd;
}

void AdMediationManager::LoadRoot(const engine::PlistValue& root) {
    // An empty array keeps the earlier names and weights.
    if (root.items().empty()) return;
    m_adFunctionNames.clear();
    m_randomRotationTable.Clear();
    std::map<int32_t, std::string> functions;
    int64_t skipped = 0;
    size_t count = std::min(root.items().size(), kMaxEntries);
    for (size_t i = 0; i < count; ++i) {
        const engine::PlistValue& entry = root.items()[i];
        if (!entry.isDictionary()) continue;
        const engine::PlistValue* enable = Find(entry, "enable");
        const engine::PlistValue* func = Find(entry, "func");
        const engine::PlistValue* indexValue = Find(entry, "index");
        const engine::PlistValue* rate = Find(entry, "rate");
        std::optional<int32_t> index = ReadInt32(indexValue);
        // A disabled entry, and one whose name or index cannot be used, take no place.
        bool rejected = (func && !ContentCheck::IsSafeName(func->text())) || (indexValue && !index);
        if ((enable && !ContentCheck::ReadBool(*enable)) || rejected) {
            ++skipped;
            continue;
        }
        // The map sorts the names by index, whatever their order in the file, and emplace keeps
        // the first of two entries with the same index.
        if (func && index) functions.emplace(*index, func->text());
        if (rate && index) {
            // Names are packed without gaps, so a position moves down by the number of entries
            // rejected before it. With indexes 0, 1 and 2 and entry 1 disabled, the names are
            // those of 0 and 2, and entry 2 gets position 2 - 1 = 1. This match relies on entries
            // listed in index order, counted from 0 without holes.
            int64_t position = int64_t(*index) - skipped;
            m_randomRotationTable.Add(int32_t(std::clamp<int64_t>(position, INT32_MIN, INT32_MAX)),
                                      ReadRate(rate));
        }
    }
    for (auto& [index, func] : functions)
        m_adFunctionNames.push_back(func);
}

void AdMediationManager::LoadPopupAd(const engine::PlistValue& popupAd) {
    if (popupAd.items().empty()) return;
    m_popupTypeTable.Clear();
    size_t count = std::min(popupAd.items().size(), kMaxEntries);
    for (size_t i = 0; i < count; ++i) {
        const engine::PlistValue& entry = popupAd.items()[i];
        if (!entry.isDictionary()) continue;
        std::optional<int32_t> type = ReadInt32(Find(entry, "type"));
        const engine::PlistValue* rate = Find(entry, "rate");
        // The table holds the type numbers themselves, not positions, so an entry left out shifts
        // nothing.
        if (type && rate) m_popupTypeTable.Add(*type, ReadRate(rate));
    }
}

bool AdMediationManager::LoadCommonSettings(const engine::PlistValue& settings) {
    CSettingsBase* common = CSettingsBase::Instance();
    if (!common) return false;
    bool changed = false;
    auto readBool = [&](const char* key, bool& field) {
        const engine::PlistValue* v = Find(settings, key);
        // An absent key keeps the current value and does not cause a save.
        if (!v) return;
        bool value = ContentCheck::ReadBool(*v);
        if (value != field) {
            field = value;
            changed = true;
        }
    };
    readBool("enableGameFeat", common->m_enableGameFeat);
    readBool("enableIconAd", common->m_enableIconAd);
    readBool("enablePopupAd", common->m_enablePopupAd);
    std::optional<int32_t> refresh = ReadInt32(Find(settings, "timeAdRefreshTime"));
    // A period out of range is ignored, not clamped: 5 keeps the current value instead of becoming
    // 10.
    if (refresh && *refresh >= kMinRefreshTime && *refresh <= kMaxRefreshTime &&
        *refresh != common->m_timeAdRefreshTime) {
        common->m_timeAdRefreshTime = *refresh;
        changed = true;
    }
    return changed;
}

void AdMediationManager::tickStateSelectAd(float dt) {
    if (m_selectDelay > 0) {
        // The tick that uses up the delay still returns; selection goes on with the next one.
        m_selectDelay -= dt;
        return;
    }
    m_selectDelay = 0;
    if (m_rotationPosition >= 0 && size_t(m_rotationPosition) < m_adFunctionNames.size()) {
        // Idle is entered even when ads are disabled, so the step does not repeat on each tick.
        m_state = kStateIdle;
        if (IsEnableShowAd()) MyAPI::SelectViewAd(m_adFunctionNames[size_t(m_rotationPosition)]);
        return;
    }
    // Past the end (or before the start): back to the first; with one name or none, not at once.
    m_rotationPosition = 0;
    // With three names, RotateAd moves 2 to 3, the reset makes it 0 and the next tick selects the
    // first. With one name, 1 becomes 0 and the same banner is selected again once the delay has
    // run out.
    if (m_adFunctionNames.size() < 2) m_selectDelay = kSelectDelay;
}

bool AdMediationManager::IsLoading() const {
    return m_state == kStateInitSettingDownload || m_state == kStateWaitSettingDownload ||
           m_state == kStateLoadSetting;
}

void AdMediationManager::RotateAd() {
    // The limit prevents signed overflow. While the settings load, only the position moves.
    if (m_rotationPosition < INT32_MAX) ++m_rotationPosition;
    if (!IsLoading()) m_state = kStateSelectAd;
}

void AdMediationManager::RotateAdRandom(bool select) {
    if (m_isRotateAdRandom && !m_randomRotationTable.IsEmpty()) {
        m_rotationPosition = m_randomRotationTable.Pick(GameRandom::Uniform());
        // The room asks for a rotation right after a return to the foreground: it must not cut
        // short the settings download that return started; the load selects anyway.
        if (select && !IsLoading()) m_state = kStateSelectAd;
    } else if (select) {
        RotateAd();
    }
}

void AdMediationManager::ResetRollover() {
    m_rotationPosition = 0;
    // The new generation cuts off a request still in flight. Names, tables and rates stay as they
    // are until the next load replaces them.
    ++m_generation;
    m_state = kStateInitSettingDownload;
}

int AdMediationManager::GetRandomPopupAdType() const {
    // -1 means that no pop-up types are loaded.
    if (m_popupTypeTable.IsEmpty()) return -1;
    return m_popupTypeTable.Pick(GameRandom::Uniform());
}

bool AdMediationManager::IsEnablePopupAdRandom() const {
    // The load clamps the rate to 0 to 100, and it is 0 until a settings file gives one. At 30,
    // draws from 0 to 29 pass.
    return GameRandom::Choice(100) < m_resumePopupRate;
}
