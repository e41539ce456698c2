#include "host/jni/JniRenderer.h"

#include "engine/core/Director.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/gles2/Gles2RenderBackend.h"
#include "engine/services/NotificationCenter.h"
#include "game/AppMain.h"

#include <EGL/egl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

namespace {

// Lives for the whole process, like the activity's native library: never destroyed.
AppMain* s_app = nullptr;
bool s_background = false;
// A stall (the GL thread held up, a debugger) must not turn into one huge step.
constexpr double kMaxFrameSeconds = 0.25;
std::optional<std::chrono::steady_clock::time_point> s_lastFrame; // none: the next frame is a first

// The director's drawing state as a fresh GL context needs it.
void RestoreDirectorDefaults(engine::Director* director) {
    director->setClearColor(engine::Color4B(0, 0, 0, 255));
    director->setProjection2D();
}

// The host's GL context when it has made one current on this thread; otherwise (a test host
// without GL) the frames are drawn in memory by the software renderer.
std::unique_ptr<engine::RenderBackend> MakeBackend(int width, int height) {
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        if (auto gles = engine::Gles2RenderBackend::create(width, height)) return gles;
        std::fprintf(stderr, "pennow: the GL context cannot run the GL ES 2 backend; drawing in memory\n");
    }
    return engine::createHeadlessRenderBackend(width, height);
}

constexpr int kMaxFrameSide = 8192;

} // namespace

AppMain* JniRenderer::App() {
    return s_app;
}

void JniRenderer::SurfaceCreated(int width, int height) {
    // As the desktop does: an absurd surface size must not become a frame of gigabytes.
    width = std::clamp(width, 1, kMaxFrameSide);
    height = std::clamp(height, 1, kMaxFrameSide);
    engine::Director* director = engine::Director::shared();
    if (!s_app) {
        director->setFrameSize(engine::Size(float(width), float(height)));
        director->setRenderBackend(MakeBackend(width, height));
        s_app = new AppMain();
        s_app->AsApplication().applicationDidFinishLaunching();
        return;
    }
    // The GL context was recreated: everything on the device is gone. The surface may also have
    // a new size.
    director->setFrameSize(engine::Size(float(width), float(height)));
    auto* gles = dynamic_cast<engine::Gles2RenderBackend*>(director->getRenderBackend());
    if (gles) {
        gles->contextLost();
        gles->setFrameSize(width, height);
    } else {
        // No GL before (or none now): start over on whatever this surface offers; textures
        // upload again to the new backend.
        director->setRenderBackend(MakeBackend(width, height));
    }
    engine::NotificationCenter::shared()->postNotification("event_come_to_foreground");
    RestoreDirectorDefaults(director);
}

bool JniRenderer::Render() {
    engine::Director* director = engine::Director::shared();
    if (!s_app || director->isEnded()) return !director->isEnded();
    const auto now = std::chrono::steady_clock::now();
    double step = director->getAnimationInterval();
    if (s_lastFrame)
        step = std::min(std::chrono::duration<double>(now - *s_lastFrame).count(), kMaxFrameSeconds);
    s_lastFrame = now;
    director->mainLoop(float(step));
    return !director->isEnded();
}

void JniRenderer::Pause() {
    if (!s_app || s_background) return;
    s_background = true;
    s_app->AsApplication().applicationDidEnterBackground();
}

void JniRenderer::Resume() {
    if (!s_app || !s_background) return;
    s_background = false;
    s_lastFrame.reset(); // the time away is the game clock's to catch up, not one frame's
    s_app->AsApplication().applicationWillEnterForeground();
}
