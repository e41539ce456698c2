// Checks for what the content server sends: names that become parts of file paths, scalars of
// property lists read as text, and the header of an icon picture. Downloads are trusted only as
// far as these checks go.
#pragma once

#include "engine/services/PlistValue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ContentCheck {
public:
    static constexpr size_t kMaxNameLength = 64;

    // Letters, digits, "_" and "-" only, 1 to kMaxNameLength characters: safe inside a file name.
    static bool IsSafeName(std::string_view name);
    // Safe names joined by single dots ("app_info_list.txt"): no slash, no "..", no leading dot.
    static bool IsSafeFileName(std::string_view name);
    // A store identifier ("app_id_android"), package style: letters, digits, "_" and "-" in
    // parts joined by single dots, 1 to kMaxStoreIdLength characters in all.
    static constexpr size_t kMaxStoreIdLength = 128;
    static bool IsStoreId(std::string_view id);
    // `text` for a URL: every byte but letters, digits, "-", ".", "_" and "~" as %XX.
    static std::string PercentEncode(std::string_view text);

    // A scalar read as a boolean: false for an empty text, "0" or "false", true otherwise.
    static bool ReadBool(const engine::PlistValue& value);
    // A scalar read as a decimal integer (surrounding blanks allowed); none for anything else,
    // for containers, and for values outside 64 bits.
    static std::optional<int64_t> ReadInteger(const engine::PlistValue& value);
    // A scalar's text; none for containers.
    static std::optional<std::string> ReadText(const engine::PlistValue& value);

    // A property list whose top level is a dictionary; none for anything else.
    static std::optional<engine::PlistValue> ParseDictionary(std::string_view bytes);
    // The same from a regular file of at most `maxBytes`.
    static std::optional<engine::PlistValue> ParseDictionaryFile(const std::string& path, size_t maxBytes);

    // Width and height from a PNG's signature and header chunk; none when it is not one.
    static std::optional<std::pair<uint32_t, uint32_t>> PngSize(std::string_view bytes);
    static std::optional<std::pair<uint32_t, uint32_t>> PngFileSize(const std::string& path);
    // A whole PNG: signature, header, and the end chunk last, so a cut-off body fails.
    static bool IsCompletePng(std::string_view bytes);
};
