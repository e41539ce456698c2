/*
 * Answers the calls the game makes to its host. The constructor fills a table from class, method
 * and signature to a handler; CallStatic looks a call up, checks its arguments, runs the handler,
 * has the derived host log the outcome and keeps a bounded record of chosen calls. A handler
 * speaks twice: its result goes back to the game, its note goes to the log. The remaining helpers
 * serve the handlers, with text lookup, backup copies under the data directory, and checks on file
 * names and addresses.
 */
#include "host/common/HostMethods.h"

#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "host/common/HostSignature.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <unistd.h>

HostMethods::HostMethods(Setup setup)
    : m_dataDir(std::move(setup.dataDir)), m_playerLanguage(setup.playerLanguage) {
    std::string problem;
    for (auto [table, file] : {std::pair{&m_english, "strings/values/strings.xml"},
                               std::pair{&m_japanese, "strings/values-ja/strings.xml"}}) {
        const std::string path = Join(setup.assetsDir, file);
        // A failed load does not stop the host: the table stays empty, and Text then falls back to
        // English or to the key itself.
        if (!table->LoadFile(path, &problem)) m_loadProblems += problem + "\n";
        for (const std::string& key : table->CutKeys())
            m_loadProblems += path + ": " + key + " is longer than " +
                              std::to_string(AndroidStrings::kMaxTextBytes) + " bytes; it is cut there\n";
    }

    const std::string activity = kHostActivityBase, ad = kHostAdActivity;
    // The signature is part of the key, so a known method called with another signature is not
    // found. Handlers are stored as member pointers, so those naming a virtual method reach the
    // derived host's override when called; here, before that host is constructed, they are merely
    // stored.
    auto add = [&](const std::string& cls, const char* method, const char* signature, Handler h,
                   bool recorded) {
        m_entries[{cls, method, signature}] = Entry{h, recorded};
    };
    add(activity, "LocalizedString", "(Ljava/lang/String;I)Ljava/lang/String;", &HostMethods::LocalizedString,
        false);
    add(activity, "IsInternetConnection", "()Z", &HostMethods::IsInternetConnection, false);
    add(activity, "GetCachesPath", "()Ljava/lang/String;", &HostMethods::GetCachesPath, false);
    add(activity, "PlayEffectAsync", "(ILjava/lang/String;)V", &HostMethods::PlayEffectAsync, false);
    add(activity, "SendShareText", "(Ljava/lang/String;Ljava/lang/String;)V", &HostMethods::SendShareText,
        true);
    add(activity, "IsInstalledApp", "(Ljava/lang/String;)Z", &HostMethods::IsInstalledApp, false);
    add(activity, "OpenURL", "(Ljava/lang/String;)V", &HostMethods::OpenURL, true);
    add(activity, "ShowQuitMessageBox", "()V", &HostMethods::ShowQuitMessageBox, setup.quitQuestionRecorded);
    add(activity, "SetNoticeInterval", "(ILjava/lang/String;)V", &HostMethods::Nothing, true);
    add(activity, "CopySaveDataToSDCard", "(Ljava/lang/String;Ljava/lang/String;)V",
        &HostMethods::CopySaveDataToSDCard, false);
    add(activity, "CopySaveDataFromSDCard", "(Ljava/lang/String;Ljava/lang/String;)Z",
        &HostMethods::CopySaveDataFromSDCard, false);
    add(activity, "GoogleAnalyticsSendScreenName", "(Ljava/lang/String;)V", &HostMethods::Nothing, true);
    add(ad, "showAdBanner", "()V", &HostMethods::Nothing, true);
    add(ad, "hideAdBanner", "()V", &HostMethods::Nothing, true);
    add(ad, "SelectViewAd", "(Ljava/lang/String;)V", &HostMethods::Nothing, true);
    add(ad, "MakeIconAdView", "(IIIIIZ)I", &HostMethods::MakeIconAdView, true);
    add(ad, "ShowHideIconAdView", "(IZ)V", &HostMethods::Nothing, true);
    add(ad, "ShowPopupAdView", "(I)V", &HostMethods::Nothing, true);
    add(ad, "ShowMyAppWebView", "()V", &HostMethods::Nothing, true);
}

