// What every host's answer to the host calls shares: the table of known methods (class, method
// and signature), the refusal of unknown ones and of arguments that do not fit, the record of the
// calls worth seeing, the texts from the built strings files and the handlers that do the same on
// every host. Each host answers the rest and says how a call is logged. A call whose class, method
// and signature are not all known is missing, exactly as on a phone whose host lacks the method.
#pragma once

#include "commonlib/HostBridge.h"
#include "host/common/AndroidStrings.h"

#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <vector>

class HostMethods : public HostBridge {
public:
    enum class Language { Japanese, English };

    struct Record {
        HostCall call;
        HostResult result;
        std::string note; // what the host did about it, when that is not obvious
    };

    HostResult CallStatic(const HostCall& call) override;

    // The calls a host cannot act on (ads, notices, analytics) and those with an outcome worth
    // seeing (addresses, shares), in call order: the newest kMaxRecorded of them, since a session
    // makes such calls without end and every call is logged as it is answered.
    static constexpr size_t kMaxRecorded = 1000;
    const std::deque<Record>& Recorded() const { return m_recorded; }
    // How often a recorded method was called in this session, old records included.
    size_t RecordedCount(const std::string& method) const;
    Language PlayerLanguage() const { return m_playerLanguage; }
    // Problems met while loading the strings files (empty when both loaded).
    const std::string& LoadProblems() const { return m_loadProblems; }

    // The log line of a call, without the line break.
    static std::string LogLine(const Record& record);
    // An http:// or https:// address (scheme in any case) with something after the scheme and no
    // white space or control characters.
    static bool IsOpenableUrl(const std::string& url);

protected:
    struct Setup {
        std::string assetsDir; // holds strings/values*/strings.xml
        std::string dataDir;   // caches/ goes here
        Language playerLanguage;
        bool quitQuestionRecorded; // a host that cannot quit keeps the question as a record
    };
    explicit HostMethods(Setup setup);

    // Every call once it is answered; `recorded` when it also goes into Recorded().
    virtual void LogCall(const Record& record, bool recorded) = 0;

    virtual HostResult IsInternetConnection(const HostCall& call, std::string& note) = 0;
    virtual HostResult SendShareText(const HostCall& call, std::string& note) = 0;
    virtual HostResult OpenURL(const HostCall& call, std::string& note) = 0;
    virtual HostResult ShowQuitMessageBox(const HostCall& call, std::string& note) = 0;
    // The store's copy kept in the data directory's backup/, and its restore when the store is
    // gone; a host whose files live in memory also makes them last.
    virtual HostResult CopySaveDataToSDCard(const HostCall& call, std::string& note);
    virtual HostResult CopySaveDataFromSDCard(const HostCall& call, std::string& note);

    // True, with the note set and a line on stderr, when `url` is not one a host opens.
    static bool RefuseUrl(const std::string& url, std::string& note);
    // A bare file name: no directory part, so a call can never reach outside the directory meant.
    static bool IsPlainName(const std::string& name);
    static bool CopyFile(const std::string& from, const std::string& to, std::string& error);
    static std::string Join(const std::string& dir, const std::string& name);
    static const std::string& TextArg(const HostCall& call, size_t i);
    // An event of the game's own as one JSON line, without the line break.
    static std::string NoteLine(const std::string& event, const std::string& text);

private:
    using Handler = HostResult (HostMethods::*)(const HostCall& call, std::string& note);
    struct Entry {
        Handler handler;
        bool recorded;
    };

    HostResult LocalizedString(const HostCall& call, std::string& note);
    HostResult GetCachesPath(const HostCall& call, std::string& note);
    HostResult PlayEffectAsync(const HostCall& call, std::string& note);
    HostResult IsInstalledApp(const HostCall& call, std::string& note);
    HostResult Nothing(const HostCall& call, std::string& note);
    HostResult MakeIconAdView(const HostCall& call, std::string& note);

    std::string Text(Language language, const std::string& key) const;

    std::string m_dataDir;
    Language m_playerLanguage;
    AndroidStrings m_english, m_japanese;
    std::string m_loadProblems;
    std::map<std::tuple<std::string, std::string, std::string>, Entry> m_entries;
    std::deque<Record> m_recorded;
    std::map<std::string, size_t> m_recordedCounts;
    int m_lastIconAdId = 0;
};
