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
    var s = Module['pennowStorage'] = {
        running : false,
        again : false,
        timer : null,
        tries : 0,
        closeSeq : 0,
        kept : [],
        writable : false,
        handingOver : false,
        release : null,
        channel : null
    };
    var prefix = 'pennow-file:';
    // What the page says to the player: 'busy' (another tab plays; the argument asks it to hand
    // over), 'playing' (this tab has the game now), 'moved' (this tab handed the game over),
    // 'saves-off' (nothing will be kept).
    s.notice = function(kind, arg) {
        if (typeof Module['pennowNotice'] == 'function') Module['pennowNotice'](kind, arg);
    };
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
        if (!s.writable) return;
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

// One tab at a time owns a folder: a Web Lock named after it is held for as long as the tab plays,
// and only its holder reads the folder in and writes it back. A second tab waits for the lock and
// may ask the holder (over a BroadcastChannel of the same name) to hand it over: the holder saves,
// lets its last copy finish, stops writing and releases. A holder that does not answer in time
// (frozen) has the lock taken; a tab that lost its lock never writes again.
EM_JS(void, pennow_storage_mount, (const char* folder), {
    var s = Module['pennowStorage'];
    var path = UTF8ToString(folder);
    var name = 'pennow-store:' + path;
    var mountNow = function() {
        var idb = null;
        try {
            idb = Module['pennowNoIndexedDb'] ? null : window.indexedDB || null;
        } catch (e) {
        }
        if (!idb) {
            console.error('pennow: this browser has no IndexedDB; the game plays without lasting saves');
            s.writable = false;
            s.notice('saves-off');
            try {
                FS.mkdirTree(path);
            } catch (e) {
            }
            Module['_pennow_web_storage_ready'](0);
            return;
        }
        try {
            FS.mkdirTree(path);
            FS.mount(IDBFS, {}, path);
        } catch (e) {
            console.error('pennow: cannot mount the save folder ' + path + ': ' + e);
            s.writable = false;
            s.notice('saves-off');
            Module['_pennow_web_storage_ready'](0);
            return;
        }
        s.reading = true; // nothing is written back before the folder was read in
        FS.syncfs(
            true, function(err) {
                s.reading = false;
                if (err) {
                    // A save that could not be read is never overwritten by a new game's.
                    console.error('pennow: the saved game cannot be read from this browser: ' + err);
                    s.writable = false;
                    s.notice('saves-off');
                }
                s.restore(path);
                Module['_pennow_web_storage_ready'](err ? 0 : 1);
            });
    };
    var locks = navigator.locks;
    if (!locks || typeof BroadcastChannel == 'undefined') {
        // An old browser: one writer cannot be ensured; the page plays as it always did.
        s.writable = true;
        mountNow();
        return;
    }
    s.channel = new BroadcastChannel(name);
    s.channel.onmessage = function(e) {
        if (e.data == 'hand-over' && s.writable && !s.handingOver) Module['_pennow_web_storage_hand_over']();
    };
    var granted = false;
    var hold = function(lock) {
        if (!lock) return null;
        granted = true;
        s.writable = true;
        s.notice('playing');
        var held = new Promise(function(resolve) { s.release = resolve; });
        mountNow();
        return held;
    };
    var lost = function(e) {
        // Taken by a tab that found this one frozen: stop writing at once.
        if (!granted || !s.writable) return;
        s.writable = false;
        console.error('pennow: another tab took over the game: ' + e);
        Module['_pennow_web_storage_taken']();
        s.notice('moved');
    };
    var wait = function() {
        var abort = typeof AbortController != 'undefined' ? new AbortController() : null;
        var ask = function() {
            s.channel.postMessage('hand-over');
            // A holder that never answers is frozen or gone: take the lock.
            setTimeout(
                function() {
                    if (granted || !abort) return;
                    abort.abort();
                    locks.request(name, {steal : true}, hold).catch(lost);
                },
                5000);
        };
        s.notice('busy', ask);
        locks.request(name, abort ? {signal : abort.signal} : {}, hold).catch(function(e) {
            if (!(e && e.name == 'AbortError' && !granted)) lost(e);
        });
    };
    locks.request(name, {ifAvailable : true}, hold)
        .then(function() {
            if (!granted) wait();
        })
        .catch(lost);
});

// After the game saved for a hand-over: once the copies in flight are done, stop writing and let
// the waiting tab have the lock.
EM_JS(void, pennow_storage_release, (), {
    var s = Module['pennowStorage'];
    if (!s.release || !s.writable) return;
    s.handingOver = true;
    var check = function() {
        if (s.running || s.timer) {
            setTimeout(check, 20);
            return;
        }
        s.writable = false;
        s.handingOver = false;
        var release = s.release;
        s.release = null;
        s.notice('moved');
        release();
    };
    check();
});

// One copy at a time, started after the current task: the save that asked for it finishes first
// (it still moves and removes files after its flush). A copy that met a file changing under it
// is tried again; a request during a copy marks another to follow. `now` starts one at once
// (unless one is in flight), for a page being closed that runs no later task.
EM_JS(void, pennow_storage_persist, (int now), {
    var s = Module['pennowStorage'];
    if (!s.writable || s.reading) return; // another tab holds the store, there is none, or it is being read
    s.again = true;
    var run = function() {
        s.timer = null;
        s.running = true;
        s.again = false;
        var covers = s.closeSeq; // the stashed copies this one includes
        if (!s.writable) {
            s.running = false;
            return;
        }
        FS.syncfs(
            false, function(err) {
                s.running = false;
                if (err && s.tries < 3) {
                    s.tries++;
                    s.timer = setTimeout(run, 50);
                    return;
                }
                s.tries = 0;
                if (err) {
                    console.error('pennow: the game could not be kept in this browser: ' + err);
                    s.notice('saves-off');
                }
                if (!err) s.dropStashes(covers);
                Module['_pennow_web_storage_copied'](err ? 0 : 1);
                if (s.again && !s.timer) s.timer = setTimeout(run, 0);
            });
    };
    if (now) {
        s.stash();
        // Never two copies at once: with one in flight, the stash keeps this save for a page
        // that is closing, and the copy that follows it (again) for a page that lives on.
        if (s.running) return;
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
std::function<void()>& handOverCallback() {
    static std::function<void()> callback;
    return callback;
}
std::function<void()>& takenCallback() {
    static std::function<void()> callback;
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
EMSCRIPTEN_KEEPALIVE void pennow_web_storage_hand_over() {
    if (handOverCallback())
        handOverCallback()();
    else
        engine::WebStorage::release();
}
EMSCRIPTEN_KEEPALIVE void pennow_web_storage_taken() {
    if (takenCallback()) takenCallback()();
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

void WebStorage::onHandOver(std::function<void()> handler) {
    handOverCallback() = std::move(handler);
}

void WebStorage::onTaken(std::function<void()> handler) {
    takenCallback() = std::move(handler);
}

void WebStorage::release() {
    pennow_storage_setup();
    pennow_storage_persist(0);
    pennow_storage_release();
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
