// The game's one persistent record: the common settings plus the play-through's progress, the
// items lying on the floor, what has been collected and the player's two options. Every part of
// the game reaches it through sharedSettings(). The keys and their order are the saved format.
#pragma once

#include "commonlib/CSettingsBase.h"
#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CSettings : public CSettingsBase {
public:
    struct SaveItemInfo {
        int32_t type = 0;
        engine::Vec2 pos;
    };

    // m_gameState: where the next start resumes.
    enum GameState : int32_t {
        kGameStateFreePlay = 0,       // the room
        kGameStateMonthStart = 1,     // the month's talk again, its money not yet paid
        kGameStateEnding = 2,         // the ending from its first step
        kGameStateLastPage = 3,       // the ending's last page
        kGameStateNewPlayThrough = 4, // a new play-through from the opening
    };
    // m_bonusType: the month's bonus through its cycle, offered (1 or 2), picked up (4), paid (3).
    enum BonusType : int32_t {
        kBonusNone = 0,     // none this month
        kBonusInAlbum = 1,  // offered in the album
        kBonusInMenu = 2,   // offered in the menu
        kBonusPaid = 3,     // its money was paid this month
        kBonusPickedUp = 4, // picked up, its money not yet paid
    };

    // The most items that lie on the floor at once; a save never holds more.
    static constexpr int kMaxSaveItems = 30;
    // Item entries are looked for up to this index: past the most a save holds, with room for
    // the entries of an older, longer list.
    static constexpr int kMaxSaveItemIndex = 64;
    // More money than a play-through can earn (twelve letters and twelve bonuses), and what the
    // status bar can show; a save holding more was not written by the game.
    static constexpr int32_t kMoneyMax = 999999;

    // Created on the first call; lives until the process ends.
    static CSettings* sharedSettings();

    CSettings();
    ~CSettings() override;

    const EncryptTable& GetEncryptDataArray() const override;
    void SaveData() override;
    void LoadData() override;
    int CountFailedData() override;

    int GetSaveItemInfoCount() const { return int(m_saveItemInfo.size()); }
    // None when `index` is not below the count.
    const SaveItemInfo* GetSaveItemInfo(int index) const;
    void AddSaveItemInfo(int32_t type, engine::Vec2 pos);
    void DeleteAllSaveItemInfo() { m_saveItemInfo.clear(); }

    // `index` must lie within the list.
    int32_t GetItemState(int index) const { return m_getItemState[size_t(index)]; }
    void SetGetItemState(int index, int32_t state) { m_getItemState[size_t(index)] = state; }
    int32_t GetCharState(int index) const { return m_getCharState[size_t(index)]; }
    void SetGetCharState(int index, int32_t state) { m_getCharState[size_t(index)] = state; }

    // m_money + amount, held within 0..kMoneyMax.
    void AddMoney(int32_t amount);

    // The host's "TweetText" in m_language with the app's store URL in its one "%s".
    void GetTweetTextFormat(std::string& out) const;

    // The names the record is stored under.
    static std::string SaveItemTypeName(int index);
    static std::string SaveItemPosXName(int index);
    static std::string SaveItemPosYName(int index);
    static std::string ItemStateName(int index);
    static std::string CharStateName(int index);

    int32_t m_language = 1;
    int32_t m_month = 0;
    int32_t m_gameState = 0;
    int32_t m_money = 0;
    int32_t m_moneyCountFrom = 0;
    int32_t m_moneyCountTo = 0;
    int32_t m_point = 0;
    int32_t m_timePause = 0;
    int32_t m_bonusType = 0;
    bool m_isNotice = true;
    std::vector<SaveItemInfo> m_saveItemInfo;
    std::vector<int32_t> m_getItemState;
    std::vector<int32_t> m_getCharState;

private:
    // A checked read that is also kept only inside [low, high]: a hand-made save can pass the
    // check with a value the game cannot handle.
    void ReadInRange(int32_t& field, std::string_view name, int32_t low, int32_t high);
    // The list's entries are named by `nameFormat` with their index.
    void ReadStateList(std::vector<int32_t>& list, int count, const char* nameFormat);
};