HostResult HostMethods::CallStatic(const HostCall& call) {
    // Both refusals below keep this Missing result and leave `keep` false, so a refused call is
    // logged with its note but never enters the record.
    Record record{call, HostResult::Missing(), {}};
    bool keep = false;
    auto it = m_entries.find({call.className, call.method, call.signature});
    if (it == m_entries.end()) {
        record.note = "no such host method";
    } else if (!HostSignature::ArgumentsFit(call)) {
        // JNI would crash on arguments that do not fit the signature; the host refuses them.
        record.note = "arguments do not fit the signature";
    } else {
        record.result = (this->*(it->second.handler))(call, record.note);
        keep = it->second.recorded;
    }
    LogCall(record, keep);
    // Copied out first, because the record, result included, may be moved into the deque below.
    HostResult result = record.result;
    if (keep) {
        // Counted apart from the deque, which drops its oldest entry past the limit: after 1001
        // recorded calls it holds 1000, while the counts still add up to 1001. The count goes by
        // method name alone, without the class.
        ++m_recordedCounts[call.method];
        m_recorded.push_back(std::move(record));
        if (m_recorded.size() > kMaxRecorded) m_recorded.pop_front();
    }
    return result;
}

size_t HostMethods::RecordedCount(const std::string& method) const {
    auto it = m_recordedCounts.find(method);
    return it == m_recordedCounts.end() ? 0 : it->second;
}

// Copies the file at the first argument into backup/ under the name in the second. The game gets
// Void whatever happens, so a failure shows only in the note and on stderr.
HostResult HostMethods::CopySaveDataToSDCard(const HostCall& call, std::string& note) {
    const std::string& path = TextArg(call, 0);
    const std::string& name = TextArg(call, 1);
    if (!IsPlainName(name)) {
        note = "refused: not a file name";
        return HostResult::Void();
    }
    std::string dir = Join(m_dataDir, "backup");
    std::string error;
    // Copies cut short by a killed process leave their temporaries; only one copy runs at a time.
    const std::string stale = engine::FileUtils::temporaryPrefixFor(name);
    std::error_code ec;
    // If backup/ does not exist yet, opening it sets `ec` and the loop ends before its first step;
    // the directory is created further down.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(stale, 0) == 0) ::unlink(it->path().c_str());
    if (!engine::FileUtils::createDirectory(dir))
        note = "cannot create " + dir;
    else if (CopyFile(path, Join(dir, name), error))
        note = "copied to " + Join(dir, name);
    else
        note = error;
    // The store itself was saved; the player hears that its copy was not, as of any save.
    if (note.rfind("copied to ", 0) != 0)
        std::fprintf(stderr, "pennow: the backup copy could not be saved (%s); playing on\n", note.c_str());
    return HostResult::Void();
}

// Returns true only when a backup was really copied back to `path`. An existing store, an absent
// backup and a failed copy all give false.
HostResult HostMethods::CopySaveDataFromSDCard(const HostCall& call, std::string& note) {
    const std::string& path = TextArg(call, 0);
    const std::string& name = TextArg(call, 1);
    if (!IsPlainName(name) || path.empty()) {
        note = "refused: not a file name";
        return HostResult::Bool(false);
    }
    // A backup only stands in for a lost store; it never overwrites one.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return HostResult::Bool(false);
    std::string backup = Join(Join(m_dataDir, "backup"), name);
    if (!std::filesystem::is_regular_file(backup, ec)) {
        // symlink_status looks at the link itself, so a dangling link counts as something in the
        // way and is reported. With nothing there at all, as when no backup was ever made, the
        // answer is false without a note.
        if (std::filesystem::exists(std::filesystem::symlink_status(backup, ec))) {
            note = backup + " is not a file";
            std::fprintf(stderr, "pennow: the backup copy could not be read (%s)\n", note.c_str());
        }
        return HostResult::Bool(false);
    }
    std::string error;
    if (!CopyFile(backup, path, error)) {
        note = error;
        std::fprintf(stderr, "pennow: the backup copy could not be restored (%s)\n", note.c_str());
        return HostResult::Bool(false);
    }
    note = "restored from " + backup;
    return HostResult::Bool(true);
}

