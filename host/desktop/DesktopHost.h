// The desktop's answer to the host calls: texts from the built strings files, sound cues through
// the audio engine, the quit question as a dialog, sharing as files, save copies in the data
// directory, web addresses through xdg-open. Ads, notices and analytics have nothing to show on a
// desktop: they are recorded. A call whose class, method and signature are not all known is
// missing, exactly as on a phone whose host lacks the method.
#pragma once

#include "commonlib/HostBridge.h"
#include "host/common/AndroidStrings.h"
#include "host/desktop/DesktopOptions.h"
#include "host/desktop/UrlLauncher.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class DesktopHost : public HostBridge {
public:
    using Language = DesktopOptions::Language;

    struct Config {
        std::string assetsDir;            // holds strings/values*/strings.xml and the sounds
        std::string dataDir;              // caches/, backup/ and shared/ go here
        std::optional<Language> language; // --lang; none: the system locale
        std::string systemLocale;         // LC_ALL, LC_MESSAGES or LANG
        bool headless = false;            // no dialog (yes at once), no browser
        bool offline = false;
        FILE* log = nullptr; // one JSON line per call
    };

    struct Record {
        HostCall call;
        HostResult result;
        std::string note; // what the desktop did about it, when that is not obvious
    };

    explicit DesktopHost(Config config);

    HostResult CallStatic(const HostCall& call) override;

    // An event of the game's own worth seeing beside the host calls (a save that failed, a store
    // set aside, a restore): kept, and one JSON line with --log-host.
    void Note(const std::string& event, const std::string& text);
    const std::vector<std::pair<std::string, std::string>>& Notes() const { return m_notes; }

    // The calls a desktop cannot act on (ads, notices, analytics) and those with an outcome worth
    // seeing (addresses, shares), in call order.
    const std::vector<Record>& Recorded() const { return m_recorded; }
    Language PlayerLanguage() const { return m_playerLanguage; }
    // Problems met while loading the strings files (empty when both loaded).
    const std::string& LoadProblems() const { return m_loadProblems; }

    static Language LanguageOfLocale(const std::string& locale);
    // The locale the program's messages would use: LC_ALL, else LC_MESSAGES, else LANG.
    static std::string SystemLocale();
    // The --log-host line of a call, without the line break.
    static std::string LogLine(const Record& record);

private:
    using Handler = HostResult (DesktopHost::*)(const HostCall& call, std::string& note);
    struct Entry {
        Handler handler;
        bool recorded;
    };

    HostResult LocalizedString(const HostCall& call, std::string& note);
    HostResult IsInternetConnection(const HostCall& call, std::string& note);
    HostResult GetCachesPath(const HostCall& call, std::string& note);
    HostResult PlayEffectAsync(const HostCall& call, std::string& note);
    HostResult SendShareText(const HostCall& call, std::string& note);
    HostResult IsInstalledApp(const HostCall& call, std::string& note);
    HostResult OpenURL(const HostCall& call, std::string& note);
    HostResult ShowQuitMessageBox(const HostCall& call, std::string& note);
    HostResult CopySaveDataToSDCard(const HostCall& call, std::string& note);
    HostResult CopySaveDataFromSDCard(const HostCall& call, std::string& note);
    HostResult Nothing(const HostCall& call, std::string& note);
    HostResult MakeIconAdView(const HostCall& call, std::string& note);

    const AndroidStrings& TableFor(Language language) const;
    std::string Text(Language language, const std::string& key) const;

    Config m_config;
    Language m_playerLanguage;
    AndroidStrings m_english, m_japanese;
    std::string m_loadProblems;
    std::map<std::tuple<std::string, std::string, std::string>, Entry> m_entries;
    std::vector<Record> m_recorded;
    std::vector<std::pair<std::string, std::string>> m_notes;
    UrlLauncher m_urls;
    int m_lastIconAdId = 0;
};
