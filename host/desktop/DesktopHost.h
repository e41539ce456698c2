// The desktop's answer to the host calls: texts from the built strings files, sound cues through
// the audio engine, the quit question as a dialog, sharing as files, save copies in the data
// directory, web addresses through xdg-open. Ads, notices and analytics have nothing to show on a
// desktop: they are recorded.
#pragma once

#include "host/common/HostMethods.h"
#include "host/desktop/DesktopOptions.h"
#include "host/desktop/UrlLauncher.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class DesktopHost : public HostMethods {
public:
    struct Config {
        std::string assetsDir;            // holds strings/values*/strings.xml and the sounds
        std::string dataDir;              // caches/, backup/ and shared/ go here
        std::optional<Language> language; // --lang; none: the system locale
        std::string systemLocale;         // LC_ALL, LC_MESSAGES or LANG
        bool headless = false;            // no dialog (yes at once), no browser
        bool offline = false;
        FILE* log = nullptr; // one JSON line per call
    };

    explicit DesktopHost(Config config);

    // An event of the game's own worth seeing beside the host calls (a save that failed, a store
    // set aside, a restore): kept, and one JSON line with --log-host.
    void Note(const std::string& event, const std::string& text);
    const std::vector<std::pair<std::string, std::string>>& Notes() const { return m_notes; }

    static Language LanguageOfLocale(const std::string& locale);
    // The locale the program's messages would use: LC_ALL, else LC_MESSAGES, else LANG.
    static std::string SystemLocale();

private:
    void LogCall(const Record& record, bool recorded) override;
    HostResult IsInternetConnection(const HostCall& call, std::string& note) override;
    HostResult SendShareText(const HostCall& call, std::string& note) override;
    HostResult OpenURL(const HostCall& call, std::string& note) override;
    HostResult ShowQuitMessageBox(const HostCall& call, std::string& note) override;

    Config m_config;
    std::vector<std::pair<std::string, std::string>> m_notes;
    UrlLauncher m_urls;
};
