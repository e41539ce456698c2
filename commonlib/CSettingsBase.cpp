#include "commonlib/CSettingsBase.h"

#include "commonlib/CAutoUnlock.h"
#include "commonlib/GameRandom.h"
#include "commonlib/MyAPI.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"

namespace {

CSettingsBase* s_instance = nullptr;

// The key code is stored plain, without a check: it selects the key byte of everything else.
constexpr const char* kKeyCodeName = "keyCode";

std::string RankName(int i) {
    return "m_getRank" + std::to_string(i);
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

void CSettingsBase::ReloadStore() {
    engine::KeyValueStore* store = engine::KeyValueStore::shared();
    const std::string path = store->filePath();
    const std::string backup = BackupPathFor(path);
    // A save renames the file to its backup before it flushes; dying in between leaves only the
    // backup, which holds the last complete save.
    if ((!FileExists(path) || store->loadedFromCorruptFile()) && FileExists(backup)) {
        engine::KeyValueStore::purgeShared();
        engine::FileUtils::renameFile(backup, path);
        store = engine::KeyValueStore::shared();
    }
    m_store = store;
}

void CSettingsBase::ReadBool(bool& field, const std::string& name) {
    int32_t value = 0;
    if (ReadDataInt(value, name)) field = value != 0;
}

void CSettingsBase::ReadInt(int32_t& field, const std::string& name) {
    int32_t value = 0;
    if (ReadDataInt(value, name)) field = value;
}

void CSettingsBase::Load() {
    MakeNewAvatarInfo();
    const std::string path = engine::KeyValueStore::shared()->filePath();
    const std::string fileName = PathFindFileName(path).value_or(std::string());
    engine::KeyValueStore::purgeShared();
    MyAPI::CopySaveDataFromSDCard(path, fileName);
    ReloadStore();

    m_keyCode = m_store->getIntegerForKey(GetMD5String(kKeyCodeName), -1);
    if (m_keyCode < 0) {
        Save();
        return;
    }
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

    // The flush replaces the file atomically; when it leaves none, the previous save comes back.
    m_store->flush();
    if (FileExists(path))
        engine::FileUtils::removeFile(backup);
    else
        engine::FileUtils::renameFile(backup, path);
    MyAPI::CopySaveDataToSDCard(path, PathFindFileName(path).value_or(std::string()));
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
    return m_store->flush();
}

void CSettingsBase::UpdateWorldRank(int32_t rank) {
    if (rank == m_worldRank) return;
    m_worldRankBack = m_worldRank;
    m_worldRank = rank;
}

int32_t CSettingsBase::GetWorldRankDiff() const {
    return m_worldRankBack > 0 ? m_worldRank - m_worldRankBack : 0;
}
