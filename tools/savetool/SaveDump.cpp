/*
 * Turns a save file into readable JSON. ReadStoreFile parses the file into key and value pairs;
 * Describe puts them into the shared store and reads them back by field name through CSettings, so
 * that values pass the settings' own check. Keys in the file are MD5 strings of the names, so a
 * field can only be found by asking for its name. Decoder notes the keys asked for, and whatever
 * is left over is listed as unknown.
 */
#include "SaveDump.h"

#include "commonlib/CSaveDataBase.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "game/CSettings.h"
#include "game/common/CharInfoDefine.h"
#include "game/common/ItemInfoDefine.h"

#include <charconv>
#include <filesystem>
#include <set>
#include <string_view>
#include <vector>

namespace {

// In the order the settings write them.
const std::vector<std::string> kCommonNames = {
    "m_settingSound",
    "m_settingMusic",
    "m_timeAppInfoDownload",
    "m_timeAdRefreshTime",
    "m_enableGameFeat",
    "m_enableIconAd",
    "m_enablePopupAd",
    "m_reserveSendAvatarInfoFirst",
    "m_playCount",
    "m_worldRank",
    "m_worldRankBack",
    "m_waitPopupAdViewCount",
    "m_getRank0",
    "m_getRank1",
    "m_getRank2",
    "m_getRank3",
    "m_getRank4",
    "m_getRank5",
};
const std::vector<std::string> kGameNames = {
    "m_language",     "m_month", "m_gameState", "m_money",     "m_moneyCountFrom",
    "m_moneyCountTo", "m_point", "m_timePause", "m_bonusType", "m_isNotice",
};
// Read as a plain integer, not through Field, because the checked reads need it set first.
constexpr const char* kKeyCodeName = "keyCode";

// Length of the well-formed UTF-8 sequence at the start of `t`, or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF included).
size_t Utf8SequenceAt(std::string_view t) {
    // Bytes are compared as unsigned, since a plain char may be signed and 0xC3 would then come
    // out negative.
    const auto b = [&](size_t i) { return static_cast<unsigned char>(t[i]); };
    const auto tail = [&](size_t i) { return i < t.size() && (b(i) & 0xC0) == 0x80; };
    // The caller must pass at least one byte; only the later ones are bounds-checked, by tail.
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    // Starts at C2 because C0 and C1 could only encode values below 0x80, which fit in one byte.
    if (c >= 0xC2 && c <= 0xDF) return tail(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!tail(1) || !tail(2)) return 0;
        // E0 followed by 80 to 9F would encode a value below U+0800, which fits in two bytes.
        if (c == 0xE0 && b(1) < 0xA0) return 0;
        // ED A0 is where the surrogates begin, at U+D800.
        if (c == 0xED && b(1) > 0x9F) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!tail(1) || !tail(2) || !tail(3)) return 0;
        // F0 followed by 80 to 8F would stay below U+10000, which fits in three bytes.
        if (c == 0xF0 && b(1) < 0x90) return 0;
        // F4 90 would already be U+110000.
        if (c == 0xF4 && b(1) > 0x8F) return 0;
        return 4;
    }
    return 0;
}

// Reads fields by name and remembers the keys it asked for. SetKeyCode has to come before Field,
// whose check depends on it. The store is borrowed and must outlive the decoder.
class Decoder {
public:
    explicit Decoder(engine::KeyValueStore* store) : m_store(store) { m_settings.SetStore(store); }

    // A plain integer, as the store reads it; none when absent or not a whole number.
    std::optional<int32_t> PlainInt(const std::string& name) {
        const std::string key = Known(name);
        if (!m_store->hasKey(key)) return std::nullopt;
        const std::string text = m_store->getStringForKey(key);
        int32_t value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Requiring the parse to reach the end rejects "12a", where it stops after two characters.
        // Empty text and values outside 32 bits set ec.
        if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return value;
    }

    nlohmann::ordered_json Field(const std::string& name) {
        const std::string key = Known(name);
        // Notes the companion check entry as well, even when the value is missing, so that it does
        // not turn up among the unknown keys.
        Known(name + "Check");
        if (!m_store->hasKey(key)) return "missing";
        int32_t value = 0;
        if (m_settings.ReadDataInt(value, name)) return value;
        return "failed check";
    }

    // Does not note the key as known, unlike PlainInt and Field.
    bool Has(const std::string& name) const { return m_store->hasKey(CSaveDataBase::GetMD5String(name)); }
    void SetKeyCode(int32_t keyCode) { m_settings.SetKeyCode(keyCode); }
    bool IsKnown(const std::string& key) const { return m_known.count(key) != 0; }

private:
    std::string Known(const std::string& name) {
        std::string key = CSaveDataBase::GetMD5String(name);
        m_known.insert(key);
        return key;
    }