std::string HostMethods::LogLine(const Record& record) {
    return HostSignature::LogLine(record.call, record.result, record.note);
}

bool HostMethods::IsOpenableUrl(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8))
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    size_t rest = 0;
    if (lower.rfind("https://", 0) == 0)
        rest = 8;
    else if (lower.rfind("http://", 0) == 0)
        rest = 7;
    else
        return false;
    if (url.size() <= rest) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        // Bytes above 0x7f are let through, so an address may hold unescaped UTF-8.
        return u <= 0x20 || u == 0x7f;
    });
}

// The sense is the reverse of IsOpenableUrl: true means the caller should stop, with the note
// already filled in.
bool HostMethods::RefuseUrl(const std::string& url, std::string& note) {
    if (IsOpenableUrl(url)) return false;
    note = "refused: only http:// and https:// addresses are opened";
    std::fprintf(stderr, "pennow: not opening '%s': only http:// and https:// addresses are opened\n",
                 url.c_str());
    return true;
}

// "." and ".." contain no slash but name directories, so they are ruled out by hand. A NUL would
// cut the name short once it is passed on as a C string.
bool HostMethods::IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Reads the whole source into memory before the target is touched, so an unreadable source leaves
// the target as it was. `error` is set on failure only.
bool HostMethods::CopyFile(const std::string& from, const std::string& to, std::string& error) {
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

// "a" and "a/" joined with "b" both give "a/b". An empty directory gives the bare name, which is
// then relative to the working directory.
std::string HostMethods::Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The index is not checked here; handlers rely on CallStatic having matched the arguments to the
// signature first. The reference points into the call, or to a shared empty string when the
// argument has no text, so it must not outlive the call.
const std::string& HostMethods::TextArg(const HostCall& call, size_t i) {
    static const std::string kEmpty;
    return call.args[i].text ? *call.args[i].text : kEmpty;
}

std::string HostMethods::NoteLine(const std::string& event, const std::string& text) {
    // The ordered type keeps "event" ahead of "note" in the output.
    nlohmann::ordered_json line = {{"event", event}, {"note", text}};
    // Indent -1 keeps everything on one line, and the replace handler stops dump from throwing on
    // bytes that are not UTF-8.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string HostMethods::Text(Language language, const std::string& key) const {
    // Android falls back to the default (English) resources, then the host answers the key.
    const AndroidStrings& table = language == Language::Japanese ? m_japanese : m_english;
    // The optional is tested, not the string, so an entry with an empty text counts as found and
    // does not fall back.
    if (auto t = table.Find(key)) return *t;
    if (auto t = m_english.Find(key)) return *t;
    return key;
}

HostResult HostMethods::LocalizedString(const HostCall& call, std::string&) {
    int requested = call.args[1].intValue;
    // Numbers other than 0 and 1, negative ones included, select the player's own language.
    Language language = requested == 0   ? Language::Japanese
                        : requested == 1 ? Language::English
                                         : m_playerLanguage;
    return HostResult::Text(Text(language, TextArg(call, 0)));
}

HostResult HostMethods::GetCachesPath(const HostCall&, std::string& note) {
    std::string dir = Join(m_dataDir, "caches");
    // The path is returned even when the directory could not be created; the note is the only sign
    // of it.
    if (!engine::FileUtils::createDirectory(dir)) note = "cannot create " + dir;
    return HostResult::Text(dir);
}

HostResult HostMethods::PlayEffectAsync(const HostCall& call, std::string& note) {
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

HostResult HostMethods::IsInstalledApp(const HostCall&, std::string&) {
    return HostResult::Bool(false);
}

// Shared by table entries whose signatures all return V. A method that returns a value needs a
// handler of its own, as MakeIconAdView has.
HostResult HostMethods::Nothing(const HostCall&, std::string&) {
    return HostResult::Void();
}

HostResult HostMethods::MakeIconAdView(const HostCall&, std::string&) {
    // Numbered in creation order, so a replayed run hands out the same ids.
    return HostResult::Int(++m_lastIconAdId);
}
