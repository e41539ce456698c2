#include "commonlib/CSettingsBase.h"

#include "commonlib/CAutoUnlock.h"
#include "commonlib/CGetMD5.h"
#include "commonlib/GameRandom.h"
#include "commonlib/MyAPI.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"

#include <cstdio>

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
        std::fprintf(stderr, "pennow: the save store could not be read; it was moved to %s\n", path.c_str());
        break;
    case Kind::Restored:
        std::fprintf(stderr, "pennow: the game was restored from %s\n", path.c_str());
        break;
    default:
        break;
    }
    if (NoticeSinkSlot()) NoticeSinkSlot()(SaveNotice{kind, path, detail});
}

bool CSettingsBase::HoldsCompleteSave(engine::KeyValueStore* store) {
    const std::string key = GetMD5String(kKeyCodeName);
    if (!store || !store->hasKey(key)) return false;
    const int code = store->getIntegerForKey(key, -1);
    if (code < 0 || code > 255) return false;
    engine::KeyValueStore* const keptStore = m_store;
    const int32_t keptCode = m_keyCode;
    m_store = store;
    m_keyCode = code;
    // Any common value that passes its check will do: a store written by another version may
    // lack some of them, but one whose key code was changed fails every check.
    int32_t value = 0;
    bool complete = false;
    for (const char* name : kCommonNames)
        if ((complete = ReadDataInt(value, name))) break;
    for (int i = 0; i < kRankCount && !complete; ++i)
        complete = ReadDataInt(value, RankName(i));
    m_store = keptStore;
    m_keyCode = keptCode;
    return complete;
}

engine::KeyValueStore* CSettingsBase::OpenStoreFile(bool& setAside) {
    engine::KeyValueStore::purgeShared();
    engine::KeyValueStore* store = engine::KeyValueStore::shared();
    if (store->loadedFromCorruptFile()) {
        setAside = true;
        Notify(SaveNotice::Kind::SetAside, store->corruptFilePath());
        return nullptr;
    }
    if (!FileExists(store->filePath())) return nullptr;
    if (HoldsCompleteSave(store)) return store;
    // It reads, but its key code was edited or its values do not match it: as good as unreadable.
    if (store->moveFileAside()) {
        setAside = true;
        Notify(SaveNotice::Kind::SetAside, store->corruptFilePath());
    }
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
    // The store read its file when it was created; an unreadable file is already aside then.
    engine::KeyValueStore* current = engine::KeyValueStore::shared();
    const std::string path = current->filePath();
    const std::string fileName = PathFindFileName(path).value_or(std::string());
    const std::string backup = BackupPathFor(path);
    bool setAside = current->loadedFromCorruptFile();
    if (setAside) Notify(SaveNotice::Kind::SetAside, current->corruptFilePath());
    // The newest complete save wins: the store, then the backup of a save that died before its
    // flush finished, then the host's copy, which is at least one save behind either.
    engine::KeyValueStore* store = OpenStoreFile(setAside);
    if (!store && FileExists(backup) && !FileExists(path) && engine::FileUtils::renameFile(backup, path)) {
        store = OpenStoreFile(setAside);
        if (store) Notify(SaveNotice::Kind::Restored, backup);
    }
    if (!store && !FileExists(path)) {
        engine::KeyValueStore::purgeShared();
        MyAPI::CopySaveDataFromSDCard(path, fileName);
        if (FileExists(path)) {
            store = OpenStoreFile(setAside);
            if (store) Notify(SaveNotice::Kind::Restored, "the backup copy");
        }
    }
    m_store = store ? store : engine::KeyValueStore::shared();
    m_keepHostCopy = !store && setAside;

    m_keyCode = store ? m_store->getIntegerForKey(GetMD5String(kKeyCodeName), -1) : -1;
    if (m_keyCode < 0) {
        Notify(SaveNotice::Kind::Loaded, std::string());
        Save();
        return;
    }
    Notify(SaveNotice::Kind::Loaded, path);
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
