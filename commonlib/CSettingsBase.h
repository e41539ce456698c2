// The settings every game of the family shares: sound and music switches, ad switches and timers,
// the app-info download time and ranks. The game's own record derives from it.
//
// Saving and loading through the protected store come with the persistence work; until then the
// fields hold their defaults for the whole run.
#pragma once

#include <cstdint>

class CSettingsBase {
public:
    CSettingsBase();
    virtual ~CSettingsBase();
    CSettingsBase(const CSettingsBase&) = delete;
    CSettingsBase& operator=(const CSettingsBase&) = delete;

    // The process's settings object (the game's record), once created.
    static CSettingsBase* Instance();

    virtual void Save() {}
    virtual void Load() {}

    void UpdateWorldRank(int32_t rank);
    int32_t GetWorldRankDiff() const;

    bool m_settingSound = true;
    bool m_settingMusic = true;
    int32_t m_timeAppInfoDownload = 0;
    int32_t m_timeAdRefreshTime = 30;
    bool m_enableGameFeat = true;
    bool m_enableIconAd = true;
    bool m_enablePopupAd = false;
    bool m_reserveSendAvatarInfoFirst = false;
    int32_t m_playCount = 0;
    int32_t m_getRank[6] = {0, 0, 0, 0, 0, 0};
    int32_t m_worldRank = 0;
    int32_t m_worldRankBack = 0;
    int32_t m_waitPopupAdViewCount = 6;
};
