// Localised texts in Android's string-resource format (res/values*/strings.xml): <string name="KEY">
// elements, read the way Android's resource compiler reads them (escapes, quotes, white space).
#pragma once

#include <map>
#include <optional>
#include <string>

class AndroidStrings {
public:
    // False (and `error` says why) when the file cannot be read as XML; the table is then empty.
    bool LoadFile(const std::string& path, std::string* error = nullptr);
    bool LoadText(const std::string& xml, std::string* error = nullptr);

    std::optional<std::string> Find(const std::string& key) const;
    bool empty() const { return m_texts.empty(); }

    // A raw element text as Android keeps it: \n \t \' \" \\ \@ \? and \uXXXX unescaped; runs of
    // white space outside double quotes become one space and the ends are trimmed; unescaped
    // double quotes are dropped.
    static std::string Unescape(const std::string& raw);

private:
    std::map<std::string, std::string> m_texts;
};
