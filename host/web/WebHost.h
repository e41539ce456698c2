// The browser's answer to the host calls, like the desktop's: texts from the built strings files,
// sound cues through the audio engine, sharing through the Web Share API or as a download, web
// addresses in a new tab, save copies in the page's lasting folder. Ads, notices and analytics have
// nothing to show in a page: they are recorded and written to the console. A page cannot quit, so
// the quit question is not asked. A call whose class, method and signature are not all known is
// missing, exactly as on a phone whose host lacks the method.
#pragma once

#include "commonlib/HostBridge.h"
#include "host/common/AndroidStrings.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

class WebHost : public HostBridge {
public:
    enum class Language { Japanese, English };

    struct Config {
        std::string assetsDir; // holds strings/values*/strings.xml and the sounds
        std::string dataDir;   // caches/ and backup/ go here (the lasting folder)
        Language language = Language::English;
        bool offline = false;
        bool log = false; // every call as one line on the console, not only the recorded ones
    };

    struct Record {
        HostCall call;
        HostResult result;
        std::string note;
    };

    explicit WebHost(Config config);

    HostResult CallStatic(const HostCall& call) override;

    // An event of the game's own worth seeing (a save that failed, a store set aside): kept and
    // written to the console.
    void Note(const std::string& event, const std::string& text);

    const std::vector<Record>& Recorded() const { return m_recorded; }
    const std::string& LoadProblems() const { return m_loadProblems; }
    Language PlayerLanguage() const { return m_config.language; }

    // An http:// or https:// address (scheme in any case) with something after the scheme and no
    // white space or control characters.
    static bool IsOpenableUrl(const std::string& url);
    // The browser's language tag ("ja-JP", "en-US") as the game's language.
    static Language LanguageOfTag(const std::string& tag);
    static std::string LogLine(const Record& record);

private:
    using Handler = HostResult (WebHost::*)(const HostCall& call, std::string& note);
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

    std::string Text(Language language, const std::string& key) const;

    Config m_config;
    AndroidStrings m_english, m_japanese;
    std::string m_loadProblems;
    std::map<std::tuple<std::string, std::string, std::string>, Entry> m_entries;
    std::vector<Record> m_recorded;
    int m_lastIconAdId = 0;
};
