#include "host/web/WebHost.h"

#include "commonlib/GameClock.h"
#include "engine/platform/web/WebStorage.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "host/common/HostSignature.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>

// Shares through the Web Share API where the browser has it (a phone), else downloads the picture
// and the text as files. Returns at once; the browser finishes on its own.
EM_JS(void, pennow_share, (const char* text, const uint8_t* bytes, int size, const char* name), {
    var t = text ? UTF8ToString(text) : null;
    var n = UTF8ToString(name);
    var files = [];
    if (size > 0) files.push(new File([HEAPU8.slice(bytes, bytes + size)], n + '.png', {type : 'image/png'}));
    var download = function() {
        var save = function(blob, file) {
            var a = document.createElement('a');
            a.href = URL.createObjectURL(blob);
            a.download = file;
            document.body.appendChild(a);
            a.click();
            a.remove();
            setTimeout(
                function() { URL.revokeObjectURL(a.href); }, 10000);
        };
        if (files.length) save(files[0], files[0].name);
        if (t != null)
            save(new Blob([t],
                          {
                              type:
                                  'text/plain;charset=utf-8'
                          }),
                 n + '.txt');
    };
    var data = {};
    if (t != null) data.text = t;
    if (files.length) data.files = files;
    if (navigator.share && navigator.canShare && navigator.canShare(data)) {
        navigator.share(data).catch(function(e) {
            if (e && e.name != 'AbortError') download();
        });
    } else {
        download();
    }
});

// A new tab that cannot reach back into the game's page.
EM_JS(int, pennow_open_url, (const char* url), {
    var w = window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return 1;
});

EM_JS(int, pennow_browser_online, (), { return navigator.onLine ? 1 : 0; });

EM_JS(void, pennow_console_log, (const char* line), { console.log(UTF8ToString(line)); });

namespace {

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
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

} // namespace

WebHost::WebHost(Config config) : m_config(std::move(config)) {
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
    add(activity, "LocalizedString", "(Ljava/lang/String;I)Ljava/lang/String;", &WebHost::LocalizedString,
        false);
    add(activity, "IsInternetConnection", "()Z", &WebHost::IsInternetConnection, false);
    add(activity, "GetCachesPath", "()Ljava/lang/String;", &WebHost::GetCachesPath, false);
    add(activity, "PlayEffectAsync", "(ILjava/lang/String;)V", &WebHost::PlayEffectAsync, false);
    add(activity, "SendShareText", "(Ljava/lang/String;Ljava/lang/String;)V", &WebHost::SendShareText, true);
    add(activity, "IsInstalledApp", "(Ljava/lang/String;)Z", &WebHost::IsInstalledApp, false);
    add(activity, "OpenURL", "(Ljava/lang/String;)V", &WebHost::OpenURL, true);
    add(activity, "ShowQuitMessageBox", "()V", &WebHost::ShowQuitMessageBox, true);
    add(activity, "SetNoticeInterval", "(ILjava/lang/String;)V", &WebHost::Nothing, true);
    add(activity, "CopySaveDataToSDCard", "(Ljava/lang/String;Ljava/lang/String;)V",
        &WebHost::CopySaveDataToSDCard, false);
    add(activity, "CopySaveDataFromSDCard", "(Ljava/lang/String;Ljava/lang/String;)Z",
        &WebHost::CopySaveDataFromSDCard, false);
    add(activity, "GoogleAnalyticsSendScreenName", "(Ljava/lang/String;)V", &WebHost::Nothing, true);
    add(ad, "showAdBanner", "()V", &WebHost::Nothing, true);
    add(ad, "hideAdBanner", "()V", &WebHost::Nothing, true);
    add(ad, "SelectViewAd", "(Ljava/lang/String;)V", &WebHost::Nothing, true);
    add(ad, "MakeIconAdView", "(IIIIIZ)I", &WebHost::MakeIconAdView, true);
    add(ad, "ShowHideIconAdView", "(IZ)V", &WebHost::Nothing, true);
    add(ad, "ShowPopupAdView", "(I)V", &WebHost::Nothing, true);
    add(ad, "ShowMyAppWebView", "()V", &WebHost::Nothing, true);
}

HostResult WebHost::CallStatic(const HostCall& call) {
    Record record{call, HostResult::Missing(), {}};
    bool keep = false;
    auto it = m_entries.find({call.className, call.method, call.signature});
    if (it == m_entries.end()) {
        record.note = "no such host method";
    } else if (!HostSignature::ArgumentsFit(call)) {
        record.note = "arguments do not fit the signature";
    } else {
        record.result = (this->*(it->second.handler))(call, record.note);
        keep = it->second.recorded;
    }
    if (m_config.log || keep) pennow_console_log(("pennow: host " + LogLine(record)).c_str());
    HostResult result = record.result;
    if (keep) m_recorded.push_back(std::move(record));
    return result;
}

void WebHost::Note(const std::string& event, const std::string& text) {
    nlohmann::ordered_json line = {{"event", event}, {"note", text}};
    std::fprintf(stderr, "pennow: %s\n",
                 line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

bool WebHost::IsOpenableUrl(const std::string& url) {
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
        return u <= 0x20 || u == 0x7f;
    });
}

