// The ad mediation: which banner function the host shows, in a fixed rotation or by weighted
// draw, and which pop-up ad type. Its settings come from a small property list on the content
// server, cached in the caches directory; they also switch the common ad settings. Driven by the
// scene base's tick; everything runs on the main thread.
#pragma once

#include "commonlib/WeightedTable.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class HttpClient;
class HttpResponse;
class PlistValue;
} // namespace engine

class AppMainBase;

class AdMediationManager : public engine::Ref {
public:
    enum State {
        kStateIdle = 0,
        kStateInitSettingDownload = 1,
        kStateWaitSettingDownload = 2,
        kStateLoadSetting = 3,
        kStateSelectAd = 4,
    };
    static constexpr const char* kDefaultAdFunction = "performEventAdMob";
    static constexpr const char* kServerPath = "/wendlow/ad_info/";
    static constexpr float kSelectDelay = 5.0f;
    // Entries read from "root" and from "popupAd"; the rest are ignored.
    static constexpr size_t kMaxEntries = 256;
    // Refresh periods outside this range would rotate every frame or never.
    static constexpr int32_t kMinRefreshTime = 10, kMaxRefreshTime = 3600;
    static constexpr size_t kMaxSettingsBytes = 64 * 1024;

    static AdMediationManager* sharedAdMediationManager();
    AdMediationManager() = default;

    void Init();
    void tick(float dt);
    void onHttpRequestCompleted(engine::HttpClient* sender, engine::HttpResponse* response);

    bool IsEnableRotateAd() const { return m_adFunctionNames.size() > 1; }
    void RotateAd();
    void RotateAdRandom(bool select);
    void ResetRollover();
    int GetRandomPopupAdType() const;
    bool IsEnablePopupAdRandom() const;

    int GetState() const { return m_state; }
    int32_t GetRotationPosition() const { return m_rotationPosition; }
    const std::vector<std::string>& GetAdFunctionNames() const { return m_adFunctionNames; }
    std::vector<int32_t> GetRandomRotationTable() const { return m_randomRotationTable.Expanded(); }
    std::vector<int32_t> GetPopupTypeTable() const { return m_popupTypeTable.Expanded(); }
    float GetSelectDelay() const { return m_selectDelay; }
    bool IsRotateAdRandom() const { return m_isRotateAdRandom; }
    int32_t GetResumePopupRate() const { return m_resumePopupRate; }

private:
    void tickStateInitSettingDownload();
    void tickStateLoadSetting();
    void tickStateSelectAd(float dt);

    // The settings file's name (the localised "AdMediationFileName") when it is a plain file name.
    static std::string SettingFileName();
    void LoadRoot(const engine::PlistValue& root);
    void LoadPopupAd(const engine::PlistValue& popupAd);
    bool LoadCommonSettings(const engine::PlistValue& settings);
    bool IsEnableShowAd() const;
    // States 1 to 3: the settings are being fetched or read, and selection follows by itself.
    bool IsLoading() const;

    AppMainBase* m_application = nullptr;
    std::vector<std::string> m_adFunctionNames;
    WeightedTable m_randomRotationTable;
    WeightedTable m_popupTypeTable;
    int m_state = kStateIdle;
    int32_t m_rotationPosition = 0;
    int32_t m_resumePopupRate = 0;
    float m_selectDelay = 0;
    bool m_isRotateAdRandom = false;
    // Counts the download cycles (Init, ResetRollover): a response of an earlier one is ignored.
    uint32_t m_generation = 0;
};
