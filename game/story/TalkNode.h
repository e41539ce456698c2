// A talk scene over the room: the backdrop the owner lends fades in over it, bars slide in at the
// top and bottom, and the event's script plays as a queue of small events (figures coming and
// going, pauses, speech lines that wait for a tap). Then the bars slide away, the backdrop fades
// out and the node reports that it may be deleted. The owner ticks it, forwards its touch sets
// and removes it once it reports IsWaitDelete.
// Depends on TalkNodeChar, TalkNodeSerif, the event records, TalkScript and MyAPI.
#pragma once

#include "commonlib/ForwardedTouches.h"
#include "engine/base/Geometry.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "game/story/TalkEventInfoBase.h"
#include "game/story/TalkNodeChar.h"
#include "game/story/TalkNodeDelegate.h"

#include <deque>
#include <string>

class TalkNodeSerif;

class TalkNode : public engine::Node, public ForwardedTouches {
public:
    enum State : int {
        kStateNone = 0,
        kStateInitFadeOut = 1,
        kStateFadeOut = 2,
        kStateInitFadeIn = 3,
        kStateFadeIn = 4,
        kStateInitTalk = 5,
        kStateTalk = 6,
        kStateWaitDelete = 7,
    };

    // backdrop: the owner's full-screen picture, kept hidden between talks; the node shows it,
    // fades it and hides it again, but never deletes it. delegate may be null.
    static TalkNode* create(engine::Sprite* backdrop, int eventNo, TalkNodeDelegate* delegate);
    bool init(engine::Sprite* backdrop, int eventNo, TalkNodeDelegate* delegate);
    ~TalkNode() override;

    void tick(float dt);
    bool IsWaitDelete() const { return m_state == kStateWaitDelete; }

    // Only during the talk and while a line waits; otherwise ignored. No touch skips a talk.
    void TouchesBegan(engine::TouchSet* touches) override;
    void TouchesMoved(engine::TouchSet* touches) override;
    void TouchesEnded(engine::TouchSet* touches) override;
    // Releases a press on a line's button without going on.
    void TouchesCancelled(engine::TouchSet* touches) override;

    // Queue builders; each appends one record.
    void AddTalkEventInfoShowChar(int charId, int faceType);
    void AddTalkEventInfoWait(float time);
    // position: (x, y from the top). A size of width -1 fits a bubble with a tail to the text;
    // any other size draws the bare text.
    void AddTalkEventInfoSerif(const std::string& key, const engine::Point& position,
                               const engine::Size& size);
    // companionId 0 or more: the visitor on stage leaves too.
    void AddTalkEventInfoHideChar(int charId, int companionId);
    void AddTalkEventInfoWaitDelete();

    // What the stage shows, for tests and the built-in player.
    int GetState() const { return m_state; }
    int GetStep() const { return m_step; }
    int GetEventNo() const { return m_eventNo; }
    TalkNodeChar* GetMainChar() const { return m_mainChar.get(); }
    TalkNodeChar* GetVisitorChar() const { return m_visitorChar.get(); }
    TalkNodeSerif* GetSerif() const { return m_serif; }
    engine::Sprite* GetBackdrop() const { return m_backdrop; }
    engine::Sprite* GetTopBar() const { return m_topBar; }
    engine::Sprite* GetBottomBar() const { return m_bottomBar; }
    const std::deque<engine::RefPtr<TalkEventInfoBase>>& GetQueue() const { return m_queue; }

private:
    void Init(engine::Sprite* backdrop, int eventNo, TalkNodeDelegate* delegate);
    void tickStateInitFadeOut(float dt);
    void tickStateFadeOut(float dt);
    void tickStateInitFadeIn(float dt);
    void tickStateFadeIn(float dt);
    void tickStateInitTalk(float dt);
    void tickStateTalk(float dt);
    void tickStateTalkCore(float dt);
    void TouchesBeganStateTalk(engine::TouchSet* touches);
    void TouchesMovedStateTalk(engine::TouchSet* touches);
    void TouchesEndedStateTalk(engine::TouchSet* touches);

    // The queue player's steps.
    void DispatchEvent();
    void tickStepHideChar(float dt);
    engine::RefPtr<TalkNodeChar>& FigureFor(int charId);
    engine::Sprite* MakeBar(float height, const engine::Point& position);
    void MoveBar(engine::Sprite* bar, float dy);

    engine::SpriteBatchNode* m_batchMain = nullptr;
    engine::SpriteBatchNode* m_batchChar = nullptr;
    engine::Sprite* m_backdrop = nullptr;
    engine::Sprite* m_topBar = nullptr;
    engine::Sprite* m_bottomBar = nullptr;
    std::deque<engine::RefPtr<TalkEventInfoBase>> m_queue;
    // Owned: dropping a figure deletes it, so none is ever deleted twice.
    engine::RefPtr<TalkNodeChar> m_mainChar;
    engine::RefPtr<TalkNodeChar> m_visitorChar;
    TalkNodeSerif* m_serif = nullptr;
    TalkNodeDelegate* m_delegate = nullptr;
    int m_eventNo = 0;
    int m_state = kStateNone;
    int m_step = 0;
    float m_timer = 0;
};
