#include "host/desktop/DesktopHost.h"

#include "commonlib/GameClock.h"
#include "commonlib/NativeCallbacks.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "host/common/HostSignature.h"
#include "host/desktop/sdl/SdlQuitDialog.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace {

// A bare file name: no directory part, so a call can never reach outside the directory meant.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool CopyFile(const std::string& from, const std::string& to, std::string& error) {
    auto data = engine::FileUtils::readFile(from);
    if (!data) {
        error = "cannot read " + from;
        return false;
    }
    std::string why;
    if (!engine::FileUtils::writeFile(
            to, std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), &why)) {
        error = "cannot write " + to + ": " + why;
        return false;
    }
    return true;
}

std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

const std::string& TextArg(const HostCall& call, size_t i) {
    static const std::string kEmpty;
    return call.args[i].text ? *call.args[i].text : kEmpty;
}

// The quit question in the player's language; the host brings its own texts, as a phone's does.
struct QuitTexts {
    const char* title;
    const char* question;
    const char* yes;
    const char* no;
};
constexpr QuitTexts kQuitEnglish{"Pennow", "Quit the game?", "Yes", "No"};
constexpr QuitTexts kQuitJapanese{"Pennow", "ゲームを終了しますか？", "はい", "いいえ"};

} // namespace

DesktopHost::DesktopHost(Config config)
    : m_config(std::move(config)),
      m_playerLanguage(m_config.language ? *m_config.language : LanguageOfLocale(m_config.systemLocale)) {
    std::string problem;
    if (!m_english.LoadFile(Join(m_config.assetsDir, "strings/values/strings.xml"), &problem))
        m_loadProblems += problem + "\n";
    if (!m_japanese.LoadFile(Join(m_config.assetsDir, "strings/values-ja/strings.xml"), &problem))
        m_loadProblems += problem + "\n";

    const std::string activity = kHostActivityBase, ad = kHostAdActivity;
    auto add = [&](const std::string& cls, const char* method, const char* signature, Handler h,
                   bool recorded) {
        m_entries[{cls, method, signature}] = Entry{h, recorded};
    };
    add(activity, "LocalizedString", "(Ljava/lang/String;I)Ljava/lang/String;", &DesktopHost::LocalizedString,
        false);
    add(activity, "IsInternetConnection", "()Z", &DesktopHost::IsInternetConnection, false);
    add(activity, "GetCachesPath", "()Ljava/lang/String;", &DesktopHost::GetCachesPath, false);
    add(activity, "PlayEffectAsync", "(ILjava/lang/String;)V", &DesktopHost::PlayEffectAsync, false);
    add(activity, "SendShareText", "(Ljava/lang/String;Ljava/lang/String;)V", &DesktopHost::SendShareText,
        true);
    add(activity, "IsInstalledApp", "(Ljava/lang/String;)Z", &DesktopHost::IsInstalledApp, false);
    add(activity, "OpenURL", "(Ljava/lang/String;)V", &DesktopHost::OpenURL, true);
    add(activity, "ShowQuitMessageBox", "()V", &DesktopHost::ShowQuitMessageBox, false);
    add(activity, "SetNoticeInterval", "(ILjava/lang/String;)V", &DesktopHost::Nothing, true);
    add(activity, "CopySaveDataToSDCard", "(Ljava/lang/String;Ljava/lang/String;)V",
        &DesktopHost::CopySaveDataToSDCard, false);
    add(activity, "CopySaveDataFromSDCard", "(Ljava/lang/String;Ljava/lang/String;)Z",
        &DesktopHost::CopySaveDataFromSDCard, false);
    add(activity, "GoogleAnalyticsSendScreenName", "(Ljava/lang/String;)V", &DesktopHost::Nothing, true);
    add(ad, "showAdBanner", "()V", &DesktopHost::Nothing, true);
    add(ad, "hideAdBanner", "()V", &DesktopHost::Nothing, true);
    add(ad, "SelectViewAd", "(Ljava/lang/String;)V", &DesktopHost::Nothing, true);
    add(ad, "MakeIconAdView", "(IIIIIZ)I", &DesktopHost::MakeIconAdView, true);
    add(ad, "ShowHideIconAdView", "(IZ)V", &DesktopHost::Nothing, true);
    add(ad, "ShowPopupAdView", "(I)V", &DesktopHost::Nothing, true);
    add(ad, "ShowMyAppWebView", "()V", &DesktopHost::Nothing, true);
}