WebHost::Language WebHost::LanguageOfTag(const std::string& tag) {
    std::string lower;
    for (char c : tag.substr(0, 2))
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    return lower == "ja" && (tag.size() == 2 || tag[2] == '-' || tag[2] == '_') ? Language::Japanese
                                                                                : Language::English;
}

std::string WebHost::LogLine(const Record& record) {
    return HostSignature::LogLine(record.call, record.result, record.note);
}

std::string WebHost::Text(Language language, const std::string& key) const {
    const AndroidStrings& table = language == Language::Japanese ? m_japanese : m_english;
    if (auto t = table.Find(key)) return *t;
    if (auto t = m_english.Find(key)) return *t;
    return key;
}

HostResult WebHost::LocalizedString(const HostCall& call, std::string&) {
    int requested = call.args[1].intValue;
    Language language = requested == 0   ? Language::Japanese
                        : requested == 1 ? Language::English
                                         : m_config.language;
    return HostResult::Text(Text(language, TextArg(call, 0)));
}

HostResult WebHost::IsInternetConnection(const HostCall&, std::string&) {
    return HostResult::Bool(!m_config.offline && pennow_browser_online());
}

HostResult WebHost::GetCachesPath(const HostCall&, std::string& note) {
    std::string dir = Join(m_config.dataDir, "caches");
    if (!engine::FileUtils::createDirectory(dir)) note = "cannot create " + dir;
    return HostResult::Text(dir);
}

HostResult WebHost::PlayEffectAsync(const HostCall& call, std::string& note) {
    const std::string& file = TextArg(call, 1);
    if (!IsPlainName(file)) {
        note = "not a sound file name";
        return HostResult::Void();
    }
    if (engine::AudioEngine::shared()->playEffect(file, call.args[0].intValue != 0) < 0)
        note = "not played (no such file, or every channel busy)";
    return HostResult::Void();
}

HostResult WebHost::SendShareText(const HostCall& call, std::string& note) {
    const std::optional<std::string>& text = call.args[0].text;
    const std::optional<std::string>& image = call.args[1].text;
    std::time_t now = std::time_t(GameClock::Now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "pennow-%Y%m%d-%H%M%S", &utc);
    std::optional<std::vector<uint8_t>> picture;
    if (image) {
        picture = engine::FileUtils::readFile(*image);
        if (!picture) note = "cannot read " + *image + "; the text goes alone";
    }
    pennow_share(text ? text->c_str() : nullptr, picture ? picture->data() : nullptr,
                 picture ? int(picture->size()) : 0, stamp);
    if (note.empty()) note = std::string("shared as ") + stamp;
    return HostResult::Void();
}

HostResult WebHost::IsInstalledApp(const HostCall&, std::string&) {
    return HostResult::Bool(false);
}

HostResult WebHost::OpenURL(const HostCall& call, std::string& note) {
    const std::string& url = TextArg(call, 0);
    if (!IsOpenableUrl(url)) {
        note = "refused: only http:// and https:// addresses are opened";
        std::fprintf(stderr, "pennow: not opening '%s': only http:// and https:// addresses are opened\n",
                     url.c_str());
        return HostResult::Void();
    }
    pennow_open_url(url.c_str());
    note = "opened in a new tab";
    return HostResult::Void();
}

HostResult WebHost::ShowQuitMessageBox(const HostCall&, std::string& note) {
    // A page is left by closing its tab; the game goes on until then (and saves when hidden).
    note = "a browser page does not quit";
    return HostResult::Void();
}

HostResult WebHost::CopySaveDataToSDCard(const HostCall& call, std::string& note) {
    const std::string& path = TextArg(call, 0);
    const std::string& name = TextArg(call, 1);
    if (!IsPlainName(name)) {
        note = "refused: not a file name";
        return HostResult::Void();
    }
    std::string dir = Join(m_config.dataDir, "backup");
    std::string error;
    if (!engine::FileUtils::createDirectory(dir))
        note = "cannot create " + dir;
    else if (CopyFile(path, Join(dir, name), error))
        note = "copied to " + Join(dir, name);
    else
        note = error;
    engine::WebStorage::persist();
    return HostResult::Void();
}

HostResult WebHost::CopySaveDataFromSDCard(const HostCall& call, std::string& note) {
    const std::string& path = TextArg(call, 0);
    const std::string& name = TextArg(call, 1);
    if (!IsPlainName(name) || path.empty()) {
        note = "refused: not a file name";
        return HostResult::Bool(false);
    }
    // A backup only stands in for a lost store; it never overwrites one.
    if (engine::FileUtils::isRegularFile(path)) return HostResult::Bool(false);
    std::string backup = Join(Join(m_config.dataDir, "backup"), name);
    if (!engine::FileUtils::isRegularFile(backup)) return HostResult::Bool(false);
    std::string error;
    if (!CopyFile(backup, path, error)) {
        note = error;
        return HostResult::Bool(false);
    }
    note = "restored from " + backup;
    engine::WebStorage::persist();
    return HostResult::Bool(true);
}

HostResult WebHost::Nothing(const HostCall&, std::string&) {
    return HostResult::Void();
}

HostResult WebHost::MakeIconAdView(const HostCall&, std::string&) {
    return HostResult::Int(++m_lastIconAdId);
}
