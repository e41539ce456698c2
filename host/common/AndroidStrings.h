// Localised texts in Android's string-resource format (res/values*/strings.xml): <string name="KEY">
// elements, read the way Android's resource compiler reads them (escapes, quotes, white space).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class AndroidStrings {
public:
    // False (and `error` says why) when the file cannot be read as XML; the table is then empty.
    bool LoadFile(const std::string& path, std::string* error = nullptr);
    bool LoadText(const std::string& xml, std::string* error = nullptr);

    std::optional<std::string> Find(const std::string& key) const;
    bool empty() const { return m_texts.empty(); }

    // No text the game shows comes near this; a longer one (a damaged or hostile file) is cut at
    // the last whole character within it, so that the game lays out and draws a bounded text.
    static constexpr size_t kMaxTextBytes = 4096;
    // The keys of the last load whose texts were cut, in key order.
    const std::vector<std::string>& CutKeys() const { return m_cutKeys; }

    // A raw element text as Android keeps it: \n \t \' \" \\ \@ \? and \uXXXX unescaped; runs of
    // white space outside double quotes become one space and the ends are trimmed; unescaped
    // double quotes are dropped.
    static std::string Unescape(const std::string& raw);

private:
    std::map<std::string, std::string> m_texts;
    std::vector<std::string> m_cutKeys;
};
