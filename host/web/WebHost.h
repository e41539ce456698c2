// The browser's answer to the host calls, like the desktop's: texts from the built strings files,
// sound cues through the audio engine, sharing through the Web Share API or as a download, web
// addresses in a new tab, save copies in the page's lasting folder. Ads, notices and analytics have
// nothing to show in a page: they are recorded and written to the console. A page cannot quit, so
// the quit question is not asked.
#pragma once

#include "host/common/HostMethods.h"

#include <string>

class WebHost : public HostMethods {
public:
    struct Config {
        std::string assetsDir; // holds strings/values*/strings.xml and the sounds
        std::string dataDir;   // caches/ and backup/ go here (the lasting folder)
        Language language = Language::English;
        bool offline = false;
        bool log = false; // every call as one line on the console, not only the recorded ones
    };

    explicit WebHost(Config config);

    // An event of the game's own worth seeing (a save that failed, a store set aside): kept and
    // written to the console.
    void Note(const std::string& event, const std::string& text);

    // The browser's language tag ("ja-JP", "en-US") as the game's language.
    static Language LanguageOfTag(const std::string& tag);

private:
    void LogCall(const Record& record, bool recorded) override;
    HostResult IsInternetConnection(const HostCall& call, std::string& note) override;
    HostResult SendShareText(const HostCall& call, std::string& note) override;
    HostResult OpenURL(const HostCall& call, std::string& note) override;
    HostResult ShowQuitMessageBox(const HostCall& call, std::string& note) override;
    HostResult CopySaveDataToSDCard(const HostCall& call, std::string& note) override;
    HostResult CopySaveDataFromSDCard(const HostCall& call, std::string& note) override;

    Config m_config;
};