    engine::KeyValueStore* m_store;
    CSettings m_settings;
    std::set<std::string> m_known;
};

} // namespace

std::optional<SaveDump::Entries> SaveDump::ReadStoreFile(const std::string& path, std::string& error) {
    std::error_code ec;
    // This test and the next only give a more exact message than the failed read would. The ec
    // overloads keep file system errors from throwing.
    if (std::filesystem::is_directory(path, ec)) {
        error = "it is a directory";
        return std::nullopt;
    }
    if (!std::filesystem::exists(path, ec)) {
        error = "no such file";
        return std::nullopt;
    }
    // Read and judged as the game reads its store: a regular file, one root element and nothing
    // else around it, no key twice.
    std::optional<std::vector<uint8_t>> data = engine::FileUtils::readFile(path);
    if (!data) {
        error = "not a regular file (or too large)";
        return std::nullopt;
    }
    engine::KeyValueStore::Values values;
    if (!engine::KeyValueStore::readDocument(
            std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), values, error))
        return std::nullopt;
    return Entries(values.begin(), values.end());
}

nlohmann::ordered_json SaveDump::Describe(const Entries& entries) {
    engine::KeyValueStore* store = engine::KeyValueStore::shared();
    for (const auto& [key, value] : entries)
        store->setStringForKey(key, value);
    Decoder decoder(store);

    nlohmann::ordered_json out;
    // Must precede the Field calls, which are checked against this code.
    std::optional<int32_t> keyCode = decoder.PlainInt(kKeyCodeName);
    if (keyCode)
        out["keyCode"] = *keyCode;
    else
        out["keyCode"] = decoder.Has(kKeyCodeName) ? "not a number" : "missing";
    // Without a key code every check fails, as it does for the game.
    decoder.SetKeyCode(keyCode.value_or(-1));

    nlohmann::ordered_json& common = out["common"] = nlohmann::ordered_json::object();
    for (const std::string& name : kCommonNames)
        common[name] = decoder.Field(name);
    // ordered_json keeps its members in a vector, so adding a key to out may move the earlier
    // ones. Each section is therefore filled before the next is added, and its reference is not
    // used after that.
    nlohmann::ordered_json& game = out["game"] = nlohmann::ordered_json::object();
    for (const std::string& name : kGameNames)
        game[name] = decoder.Field(name);

    // Every entry whose type is present, including those a load would not reach.
    nlohmann::ordered_json& items = out["m_saveItemInfo"] = nlohmann::ordered_json::array();
    // Stops at the first index without a type: with types 0, 1 and 3 stored, two items are listed
    // and the entries of 3 fall to the unknown keys.
    for (int i = 0; decoder.Has(CSettings::SaveItemTypeName(i)); ++i) {
        items.push_back({{"type", decoder.Field(CSettings::SaveItemTypeName(i))},
                         {"pos.x", decoder.Field(CSettings::SaveItemPosXName(i))},
                         {"pos.y", decoder.Field(CSettings::SaveItemPosYName(i))}});
    }
    nlohmann::ordered_json& itemStates = out["m_getItemState"] = nlohmann::ordered_json::array();
    // Runs over the full type count, so the position in the array is the type number and an absent
    // state shows as "missing".
    for (int i = 0; i < ItemInfoDefine::GetItemTypeCount(); ++i)
        itemStates.push_back(decoder.Field(CSettings::ItemStateName(i)));
    nlohmann::ordered_json& charStates = out["m_getCharState"] = nlohmann::ordered_json::array();
    for (int i = 0; i < CharInfoDefine::GetCharTypeCount(); ++i)
        charStates.push_back(decoder.Field(CSettings::CharStateName(i)));

    // Has to come last, because the set of known keys is complete only after every field has been
    // read.
    nlohmann::ordered_json& unknown = out["unknownKeys"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : entries)
        if (!decoder.IsKnown(key)) unknown[Printable(key)] = Printable(value);
    return out;
}

// Keeps well-formed UTF-8 and writes any other byte as \x and two hex digits, since the JSON
// library by default refuses to dump invalid UTF-8. A backslash already in the text is not
// doubled.
std::string SaveDump::Printable(std::string_view text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        if (size_t n = Utf8SequenceAt(text)) {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
            continue;
        }
        // Only one byte is given up before trying again: E2 82 41 becomes \xE2\x82A, with the
        // final A kept as text.
        const unsigned char c = static_cast<unsigned char>(text[0]);
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
        text.remove_prefix(1);
    }
    return out;
}
