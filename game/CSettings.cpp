#include "game/CSettings.h"

#include "commonlib/MyAPI.h"
#include "engine/services/KeyValueStore.h"
#include "game/common/CharInfoDefine.h"
#include "game/common/ItemInfoDefine.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// The key byte of each key code. This table is part of the saved format: it may never change,
// or every saved game becomes unreadable.
constexpr CSaveDataBase::EncryptTable kEncryptData = {
    0xAC, 0xDF, 0xE4, 0x8F, 0xD1, 0x27, 0x7C, 0x25, 0xA4, 0xCE, 0x06, 0x08, 0xF8, 0xC5, 0x63, 0xDA,
    0x7B, 0xEE, 0x9A, 0x39, 0x57, 0x8E, 0x8B, 0xBE, 0x07, 0xE3, 0xF0, 0x62, 0x5D, 0x36, 0x26, 0x30,
    0x72, 0x76, 0x73, 0x66, 0x56, 0x41, 0xC6, 0x46, 0x5F, 0x2C, 0x5A, 0xEC, 0xE9, 0x9E, 0x51, 0xF5,
    0x54, 0x49, 0xE1, 0x80, 0x58, 0x7A, 0x3B, 0x2D, 0xC3, 0x69, 0xE2, 0xC8, 0x6E, 0xA0, 0x40, 0x71,
    0x61, 0xB0, 0xC2, 0x79, 0x4A, 0xDD, 0xB5, 0xC0, 0x7F, 0x6B, 0xB1, 0x04, 0x1E, 0xAB, 0x65, 0x93,
    0x15, 0x0C, 0xF6, 0xD3, 0xB9, 0x28, 0xF4, 0xC4, 0x85, 0xCD, 0x0F, 0x96, 0x32, 0x5C, 0xA8, 0x98,
    0xA7, 0x89, 0xEF, 0xCB, 0xFB, 0x16, 0x99, 0x70, 0xFE, 0x00, 0x2B, 0xB3, 0x03, 0xD9, 0x19, 0x11,
    0xA6, 0xA5, 0xFF, 0x33, 0xD8, 0x37, 0x05, 0x75, 0x47, 0xDE, 0x01, 0x5B, 0x13, 0x0B, 0x86, 0xBC,
    0xE0, 0x6D, 0xF9, 0x42, 0xBF, 0x7E, 0x81, 0xFC, 0xDB, 0x20, 0x17, 0x92, 0xCA, 0x44, 0xC9, 0x3E,
    0x83, 0x60, 0x23, 0xE6, 0x1D, 0x59, 0xBA, 0xC1, 0x95, 0x18, 0x64, 0xA1, 0xCF, 0x6C, 0x29, 0xB7,
    0x4C, 0xFA, 0x84, 0xAE, 0x24, 0xEA, 0xD0, 0x2A, 0x38, 0xE7, 0xA3, 0x78, 0x67, 0xF2, 0xBD, 0xEB,
    0x22, 0x8A, 0x77, 0xD7, 0xAF, 0x14, 0x1F, 0x4B, 0xCC, 0x43, 0x50, 0xE8, 0xFD, 0xED, 0x21, 0x5E,
    0x91, 0xB2, 0x88, 0xA9, 0x9B, 0x9D, 0x6F, 0x6A, 0xB6, 0x97, 0x4E, 0x0A, 0x9F, 0x0D, 0x3C, 0xE5,
    0x82, 0xD2, 0x2F, 0xBB, 0xF7, 0x9C, 0x87, 0x45, 0xAA, 0xDC, 0x34, 0x0E, 0x1B, 0xC7, 0x10, 0x12,
    0x3D, 0xD4, 0x8C, 0xB4, 0x09, 0xD5, 0x35, 0x52, 0x3A, 0x8D, 0x4D, 0x48, 0xD6, 0xB8, 0x74, 0x1C,
    0xF1, 0x3F, 0x68, 0xAD, 0x55, 0xF3, 0x53, 0x90, 0x7D, 0x02, 0x4F, 0x2E, 0xA2, 0x94, 0x1A, 0x31,
};

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// Values the game can handle, as the scenes use them.
constexpr int32_t kMonthMax = 12;
constexpr int32_t kGameStateMax = CSettings::kGameStateNewPlayThrough;
constexpr int32_t kBonusTypeMax = CSettings::kBonusPickedUp;
constexpr int32_t kCollectionStateMax = 2;
constexpr int32_t kDesignWidth = 320;
constexpr int32_t kDesignHeight = 480;

