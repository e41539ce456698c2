#include "engine/platform/web/WebStorage.h"

#include <emscripten.h>

#include <cstdio>
#include <utility>

// The copy to IndexedDB takes several turns of the event loop, which a page being closed does not
// get. So at the close the files kept for it (the save store) also go to localStorage, which
// writes at once; at the next start such a copy wins over the database's when it is newer, and it
// is dropped once a copy to the database that includes it completed.
EM_JS(void, pennow_storage_setup, (), {
    if (Module['pennowStorage']) return;
    var s = Module['pennowStorage'] =
        {running : false, again : false, timer : null, tries : 0, closeSeq : 0, kept : []};
    var prefix = 'pennow-file:';
    // After the database was read: a stashed copy newer than the database's file replaces it.
    s.restore = function(folder) {
        var keys = [];
        try {
            for (var i = 0; i < localStorage.length; i++) {
                var k = localStorage.key(i);
                if (k && k.lastIndexOf(prefix + folder + '/', 0) == 0) keys.push(k);
            }
        } catch (e) {
            return; // no localStorage (a private window may refuse it): the database alone
        }
        keys.forEach(function(key) {
            var path = key.substring(prefix.length);
            try {
                var entry = JSON.parse(localStorage.getItem(key));
                if (!entry || typeof entry.data != 'string' || typeof entry.mtime != 'number')
                    throw 'malformed';
                s.closeSeq = Math.max(s.closeSeq, entry.seq | 0);
                var mtime = -1; // no such file in the database
                try {
                    mtime = FS.stat(path).mtime.getTime();
                } catch (e) {
                }
                if (entry.mtime <= mtime) return;
                var bytes = new Uint8Array(entry.data.length);
                for (var j = 0; j < bytes.length; j++)
                    bytes[j] = entry.data.charCodeAt(j) & 255;
                FS.writeFile(path, bytes);
                FS.utime(path, entry.mtime, entry.mtime);
                console.log('pennow: ' + path + ' taken from the copy made when the page was last left');
            } catch (e) {
                console.error('pennow: the copy of ' + path +
                              ' made when the page was last left is unreadable: ' + e);
                try {
                    localStorage.removeItem(key);
                } catch (e2) {
                }
            }
        });
    };
    // The kept files into localStorage, now.
    s.stash = function() {
        var seq = ++s.closeSeq;
        s.kept.forEach(function(path) {
            try {
                var st = FS.stat(path);
                var bytes = FS.readFile(path);
                var text = '';
                for (var i = 0; i < bytes.length; i += 8192)
                    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
                localStorage.setItem(prefix + path,
                                     JSON.stringify({seq : seq, mtime : st.mtime.getTime(), data : text}));
            } catch (e) {
                // no file yet, or no localStorage: the database's copy is all there is
            }
        });
    };
    // After a copy to the database that included stash `covers`: those stashes are no longer needed.
    s.dropStashes = function(covers) {
        s.kept.forEach(function(path) {
            try {
                var entry = JSON.parse(localStorage.getItem(prefix + path));
                if (entry && (entry.seq | 0) <= covers) localStorage.removeItem(prefix + path);
            } catch (e) {
            }
        });
    };
});

EM_JS(void, pennow_storage_keep, (const char* file),
      { Module['pennowStorage'].kept.push(UTF8ToString(file)); });

EM_JS(void, pennow_storage_mount, (const char* folder), {
    var s = Module['pennowStorage'];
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
            s.restore(path);
            Module['_pennow_web_storage_ready'](err ? 0 : 1);
        });
});

// One copy at a time, started after the current task: the save that asked for it finishes first
// (it still moves and removes files after its flush). A copy that met a file changing under it
// is tried again; a request during a copy marks another to follow. `now` starts one at once, for
// a page being closed that runs no later task.
EM_JS(void, pennow_storage_persist, (int now), {
    var s = Module['pennowStorage'];
    s.again = true;
    var run = function() {
        s.timer = null;
        s.running = true;
        s.again = false;
        var covers = s.closeSeq; // the stashed copies this one includes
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
                if (!err) s.dropStashes(covers);
                Module['_pennow_web_storage_copied'](err ? 0 : 1);
                if (s.again && !s.timer) s.timer = setTimeout(run, 0);
            });
    };
    if (now) {
        s.stash();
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
    pennow_storage_setup();
    readyCallback() = std::move(ready);
    pennow_storage_mount(folder.c_str());
}

void WebStorage::keepOnClose(const std::string& file) {
    pennow_storage_setup();
    pennow_storage_keep(file.c_str());
}

void WebStorage::persist() {
    pennow_storage_setup();
    pennow_storage_persist(0);
}

void WebStorage::persistNow() {
    pennow_storage_setup();
    pennow_storage_persist(1);
}

int WebStorage::completedCopies() {
    return s_completed;
}

int WebStorage::failedCopies() {
    return s_failed;
}

} // namespace engine
