#include "host/jni/JniRenderer.h"

#include "engine/core/Director.h"
#include "engine/render/RenderBackend.h"
#include "engine/services/NotificationCenter.h"
#include "game/AppMain.h"

namespace {

// Lives for the whole process, like the activity's native library: never destroyed.
AppMain* s_app = nullptr;
bool s_background = false;

// The director's drawing state as a fresh GL context needs it.
void RestoreDirectorDefaults(engine::Director* director) {
    director->setClearColor(engine::Color4B(0, 0, 0, 255));
    director->setProjection2D();
}

} // namespace

AppMain* JniRenderer::App() {
    return s_app;
}

void JniRenderer::SurfaceCreated(int width, int height) {
    engine::Director* director = engine::Director::shared();
    if (!s_app) {
        director->setFrameSize(engine::Size(float(width), float(height)));
        // This machine has no GL: the frames are drawn in memory.
        director->setRenderBackend(engine::createHeadlessRenderBackend(width, height));
        s_app = new AppMain();
        s_app->AsApplication().applicationDidFinishLaunching();
        return;
    }
    // The GL context was recreated: everything on the device is gone.
    if (engine::RenderBackend* backend = director->getRenderBackend()) backend->invalidateTextures();
    engine::NotificationCenter::shared()->postNotification("event_come_to_foreground");
    RestoreDirectorDefaults(director);
}

bool JniRenderer::Render() {
    engine::Director* director = engine::Director::shared();
    if (!s_app || director->isEnded()) return !director->isEnded();
    director->mainLoop(float(director->getAnimationInterval()));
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
    s_app->AsApplication().applicationWillEnterForeground();
}
