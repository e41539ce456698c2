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
    // How many of the game's own values fail their check in the current store and key code.
    virtual int CountFailedData() { return 0; }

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
            SetAside,   // path: where an unreadable store went; detail: kSetAsideCopy or
                        // kSetAsideNewGame for a damaged store kept or a new game moved away
            Restored,   // path: the copy the game was restored from
            Saving,     // detail: the MD5 of the file about to be written (only told to a sink)
            Saved,      // path: the store file just written and read back
            Loaded,     // path: the store file the game was read from; empty for a new game
        };
        Kind kind;
        std::string path;
        std::string detail;
    };
    // A copy of a damaged store kept aside while it loads; a game begun without the player's save
    // moved aside when that save came back.
    static constexpr const char* kSetAsideCopy = "a copy";
    static constexpr const char* kSetAsideNewGame = "a new game";
    using NoticeSink = std::function<void(const SaveNotice&)>;
    static void SetNoticeSink(NoticeSink sink);

    // Whether the last Save could not write the store file.
    bool LastSaveFailed() const { return m_lastSaveFailed; }
    // How many values of the record fail their check in `store` (a missing one fails too): 0 for
    // a whole save; -1 when the key code is not one plain number 0..255 (nothing can be read).
    int CountFailedValues(engine::KeyValueStore* store);
    bool HoldsCompleteSave(engine::KeyValueStore* store) { return CountFailedValues(store) == 0; }
    // Whether this start loaded what passed of a damaged save, no whole copy being at hand.
    bool LoadedDamagedSave() const { return m_loadedDamaged; }
    // Whether the host's copy is held back from every save: it may be the player's own game
    // while the store is not (the store was damaged and the copy could not be restored).
    bool KeepsHostCopy() const { return m_keepHostCopy; }

    // Beside the store while the host's copy is the player's save and the store is not: every
    // start tries to restore it, and no save replaces it, until it came back.
    static std::string RestorePendingPathFor(const std::string& path) { return path + ".restore-pending"; }
    // Where the host's copy is fetched to be looked at before it replaces anything.
    static std::string RestoreProbePathFor(const std::string& path) { return path + ".restore"; }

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

protected:
    // Set while LoadData reads a damaged save: lists go on past an entry that fails.
    bool m_loadingDamaged = false;

private:
    // Picks the file this start plays from and puts it at the store's path; the store to read,
    // none for a new game.
    engine::KeyValueStore* OpenNewestWholeSave(const std::string& path, const std::string& fileName);
    // Whether the disk takes a file as large as any store, so that a failed copy back was not
    // for want of room.
    static bool RoomForRestore(const std::string& path);
    void Notify(SaveNotice::Kind kind, const std::string& path, const std::string& detail = {});
    void WriteCommonKeys();
    void ReadBool(bool& field, std::string_view name);
    void ReadInt(int32_t& field, std::string_view name);

    CLockUtil m_lock;
    bool m_lastSaveFailed = false;
    // The host's copy may be the only good record left, so no save replaces it (see KeepsHostCopy).
    bool m_keepHostCopy = false;
    bool m_loadedDamaged = false;
    // How many values failed in the store OpenNewestWholeSave returned.
    int m_openedFailed = 0;
};
