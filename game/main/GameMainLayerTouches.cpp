// Who gets the touches in each state, and the room's own touches in free play.
#include "game/main/GameMainLayer.h"

#include "commonlib/MyAPI.h"
#include "commonlib/MyIconAdNode.h"
#include "commonlib/PressTint.h"
#include "engine/nodes/Sprite.h"
#include "game/album/AlbumNode.h"
#include "game/common/MainButtonNode.h"
#include "game/common/SoundCues.h"
#include "game/main/ItemInfoBase.h"
#include "game/main/MainCharNode.h"
#include "game/main/RemittanceNode.h"
#include "game/main/TutorialNode.h"
#include "game/menu/MenuNode.h"
#include "game/story/OpeningNode.h"
#include "game/story/TalkNode.h"

namespace {

// The began, moved and ended tests share this margin, so a press on the share button is judged
// against one area from start to finish.
constexpr engine::Rect kShareButtonMargin{0, -16, 0, 16};

} // namespace

// --- touches ---

// Who takes the touches in the current state, in the order they get them: the layer's own handlers
// of the Game and pop-up states, or the nodes it forwards them to.
GameMainLayer::TouchTargets GameMainLayer::GetTouchTargets() {
    // Entries may be null, for example when the ending has no talk at the moment; ForwardTouches
    // skips them. In a state without a case, touches go to nobody.
    switch (m_state) {
    case kStateGame:
        return {&m_gameTouches};
    case kStateOpening:
        return {m_opening};
    case kStateTalk:
        return {m_talk};
    case kStateEnding: // the ending's talk, then its presentations that take touches, each if present
        return {m_talk, GetEndingTouches(kTagEnding2), GetEndingTouches(kTagEnding3),
                GetEndingTouches(kTagEnding4)};
    case kStateRemittance:
        return {m_remittance};
    case kStateTutorial:
        return {m_tutorial};
    case kStateMenu:
    case kStateAlbum:
        return {&m_popupTouches};
    default:
        return {};
    }
}

ForwardedTouches* GameMainLayer::GetEndingTouches(int tag) const {
    // The cast gives null both when no child has the tag and when the child takes no touches, so
    // callers need one null check.
    return dynamic_cast<ForwardedTouches*>(getChildByTag(tag));
}

void GameMainLayer::ForwardTouches(engine::TouchSet* touches,
                                   void (ForwardedTouches::*phase)(engine::TouchSet*)) {
    // The list is built once, before the first handler runs, so a handler that changes m_state
    // does not change who receives this phase.
    for (ForwardedTouches* target : GetTouchTargets())
        if (target) (target->*phase)(touches);
}

void GameMainLayer::touchesBegan(engine::TouchSet* touches, engine::Event*) {
    ForwardTouches(touches, &ForwardedTouches::TouchesBegan);
}

void GameMainLayer::touchesMoved(engine::TouchSet* touches, engine::Event*) {
    ForwardTouches(touches, &ForwardedTouches::TouchesMoved);
}

void GameMainLayer::touchesEnded(engine::TouchSet* touches, engine::Event* event) {
    // Only the forwarding depends on a non-null set; the base class is told of the end either way.
    if (touches) ForwardTouches(touches, &ForwardedTouches::TouchesEnded);
    LayerBase::touchesEnded(touches, event);
}

