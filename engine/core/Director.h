// The director owns the running scene, the frame loop and the conversion between the window's
// pixels and the 320 x 480 design screen.
//
// One frame (mainLoop): queued input -> completed HTTP call-backs -> scheduled ticks -> actions
// -> scene change and transition -> render (when wanted) -> autorelease pool.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/render/RenderBackend.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class Texture2D;
class TransitionScene;
class Layer;
struct DrawCommand;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
enum class KeyCode { Back, Menu };

class Director {
public:
    static Director* shared();

    // --- view ---
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return m_frameSize; }
    // Show-all: the whole design area is visible, scaled uniformly, bordered where aspects differ.
    void setDesignResolutionSize(Size design);
    // The design size (320 x 480 in the game).
    Size getWinSize() const { return m_designSize; }
    Size getWinSizeInPixels() const {
        return {m_designSize.width * m_contentScale, m_designSize.height * m_contentScale};
    }
    Viewport viewport() const;
    // Window pixels (origin top left, y down) to design points (origin bottom left, y up).
    Vec2 convertToDesign(Vec2 windowPixels) const;
    void setContentScaleFactor(float scale) { m_contentScale = scale; }
    float getContentScaleFactor() const { return m_contentScale; }
    void setDisplayStats(bool on) { m_displayStats = on; }
    void setProjection2D() {}
    void setClearColor(Color4B c) { m_clearColor = c; }
    // Fills the borders around the design area (a frame of another shape) with a picture: the
    // rectangle `tile` (points) of `texture`, repeated from the design area's origin, tinted.
    // It is drawn last and only outside the design area, so nothing that strays past the
    // design's edges shows in the borders. Null: the borders keep the clear colour. A flat quad
    // across the design area to an edge (a fade, a dim, a stage bar) goes on into the border
    // beyond that edge.
    void setBorderPattern(Texture2D* texture, const Rect& tile, Color4B tint = Color4B(255, 255, 255, 255));

    void setRenderBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend* getRenderBackend() const { return m_backend.get(); }

    // --- frames ---
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    void startAnimation() { m_animating = true; }
    void stopAnimation() { m_animating = false; }
    bool isAnimating() const { return m_animating; }
    // Runs one frame of dt seconds; does nothing while the animation is stopped.
    void mainLoop(float dt);
    // Whether mainLoop renders (a headless run draws only the frames it saves).
    void setRenderEveryFrame(bool on) { m_renderEveryFrame = on; }
    uint64_t getTotalFrames() const { return m_totalFrames; }
    // Draws the current tree into the backend's frame now.
    void drawScene();
    // Draws and saves the frame (the full window, borders included) as PNG.
    bool saveFrame(const std::string& path);
    // Renders the running scene off-screen at the design size times the content scale.
    bool renderSceneToImage(Image& out);

    // --- scenes ---
    void runWithScene(Scene* scene);
    // The change happens in the next scene-change phase of a frame; a TransitionScene plays first.
    void replaceScene(Scene* scene);
    // None before the first scene and while a transition plays.
    Scene* getRunningScene() const { return m_transition ? nullptr : m_runningScene.get(); }
    void end() { m_ended = true; }
    bool isEnded() const { return m_ended; }

    // --- input (queued; delivered at the start of the next frame) ---
    void queueTouches(TouchPhase phase, std::vector<std::pair<int, Vec2>> designTouches);
    void queueKey(KeyCode key);
    size_t activeTouchCount() const { return m_touches.size(); }

    Scheduler* getScheduler() { return &m_scheduler; }
    ActionManager* getActionManager() { return &m_actionManager; }

    // Forgets scenes, input and pending work (tests start each case from here).
    void reset();

private:
    Director() = default;
    void dispatchInput();
    void dispatchTouches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& touches);
    void dispatchKey(KeyCode key);
    void applySceneChange(float dt);
    void collectInputLayers(std::vector<RefPtr<Layer>>& out, bool touch) const;
    std::array<Rect, 4> borderRects(const Viewport& v) const;
    void addBorderPattern(DrawList& list, const Viewport& v) const;
    // Which borders (left, right, bottom, top) a quad reaches: it spans the design area across
    // and touches or crosses that edge.
    std::array<bool, 4> bordersReached(const DrawCommand& command) const;
    // Whether a quad is one flat colour (untextured, or a stretched texel).
    static bool isFlat(const DrawCommand& command);
    void addBorderCovers(DrawList& list, const Viewport& v, size_t sceneCommands) const;

    struct QueuedInput {
        bool isKey = false;
        KeyCode key = KeyCode::Back;
        TouchPhase phase = TouchPhase::Began;
        std::vector<std::pair<int, Vec2>> touches;
    };

    Size m_frameSize{320, 480};
    Size m_designSize{320, 480};
    float m_contentScale = 1;
    bool m_displayStats = false;
    Color4B m_clearColor{0, 0, 0, 255};
    RefPtr<Texture2D> m_borderTexture;
    Rect m_borderTile;
    Color4B m_borderTint{255, 255, 255, 255};
    std::unique_ptr<RenderBackend> m_backend;
    double m_animationInterval = 1.0 / 60.0;
    bool m_animating = true;
    bool m_renderEveryFrame = true;
    bool m_ended = false;
    uint64_t m_totalFrames = 0;

    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    RefPtr<TransitionScene> m_transition;

    std::vector<QueuedInput> m_input;
    std::vector<std::pair<int, RefPtr<Touch>>> m_touches;

    Scheduler m_scheduler;
    ActionManager m_actionManager;
};

} // namespace engine
