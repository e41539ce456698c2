#include "host/jni/JniRenderer.h"

#include "commonlib/ContentServer.h"
#include "commonlib/GameClock.h"
#include "commonlib/HostBridge.h"
#include "engine/core/Director.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/gles2/Gles2RenderBackend.h"
#include "engine/services/HttpClient.h"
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
double s_fixedStep = 0;

// With fixed steps, every answer to a request sent before a frame arrives in the next one,
// whatever the server's timing, as in a headless desktop run; the client's own time-outs bound
// the wait.
void WaitForAnswers() {
    if (s_fixedStep > 0) engine::HttpClient::waitForRequests(std::chrono::seconds(60));
}

// The director's drawing state as a fresh GL context needs it.
void RestoreDirectorDefaults(engine::Director* director) {
    director->setClearColor(engine::Color4B(0, 0, 0, 255));
    director->setProjection2D();
}

// The host's GL context when it has made one current on this thread; otherwise (a test host
// without GL) the frames are drawn in memory by the software renderer, which only the desktop's
// backends have: on a phone there is no frame without GL.
std::unique_ptr<engine::RenderBackend> MakeBackend(int width, int height) {
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        if (auto gles = engine::Gles2RenderBackend::create(width, height)) return gles;
        std::fprintf(stderr, "pennow: the GL context cannot run the GL ES 2 backend\n");
    }
#ifdef PENNOW_PLATFORM_ANDROID
    std::fprintf(stderr, "pennow: no GL ES 2 context is current on the GL thread; nothing can be drawn\n");
    return nullptr;
#else
    return engine::createHeadlessRenderBackend(width, height);
#endif
}

// The host names its content server (the app's resources hold it); without an answer nothing is
// downloaded. Asked once, before the launch starts the downloads.
void TakeContentServer() {
    HostResult r = HostBridge::Current()
                       ? HostBridge::Current()->CallStatic(
                             {kHostActivityBase, "GetContentServerURL", "()Ljava/lang/String;", {}})
                       : HostResult::Missing();
    if (r.missing || !r.text || r.text->empty()) return;
    const std::string& url = *r.text;
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        std::fprintf(
            stderr,
            "pennow: the content server \"%s\" is not an http or https address; nothing is downloaded\n",
            url.c_str());
        return;
    }
    ContentServer::SetBaseURL(url);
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
        std::unique_ptr<engine::RenderBackend> backend = MakeBackend(width, height);
        if (!backend) return; // the next surface may have a context
        director->setFrameSize(engine::Size(float(width), float(height)));
        director->setRenderBackend(std::move(backend));
        TakeContentServer();
        s_app = new AppMain();
        s_app->AsApplication().applicationDidFinishLaunching();
        WaitForAnswers();
        return;
    }
    // The GL context was recreated: everything on the device is gone. The surface may also have
    // a new size.
    director->setFrameSize(engine::Size(float(width), float(height)));
    auto* gles = dynamic_cast<engine::Gles2RenderBackend*>(director->getRenderBackend());
    if (gles) {
        gles->contextLost();
        gles->setFrameSize(width, height);
    } else if (std::unique_ptr<engine::RenderBackend> backend = MakeBackend(width, height)) {
        // No GL before: start over on whatever this surface offers; textures upload again to
        // the new backend.
        director->setRenderBackend(std::move(backend));
    }
    engine::NotificationCenter::shared()->postNotification("event_come_to_foreground");
    RestoreDirectorDefaults(director);
}

bool JniRenderer::Render() {
    engine::Director* director = engine::Director::shared();
    if (!s_app || director->isEnded()) return !director->isEnded();
    if (s_fixedStep > 0) {
        director->mainLoop(float(s_fixedStep));
        GameClock::Advance(s_fixedStep);
        WaitForAnswers();
        return !director->isEnded();
    }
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

void JniRenderer::Touches(engine::TouchPhase phase, const std::vector<std::pair<int, engine::Vec2>>& pixels) {
    if (!s_app || pixels.empty()) return;
    engine::Director* director = engine::Director::shared();
    std::vector<std::pair<int, engine::Vec2>> design;
    design.reserve(pixels.size());
    for (const auto& [id, p] : pixels)
        design.emplace_back(id, director->convertToDesign(p));
    director->queueTouches(phase, std::move(design));
}

void JniRenderer::Key(engine::KeyCode key) {
    if (s_app) engine::Director::shared()->queueKey(key);
}

void JniRenderer::SetFixedStep(double seconds) {
    s_fixedStep = seconds > 0 && seconds <= 1 ? seconds : 0;
}
