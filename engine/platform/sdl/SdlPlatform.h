// The desktop platform: an SDL2 window (or no window, headless) and the frame loop that drives the
// director and the application's lifecycle. Mouse button 1 is one touch, touch-screen fingers are
// touches; Escape and the Android back key are the back key, the Menu key the menu key.
#pragma once

#include "engine/platform/Platform.h"

#include <functional>
#include <string>

namespace engine {

struct PlatformOptions {
    // A window is drawn by SDL's accelerated renderer, or by the GL ES 2 backend on an SDL GL ES
    // context. Headless runs always draw with the software renderer.
    enum class Renderer { Sdl, Gles2 };
    bool headless = false;
    Renderer renderer = Renderer::Sdl;
    int width = 640, height = 960; // frame size in pixels
    double dt = 1.0 / 60.0;        // headless frame step
    std::string title = "Pennow";
};

class SdlPlatform : public Platform {
public:
    explicit SdlPlatform(PlatformOptions options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Creates the window (or the off-screen target) and gives the director its frame and backend.
    bool open();
    // Launches the application and runs frames until the director ends or `keepGoing` says stop.
    // `beforeFrame(frameIndex)` runs at the start of every frame (scripted input, screenshots).
    // Closing the window or stopping tells the application it goes to the background first.
    int run(Application& app, const std::function<bool(uint64_t)>& beforeFrame);

    const PlatformOptions& options() const { return m_options; }
    // Ends the loop after the current frame, through the background path.
    void requestQuit() override { m_quit = true; }
    // Lifecycle as the window manager would report it (scripts use these).
    void enterBackground(Application& app) override;
    void enterForeground(Application& app) override;
    bool isInBackground() const override { return m_background; }

private:
    void pollEvents(Application& app);
    bool openGles();
    void updateFrameSize();

    PlatformOptions m_options;
    struct Impl;
    Impl* m_impl = nullptr;
    bool m_quit = false;
    bool m_background = false;
    bool m_mouseDown = false;
};

} // namespace engine
