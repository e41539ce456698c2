/*
 * Plays the game by itself by queueing made-up touches with the director. Each Step does one
 * thing: it sends the next event of a pending gesture, or counts down the cooldown, or chooses a
 * new action. A waiting message button goes before play in the room. Tap and Swipe merely fill
 * m_gesture, so later Steps deliver what they planned.
 */
#include "game/main/AutoPlayer.h"

#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "game/main/GameMainLayer.h"
#include "game/main/ItemInfoBase.h"
#include "game/main/MainButtonNode.h"
#include "game/main/MessageWaitButton.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kTouchId = 77; // apart from the mouse (0) and fingers (1 and up)
constexpr engine::Vec2 kMainCharPoint{160, 240};

// Depth first, returning the first match. An invisible node ends the search of its whole branch,
// so a button under a hidden parent is not found.
MessageWaitButton* FindWaitingButton(engine::Node* node) {
    if (!node || !node->isVisible()) return nullptr;
    if (auto* b = dynamic_cast<MessageWaitButton*>(node);
        b && b->GetState() == MessageWaitButton::kStateWaitTap)
        return b;
    for (engine::Node* child : node->getChildren())
        if (MessageWaitButton* found = FindWaitingButton(child)) return found;
    return nullptr;
}

} // namespace

AutoPlayer::AutoPlayer(uint32_t seed) : m_rng(seed) {}

void AutoPlayer::Tap(engine::Vec2 point) {
    m_gesture.push_back({engine::TouchPhase::Began, point});
    m_gesture.push_back({engine::TouchPhase::Ended, point});
    ++m_taps;
}

void AutoPlayer::Step() {
    engine::Director* director = engine::Director::shared();
    // Sent before the cooldown is looked at, so a pause chosen together with a tap starts counting
    // after both of the tap's events have gone out.
    if (!m_gesture.empty()) {
        Gesture g = m_gesture.front();
        m_gesture.pop_front();
        director->queueTouches(g.phase, {{kTouchId, g.point}});
        return;
    }
    if (m_cooldown > 0) {
        --m_cooldown;
        return;
    }
    if (!director->getRunningScene()) return;
    if (TapWaitButton()) return;
    if (GameMainLayer* room = GameMainLayer::Current(); room && room->isRunning()) PlayRoom(room);
}

bool AutoPlayer::TapWaitButton() {
    if (MessageWaitButton::LiveCount() == 0) return false;
    MessageWaitButton* button = FindWaitingButton(engine::Director::shared()->getRunningScene());
    if (!button || !button->GetButton()) return false;
    const engine::Sprite* sprite = button->GetButton();
    // The sprite's position is in its parent's space, so the parent does the conversion.
    Tap(sprite->getParent()->convertToWorldSpace(sprite->getPosition()));
    m_cooldown = 10 + Roll(20); // a person reads a little before tapping on
    return true;
}

engine::Vec2 AutoPlayer::ButtonPoint(GameMainLayer* room, int button) const {
    engine::Sprite* sprite = room->GetMainButton()->GetButton(button);
    return sprite->getParent()->convertToWorldSpace(sprite->getPosition());
}

void AutoPlayer::PlayRoom(GameMainLayer* room) {
    if (room->GetState() != GameMainLayer::kStateGame) return;
    // The previous action opened the menu or the album; this one taps close, once the room is back
    // in kStateGame.
    if (m_popupStep == 1) {
        Tap(ButtonPoint(room, MainButtonNode::kButtonClose));
        m_popupStep = 0;
        m_cooldown = 20;
        return;
    }
    // Set before the choice, so that a turn that finds no idle item also waits. The pop-up branch
    // replaces it with 90.
    m_cooldown = 15 + Roll(45);
    int roll = Roll(1000);
    // The limits add up: rolls 0 to 3 open a pop-up, 4 to 29 tap the character, 30 to 149 swipe,
    // and the rest tap an item.
    if (roll < 4) { // now and then a look at the menu or the album
        Tap(ButtonPoint(room, Roll(2) ? MainButtonNode::kButtonMenu : MainButtonNode::kButtonAlbum));
        m_popupStep = 1;
        m_cooldown = 90;
        return;
    }
    if (roll < 30) {
        Tap(kMainCharPoint);
        return;
    }
    if (roll < 150) {
        Swipe(room);
        return;
    }
    // The idle item nearest to the main character first.
    const ItemInfoBase* nearest = nullptr;
    float best = 0;
    for (const auto& item : room->GetItems()) {
        if (!item->IsStateIdle()) continue;
        float d = item->GetPosition().distance(kMainCharPoint);
        // The null test takes the first idle item whatever `best` holds; on a tie the earlier item
        // stays.
        if (!nearest || d < best) {
            nearest = item.get();
            best = d;
        }
    }
    if (nearest) Tap(nearest->GetPosition());
}

void AutoPlayer::Swipe(GameMainLayer* room) {
    std::vector<engine::Vec2> points;
    for (const auto& item : room->GetItems())
        if (item->IsStateIdle()) points.push_back(item->GetPosition());
    if (points.empty()) return;
    // Along a row: the items nearest in height to a chosen one, from left to right.
    engine::Vec2 start = points[size_t(Roll(int(points.size())))];
    // `start` is a copy because the sort moves the elements themselves. With heights 100, 104 and
    // 180 and 104 chosen, the differences 4, 0 and 76 give the order 104, 100, 180.
    std::sort(points.begin(), points.end(), [&](engine::Vec2 a, engine::Vec2 b) {
        return std::abs(a.y - start.y) < std::abs(b.y - start.y);
    });
    // With a single idle item the gesture shrinks to a press and release on the same spot.
    points.resize(std::min<size_t>(points.size(), 4));
    std::sort(points.begin(), points.end(), [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x; });
    m_gesture.push_back({engine::TouchPhase::Began, points.front()});
    for (size_t i = 1; i < points.size(); ++i) {
        engine::Vec2 a = points[i - 1], b = points[i];
        // Steps at one third, two thirds and the end: from x 60 to 120 they fall on 80, 100 and
        // 120. Four items make 11 events, sent over 11 Steps.
        for (int s = 1; s <= 3; ++s)
            m_gesture.push_back({engine::TouchPhase::Moved, a + (b - a) * (s / 3.0f)});
    }
    m_gesture.push_back({engine::TouchPhase::Ended, points.back()});
    ++m_taps;
}
