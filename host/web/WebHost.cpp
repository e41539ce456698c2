/*
 * Answers the game's host calls inside a browser page: the C++ methods choose what to do and small
 * JavaScript functions, compiled in through EM_JS, do it. An override takes its arguments from the
 * HostCall, returns a HostResult and, where there is something to tell, puts it in the note. The
 * JavaScript side starts shares, downloads and tabs without waiting for them, so a result says
 * nothing of how they ended. Save copies are left to the base class, after which WebStorage is
 * asked to persist them.
 */
#include "host/web/WebHost.h"

#include "commonlib/GameClock.h"
#include "engine/platform/web/WebStorage.h"
#include "engine/services/FileUtils.h"

#include <emscripten.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>

// Shares through the Web Share API where the browser has it (a phone), else downloads the picture
// (its text goes to the clipboard) or, without one, the text. Returns at once; the browser
// finishes on its own.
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
            // The click only starts the download, so the blob's address must outlive it; revoking
            // it at once could cut the download off.
            setTimeout(
                function() { URL.revokeObjectURL(a.href); }, 10000);
        };
        // One file: the picture, with the text on the clipboard; the text alone when there is
        // no picture.
        if (files.length) {
            save(files[0], files[0].name);
            if (t != null && navigator.clipboard) navigator.clipboard.writeText(t).catch(function(e){});
        } else if (t != null) {
            save(new Blob([t],
                          {
                              type:
                                  'text/plain;charset=utf-8'
                          }),
                 n + '.txt');
        }
    };
    var data = {};
    if (t != null) data.text = t;
    if (files.length) data.files = files;
    if (navigator.share && navigator.canShare && navigator.canShare(data)) {
        // AbortError means the user closed the share sheet, which must not turn into an unasked
        // download. Other failures fall back to one.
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

// The base is initialized before m_config, so it reads the paths and language while config still
// holds them; the move comes after.
WebHost::WebHost(Config config)
    : HostMethods({config.assetsDir, config.dataDir, config.language, true}), m_config(std::move(config)) {}

void WebHost::LogCall(const Record& record, bool recorded) {
    if (m_config.log || recorded) pennow_console_log(("pennow: host " + LogLine(record)).c_str());
}

void WebHost::Note(const std::string& event, const std::string& text) {
    std::fprintf(stderr, "pennow: %s\n", NoteLine(event, text).c_str());
}

WebHost::Language WebHost::LanguageOfTag(const std::string& tag) {
    std::string lower;
    for (char c : tag.substr(0, 2))
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    // The third character keeps longer codes out: "ja", "JA-jp" and "ja_JP" give Japanese, "jav"
    // and an empty tag English.
    return lower == "ja" && (tag.size() == 2 || tag[2] == '-' || tag[2] == '_') ? Language::Japanese
                                                                                : Language::English;
}

HostResult WebHost::IsInternetConnection(const HostCall&, std::string&) {
    return HostResult::Bool(!m_config.offline && pennow_browser_online());
}

HostResult WebHost::SendShareText(const HostCall& call, std::string& note) {
    const std::optional<std::string>& text = call.args[0].text;
    const std::optional<std::string>& image = call.args[1].text;
    // The game's clock names the file, so a simulated time shows in the name too.
    std::time_t now = std::time_t(GameClock::Now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The name takes 22 characters, as in "pennow-20240131-235959", plus the terminating zero.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "pennow-%Y%m%d-%H%M%S", &utc);
    std::optional<std::vector<uint8_t>> picture;
    if (image) {
        picture = engine::FileUtils::readFile(*image);
        if (!picture) note = "cannot read " + *image + "; the text goes alone";
    }
    // The pointers need to hold only during this call: the JavaScript copies texts and picture
    // bytes out of the heap before it returns.
    pennow_share(text ? text->c_str() : nullptr, picture ? picture->data() : nullptr,
                 picture ? int(picture->size()) : 0, stamp);
    // An earlier note about an unreadable picture is kept.
    if (note.empty()) note = std::string("shared as ") + stamp;
    return HostResult::Void();
}

HostResult WebHost::OpenURL(const HostCall& call, std::string& note) {
    const std::string& url = TextArg(call, 0);
    if (RefuseUrl(url, note)) return HostResult::Void();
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
    HostResult result = HostMethods::CopySaveDataToSDCard(call, note);
    // Must follow the base's copy, or the new file would not be in what is persisted.
    engine::WebStorage::persist();
    return result;
}

HostResult WebHost::CopySaveDataFromSDCard(const HostCall& call, std::string& note) {
    HostResult result = HostMethods::CopySaveDataFromSDCard(call, note);
    // A copy that reports false asks for no persisting.
    if (result.boolValue) engine::WebStorage::persist();
    return result;
}
