/*
 * Plays sound through a JavaScript object stored on the page's global scope, with the C++ class as
 * a thin layer that maps file paths to integer keys. A load reads the file, hands its bytes to the
 * browser under a new key and returns before decoding ends; a play asked for meanwhile is recorded
 * and starts from the decode call-back. Starting also depends on the context's state, so the same
 * start routines run again when it begins running. Opening must succeed before the other calls
 * have an effect, which is why the class guards them with its open flag.
 */
#include "engine/services/web/WebAudioBackend.h"

#include "engine/services/FileUtils.h"

#include <emscripten.h>

#include <cstdio>

namespace engine {

std::unique_ptr<AudioBackend> createAudioBackend() {
    return std::make_unique<WebAudioBackend>();
}

namespace {

// clang-format off
// Sounds live in JavaScript by key: {buffer, failed, waiting plays}. Playing sources are kept
// with the time they end (for sounds that do not loop), which is what "playing" means here, so
// that a context the browser holds suspended never reports a sound as playing for ever.
EM_JS(int, pennow_audio_open, (), {
    if (typeof globalThis.pennowAudio !== 'undefined') return globalThis.pennowAudio.ctx ? 1 : 0;
    var A = {ctx : null, sounds : {}, effects : [], music : null, nextChannel : 1, waiting : [], started : 0,
             dropped : 0};
    globalThis.pennowAudio = A;
    try {
        var Ctor = globalThis.AudioContext || globalThis.webkitAudioContext;
        if (!Ctor) return 0;
        A.ctx = new Ctor();
    } catch (e) {
        console.error('audio: no Web Audio: ' + e);
        // A null context stays in the shared object, so a later open answers 0 without trying
        // again.
        A.ctx = null;
        return 0;
    }
    A.running = function() {
        return A.ctx && A.ctx.state === 'running';
    };
    A.resume = function() {
        if (A.ctx&& A.ctx.state !== 'running' && A.ctx.state !== 'closed') {
            try {
                // Resuming can be refused until the player has touched the page; the empty handler
                // keeps that from surfacing as an unhandled rejection.
                A.ctx.resume().catch(function(e){});
            } catch (e) {
            }
        }
    };
    var gestures = [ 'pointerdown', 'mousedown', 'touchend', 'keydown' ];
    // Every gesture, not only the first: a system may suspend the context again (a call).
    var onGesture = function() { A.resume(); };
    if (globalThis.addEventListener)
        gestures.forEach(function(g) { globalThis.addEventListener(g, onGesture, true); });
    // Effects started while the browser held the context suspended play once it runs (the tap
    // that let it run is heard); those asked for long before that are dropped instead.
    A.ctx.onstatechange = function() {
        // The event fires on suspension too, when the waiting effects must stay queued.
        if (!A.running()) return;
        var now = performance.now();
        A.waiting.forEach(function(e) {
            // Sources started under suspension begin by themselves once the context runs, so a
            // recent one needs nothing here. One asked for 400 ms ago is left to sound; one from
            // 3000 ms ago is stopped.
            if (now - e.askedAt <= 1000 || !e.source) return;
            try {
                e.source.stop();
            } catch (err) {
            }
            A.dropped++;
        });
        A.waiting = [];
        if (A.music && !A.music.source && A.music.wanted) A.startMusic();
    };
    A.source = function(buffer, loop) {
        // A buffer source can be started only once, so each play makes its own and shares the
        // decoded buffer.
        var s = A.ctx.createBufferSource();
        s.buffer = buffer;
        s.loop = !!loop;
        s.connect(A.ctx.destination);
        s.start(0);
        return s;
    };
    A.startEffect = function(e) {
        var sound = A.sounds[e.key];
        if (!sound || !sound.buffer) return;
        // Set even when no source can be made, so the effect still ends by the clock: a 1.5 s
        // sound started at 2000 ms ends at 3500.
        e.endsAt = e.loop ? Infinity : performance.now() + sound.buffer.duration * 1000;
        if (A.ctx.state === 'closed') return;
        try {
            e.source = A.source(sound.buffer, e.loop);
            e.source.onended = function() {
                e.endsAt = 0;
            };
            A.started++;
            if (!A.running()) {
                e.askedAt = performance.now();
                A.waiting.push(e);
                // A page nobody touches keeps only its latest few.
                if (A.waiting.length > 16) {
                    // The seventeenth waiting effect pushes out the oldest.
                    var old = A.waiting.shift();
                    try {
                        old.source.stop();
                    } catch (err) {
                    }
                    A.dropped++;
                }
            }
        } catch (err) {
            e.endsAt = 0;
        }
    };
    A.startMusic = function() {
        var m = A.music;
        var sound = m && A.sounds[m.key];
        // Called after a play request, a finished decode and a state change, in whatever order
        // they come; it does nothing until all conditions hold, and an existing source prevents a
        // second start.
        if (!sound || !sound.buffer || !m.wanted || m.source) return;
        // Fixed once, before the running check, so silent time counts. A 60 s track ready at 5000
        // ms under suspension is over at 65000; if the context runs at 30000, it starts from its
        // beginning and its source's end decides instead.
        if (!m.endsAt) m.endsAt = m.loop ? Infinity : performance.now() + sound.buffer.duration * 1000;
        if (!A.running()) return;
        try {
            m.source = A.source(sound.buffer, m.loop);
            m.source.onended = function() {
                if (A.music === m) m.wanted = false;
            };
        } catch (err) {
            m.wanted = false;
        }
    };
    A.decoded = function(key) {
        A.effects.forEach(function(e) {
            if (e.key === key&& e.endsAt === undefined) A.startEffect(e);
        });
        if (A.music&& A.music.key === key) A.startMusic();
    };
    A.failedDecoding = function(key) {
        // Effects still waiting for this decode have no end time and would otherwise count as
        // playing for ever.
        A.effects = A.effects.filter(function(e) { return e.key !== key; });
        if (A.music&& A.music.key === key) A.music.wanted = false;
    };
    return 1;
});

EM_JS(void, pennow_audio_resume, (), {
    if (globalThis.pennowAudio) globalThis.pennowAudio.resume();
});

// The bytes are copied out of the heap because the caller's vector is gone before decoding ends,
// and decodeAudioData takes over the buffer it is given.
EM_JS(void, pennow_audio_decode, (int key, const unsigned char* bytes, int size), {
    var A = globalThis.pennowAudio;
    if (!A || !A.ctx) return;
    var sound = {buffer : null, failed : false};
    A.sounds[key] = sound;
    var copy = HEAPU8.slice(bytes, bytes + size).buffer;
    var ok = function(buffer) {
        // The sound may have been forgotten while it was decoding; a late result is then ignored.
        if (A.sounds[key] !== sound) return;
        sound.buffer = buffer;
        A.decoded(key);
    };
    var bad = function(e) {
        if (A.sounds[key] !== sound) return;
        console.error('audio: cannot decode sound ' + key + ': ' + e);
        sound.failed = true;
        A.failedDecoding(key);
    };
    try {
        var p = A.ctx.decodeAudioData(copy, ok, bad);
        // The call-backs already handle failure; this only silences the promise returned alongside
        // them.
        if (p && p.catch) p.catch(function(e){});
    } catch (e) {
        bad(e);
    }
});

// An unknown key counts as failed, so callers load it again.
EM_JS(int, pennow_audio_failed, (int key), {
    var A = globalThis.pennowAudio;
    var sound = A && A.sounds[key];
    return !sound || sound.failed ? 1 : 0;
});

EM_JS(void, pennow_audio_forget, (int key), {
    var A = globalThis.pennowAudio;
    if (A) delete A.sounds[key];
});

// Returns a channel number from 1 up, or -1 for a missing or failed sound. An undefined end time
// marks an effect whose sound is still decoding.
EM_JS(int, pennow_audio_play_effect, (int key, int loop), {
    var A = globalThis.pennowAudio;
    var sound = A && A.sounds[key];
    if (!sound || sound.failed) return -1;
    var e = {key : key, loop : !!loop, channel : A.nextChannel++, endsAt : undefined, source : null};
    A.effects.push(e);
    if (sound.buffer) A.startEffect(e);
    return e.channel;
});

// Prunes ended effects as it checks; those awaiting their decode count as playing.
EM_JS(int, pennow_audio_effects_playing, (), {
    var A = globalThis.pennowAudio;
    if (!A) return 0;
    var now = performance.now();
    A.effects = A.effects.filter(function(e) { return e.endsAt === undefined || e.endsAt > now; });
    return A.effects.length > 0 ? 1 : 0;
});

EM_JS(void, pennow_audio_stop_effects, (), {
    var A = globalThis.pennowAudio;
    if (!A) return;
    A.effects.forEach(function(e) {
        if (e.source) {
            try {
                e.source.onended = null;
                e.source.stop();
            } catch (err) {
            }
        }
    });
    A.effects = [];
});

// Replaces the current track without stopping its source, so the caller stops the old one first.
EM_JS(void, pennow_audio_play_music, (int key, int loop), {
    var A = globalThis.pennowAudio;
    if (!A) return;
    A.music = {key : key, loop : !!loop, wanted : true, source : null, endsAt : 0};
    A.startMusic();
});

EM_JS(int, pennow_audio_music_playing, (), {
    var A = globalThis.pennowAudio;
    var m = A && A.music;
    if (!m || !m.wanted) return 0;
    if (m.endsAt&& m.endsAt !== Infinity && performance.now() >= m.endsAt && !m.source) m.wanted = false;
    return m.wanted ? 1 : 0;
});

EM_JS(void, pennow_audio_stop_music, (), {
    var A = globalThis.pennowAudio;
    if (!A || !A.music) return;
    var m = A.music;
    A.music = null;
    if (m.source) {
        try {
            m.source.onended = null;
            m.source.stop();
        } catch (err) {
        }
    }
});
// clang-format on

} // namespace

WebAudioBackend::WebAudioBackend() {
    m_open = pennow_audio_open() != 0;
    if (!m_open) std::fprintf(stderr, "audio: the browser offers no Web Audio; sound is off\n");
}

WebAudioBackend::~WebAudioBackend() {
    if (!m_open) return;
    stopMusic();
    unloadAllEffects();
}

void WebAudioBackend::resumeAfterGesture() {
    pennow_audio_resume();
}

bool WebAudioBackend::decodeFile(const std::string& path, int key) {
    std::optional<std::vector<uint8_t>> bytes = FileUtils::readFile(path);
    if (!bytes || bytes->empty()) return false;
    pennow_audio_decode(key, bytes->data(), int(bytes->size()));
    return true;
}

// True means the file was read and decoding began, not that it can be decoded; isEffectLoaded
// turns false later if it cannot.
bool WebAudioBackend::loadEffect(const std::string& path) {
    if (!m_open) return false;
    if (isEffectLoaded(path)) return true;
    // Only an entry whose decoding failed can be left here, and emplace would not replace its key.
    m_effects.erase(path);
    int key = m_nextKey++;
    if (!decodeFile(path, key)) return false;
    m_effects.emplace(path, key);
    return true;
}

bool WebAudioBackend::isEffectLoaded(const std::string& path) const {
    auto it = m_effects.find(path);
    // Decoding runs on; a file the browser could not decode stops counting as loaded.
    return it != m_effects.end() && !pennow_audio_failed(it->second);
}

int WebAudioBackend::playEffect(const std::string& path, bool loop) {
    auto it = m_effects.find(path);
    if (!m_open || it == m_effects.end()) return -1;
    return pennow_audio_play_effect(it->second, loop ? 1 : 0);
}

bool WebAudioBackend::isAnyEffectPlaying() const {
    return m_open && pennow_audio_effects_playing() != 0;
}

void WebAudioBackend::stopAllEffects() {
    if (m_open) pennow_audio_stop_effects();
}

void WebAudioBackend::unloadAllEffects() {
    stopAllEffects();
    for (auto& [path, key] : m_effects)
        pennow_audio_forget(key);
    m_effects.clear();
}

bool WebAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!m_open) return false;
    // Comes before the load, so the old track ends even when the new file is unreadable.
    pennow_audio_stop_music();
    // The decoded track is kept while it is the current one, so replaying it decodes nothing.
    if (path != m_musicPath || !m_musicKey || pennow_audio_failed(m_musicKey)) {
        if (m_musicKey) pennow_audio_forget(m_musicKey);
        m_musicPath.clear();
        m_musicKey = 0;
        // Effects and music draw from one counter, so a path used for both gets two separate
        // sounds.
        int key = m_nextKey++;
        if (!decodeFile(path, key)) return false;
        m_musicPath = path;
        m_musicKey = key;
    }
    pennow_audio_play_music(m_musicKey, loop ? 1 : 0);
    return true;
}

bool WebAudioBackend::isMusicPlaying() const {
    return m_open && pennow_audio_music_playing() != 0;
}

void WebAudioBackend::stopMusic() {
    if (!m_open) return;
    pennow_audio_stop_music();
}

} // namespace engine