void GameMainLayer::touchesCancelled(engine::TouchSet* touches, engine::Event* event) {
    // The layer's own presses are dropped only when the touch it follows is among the cancelled
    // ones. Clearing m_pushSprite matters most: left set, a later touch ending on the share button
    // would open sharing.
    if (IsCapturedIn(touches)) {
        for (auto& item : m_itemInfoArray)
            item->ClearTouchID();
        if (m_pushSprite) {
            m_pushSprite->setColor(engine::Color3B::white());
            m_pushSprite = nullptr;
        }
        m_mainButton->TouchCancel();
        if (m_menu) m_menu->TouchCancel();
        if (m_album) m_album->TouchCancel();
        if (m_iconAdNode) m_iconAdNode->ToucheEnded(nullptr);
    }
    // Every forwarded node that exists, whatever the state: the letter's and the tutorial's buttons,
    // among others, hold touches of their own.
    const std::array<ForwardedTouches*, 7> nodes{m_remittance,
                                                 m_tutorial,
                                                 m_opening,
                                                 m_talk,
                                                 GetEndingTouches(kTagEnding2),
                                                 GetEndingTouches(kTagEnding3),
                                                 GetEndingTouches(kTagEnding4)};
    // The state may have changed since the touch began, so going through GetTouchTargets here
    // could miss the node that still holds it.
    for (ForwardedTouches* node : nodes)
        if (node) node->TouchesCancelled(touches);
    LayerBase::touchesCancelled(touches, event);
}

// The tests below do not exclude each other: one touch can poke the character, pick up an item and
// still reach the ad node and the main button.
void GameMainLayer::TouchesBeganStateGame(engine::TouchSet* touches) {
    engine::Touch* touch = GetTouch(touches, true);
    if (!touch) return;
    engine::Vec2 location = touch->getLocation();
    // IsTouchChar is true only while the character is idle, and PlayAnimeSink ends that at once,
    // so further pokes during the squash spawn nothing.
    if (m_mainChar->IsTouchChar(location)) {
        m_mainChar->PlayAnimeSink();
        if (IsEnableSpawnItem()) {
            int no = GetRandomNonFreeItemNo();
            // A negative number means there is no item to spawn. The spawn time then keeps
            // running; it restarts from 0 only when the poke has really produced an item.
            if (no >= 0) {
                SpawnItemInfo(no, false);
                m_spawnTime->m_time = 0;
            }
        }
    }
    if (ItemInfoBase* item = GetTapItemInfo(location, touch)) GetItem(item, touch);
    // The opacity must match exactly, so a button that is dimmed or partly faded cannot be
    // pressed.
    if (MyAPI::IsHit(m_shareButton, location, kShareButtonMargin) &&
        m_shareButton->getOpacity() == kShareOpacityOnline) {
        m_pushSprite = m_shareButton;
        m_shareButton->setColor(kPressTint);
    }
    if (m_iconAdNode) m_iconAdNode->ToucheBegan(touches);
    m_mainButton->TouchBegan(touch);
}

void GameMainLayer::TouchesMovedStateGame(engine::TouchSet* touches) {
    engine::Touch* touch = GetTouch(touches, false);
    if (!touch) return;
    engine::Vec2 location = touch->getLocation();
    // Checked on each move as well, so a finger drawn across the floor collects items without
    // being lifted.
    if (ItemInfoBase* item = GetTapItemInfo(location, touch)) GetItem(item, touch);
    // Sliding off the button gives up the press for good: with m_pushSprite null, sliding back on
    // and letting go does nothing.
    if (m_pushSprite && !MyAPI::IsHit(m_pushSprite, location, kShareButtonMargin)) {
        m_pushSprite->setColor(engine::Color3B::white());
        m_pushSprite = nullptr;
    }
    m_mainButton->TouchMoved(touch);
}

void GameMainLayer::TouchesEndedStateGame(engine::TouchSet* touches) {
    // Done before the early return below, so that opened boxes become available to the next touch
    // even when GetTouch finds none here.
    for (auto& item : m_itemInfoArray)
        item->ClearTouchID();
    engine::Touch* touch = GetTouch(touches, false);
    if (!touch) return;
    engine::Vec2 location = touch->getLocation();
    if (m_pushSprite && MyAPI::IsHit(m_pushSprite, location, kShareButtonMargin)) {
        MyAPI::PlayEffectAsync(kSoundButton, false);
        m_pushSprite = nullptr;
        // Only the state changes here; the ad node and the main button below still get the end of
        // the touch they saw begin.
        m_state = kStateInitShare;
    }
    if (m_iconAdNode) m_iconAdNode->ToucheEnded(touches);
    m_mainButton->TouchEnded(touch);
}
