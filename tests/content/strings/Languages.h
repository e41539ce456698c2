// The two languages of the game and their strings files as the build copies them.
#pragma once

#include "StringResources.h"

#include <gtest/gtest.h>

#include <string>

namespace pennow_test {

struct Language {
    const char* name;
    const char* folder;   // under strings/ in the sources and in the built assets
    const char* langCode; // what MyAPI::IsLangJapanese reads: 0 Japanese, 1 otherwise
};
inline const Language kLanguages[] = {{"English", "values", "1"}, {"Japanese", "values-ja", "0"}};

inline std::string BuiltStringsPath(const Language& lang) {
    return std::string(PENNOW_ASSETS_DIR) + "/strings/" + lang.folder + "/strings.xml";
}
inline std::string SourceStringsPath(const Language& lang) {
    return std::string(PENNOW_STRINGS_SOURCE_DIR) + "/" + lang.folder + "/strings.xml";
}

// Loaded once per language; the tests only read it.
inline const StringResources& Strings(const Language& lang) {
    static const StringResources loaded[2] = {LoadStringResources(BuiltStringsPath(kLanguages[0])),
                                              LoadStringResources(BuiltStringsPath(kLanguages[1]))};
    return loaded[std::string(lang.folder) == kLanguages[0].folder ? 0 : 1];
}

inline void PrintTo(const Language& lang, std::ostream* os) {
    *os << lang.name;
}

inline std::string LanguageName(const ::testing::TestParamInfo<Language>& info) {
    return info.param.name;
}

} // namespace pennow_test