HostResult DesktopHost::CallStatic(const HostCall& call) {
    Record record{call, HostResult::Missing(), {}};
    bool keep = false;
    auto it = m_entries.find({call.className, call.method, call.signature});
    if (it == m_entries.end()) {
        record.note = "no such host method";
    } else if (!HostSignature::ArgumentsFit(call)) {
        // JNI would crash on arguments that do not fit the signature; the desktop refuses them.
        record.note = "arguments do not fit the signature";
    } else {
        record.result = (this->*(it->second.handler))(call, record.note);
        keep = it->second.recorded;
    }
    if (m_config.log) {
        std::fprintf(m_config.log, "%s\n", LogLine(record).c_str());
        std::fflush(m_config.log);
    }
    HostResult result = record.result;
    if (keep) m_recorded.push_back(std::move(record));
    return result;
}

void DesktopHost::Note(const std::string& event, const std::string& text) {
    m_notes.emplace_back(event, text);
    if (!m_config.log) return;
    nlohmann::ordered_json line = {{"event", event}, {"note", text}};
    std::fprintf(m_config.log, "%s\n",
                 line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    std::fflush(m_config.log);
}

DesktopHost::Language DesktopHost::LanguageOfLocale(const std::string& locale) {
    return locale.rfind("ja", 0) == 0 ? Language::Japanese : Language::English;
}

std::string DesktopHost::SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return {};
}

std::string DesktopHost::LogLine(const Record& record) {
    return HostSignature::LogLine(record.call, record.result, record.note);
}

const AndroidStrings& DesktopHost::TableFor(Language language) const {
    return language == Language::Japanese ? m_japanese : m_english;
}

std::string DesktopHost::Text(Language language, const std::string& key) const {
    // Android falls back to the default (English) resources, then the host answers the key.
    if (auto t = TableFor(language).Find(key)) return *t;
    if (auto t = m_english.Find(key)) return *t;
    return key;
}

HostResult DesktopHost::LocalizedString(const HostCall& call, std::string&) {
    int requested = call.args[1].intValue;
    Language language = requested == 0   ? Language::Japanese
                        : requested == 1 ? Language::English
                                         : m_playerLanguage;
    return HostResult::Text(Text(language, TextArg(call, 0)));
}

HostResult DesktopHost::IsInternetConnection(const HostCall&, std::string&) {
    return HostResult::Bool(!m_config.offline);
}

HostResult DesktopHost::GetCachesPath(const HostCall&, std::string& note) {
    std::string dir = Join(m_config.dataDir, "caches");
    if (!engine::FileUtils::createDirectory(dir)) note = "cannot create " + dir;
    return HostResult::Text(dir);
}

HostResult DesktopHost::PlayEffectAsync(const HostCall& call, std::string& note) {
    const std::string& file = TextArg(call, 1);
    if (!IsPlainName(file)) {
        note = "not a sound file name";
        return HostResult::Void();
    }
    // The relative name resolves to the same file the launch preloaded, so the decoded data is reused.
    if (engine::AudioEngine::shared()->playEffect(file, call.args[0].intValue != 0) < 0)
        note = "not played (no such file, or every channel busy)";
    return HostResult::Void();
}

HostResult DesktopHost::SendShareText(const HostCall& call, std::string& note) {
    const std::optional<std::string>& text = call.args[0].text;
    const std::optional<std::string>& image = call.args[1].text;
    std::string dir = Join(m_config.dataDir, "shared");
    if (!engine::FileUtils::createDirectory(dir)) {
        note = "cannot create " + dir;
        std::fprintf(stderr, "pennow: share: %s\n", note.c_str());
        return HostResult::Void();
    }
    std::time_t now = std::time_t(GameClock::Now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "share-%Y%m%d-%H%M%S", &utc);
    std::string picture = ".png";
    if (image) {
        std::string ext = std::filesystem::path(*image).extension().string();
        if (!ext.empty() && IsPlainName(ext)) picture = ext;
    }
    // Two shares in one second must not overwrite each other.
    std::string base = Join(dir, stamp);
    for (int n = 2; IsRegularFile(base + picture) || IsRegularFile(base + ".txt"); ++n)
        base = Join(dir, std::string(stamp) + "-" + std::to_string(n));

    std::vector<std::string> written;
    std::string error;
    if (image) {
        if (CopyFile(*image, base + picture, error))
            written.push_back(base + picture);
        else
            note = error;
    }
    if (text) {
        std::string why;
        if (engine::FileUtils::writeFile(base + ".txt", *text, &why))
            written.push_back(base + ".txt");
        else
            note = note.empty() ? "cannot write " + base + ".txt: " + why : note;
    }
    std::string list;
    for (const std::string& w : written)
        list += (list.empty() ? "" : " and ") + w;
    if (!list.empty()) {
        std::printf("pennow: shared %s\n", list.c_str());
        std::fflush(stdout);
        if (note.empty()) note = "wrote " + list;
    }
    if (!error.empty()) std::fprintf(stderr, "pennow: share: %s\n", error.c_str());
    return HostResult::Void();
}

