#include "commonlib/CSettingsBase.h"

#include "commonlib/CAutoUnlock.h"
#include "commonlib/CGetMD5.h"
#include "commonlib/GameRandom.h"
#include "commonlib/MyAPI.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"

#include <cstdio>
#include <memory>

namespace {

CSettingsBase* s_instance = nullptr;

// The key code is stored plain, without a check: it selects the key byte of everything else.
constexpr const char* kKeyCodeName = "keyCode";

std::string RankName(int i) {
    return "m_getRank" + std::to_string(i);
}

// The common values every save writes under its key code, besides the ranks.
constexpr const char* kCommonNames[] = {
    "m_settingSound",   "m_settingMusic", "m_timeAppInfoDownload", "m_timeAdRefreshTime",
    "m_enableGameFeat", "m_enableIconAd", "m_enablePopupAd",       "m_reserveSendAvatarInfoFirst",
    "m_playCount",      "m_worldRank",    "m_worldRankBack",       "m_waitPopupAdViewCount",
};

CSettingsBase::NoticeSink& NoticeSinkSlot() {
    static CSettingsBase::NoticeSink sink;
    return sink;
}

// Far more than any store (about 30 KB with a full floor): room for this is room for a copy back.
constexpr size_t kRoomProbeBytes = size_t(128) << 10;

bool FileExists(const std::string& path) {
    return engine::FileUtils::isRegularFile(path); // a writable file: never a resource
}

} // namespace

CSettingsBase::CSettingsBase() {
    m_store = engine::KeyValueStore::shared();
    if (!s_instance) s_instance = this;
}

CSettingsBase::~CSettingsBase() {
    if (s_instance == this) s_instance = nullptr;
}

CSettingsBase* CSettingsBase::Instance() {
    return s_instance;
}

void CSettingsBase::GetSaveDataHash(std::string&) {}

void CSettingsBase::MakeNewAvatarInfo() {}

void CSettingsBase::SetNoticeSink(NoticeSink sink) {
    NoticeSinkSlot() = std::move(sink);
}

void CSettingsBase::Notify(SaveNotice::Kind kind, const std::string& path, const std::string& detail) {
    using Kind = SaveNotice::Kind;
    switch (kind) {
    case Kind::SaveFailed:
        std::fprintf(stderr, "pennow: the game could not be saved (%s); playing on\n", detail.c_str());
        break;
    case Kind::SetAside:
        if (detail == kSetAsideCopy)
            std::fprintf(stderr, "pennow: the save store is damaged; a copy of it was kept at %s\n",
                         path.c_str());
        else if (detail == kSetAsideNewGame)
            std::fprintf(stderr, "pennow: the game begun without the saved one was moved to %s\n",
                         path.c_str());
        else
            std::fprintf(stderr, "pennow: the save store could not be read; it was moved to %s\n",
                         path.c_str());
        break;
    case Kind::Restored:
        std::fprintf(stderr, "pennow: the game was restored from %s\n", path.c_str());
        break;
    default:
        break;
    }
    if (NoticeSinkSlot()) NoticeSinkSlot()(SaveNotice{kind, path, detail});
}

int CSettingsBase::CountFailedValues(engine::KeyValueStore* store) {
    const std::string key = GetMD5String(kKeyCodeName);
    if (!store || !store->hasKey(key)) return -1;
    const int code = store->getIntegerForKey(key, -1);
    if (code < 0 || code > 255) return -1;
    engine::KeyValueStore* const keptStore = m_store;
    const int32_t keptCode = m_keyCode;
    m_store = store;
    m_keyCode = code;
    // Every value a save writes must be there and pass: one flipped bit anywhere is damage.
    int failed = 0;
    int32_t value = 0;
    for (const char* name : kCommonNames)
        failed += ReadDataInt(value, name) ? 0 : 1;
    for (int i = 0; i < kRankCount; ++i)
        failed += ReadDataInt(value, RankName(i)) ? 0 : 1;
    failed += CountFailedData();
    m_store = keptStore;
    m_keyCode = keptCode;
    return failed;
}

