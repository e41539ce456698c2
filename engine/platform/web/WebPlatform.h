// The browser platform: a WebGL 1 context on the page's canvas drawn by the GL ES 2 backend, the
// frame loop on requestAnimationFrame, mouse and touches as fingers, the page's visibility as the
// app's background and foreground, Escape as the back key. Built with emscripten only; it sees
// html5.h and nothing of SDL.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/platform/Platform.h"

#include <cstdint>
#include <functional>
#include <string>

struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenVisibilityChangeEvent;
struct EmscriptenUiEvent;

namespace engine {

class Gles2RenderBackend;

struct WebPlatformOptions {
    std::string canvas = "#canvas"; // CSS selector of the canvas
    // Fixed steps of `dt` instead of the real time between display frames (a repeatable run).
    bool fixedStep = false;
    double dt = 1.0 / 60.0;
    // With fixed steps: as many steps as fit in a few milliseconds per display frame, drawing
    // only the last, so a test gets far quickly.
    bool fast = false;
    // The canvas's size in pixels; 0 x 0 follows its size on the page times the pixel ratio.
    int width = 0, height = 0;
};

class WebPlatform : public Platform {
public:
    // What the owner says at the start of a frame: run it, leave it for a later display frame
    // (the frame index stays), or end the loop.
    enum class FrameGo { Run, Wait, End };
    using BeforeFrame = std::function<FrameGo(uint64_t frame)>;

    explicit WebPlatform(WebPlatformOptions options);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Makes the WebGL context and the backend and gives the director its frame.
    bool open();
    // Launches the application and starts the frame loop; returns at once (the browser calls the
    // frames). `onEnd` runs once when the loop ended (the director ended or `beforeFrame` said so).
    bool start(Application& app, BeforeFrame beforeFrame, std::function<void()> onEnd);

    // Sends the game to the background (it saves) and stops the frames for good, leaving the last
    // one on the canvas: another tab plays now.
    void stop();

    void enterBackground(Application& app) override;
    void enterForeground(Application& app) override;
    bool isInBackground() const override { return m_background; }
    void requestQuit() override { m_quit = true; }

    // The frames run so far (the next frame's index).
    uint64_t frameIndex() const { return m_frame; }
    const WebPlatformOptions& options() const { return m_options; }
    // The canvas's client rectangle (CSS pixels) of a design point, for a test that clicks it.
    bool designToClient(float x, float y, double& clientX, double& clientY) const;

    static WebPlatform* current() { return s_current; }
    // The page is being left (closed, reloaded, or put in the back-forward cache) or shown again.
    void pageHidden();
    void pageShown();

private:
    static int onAnimationFrame(double time, void* self);
    bool runDisplayFrame(double timeMs);
    bool step(float dt);
    void finish();
    void updateFrameSize();
    void installCallbacks();
    // Client coordinates (CSS pixels) to design points.
    Vec2 clientToDesign(double clientX, double clientY) const;

    static int onMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static int onTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static int onKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static int onVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    static int onResize(int type, const EmscriptenUiEvent* event, void* self);

    static WebPlatform* s_current;

    WebPlatformOptions m_options;
    Application* m_app = nullptr;
    BeforeFrame m_beforeFrame;
    std::function<void()> m_onEnd;
    Gles2RenderBackend* m_backend = nullptr; // owned by the director
    intptr_t m_context = 0;
    uint64_t m_frame = 0;
    double m_lastTimeMs = -1; // -1: the next display frame is a first
    bool m_background = false;
    bool m_quit = false;
    bool m_finished = false;
    bool m_mouseDown = false;
};

} // namespace engine
