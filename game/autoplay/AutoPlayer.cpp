/*
 * Plays the game by queueing touches with the director, at most one per frame. Each Step does the
 * first thing that applies: send the next touch of a gesture under way, count down the pause, or
 * look at the game and choose an action. A choice fills m_gesture and usually sets m_cooldown, so
 * the gesture is played out first and the pause follows. Waiting message buttons go first, then
 * the ending's continue button, then the open menu or album, and last the room itself.
 */
#include "game/autoplay/AutoPlayer.h"

#include "engine/actions/Action.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "game/CSettings.h"
#include "game/album/AlbumNode.h"
#include "game/album/AlbumNodeChild.h"
#include "game/album/AlbumNodePopup.h"
#include "game/album/ScrollViewLocal.h"
#include "game/common/MainButtonNode.h"
#include "game/common/MessageWaitButton.h"
#include "game/main/GameMainLayer.h"
#include "game/main/ItemInfoBase.h"
#include "game/menu/MenuNode.h"
#include "game/story/EndingNode4.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kTouchId = 77; // apart from the mouse (0) and fingers (1 and up)
constexpr engine::Vec2 kMainCharPoint{160, 240};
// A column of the album's grid with no slot in it: drags there press nothing.
constexpr float kAlbumBlankX = 88;

// A node's position is in its parent's space, so the parent does the conversion; the node must be
// attached to one.
engine::Vec2 OnScreen(const engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// Searches depth first and returns the first match. A hidden node ends the search of its whole
// branch, so a button under a hidden parent is not found.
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

// The two touches go out on separate frames, the press on the next Step and the release on the one
// after. The tap is counted here, when it is queued.
void AutoPlayer::Tap(engine::Vec2 point) {
    m_gesture.push_back({engine::TouchPhase::Began, point});
    m_gesture.push_back({engine::TouchPhase::Ended, point});
    ++m_taps;
}

void AutoPlayer::Step() {
    engine::Director* director = engine::Director::shared();
    // Gestures come before the pause, so a pause set along with a tap starts only after the
    // release. With a cooldown of 20, the next choice falls 23 calls after this one: two touches,
    // twenty waits, then the choice.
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
    // Asked before the room is looked at, so a waiting button is tapped even when no room is
    // running.
    if (TapWaitButton()) return;
    GameMainLayer* room = GameMainLayer::Current();
    if (!room || !room->isRunning()) return;
    if (TapContinue(room)) return;
    if (room->GetState() == GameMainLayer::kStateMenu || room->GetState() == GameMainLayer::kStateAlbum)
        PlayPopup(room);
    else
        PlayRoom(room);
}

// The story's last page: on to the next play-through, once its continue button has come to rest.
bool AutoPlayer::TapContinue(GameMainLayer* room) {
    if (room->GetState() != GameMainLayer::kStateEnding) return false;
    EndingNode4* page = room->GetLastPage();
    if (!page || !page->IsStateWaitInput() || page->GetState() != EndingNode4::kStateShowSerif) return false;
    engine::Sprite* button = page->GetContinueButton();
    // The point is fixed now but played on later frames, so a button still in motion could have
    // left it.
    if (button->numberOfRunningActions() > 0) return false;
    // The first call only sets the flag and a pause of 120 to 239 frames; the next one taps and
    // clears the flag for the next ending. Both return true, so Step chooses nothing else.
    if (!m_readLastPage) { // a person looks at the last page a while first
        m_readLastPage = true;
        m_cooldown = 120 + Roll(120);
        return true;
    }
    m_readLastPage = false;
    Tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    m_cooldown = 60;
    return true;
}

bool AutoPlayer::TapWaitButton() {
    // Spares the walk through the scene tree when no such button exists.
    if (MessageWaitButton::LiveCount() == 0) return false;
    MessageWaitButton* button = FindWaitingButton(engine::Director::shared()->getRunningScene());
    if (!button || !button->GetButton()) return false;
    const engine::Sprite* sprite = button->GetButton();
    Tap(sprite->getParent()->convertToWorldSpace(sprite->getPosition()));
    m_cooldown = 10 + Roll(20); // a person reads a little before tapping on
    return true;
}

engine::Vec2 AutoPlayer::ButtonPoint(GameMainLayer* room, int button) const {
    engine::Sprite* sprite = room->GetMainButton()->GetButton(button);
    return sprite->getParent()->convertToWorldSpace(sprite->getPosition());
}

void AutoPlayer::OpenPopup(GameMainLayer* room, int button) {
    Tap(ButtonPoint(room, button));
    // One to three looks, used up one by one in PlayAlbum.
    m_albumLooks = 1 + Roll(3);
    m_cooldown = 30;
}

void AutoPlayer::PlayRoom(GameMainLayer* room) {
    if (room->GetState() != GameMainLayer::kStateGame) return;
    // Set first so that it holds for every branch below, 15 to 59 frames, even when nothing is
    // tapped. OpenPopup replaces it with its own 30.
    m_cooldown = 15 + Roll(45);
    // A marked button promises the month's bonus: a person goes for it soon.
    const int bonus = CSettings::sharedSettings()->m_bonusType;
    if ((bonus == CSettings::kBonusInAlbum || bonus == CSettings::kBonusInMenu) && Roll(4) == 0) {
        OpenPopup(room, bonus == CSettings::kBonusInAlbum ? MainButtonNode::kButtonAlbum
                                                          : MainButtonNode::kButtonMenu);
        return;
    }
    int roll = Roll(1000);
    // The limits are cumulative out of 1000: 0 to 3 opens a pop-up, 4 to 29 taps the main
    // character, 30 to 149 swipes, and the remaining 850 go for the nearest item.
    if (roll < 4) { // now and then a look at the menu or the album
        OpenPopup(room, Roll(2) ? MainButtonNode::kButtonMenu : MainButtonNode::kButtonAlbum);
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
        // The first idle item is taken whatever best holds; on equal distances the earlier one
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
    // With no points there would be nothing for the index below to pick.
    if (points.empty()) return;
    // Along a row: the items nearest in height to a chosen one, from left to right.
    engine::Vec2 start = points[size_t(Roll(int(points.size())))];
    // start is a copy, as the sort moves the points around while comparing against it.
    std::sort(points.begin(), points.end(), [&](engine::Vec2 a, engine::Vec2 b) {
        return std::abs(a.y - start.y) < std::abs(b.y - start.y);
    });
    // At most four points; a shorter list keeps its length.
    points.resize(std::min<size_t>(points.size(), 4));
    std::sort(points.begin(), points.end(), [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x; });
    m_gesture.push_back({engine::TouchPhase::Began, points.front()});
    // Three moves per stretch between neighbours. Four points make 1 + 9 + 1 = 11 touches, one a
    // frame; a single point makes a plain tap.
    for (size_t i = 1; i < points.size(); ++i) {
        engine::Vec2 a = points[i - 1], b = points[i];
        for (int s = 1; s <= 3; ++s)
            m_gesture.push_back({engine::TouchPhase::Moved, a + (b - a) * (s / 3.0f)});
    }
    m_gesture.push_back({engine::TouchPhase::Ended, points.back()});
    ++m_taps;
}

void AutoPlayer::PlayPopup(GameMainLayer* room) {
    // The close button is lit only while the pop-up on top is idle.
    if (room->GetMainButton()->GetButton(MainButtonNode::kButtonClose)->getOpacity() != 255) return;
    if (room->GetState() == GameMainLayer::kStateMenu)
        PlayMenu(room);
    else
        PlayAlbum(room);
}

// A bonus figure is tapped first; the menu is closed only on a later visit that finds none.
void AutoPlayer::PlayMenu(GameMainLayer* room) {
    MenuNode* menu = room->GetMenu();
    if (!menu || !menu->IsStateIdle()) return;
    if (const engine::Sprite* bonus = menu->GetBonus()) {
        Tap(OnScreen(bonus));
        m_cooldown = 20;
        return;
    }
    Tap(ButtonPoint(room, MainButtonNode::kButtonClose));
    m_cooldown = 30;
}

void AutoPlayer::DragList(float dy) {
    // From the lower or the upper part of the list, in four moves of one frame each: a flick.
    const float from = dy > 0 ? 160 : 430;
    m_gesture.push_back({engine::TouchPhase::Began, {kAlbumBlankX, from}});
    for (int s = 1; s <= 4; ++s)
        m_gesture.push_back({engine::TouchPhase::Moved, {kAlbumBlankX, from + dy * float(s) / 4}});
    // For dy = 180 the finger goes from 160 through 205, 250 and 295 to 340 and lifts there; a
    // negative dy starts at 430 and goes down.
    m_gesture.push_back({engine::TouchPhase::Ended, {kAlbumBlankX, from + dy}});
    ++m_taps;
}

void AutoPlayer::PlayAlbum(GameMainLayer* room) {
    AlbumNode* album = room->GetAlbum();
    if (!album || !album->IsStateIdle() || !album->GetContent()) return;
    AlbumNodeChild* content = album->GetContent();
    // Handled before the idle test below, which would turn it away, since the content is not idle
    // while a pop-up shows.
    if (content->GetState() == AlbumNodeChild::kStateShowPopup) {
        AlbumNodePopup* popup = content->GetPopup();
        if (!popup || popup->numberOfRunningActions() > 0) return; // still growing
        Tap(OnScreen(popup->GetCloseButton()));
        m_cooldown = 20;
        return;
    }
    // While the list coasts, a point taken now would be off by the time the tap is played.
    if (!content->IsStateIdle() || album->GetScrollView()->isDecelerating()) return;
    const engine::Rect view = content->GetContentRect();
    m_cooldown = 20 + Roll(30);
    if (const engine::Sprite* figure = content->GetBonusFigure()) {
        const engine::Vec2 at = OnScreen(figure);
        // Too close to an edge, the figure is first dragged towards the middle and looked at again
        // on a later visit. None of this uses up a look.
        if (at.y < view.minY() + 36) // the list's end leaves it 44 above the view's bottom
            DragList(180);
        else if (at.y > view.maxY() - 48)
            DragList(-180);
        else
            Tap(at);
        return;
    }
    if (m_albumLooks <= 0) {
        Tap(ButtonPoint(room, MainButtonNode::kButtonClose));
        m_cooldown = 30;
        return;
    }
    --m_albumLooks;
    // Entries the player can see whole.
    std::vector<engine::Vec2> seen;
    for (const auto& entry : content->GetEntries()) {
        // Slots not yet obtained open nothing when pressed.
        if (entry->m_state <= 0) continue;
        const engine::Vec2 at = OnScreen(entry->m_slotSprite);
        if (at.y > view.minY() + 32 && at.y < view.maxY() - 32) seen.push_back(at);
    }
    // With entries in sight, two times out of three one is opened; otherwise the list is dragged
    // 60 to 199 up or down. Either way one look is spent.
    if (!seen.empty() && Roll(3) > 0) {
        Tap(seen[size_t(Roll(int(seen.size())))]);
        m_cooldown = 60 + Roll(60); // reads the entry
        return;
    }
    DragList(float(Roll(2) ? 1 : -1) * float(60 + Roll(140)));
}
