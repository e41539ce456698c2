// One speech line of a talk stage: a bubble fades in under the speaker, the tap-to-continue button
// appears, and after the tap the bubble holds a moment, fades out and reports that its owner may
// remove it. The owner ticks it and forwards its touch sets.
// Depends on SerifNode, MessageWaitButton and the engine's actions.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"

#include <string>

class SerifNode;
class MessageWaitButton;

class TalkNodeSerif : public engine::Node {
public:
    enum State : int {
        kStateNone = 0,
        kStateInitShow = 1,
        kStateShow = 2,
        kStateInitWaitButton = 3,
        kStateWaitButton = 4,
        kStateInitHide = 5,
        kStateHide = 6,
        kStateWaitDelete = 7,
    };

    // text: already localised. position (design coordinates): x 0 hangs the bubble under a
    // speaker on the left, 320 under one on the right, 160 centres it; any other x places it at
    // the position as given. The other arguments go to SerifNode.
    static TalkNodeSerif* create(const std::string& text, const engine::Size& size,
                                 const engine::Point& position, const engine::Point& ledgePos, float showTime,
                                 float ledgeScale);
    bool init(const std::string& text, const engine::Size& size, const engine::Point& position,
              const engine::Point& ledgePos, float showTime, float ledgeScale);
    ~TalkNodeSerif() override;

    void tick(float dt);
    bool IsWaitDelete() const { return m_state == kStateWaitDelete; }

    // Only while the wait button waits; otherwise ignored.
    void TouchesBegan(engine::TouchSet* touches);
    void TouchesMoved(engine::TouchSet* touches);
    void TouchesEnded(engine::TouchSet* touches);
    // Releases a press on the wait button without counting it as a tap.
    void TouchesCancelled(engine::TouchSet* touches);

    int GetState() const { return m_state; }
    SerifNode* GetSerif() const { return m_serif; }
    MessageWaitButton* GetWaitButton() const { return m_button; }

private:
    void Init(const std::string& text, const engine::Size& size, const engine::Point& position,
              const engine::Point& ledgePos, float showTime, float ledgeScale);
    void tickStateInitShow(float dt);
    void tickStateShow(float dt);
    void tickStateInitWaitButton(float dt);
    void tickStateWaitButton(float dt);
    void tickStateInitHide(float dt);
    void tickStateHide(float dt);
    void TouchesBeganStateWaitButton(engine::TouchSet* touches);
    void TouchesMovedStateWaitButton(engine::TouchSet* touches);
    void TouchesEndedStateWaitButton(engine::TouchSet* touches);
    void RemoveSerif();

    std::string m_text;
    engine::Size m_size;
    engine::Point m_position;
    engine::Point m_ledgePos;
    // Children, retained by the node tree.
    SerifNode* m_serif = nullptr;
    MessageWaitButton* m_button = nullptr;
    int m_state = kStateNone;
    float m_ledgeScale = 0;
    float m_showTime = 0;
    float m_hideTime = 0;
};
