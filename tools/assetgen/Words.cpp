/*
 * Loads one table of texts per language from Android strings files and hands out the text that
 * belongs to a kind of art. Load comes first, because it fills the tables; SetLanguage then picks
 * one of them and For looks texts up in it. Tables and current language are function-local
 * statics, so the whole program shares one set.
 */
#include "Words.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace pennow::art {
namespace {

// Works in a single pass, so text already decoded is not read again: "&amp;lt;" gives "&lt;", not
// "<". A lone backslash at the very end is kept.
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char n = s[++i];
            out += n == 'n' ? '\n' : n;
        } else if (s[i] == '&') {
            static constexpr std::pair<std::string_view, char> kEntities[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool matched = false;
            for (auto [name, c] : kEntities)
                if (s.compare(i, name.size(), name) == 0) {
                    out += c;
                    // One less than the name's length, because the loop's own ++i adds the last
                    // step.
                    i += name.size() - 1;
                    matched = true;
                    break;
                }
            // An entity outside the table, such as &#39;, stays as written.
            if (!matched) out += '&';
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

std::map<std::string, std::map<std::string, std::string>>& Words::Tables() {
    static std::map<std::string, std::map<std::string, std::string>> tables;
    return tables;
}

std::string& Words::Language() {
    static std::string language;
    return language;
}

bool Words::ReadStrings(const std::string& path, std::map<std::string, std::string>& out,
                        std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    // Matches only a string whose sole attribute is name and whose text holds no '<'; others are
    // passed over. A repeated name keeps its last text.
    static const std::regex kString(R"re(<string name="([^"]+)">([^<]*)</string>)re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kString); it != std::sregex_iterator();
         ++it)
        out[(*it)[1].str()] = Unescape((*it)[2].str());
    return true;
}

bool Words::Load(const std::string& dir, std::string& error) {
    Tables().clear();
    std::vector<std::string> languages = {""};
    for (std::string_view l : atlas::kVariantLanguages)
        languages.emplace_back(l);
    for (const std::string& language : languages) {
        auto& table = Tables()[language];
        const std::string path = dir + "/values" + (language.empty() ? "" : "-" + language) + "/strings.xml";
        if (!ReadStrings(path, table, error)) return false;
        for (const atlas::Rect& r : atlas::Rects()) {
            const std::string_view key = atlas::WordsKey(r);
            if (!key.empty() && !table.count(std::string(key))) {
                error = path + " has no text for " + std::string(key) + " (" + std::string(r.what) + ")";
                return false;
            }
        }
    }
    return true;
}

void Words::SetLanguage(std::string_view language) {
    Language() = language;
}

// When the current language has no table or the table lacks the key, the key itself comes back, so
// a gap shows up in the picture.
std::string Words::For(atlas::Art art, int index) {
    const std::string_view key = atlas::WordsKey(atlas::Rect{{}, 0, 0, 0, 0, art, index, {}});
    if (key.empty()) return {};
    auto table = Tables().find(Language());
    if (table == Tables().end()) return std::string(key);
    auto text = table->second.find(std::string(key));
    return text == table->second.end() ? std::string(key) : text->second;
}

} // namespace pennow::art