bool CSettingsBase::RoomForRestore(const std::string& path) {
    return engine::FileUtils::hasRoomFor(path + ".room", kRoomProbeBytes);
}

engine::KeyValueStore* CSettingsBase::OpenNewestWholeSave(const std::string& path,
                                                          const std::string& fileName) {
    using engine::FileUtils;
    using engine::KeyValueStore;
    using Kind = SaveNotice::Kind;
    const std::string bak = BackupPathFor(path);
    const std::string probe = RestoreProbePathFor(path);
    const std::string pendingMark = RestorePendingPathFor(path);
    FileUtils::removeFile(probe); // fetched by a start that was killed; the host still has it
    m_keepHostCopy = false;

    // The store read its file when it was created; an unreadable file is already aside then. It
    // reads the file again, as it is now.
    if (KeyValueStore::shared()->loadedFromCorruptFile())
        Notify(Kind::SetAside, KeyValueStore::shared()->corruptFilePath());
    KeyValueStore::purgeShared();
    KeyValueStore* current = KeyValueStore::shared();
    if (current->loadedFromCorruptFile()) Notify(Kind::SetAside, current->corruptFilePath());
    const bool pending = FileExists(pendingMark);
    const bool storeThere = FileExists(path);
    const int storeFailed = storeThere ? CountFailedValues(current) : -1;
    m_openedFailed = 0;
    if (storeThere && storeFailed == 0 && !pending) return current;

    // A whole copy wins over anything damaged: the ".bak" of a save that died before its flush
    // (unless it belongs to a game begun without the player's save), then the host's copy,
    // fetched beside the store to be looked at first.
    std::unique_ptr<KeyValueStore> bakCopy = FileExists(bak) ? KeyValueStore::readCopy(bak) : nullptr;
    // An unreadable ".bak" would be replaced by the next save's: it goes aside instead.
    if (FileExists(bak) && !bakCopy) {
        const std::string aside = KeyValueStore::setFileAside(bak, "corrupt");
        if (!aside.empty()) Notify(Kind::SetAside, aside);
    }
    const int bakFailed = bakCopy ? CountFailedValues(bakCopy.get()) : -1;
    std::string whole = !pending && bakFailed == 0 ? bak : std::string();
    bool hostAnswered = false;
    int hostFailed = -1;
    if (whole.empty()) {
        MyAPI::CopySaveDataFromSDCard(probe, fileName);
        hostAnswered = FileExists(probe);
        std::unique_ptr<KeyValueStore> hostCopy = hostAnswered ? KeyValueStore::readCopy(probe) : nullptr;
        hostFailed = hostCopy ? CountFailedValues(hostCopy.get()) : -1;
        if (hostFailed == 0) whole = probe;
    }
    if (!whole.empty()) {
        if (storeThere) {
            const bool newGame = pending && storeFailed == 0;
            if (current->moveFileAside(newGame ? "new-game" : "corrupt"))
                Notify(Kind::SetAside, current->corruptFilePath(), newGame ? kSetAsideNewGame : "");
        }
        if (!FileExists(path) && FileUtils::renameFile(whole, path)) {
            if (whole == probe) FileUtils::removeFile(pendingMark);
            KeyValueStore::purgeShared();
            Notify(Kind::Restored, whole == bak ? bak : "the backup copy");
            return KeyValueStore::shared();
        }
        // The store could not be moved out of the way: play on from it, and keep the copy.
        FileUtils::removeFile(probe);
        m_keepHostCopy = whole == probe;
        KeyValueStore::purgeShared();
        KeyValueStore* again = KeyValueStore::shared();
        m_openedFailed = FileExists(path) ? CountFailedValues(again) : -1;
        return m_openedFailed >= 0 ? again : nullptr;
    }

    // No whole copy. The host's may still be the player's whole save when it could not come back
    // for want of room: remember that on disk, so that no save replaces it and the next start
    // tries again. A copy that came back damaged, or none at all on a disk with room, is not
    // worth keeping from the saves.
    const bool storeIsThePlayers = storeThere && storeFailed == 0 && !pending;
    m_keepHostCopy = !storeIsThePlayers && !hostAnswered && !RoomForRestore(path);
    if (m_keepHostCopy) {
        if (!pending)
            FileUtils::writeFile(pendingMark, "the backup copy holds the player's save; restore it\n");
    } else {
        FileUtils::removeFile(pendingMark);
    }

    // Play on from what passes: the store when its key code reads, else the newest copy that has
    // one. A damaged store stays in place, a copy of it aside.
    if (storeThere && storeFailed >= 0) {
        FileUtils::removeFile(probe);
        m_openedFailed = storeFailed;
        if (storeFailed > 0 && current->copyFileAside())
            Notify(Kind::SetAside, current->corruptFilePath(), kSetAsideCopy);
        return current;
    }
    if (storeThere && current->moveFileAside()) Notify(Kind::SetAside, current->corruptFilePath());
    const std::string candidates[] = {bakFailed >= 0 ? bak : std::string(),
                                      hostFailed >= 0 ? probe : std::string()};
    for (const std::string& candidate : candidates) {
        if (candidate.empty() || FileExists(path) || !FileUtils::renameFile(candidate, path)) continue;
        FileUtils::removeFile(probe);
        KeyValueStore::purgeShared();
        Notify(Kind::Restored, candidate == bak ? bak : "the backup copy");
        m_openedFailed = candidate == bak ? bakFailed : hostFailed;
        return KeyValueStore::shared();
    }
    FileUtils::removeFile(probe);
    return nullptr;
}