// These texts are part of the saved format, as entries are looked up by name: changing one would
// lose the values saved under it.
constexpr const char* kSaveItemTypeFormat = "m_saveItemInfo_%d.type";
constexpr const char* kSaveItemPosXFormat = "m_saveItemInfo_%d.pos.x";
constexpr const char* kSaveItemPosYFormat = "m_saveItemInfo_%d.pos.y";
constexpr const char* kItemStateFormat = "m_getItemState_%d";
constexpr const char* kCharStateFormat = "m_getCharState_%d";

// A numbered name, formatted on the stack: a save or load names a few hundred of them.
class IndexedName {
public:
    IndexedName(const char* format, int index) {
        const int n = std::snprintf(m_text, sizeof m_text, format, index);
        // snprintf returns the length the whole text would have had, so it is cut to the 47
        // characters that fit, and an error gives an empty name. The longest format with an
        // 11-character index needs 15 + 11 + 6 = 32.
        m_size = n < 0 ? 0 : std::min(size_t(n), sizeof m_text - 1);
    }
    // The view points into this object, so a temporary one serves only within the call it is
    // passed to. The name functions below copy it into a string for that reason.
    operator std::string_view() const { return {m_text, m_size}; }

private:
    char m_text[48];
    size_t m_size = 0;
};

} // namespace

CSettings* CSettings::sharedSettings() {
    // Created on first use and not deleted, so it can still be used while other static objects are
    // destroyed at exit.
    static CSettings* settings = new CSettings();
    return settings;
}

// These are the values of a first run; LoadData replaces those it can read. The lists have one
// entry per type from the start.
CSettings::CSettings()
    : m_language(MyAPI::IsLangJapanese() ? 0 : 1),
      m_getItemState(size_t(ItemInfoDefine::GetItemTypeCount()), 0),
      m_getCharState(size_t(CharInfoDefine::GetCharTypeCount()), 0) {}

CSettings::~CSettings() = default;

const CSaveDataBase::EncryptTable& CSettings::GetEncryptDataArray() const {
    return kEncryptData;
}

std::string CSettings::SaveItemTypeName(int index) {
    return std::string(IndexedName(kSaveItemTypeFormat, index));
}
std::string CSettings::SaveItemPosXName(int index) {
    return std::string(IndexedName(kSaveItemPosXFormat, index));
}
std::string CSettings::SaveItemPosYName(int index) {
    return std::string(IndexedName(kSaveItemPosYFormat, index));
}
std::string CSettings::ItemStateName(int index) {
    return std::string(IndexedName(kItemStateFormat, index));
}
std::string CSettings::CharStateName(int index) {
    return std::string(IndexedName(kCharStateFormat, index));
}

// The pointer is good only until the list changes, since adding an item may move them all.
const CSettings::SaveItemInfo* CSettings::GetSaveItemInfo(int index) const {
    if (index < 0 || index >= GetSaveItemInfoCount()) return nullptr;
    return &m_saveItemInfo[size_t(index)];
}

// Takes any type and position; LoadData does its checks before calling.
void CSettings::AddSaveItemInfo(int32_t type, engine::Vec2 pos) {
    m_saveItemInfo.push_back({type, pos});
}

