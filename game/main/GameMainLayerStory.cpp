// The story around the months: the opening of a play-through and its ending, with the ending's
// talks, covers and presentations, and the fresh start after it.
#include "game/main/GameMainLayer.h"

#include "commonlib/DesignPoint.h"
#include "commonlib/MyAPI.h"
#include "commonlib/StepTimer.h"
#include "engine/nodes/Sprite.h"
#include "game/CSettings.h"
#include "game/story/EndingNode1.h"
#include "game/story/EndingNode2.h"
#include "game/story/EndingNode3.h"
#include "game/story/EndingNode4.h"
#include "game/story/OpeningNode.h"
#include "game/story/TalkNode.h"

#include <algorithm>

namespace {

constexpr int kTagCoverTalk = 99, kTagCoverEnding = 100;
constexpr int kEndingTalkFirst = 13, kEndingTalkSecond = 14;
constexpr float kEndingCoverSeconds = 0.5f;
constexpr float kBeforeEnding2Seconds = 2.0f;
constexpr engine::Rect kCoverRect{60, 16, 1, 1};

} // namespace

void GameMainLayer::tickStateInitOpening(float) {
    m_isOpening = 1;
    ShowIconAdView(false);
    m_opening = OpeningNode::create();
    addChild(m_opening, 100);
    setVisible(true);
    m_state = kStateOpening;
}

void GameMainLayer::tickStateOpening(float dt) {
    m_opening->tick(dt);
    if (!m_opening->IsWaitDelete()) return;
    m_opening->removeFromParent();
    m_opening = nullptr;
    m_state = kStateInitTalk;
}

void GameMainLayer::tickStateInitEnding(float) {
    MyAPI::ShowAdView(false, 0);
    m_subState = m_isResumeEndingWait ? 16 : 0;
    m_state = kStateEnding;
}

// A full-screen cover of the ending, added transparent over what is there.
engine::Sprite* GameMainLayer::AddEndingCover(int tag) {
    engine::Sprite* cover = engine::Sprite::create("main.png", kCoverRect);
    if (!cover) return nullptr; // without its picture the ending goes on uncovered
    cover->setPosition(FromTop(160, 240));
    cover->setScaleX(320);
    cover->setScaleY(480);
    cover->setOpacity(0);
    addChild(cover, 100, tag);
    return cover;
}

// Fades the tagged cover in or out over half a second; true once it is there.
bool GameMainLayer::tickEndingCover(float dt, int tag, bool in) {
    m_waitTime = std::min(m_waitTime + dt, kEndingCoverSeconds);
    float a = 2 * m_waitTime;
    if (auto* cover = dynamic_cast<engine::Sprite*>(getChildByTag(tag)))
        cover->setOpacity(uint8_t(int((in ? a : 1 - a) * 255)));
    return a >= 1;
}

// A presentation that could not be made (its pictures missing) is left out; its step goes on.
void GameMainLayer::AddEndingNode(engine::Node* node, int tag) {
    if (node) addChild(node, 100, tag);
}

void GameMainLayer::RemoveTalk() {
    if (!m_talk) return;
    m_talk->removeFromParent();
    m_talk = nullptr;
}

int GameMainLayer::TickLastPageFast(EndingNode4* page, float dt) {
    int ticks = 0;
    while (!page->IsStateWaitInput() && ticks < kMaxLastPageTicks) {
        page->tick(dt);
        ++ticks;
    }
    return ticks;
}