void CSettingsBase::ReadBool(bool& field, std::string_view name) {
    int32_t value = 0;
    if (ReadDataInt(value, name)) field = value != 0;
}

void CSettingsBase::ReadInt(int32_t& field, std::string_view name) {
    int32_t value = 0;
    if (ReadDataInt(value, name)) field = value;
}

void CSettingsBase::Load() {
    MakeNewAvatarInfo();
    const std::string path = engine::KeyValueStore::shared()->filePath();
    const std::string fileName = PathFindFileName(path).value_or(std::string());
    engine::KeyValueStore* store = OpenNewestWholeSave(path, fileName);
    m_store = store ? store : engine::KeyValueStore::shared();
    m_loadedDamaged = false;

    m_keyCode = store ? m_store->getIntegerForKey(GetMD5String(kKeyCodeName), -1) : -1;
    if (m_keyCode < 0) {
        Notify(SaveNotice::Kind::Loaded, std::string());
        Save();
        return;
    }
    // No whole copy was at hand: what passes loads, the rest keeps its defaults.
    const int failed = m_openedFailed;
    m_loadedDamaged = failed > 0;
    if (m_loadedDamaged)
        std::fprintf(
            stderr,
            "pennow: the save store is damaged and no whole copy of it was found: %d of its values keep "
            "their defaults\n",
            failed);
    Notify(SaveNotice::Kind::Loaded, path);
    m_loadingDamaged = m_loadedDamaged;
    ReadBool(m_settingSound, "m_settingSound");
    ReadBool(m_settingMusic, "m_settingMusic");
    ReadInt(m_timeAppInfoDownload, "m_timeAppInfoDownload");
    ReadInt(m_timeAdRefreshTime, "m_timeAdRefreshTime");
    ReadBool(m_enableGameFeat, "m_enableGameFeat");
    ReadBool(m_enableIconAd, "m_enableIconAd");
    ReadBool(m_enablePopupAd, "m_enablePopupAd");
    ReadBool(m_reserveSendAvatarInfoFirst, "m_reserveSendAvatarInfoFirst");
    ReadInt(m_playCount, "m_playCount");
    ReadInt(m_worldRank, "m_worldRank");
    ReadInt(m_worldRankBack, "m_worldRankBack");
    ReadInt(m_waitPopupAdViewCount, "m_waitPopupAdViewCount");
    for (int i = 0; i < kRankCount; ++i)
        ReadInt(m_getRank[i], RankName(i));
    LoadData();
    m_loadingDamaged = false;
}