void CSettings::AddMoney(int32_t amount) {
    // Added in 64 bits, so the sum cannot overflow before it is clamped. A negative amount spends,
    // and a shortfall vanishes: 100 with -250 gives 0, so a caller must compare the price first.
    const int64_t sum = int64_t(m_money) + amount;
    m_money = int32_t(std::clamp<int64_t>(sum, 0, kMoneyMax));
}

void CSettings::GetTweetTextFormat(std::string& out) const {
    std::string format, url;
    MyAPI::GetString("TweetText", format, m_language);
    MyAPI::GetAppURL(url);
    out = MyAPI::FormatOneString(format, url);
}

void CSettings::SaveData() {
    WriteDataInt(m_language, "m_language");
    WriteDataInt(m_month, "m_month");
    WriteDataInt(m_gameState, "m_gameState");
    WriteDataInt(m_money, "m_money");
    WriteDataInt(m_moneyCountFrom, "m_moneyCountFrom");
    WriteDataInt(m_moneyCountTo, "m_moneyCountTo");
    WriteDataInt(m_point, "m_point");
    WriteDataInt(m_timePause, "m_timePause");
    WriteDataInt(m_bonusType, "m_bonusType");
    WriteDataInt(m_isNotice ? 1 : 0, "m_isNotice");

    const int count = GetSaveItemInfoCount();
    for (int i = 0; i < count; ++i) {
        const SaveItemInfo& item = m_saveItemInfo[size_t(i)];
        WriteDataInt(item.type, IndexedName(kSaveItemTypeFormat, i));
        WriteDataInt(CutToInt32(item.pos.x), IndexedName(kSaveItemPosXFormat, i));
        WriteDataInt(CutToInt32(item.pos.y), IndexedName(kSaveItemPosYFormat, i));
    }
    // The list ends at the first entry that fails to read, and no count is stored: the entries
    // of an earlier, longer list would come back whenever a later key code repeats a key byte.
    // An entry whose type was lost to damage still goes with its coordinates.
    auto anyOf = [this](int i) {
        return HasDataEntry(IndexedName(kSaveItemTypeFormat, i)) ||
               HasDataEntry(IndexedName(kSaveItemPosXFormat, i)) ||
               HasDataEntry(IndexedName(kSaveItemPosYFormat, i));
    };
    for (int i = count; m_store && i < kMaxSaveItemIndex && anyOf(i); ++i) {
        for (const std::string& name : {SaveItemTypeName(i), SaveItemPosXName(i), SaveItemPosYName(i)}) {
            m_store->removeKey(GetMD5String(name));
            m_store->removeKey(GetMD5String(name + "Check"));
        }
    }

    for (size_t i = 0; i < m_getItemState.size(); ++i)
        WriteDataInt(m_getItemState[i], IndexedName(kItemStateFormat, int(i)));
    for (size_t i = 0; i < m_getCharState.size(); ++i)
        WriteDataInt(m_getCharState[i], IndexedName(kCharStateFormat, int(i)));
}

namespace {
constexpr const char* kScalarNames[] = {"m_language",       "m_month",        "m_gameState", "m_money",
                                        "m_moneyCountFrom", "m_moneyCountTo", "m_point",     "m_timePause",
                                        "m_bonusType",      "m_isNotice"};
} // namespace