void GameMainLayer::tickStateEnding(float dt) {
    switch (m_subState) {
    case 0:
        Save();
        m_talk = TalkNode::create(m_talkBackdrop, kEndingTalkFirst, this);
        if (m_talk) addChild(m_talk, 100);
        m_subState = 1;
        break;
    case 1:
        // Without its pictures there is no talk to play; the ending goes on.
        if (m_talk) m_talk->tick(dt);
        if (!m_talk || m_talk->IsWaitDelete()) m_subState = 2;
        break;
    case 2:
        AddEndingCover(kTagCoverTalk);
        m_waitTime = 0;
        m_subState = 3;
        break;
    case 3:
        if (!tickEndingCover(dt, kTagCoverTalk, true)) break;
        RemoveTalk();
        m_subState = 4;
        break;
    case 4:
        AddEndingNode(EndingNode1::create(), kTagEnding1);
        m_subState = 5;
        break;
    case 5: {
        // A presentation that could not be made (its pictures missing) is skipped.
        auto* node = dynamic_cast<EndingNode1*>(getChildByTag(kTagEnding1));
        if (node) node->tick(dt);
        if (!node || node->IsStateIdle()) m_subState = 6; // it stays, as the backdrop of what follows
        break;
    }
    case 6:
        m_talk = TalkNode::create(m_talkBackdrop, kEndingTalkSecond, this);
        if (m_talk) addChild(m_talk, 100);
        m_subState = 7;
        break;
    case 7:
        if (m_talk) m_talk->tick(dt);
        if (!m_talk || m_talk->IsWaitDelete()) m_subState = 8;
        break;
    case 8:
        AddEndingCover(kTagCoverEnding);
        m_waitTime = 0;
        m_subState = 9;
        break;
    case 9:
        if (!tickEndingCover(dt, kTagCoverEnding, true)) break;
        RemoveTalk();
        m_waitTime = kBeforeEnding2Seconds;
        m_subState = 10;
        break;
    case 10:
        if (!CountDown(m_waitTime, dt)) break;
        AddEndingNode(EndingNode2::create(), kTagEnding2);
        m_subState = 11;
        break;
    case 11: {
        auto* node = dynamic_cast<EndingNode2*>(getChildByTag(kTagEnding2));
        if (node) node->tick(dt);
        if (node && !node->IsStateIdle()) break;
        if (auto* cover = dynamic_cast<engine::Sprite*>(getChildByTag(kTagCoverEnding)))
            cover->setOpacity(255);
        removeChildByTag(kTagEnding2);
        m_subState = 12;
        break;
    }
    case 12:
        m_waitTime = 0;
        m_subState = 13;
        break;
    case 13:
        if (tickEndingCover(dt, kTagCoverEnding, false)) m_subState = 14;
        break;
    case 14:
        AddEndingNode(EndingNode3::create(), kTagEnding3);
        m_subState = 15;
        break;
    case 15: {
        auto* node = dynamic_cast<EndingNode3*>(getChildByTag(kTagEnding3));
        if (node) node->tick(dt);
        if (!node || node->IsStateIdle()) m_subState = 16;
        break;
    }
    case 16:
        AddEndingNode(EndingNode4::create(m_isResumeEndingWait), kTagEnding4);
        removeChildByTag(kTagEnding3);
        m_subState = 17;
        break;
    case 17: {
        auto* node = dynamic_cast<EndingNode4*>(getChildByTag(kTagEnding4));
        if (!node) { // no last page to wait on: the play-through ends
            m_isResumeEndingWait = false;
            m_subState = 18;
            break;
        }
        if (m_isResumeEndingWait) {
            // A fast page waits within a few ticks; should it not, the frame still ends, and the
            // page goes on one tick per frame.
            TickLastPageFast(node, dt);
            m_isResumeEndingWait = false;
            break;
        }
        node->tick(dt);
        if (node->IsStateIdle()) m_subState = 18;
        break;
    }
    case 18:
        ResetForNewPlayThrough();
        break;
    default:
        break;
    }
}

void GameMainLayer::ResetForNewPlayThrough() {
    setVisible(false);
    for (int tag : {kTagCoverTalk, kTagCoverEnding, kTagEnding1, kTagEnding4})
        removeChildByTag(tag);
    m_settings->m_month = 4;
    UpdateMaxCount();
    m_settings->m_month = 0;
    m_settings->m_money = 0;
    m_settings->m_point = 0;
    m_settings->m_timePause = 0;
    m_settings->SetGetCharState(7, 1);
    RemoveAllItems();
    m_spawnTime->m_time = 0;
    UpdateStatusBar(false);
    UpdateEventCharInfo();
    UpdateItemInfoZOrder();
    m_isResumeEndingWait = false;
    // Saved as the start of the new play-through's opening, not as an ending with month 0: a start
    // from this record begins with the opening and its fresh floor.
    m_isOpening = 1;
    m_state = kStateWaitFadeIn;
    Save();
    m_waitTime = 0;
}

EndingNode4* GameMainLayer::GetLastPage() const {
    return dynamic_cast<EndingNode4*>(getChildByTag(kTagEnding4));
}

bool GameMainLayer::IsLastPageWaiting() const {
    EndingNode4* page = GetLastPage();
    return page && page->IsStateWaitInput();
}

void GameMainLayer::TalkNodeDelegateFinishFadeOut() {
    UpdateStatusBar(false);
    UpdateEventCharInfo();
    UpdateItemInfoZOrder();
}
