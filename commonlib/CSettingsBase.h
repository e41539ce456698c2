// The settings every game of the family shares (sound and music switches, ad switches and timers,
// the app-info download time, ranks) and the whole save and load sequence: the key code, the order
// of the entries, the "%s.bak" backup during a save and the host's external-storage copies. The
// game's own record derives from it and adds its keys through SaveData and LoadData.
// Depends on CSaveDataBase, CLockUtil, MyAPI and the engine's key-value store.
#pragma once

#include "commonlib/CLockUtil.h"
#include "commonlib/CSaveDataBase.h"

#include <cstdint>
#include <functional>
#include <string>

class CSettingsBase : public CSaveDataBase {
public:
    static constexpr int kRankCount = 6;

    CSettingsBase();
    ~CSettingsBase() override;

    // The process's settings object (the game's record), once created; MyAPI reads the sound and
    // ad switches through it, and keeps their defaults while there is none.
    static CSettingsBase* Instance();

    virtual void Save();
    virtual void Load();
    // Hooks no game of this program fills.
    virtual void GetSaveDataHash(std::string& out);
    virtual void MakeNewAvatarInfo();
    // The game's own keys, after the common ones.
    virtual void SaveData() = 0;
    virtual void LoadData() = 0;

    // Writes only the common keys and flushes, leaving the game's record in the store as the last
    // save (or the start) left it: for services that change a setting at a moment the game did
    // not choose. False when nothing was saved yet or the flush failed.
    bool SaveCommonSettings();

    void UpdateWorldRank(int32_t rank);
    int32_t GetWorldRankDiff() const;

    // The backup of the store file kept while a save runs.
    static std::string BackupPathFor(const std::string& path) { return path + ".bak"; }

    // What happened to the store file, for whoever watches: the three that the player must hear
    // of are also printed as one line on stderr.
    struct SaveNotice {
        enum class Kind {
            SaveFailed, // detail: why; the previous file stays
            SetAside,   // path: where an unreadable store went
            Restored,   // path: the copy the game was restored from
            Saving,     // detail: the MD5 of the file about to be written (only told to a sink)
            Saved,      // path: the store file just written and read back
            Loaded,     // path: the store file the game was read from; empty for a new game
        };
        Kind kind;
        std::string path;
        std::string detail;
    };
    using NoticeSink = std::function<void(const SaveNotice&)>;
    static void SetNoticeSink(NoticeSink sink);

    // Whether the last Save could not write the store file.
    bool LastSaveFailed() const { return m_lastSaveFailed; }
    // Whether the store holds a complete save: a key code that is one plain number 0..255 under
    // which the common values pass their checks (any one of them is enough).
    bool HoldsCompleteSave(engine::KeyValueStore* store);

    bool m_settingSound = true;
    bool m_settingMusic = true;
    int32_t m_timeAppInfoDownload = 0;
    int32_t m_timeAdRefreshTime = 30;
    bool m_enableGameFeat = true;
    bool m_enableIconAd = true;
    bool m_enablePopupAd = false;
    bool m_reserveSendAvatarInfoFirst = false;
    int32_t m_playCount = 0;
    int32_t m_getRank[kRankCount] = {0, 0, 0, 0, 0, 0};
    int32_t m_worldRank = 0;
    int32_t m_worldRankBack = 0;
    int32_t m_waitPopupAdViewCount = 6;

private:
    // Re-creates the shared store from its file. Returns it when it holds a complete save; an
    // unreadable or incomplete file is moved aside (and `setAside` set), and none is returned.
    engine::KeyValueStore* OpenStoreFile(bool& setAside);
    void Notify(SaveNotice::Kind kind, const std::string& path, const std::string& detail = {});
    void WriteCommonKeys();
    void ReadBool(bool& field, std::string_view name);
    void ReadInt(int32_t& field, std::string_view name);

    CLockUtil m_lock;
    bool m_lastSaveFailed = false;
    // This start set an unreadable store aside and began a new game: the host's copy may be the
    // only good record left, so no save of this run replaces it.
    bool m_keepHostCopy = false;
};
