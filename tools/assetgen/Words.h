// The words the pictures carry, read from the game's own strings files, so that a picture says
// what the texts around it say, in the language it is drawn for.
#pragma once

#include "AtlasTable.h"

#include <map>
#include <string>
#include <string_view>

namespace pennow::art {

class Words {
public:
    // Reads DIR/values/strings.xml (English) and DIR/values-LANG/strings.xml for each variant
    // language. False, with `error` saying why, when a file cannot be read or lacks a key the
    // atlas table names.
    static bool Load(const std::string& dir, std::string& error);
    // The language the next pictures are drawn in: "" English, else a variant language.
    static void SetLanguage(std::string_view language);
    // The words of a rectangle of this art, in the current language; empty for a word-free one.
    static std::string For(atlas::Art art, int index = 0);

    // The texts of one strings file by key (Android's format: \n, \', \" and XML escapes).
    static bool ReadStrings(const std::string& path, std::map<std::string, std::string>& out,
                            std::string& error);

private:
    static std::map<std::string, std::map<std::string, std::string>>& Tables();
    static std::string& Language();
};

} // namespace pennow::art
