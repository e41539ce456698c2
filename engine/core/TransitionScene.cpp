/*
 * Holds the outgoing and incoming scenes while one gives way to the other. The director calls
 * begin once, step each frame until it returns true, then finish, which may also come early.
 */
#include "engine/core/TransitionScene.h"

#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

bool TransitionScene::init(float duration, Scene* incoming) {
    if (!incoming) return false;
    Scene::init();
    // A negative duration counts as 0.
    m_duration = std::max(duration, 0.0f);
    m_in = incoming;
    return true;
}

void TransitionScene::begin(Scene* outgoing) {
    m_out = outgoing;
    m_elapsed = 0;
    m_started = false;
    onEnter();
    if (!m_in->isRunning()) m_in->onEnter();
}

bool TransitionScene::step(float dt) {
    // The frame that starts the transition shows its first picture; time runs from the next one.
    if (m_started) m_elapsed += dt;
    m_started = true;
    return m_elapsed >= m_duration;
}

void TransitionScene::finish() {
    if (m_out) {
        // The outgoing scene stays entered until here; cleanup follows its exit.
        if (m_out->isRunning()) m_out->onExit();
        m_out->cleanup();
        m_out = RefPtr<Scene>();
    }
    onExit();
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::init(duration, scene)) return false;
    m_color = color;
    return true;
}

void TransitionFade::visit(DrawList& list, const AffineTransform& parentToWorld) {
    float p = progress();
    // Cover peaks at p 0.5, hiding the switch of scenes. At p 0.25 it is 0.5, alpha 127, over the
    // outgoing scene; p 0.75 gives the same over the incoming one.
    float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
    Scene* shown = p < 0.5f ? m_out.get() : m_in.get();
    if (shown) shown->visit(list, parentToWorld);
    Size win = Director::shared()->getWinSize();
    auto alpha = static_cast<uint8_t>(std::clamp(cover, 0.0f, 1.0f) * 255);
    addTexturedQuad(list, nullptr, Rect(), Rect(0, 0, win.width, win.height), parentToWorld,
                    Color4B(m_color.r, m_color.g, m_color.b, alpha), BlendFunc::alpha());
}

} // namespace engine
