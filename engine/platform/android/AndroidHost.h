// What the engine asks of the app around it on Android: the Java side draws text blocks, plays
// sound, fetches over HTTP and reads the app's packaged files. The JNI library installs one
// (host/jni/android); the engine's android/ backends only see this interface, never JNI.
#pragma once

#include "engine/render/Image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AndroidHost {
public:
    // One text block, laid out by the host with the desktop's rules: lines break after the last
    // space that fits, or before any wide (Japanese) character; every run of one face sits on the
    // first face's baseline.
    struct TextBlock {
        std::string text;               // UTF-8, "\n" breaks lines
        std::vector<std::string> fonts; // font files (resource names), first choice first
        std::vector<int> ascents;       // each font's ascent in pixels at this size
        int pixelSize = 16;
        int lineHeight = 0;         // the first font's ascent to descent, pixels
        int lineSkip = 0;           // baseline to baseline
        int width = 0, height = 0;  // the box; 0: as large as the text (width 0: no wrapping)
        int hAlign = 1, vAlign = 1; // 0 left / top, 1 centre, 2 right / bottom
        uint32_t argb = 0xFFFFFFFF;
    };

    struct HttpStart {
        uint64_t key = 0; // answers come back under it (HostHttpTransport::deliver)
        std::string url;
        int connectTimeoutMs = 0, totalTimeoutMs = 0;
        int64_t maxBodyBytes = 0;
        int maxRedirects = 0;
    };

    virtual ~AndroidHost() = default;

    static AndroidHost* current();
    // Not owned; installed once before the first frame.
    static void install(AndroidHost* host);

    // Straight-alpha RGBA; an empty image when the host cannot draw.
    virtual Image drawText(const TextBlock& block) = 0;

    // Sound files are resource names ("se02.ogg") or absolute paths.
    virtual bool soundLoad(const std::string& file) = 0;
    virtual int soundPlay(const std::string& file, bool loop) = 0;
    virtual bool soundAnyPlaying() = 0;
    virtual void soundStopAll() = 0;
    virtual void soundUnloadAll() = 0;
    virtual bool musicPlay(const std::string& file, bool loop) = 0;
    virtual bool musicPlaying() = 0;
    virtual void musicStop() = 0;

    // The host fetches on a thread of its own and answers through HostHttpTransport::deliver,
    // from any thread; false when it could not start.
    virtual bool httpStart(const HttpStart& request) = 0;
    virtual void httpCancel(uint64_t key) = 0;

    // The app's packaged files, by resource name.
    virtual bool assetExists(const std::string& name) = 0;
    virtual std::optional<std::vector<uint8_t>> assetRead(const std::string& name, size_t maxBytes) = 0;
    // The file names in a packaged folder ("fonts").
    virtual std::vector<std::string> assetList(const std::string& folder) = 0;
};

} // namespace engine
