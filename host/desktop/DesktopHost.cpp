/*
 * Answers the host calls that need something from the desktop itself: the network state, sharing,
 * web addresses and the quit question. The calls that act return an empty result whatever happens,
 * so their outcome is told in the note, which the caller passes in. Headless runs open no browser
 * and show no dialog.
 */
#include "host/desktop/DesktopHost.h"

#include "commonlib/GameClock.h"
#include "commonlib/NativeCallbacks.h"
#include "engine/services/FileUtils.h"
#include "host/desktop/sdl/SdlQuitDialog.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

namespace {

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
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

// Base classes are initialised before members, so the config is still whole when HostMethods reads
// it and is moved from only afterwards. A language given in the config wins over the system
// locale.
DesktopHost::DesktopHost(Config config)
    : HostMethods({config.assetsDir, config.dataDir,
                   config.language ? *config.language : LanguageOfLocale(config.systemLocale), false}),
      m_config(std::move(config)) {}

void DesktopHost::LogCall(const Record& record, bool) {
    if (!m_config.log) return;
    std::fprintf(m_config.log, "%s\n", LogLine(record).c_str());
    // Flushed line by line, so the log is complete up to the last call if the process ends
    // abruptly.
    std::fflush(m_config.log);
}

void DesktopHost::Note(const std::string& event, const std::string& text) {
    // Kept even without a log, so Notes() does not depend on --log-host.
    m_notes.emplace_back(event, text);
    if (!m_config.log) return;
    std::fprintf(m_config.log, "%s\n", NoteLine(event, text).c_str());
    std::fflush(m_config.log);
}

DesktopHost::Language DesktopHost::LanguageOfLocale(const std::string& locale) {
    // Only the start counts: ja_JP.UTF-8 gives Japanese, while C or an empty locale gives English.
    return locale.rfind("ja", 0) == 0 ? Language::Japanese : Language::English;
}

std::string DesktopHost::SystemLocale() {
    // A variable that is set but empty counts as unset, so an empty LC_ALL does not hide the two
    // after it.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return {};
}

HostResult DesktopHost::IsInternetConnection(const HostCall&, std::string&) {
    return HostResult::Bool(!m_config.offline);
}

// Writes the picture and the text as two files with one base name in the shared directory. Either
// may be absent, but args must hold both places. The two are written independently, so one can
// fail and the other still be shared.
HostResult DesktopHost::SendShareText(const HostCall& call, std::string& note) {
    const std::optional<std::string>& text = call.args[0].text;
    const std::optional<std::string>& image = call.args[1].text;
    std::string dir = Join(m_config.dataDir, "shared");
    if (!engine::FileUtils::createDirectory(dir)) {
        note = "cannot create " + dir;
        std::fprintf(stderr, "pennow: share: %s\n", note.c_str());
        return HostResult::Void();
    }
    // The game's clock and UTC make the file name repeatable in a simulated run, whatever the time
    // zone.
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
    // Both names are tested, so a picture and its text keep the same base. The second share in one
    // second ends in -2, the third in -3.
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
        // After a partial success the note keeps the error instead of the list of files.
        if (note.empty()) note = "wrote " + list;
    }
    if (!error.empty()) std::fprintf(stderr, "pennow: share: %s\n", error.c_str());
    return HostResult::Void();
}

HostResult DesktopHost::OpenURL(const HostCall& call, std::string& note) {
    const std::string& url = TextArg(call, 0);
    // The refusal comes before the headless test, so a headless run turns down the same addresses
    // as one with a window.
    if (RefuseUrl(url, note)) return HostResult::Void();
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
        const QuitTexts& t = PlayerLanguage() == Language::Japanese ? kQuitJapanese : kQuitEnglish;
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
