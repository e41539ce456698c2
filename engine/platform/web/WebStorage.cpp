#include "engine/platform/web/WebStorage.h"

#include <emscripten.h>

#include <cstdio>
#include <utility>

EM_JS(void, pennow_storage_mount, (const char* folder), {
    var path = UTF8ToString(folder);
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.error('pennow: cannot mount the save folder ' + path + ': ' + e);
        Module['_pennow_web_storage_ready'](0);
        return;
    }
    FS.syncfs(
        true, function(err) {
            if (err) console.error('pennow: the saved game cannot be read from this browser: ' + err);
            Module['_pennow_web_storage_ready'](err ? 0 : 1);
        });
});

// One copy at a time, started after the current task: the save that asked for it finishes first
// (it still moves and removes files after its flush). A copy that met a file changing under it
// is tried again; a request during a copy marks another to follow. `now` starts one at once, for
// a page being closed that runs no later task.
EM_JS(void, pennow_storage_persist, (int now), {
    var s = Module['pennowStorage'] ||
            (Module['pennowStorage'] = {running : false, again : false, timer : null, tries : 0});
    s.again = true;
    var run = function() {
        s.timer = null;
        s.running = true;
        s.again = false;
        FS.syncfs(
            false, function(err) {
                s.running = false;
                if (err && s.tries < 3) {
                    s.tries++;
                    s.timer = setTimeout(run, 50);
                    return;
                }
                s.tries = 0;
                if (err) console.error('pennow: the game could not be kept in this browser: ' + err);
                Module['_pennow_web_storage_copied'](err ? 0 : 1);
                if (s.again && !s.timer) s.timer = setTimeout(run, 0);
            });
    };
    if (now) {
        if (s.timer) clearTimeout(s.timer);
        run();
        return;
    }
    if (!s.running && !s.timer) s.timer = setTimeout(run, 0);
});

namespace {

std::function<void(bool)>& readyCallback() {
    static std::function<void(bool)> callback;
    return callback;
}
int s_completed = 0;
int s_failed = 0;

} // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void pennow_web_storage_ready(int ok) {
    std::function<void(bool)> ready = std::move(readyCallback());
    readyCallback() = nullptr;
    if (ready) ready(ok != 0);
}
EMSCRIPTEN_KEEPALIVE void pennow_web_storage_copied(int ok) {
    if (ok)
        ++s_completed;
    else
        ++s_failed;
}
}

namespace engine {

void WebStorage::mount(const std::string& folder, std::function<void(bool ok)> ready) {
    readyCallback() = std::move(ready);
    pennow_storage_mount(folder.c_str());
}

void WebStorage::persist() {
    pennow_storage_persist(0);
}

void WebStorage::persistNow() {
    pennow_storage_persist(1);
}

int WebStorage::completedCopies() {
    return s_completed;
}

int WebStorage::failedCopies() {
    return s_failed;
}

} // namespace engine