int CSettings::CountFailedData() {
    int failed = 0;
    int32_t value = 0;
    for (const char* name : kScalarNames)
        failed += ReadDataInt(value, name) ? 0 : 1;
    int i = 0;
    for (; i < kMaxSaveItemIndex && ReadDataInt(value, IndexedName(kSaveItemTypeFormat, i)); ++i) {
        failed += ReadDataInt(value, IndexedName(kSaveItemPosXFormat, i)) ? 0 : 1;
        failed += ReadDataInt(value, IndexedName(kSaveItemPosYFormat, i)) ? 0 : 1;
    }
    // Past the list's end nothing may be left but what an earlier save wrote under another key
    // code: an entry that passes now, or under no key code at all, was cut off by damage.
    for (; i < kMaxSaveItemIndex; ++i)
        for (const char* format : {kSaveItemTypeFormat, kSaveItemPosXFormat, kSaveItemPosYFormat}) {
            const IndexedName name(format, i);
            if (HasDataEntry(name) && !WrittenUnderAnotherKeyByte(name)) ++failed;
        }
    for (int k = 0; k < ItemInfoDefine::GetItemTypeCount(); ++k)
        failed += ReadDataInt(value, IndexedName(kItemStateFormat, k)) ? 0 : 1;
    for (int k = 0; k < CharInfoDefine::GetCharTypeCount(); ++k)
        failed += ReadDataInt(value, IndexedName(kCharStateFormat, k)) ? 0 : 1;
    return failed;
}

// Both limits are allowed. A value that is missing, fails its check or lies outside leaves the
// field alone: a saved month of 13 keeps the month already set.
void CSettings::ReadInRange(int32_t& field, std::string_view name, int32_t low, int32_t high) {
    int32_t value = 0;
    if (ReadDataInt(value, name) && value >= low && value <= high) field = value;
}

void CSettings::ReadStateList(std::vector<int32_t>& list, int count, const char* nameFormat) {
    list.resize(size_t(count), 0);
    for (int i = 0; i < count; ++i) {
        int32_t state = 0;
        if (!ReadDataInt(state, IndexedName(nameFormat, i))) {
            // A damaged save loads every entry that passes, not only those before the first bad one.
            if (m_loadingDamaged) continue;
            break;
        }
        // Checked but impossible: that entry keeps its value, the later ones still load.
        if (state >= 0 && state <= kCollectionStateMax) list[size_t(i)] = state;
    }
}

void CSettings::LoadData() {
    ReadInRange(m_language, "m_language", 0, 1);
    ReadInRange(m_month, "m_month", 0, kMonthMax);
    ReadInRange(m_gameState, "m_gameState", 0, kGameStateMax);
    ReadInRange(m_money, "m_money", 0, kMoneyMax);
    ReadInRange(m_moneyCountFrom, "m_moneyCountFrom", 0, kMoneyMax);
    ReadInRange(m_moneyCountTo, "m_moneyCountTo", 0, kMoneyMax);
    ReadInRange(m_point, "m_point", 0, kIntMax);
    ReadInRange(m_timePause, "m_timePause", 0, kIntMax);
    ReadInRange(m_bonusType, "m_bonusType", 0, kBonusTypeMax);
    int32_t notice = 0;
    if (ReadDataInt(notice, "m_isNotice")) m_isNotice = notice != 0;

    for (int i = 0; GetSaveItemInfoCount() < kMaxSaveItems && i < kMaxSaveItemIndex; ++i) {
        int32_t type = 0;
        if (!ReadDataInt(type, IndexedName(kSaveItemTypeFormat, i))) {
            if (m_loadingDamaged) continue; // the later items that pass still load
            break;
        }
        int32_t x = 0, y = 0;
        ReadDataInt(x, IndexedName(kSaveItemPosXFormat, i));
        ReadDataInt(y, IndexedName(kSaveItemPosYFormat, i));
        // A type that cannot lie on the floor would index past the item pictures.
        if (!ItemInfoDefine::IsFloorType(type)) continue;
        // Items lie on the design screen; far outside it their distances overflow.
        if (x < 0 || x > kDesignWidth || y < 0 || y > kDesignHeight) continue;
        AddSaveItemInfo(type, engine::Vec2(float(x), float(y)));
    }

    ReadStateList(m_getItemState, ItemInfoDefine::GetItemTypeCount(), kItemStateFormat);
    ReadStateList(m_getCharState, CharInfoDefine::GetCharTypeCount(), kCharStateFormat);
}