HostResult DesktopHost::IsInstalledApp(const HostCall&, std::string&) {
    return HostResult::Bool(false);
}

HostResult DesktopHost::OpenURL(const HostCall& call, std::string& note) {
    const std::string& url = TextArg(call, 0);
    if (!UrlLauncher::IsOpenable(url)) {
        note = "refused: only http:// and https:// addresses are opened";
        std::fprintf(stderr, "pennow: not opening '%s': only http:// and https:// addresses are opened\n",
                     url.c_str());
        return HostResult::Void();
    }
    if (m_config.headless) {
        note = "not opened (headless)";
        return HostResult::Void();
    }
    std::string error;
    if (m_urls.Open(url, error)) {
        note = "opened with xdg-open";
    } else {
        note = error;
        std::fprintf(stderr, "pennow: not opening '%s': %s\n", url.c_str(), error.c_str());
    }
    return HostResult::Void();
}

HostResult DesktopHost::ShowQuitMessageBox(const HostCall&, std::string& note) {
    bool yes = true; // headless: nobody to ask, the answer is yes
    if (!m_config.headless) {
        const QuitTexts& t = m_playerLanguage == Language::Japanese ? kQuitJapanese : kQuitEnglish;
        std::string error;
        SdlQuitDialog::Answer a = SdlQuitDialog::Ask(t.title, t.question, t.yes, t.no, error);
        if (a == SdlQuitDialog::Answer::Failed) {
            // Without a dialog the player can still close the window.
            std::fprintf(stderr, "pennow: cannot ask whether to quit: %s\n", error.c_str());
            note = "no dialog: " + error;
            return HostResult::Void();
        }
        yes = a == SdlQuitDialog::Answer::Yes;
    }
    note = yes ? "yes" : "no";
    if (yes) NativeCallbacks::Exit(); // the same way out as a phone's yes
    return HostResult::Void();
}

HostResult DesktopHost::CopySaveDataToSDCard(const HostCall& call, std::string& note) {
    const std::string& path = TextArg(call, 0);
    const std::string& name = TextArg(call, 1);
    if (!IsPlainName(name)) {
        note = "refused: not a file name";
        return HostResult::Void();
    }
    std::string dir = Join(m_config.dataDir, "backup");
    std::string error;
    // Copies cut short by a killed process leave their temporaries; only one copy runs at a time.
    const std::string stale = engine::FileUtils::temporaryPrefixFor(name);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(stale, 0) == 0) ::unlink(it->path().c_str());
    if (!engine::FileUtils::createDirectory(dir))
        note = "cannot create " + dir;
    else if (CopyFile(path, Join(dir, name), error))
        note = "copied to " + Join(dir, name);
    else
        note = error;
    return HostResult::Void();
}

HostResult DesktopHost::CopySaveDataFromSDCard(const HostCall& call, std::string& note) {
    const std::string& path = TextArg(call, 0);
    const std::string& name = TextArg(call, 1);
    if (!IsPlainName(name) || path.empty()) {
        note = "refused: not a file name";
        return HostResult::Bool(false);
    }
    // A backup only stands in for a lost store; it never overwrites one.
    if (IsRegularFile(path)) return HostResult::Bool(false);
    std::string backup = Join(Join(m_config.dataDir, "backup"), name);
    if (!IsRegularFile(backup)) return HostResult::Bool(false);
    std::string error;
    if (!CopyFile(backup, path, error)) {
        note = error;
        return HostResult::Bool(false);
    }
    note = "restored from " + backup;
    return HostResult::Bool(true);
}

HostResult DesktopHost::Nothing(const HostCall&, std::string&) {
    return HostResult::Void();
}

HostResult DesktopHost::MakeIconAdView(const HostCall&, std::string&) {
    // Numbered in creation order, so a replayed run hands out the same ids.
    return HostResult::Int(++m_lastIconAdId);
}
