// A scene that plays between two scenes. While it plays the director has no running scene; the
// incoming scene is already entered (its ticks and actions run), the outgoing one leaves at the end.
#pragma once

#include "engine/base/Color.h"
#include "engine/nodes/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    bool init(float duration, Scene* incoming);
    void begin(Scene* outgoing);
    // Advances the transition; true once it has finished.
    bool step(float dt);
    // Ends it now (another scene change arrived).
    void finish();
    Scene* incoming() const { return m_in.get(); }
    Scene* outgoing() const { return m_out.get(); }
    float progress() const { return m_duration > 0 ? std::min(m_elapsed / m_duration, 1.0f) : 1.0f; }
    float getDuration() const { return m_duration; }

protected:
    RefPtr<Scene> m_in, m_out;
    float m_duration = 0, m_elapsed = 0;
    bool m_started = false;
};

// Fades the outgoing scene into a colour over the first half, then the incoming one out of it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::black()) {
        return createAutoreleased<TransitionFade>(duration, scene, color);
    }
    bool init(float duration, Scene* scene, const Color3B& color);
    void visit(DrawList& list, const AffineTransform& parentToWorld) override;

private:
    Color3B m_color;
};

} // namespace engine