void CSettingsBase::Save() {
    CAutoUnlock hold(m_lock);
    const std::string path = m_store->filePath();
    const std::string backup = BackupPathFor(path);
    if (!path.empty()) engine::FileUtils::renameFile(path, backup);

    m_keyCode = GameRandom::Choice(256);
    m_store->setIntegerForKey(GetMD5String(kKeyCodeName), m_keyCode);
    WriteCommonKeys();
    SaveData();

    if (NoticeSinkSlot()) Notify(SaveNotice::Kind::Saving, path, CGetMD5::HexOf(m_store->document()));
    // The flush replaces the file atomically and reads it back; when that fails the previous
    // save comes back, and the host's copy is left as it was.
    const bool flushed = m_store->flush();
    if (flushed && FileExists(path)) {
        engine::FileUtils::removeFile(backup);
        m_lastSaveFailed = false;
        Notify(SaveNotice::Kind::Saved, path);
        if (!m_keepHostCopy)
            MyAPI::CopySaveDataToSDCard(path, PathFindFileName(path).value_or(std::string()));
        return;
    }
    if (!FileExists(path)) engine::FileUtils::renameFile(backup, path);
    m_lastSaveFailed = true;
    Notify(SaveNotice::Kind::SaveFailed, path, flushed ? "no file at " + path : m_store->lastError());
}

void CSettingsBase::WriteCommonKeys() {
    WriteDataInt(m_settingSound ? 1 : 0, "m_settingSound");
    WriteDataInt(m_settingMusic ? 1 : 0, "m_settingMusic");
    WriteDataInt(m_timeAppInfoDownload, "m_timeAppInfoDownload");
    WriteDataInt(m_timeAdRefreshTime, "m_timeAdRefreshTime");
    WriteDataInt(m_enableGameFeat ? 1 : 0, "m_enableGameFeat");
    WriteDataInt(m_enableIconAd ? 1 : 0, "m_enableIconAd");
    WriteDataInt(m_enablePopupAd ? 1 : 0, "m_enablePopupAd");
    WriteDataInt(m_reserveSendAvatarInfoFirst ? 1 : 0, "m_reserveSendAvatarInfoFirst");
    WriteDataInt(m_playCount, "m_playCount");
    WriteDataInt(m_worldRank, "m_worldRank");
    WriteDataInt(m_worldRankBack, "m_worldRankBack");
    WriteDataInt(m_waitPopupAdViewCount, "m_waitPopupAdViewCount");
    for (int i = 0; i < kRankCount; ++i)
        WriteDataInt(m_getRank[i], RankName(i));
}

bool CSettingsBase::SaveCommonSettings() {
    CAutoUnlock hold(m_lock);
    // Under the key code of the last save, so the game's own entries (written by that save, or
    // read at the start) stay valid and unchanged; the flush replaces the file atomically. A
    // store whose key code is another one (nothing loaded or saved yet) is left alone.
    if (m_keyCode < 0 || m_store->getIntegerForKey(GetMD5String(kKeyCodeName), -1) != m_keyCode) return false;
    WriteCommonKeys();
    const std::string path = m_store->filePath();
    if (NoticeSinkSlot()) Notify(SaveNotice::Kind::Saving, path, CGetMD5::HexOf(m_store->document()));
    m_lastSaveFailed = !m_store->flush();
    if (m_lastSaveFailed)
        Notify(SaveNotice::Kind::SaveFailed, path, m_store->lastError());
    else
        Notify(SaveNotice::Kind::Saved, path);
    return !m_lastSaveFailed;
}

void CSettingsBase::UpdateWorldRank(int32_t rank) {
    if (rank == m_worldRank) return;
    m_worldRankBack = m_worldRank;
    m_worldRank = rank;
}

int32_t CSettingsBase::GetWorldRankDiff() const {
    return m_worldRankBack > 0 ? m_worldRank - m_worldRankBack : 0;
}
