/*
 * Drives the menu through its states by tick: the cover swap builds the screen, the title slides
 * in, and Idle accepts touches until Destroy starts the closing swap, which removes the screen
 * again. Touches keep one pressed sprite in m_pressed and act on release. Switches change
 * CSettings at once but are saved when the closing swap is over. Tapping the bonus leaves Idle for
 * a BonusGetNode and returns when that is done. m_step and m_timer are shared by the opening and
 * closing sequences, so each one restarts m_step.
 */
#include "game/menu/MenuNode.h"

#include "commonlib/DesignPoint.h"
#include "commonlib/MyAPI.h"
#include "commonlib/StepTimer.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/CSettings.h"
#include "game/common/BonusGetNode.h"
#include "game/common/CoverSwap.h"
#include "game/common/MainButtonNode.h"

namespace {

const char* const kMainPicture = "main.png";
const char* const kCharPicture = "main_char.png";
constexpr unsigned kBatchCapacity = 10;
constexpr int kBatchZ = 0;
constexpr int kCoverZ = 100;
constexpr int kBonusNodeZ = 10;

// Pictures of the atlases; positions are (x, y from the top).
constexpr engine::Rect kCoverRect(60, 16, 1, 1);
constexpr engine::Point kCoverPos(160, 240);
constexpr engine::Size kCoverScale(320, 480);
constexpr float kFadeSeconds = 0.25f;

enum class Element { Backdrop, NoticeRow, ReviewRow, AppListRow, BonusPanel, Title, SoundButton, NoticeMark };

// One row of the screen table: which element it is, its picture in the atlas, its centre measured
// from the top, and its stretch. InitScreen uses the element only to decide which member keeps the
// sprite.
struct ElementLayout {
    Element element;
    engine::Rect rect;
    engine::Point pos;
    engine::Size scale;
};

// The screen, in the order it enters the main batch.
const ElementLayout kScreen[] = {
    {Element::Backdrop, {240, 656, 1, 1}, {160, 180}, {320, 360}},
    {Element::NoticeRow, {232, 672, 288, 64}, {160, 88}, {1, 1}},
    {Element::ReviewRow, {232, 744, 288, 64}, {160, 160}, {1, 1}},
    {Element::AppListRow, {232, 816, 288, 64}, {160, 232}, {1, 1}},
    {Element::BonusPanel, {232, 896, 288, 72}, {160, 316}, {1, 1}},
    {Element::Title, {168, 456, 96, 48}, {64, 24}, {1, 1}},
    {Element::SoundButton, {127, 455, 34, 34}, {288, 32}, {1, 1}},
    {Element::NoticeMark, {127, 495, 34, 34}, {48, 88}, {1, 1}},
};

constexpr engine::Rect kSoundOnRect(127, 455, 34, 34);
constexpr engine::Rect kSoundOffRect(87, 455, 34, 34);
constexpr engine::Rect kNoticeOnRect(127, 495, 34, 34);
constexpr engine::Rect kNoticeOffRect(87, 495, 34, 34);

// The title is 48 high and centred 24 from the top, so starting 48 higher places it just above the
// screen's edge.
constexpr float kTitleDrop = 48;
constexpr float kTitleSeconds = 0.15f;
constexpr float kTitleEaseRate = 2;

constexpr engine::Rect kBonusRect(0, 256, 80, 80);
constexpr engine::Point kBonusPos(160, 316);
// The bonus swings 4 points to either side of its place, which is also the centre of the bonus
// panel.
constexpr float kBonusBob = 4;
constexpr float kBonusBobSeconds = 0.65f;
constexpr float kBonusEaseRate = 2;

// Every element's hit box reaches 16 points further down.
constexpr engine::Rect kHitMargin(0, -16, 0, 16);
constexpr engine::Color3B kPressTint(128, 128, 128);
constexpr engine::Color3B kWhite(255, 255, 255);

const char* const kButtonSound = "se02";
const char* const kOpenSound = "se03";

} // namespace

bool MenuNode::Init(bool hasBonus, MainButtonNode* mainButtons) {
    m_hasBonus = hasBonus;
    m_mainButton = mainButtons;
    m_batchMain = engine::SpriteBatchNode::create(kMainPicture, kBatchCapacity);
    m_batchChar = engine::SpriteBatchNode::create(kCharPicture, kBatchCapacity);
    // Both batches are needed even without a bonus, since the check does not look at hasBonus.
    if (!m_batchMain || !m_batchChar) return false;
    addChild(m_batchMain, kBatchZ);
    addChild(m_batchChar, kBatchZ);

    m_cover = engine::Sprite::create(kMainPicture, kCoverRect);
    if (!m_cover) return false;
    m_cover->setPosition(FromTop(kCoverPos));
    m_cover->setScaleX(kCoverScale.width);
    m_cover->setScaleY(kCoverScale.height);
    // Starts transparent, so nothing changes on screen until the opening swap runs.
    m_cover->setOpacity(0);
    addChild(m_cover, kCoverZ);
    m_state = kStateInitShow;
    return true;
}

void MenuNode::tick(float dt) {
    switch (m_state) {
    case kStateInitShow:
        tickStateInitShow(dt);
        break;
    case kStateShow:
        tickStateShow(dt);
        break;
    case kStateInitDestroy:
        tickStateInitDestroy(dt);
        break;
    case kStateDestroy:
        tickStateDestroy(dt);
        break;
    case kStateInitBonus:
        tickStateInitBonus(dt);
        break;
    case kStateBonus:
        tickStateBonus(dt);
        break;
    default:
        break;
    }
}

// Leaving Idle stops touches at once, while the closing itself starts with the next tick. A press
// still held is let go in RemoveScreen.
void MenuNode::Destroy() {
    m_state = kStateInitDestroy;
}

void MenuNode::tickStateInitShow(float /*dt*/) {
    m_step = 0;
    m_timer = 0;
    m_state = kStateShow;
}

void MenuNode::tickStateShow(float dt) {
    // While the swap runs it works on m_step and m_timer, and it builds the screen through the
    // callback. The steps from 5 on belong to the switch below.
    if (!TickCoverSwap(m_cover, m_step, m_timer, dt, kFadeSeconds, [this] { InitScreen(); })) return;
    switch (m_step) {
    case 5: {
        MyAPI::PlayEffectAsync(kOpenSound, false);
        // InitScreen has already put the title in its final place, so that place is read back as
        // the target before the sprite is moved up.
        engine::Vec2 place = m_title->getPosition();
        m_title->setPosition(place + engine::Vec2(0, kTitleDrop));
        m_title->setVisible(true);
        m_title->runAction(
            engine::EaseOut::create(engine::MoveTo::create(kTitleSeconds, place), kTitleEaseRate));
        m_cover->setVisible(false);
        // Idle, and with it touch input, waits until the title has arrived.
        m_timer = kTitleSeconds;
        m_step = 6;
        break;
    }
    case 6:
        if (CountDown(m_timer, dt)) m_step = 7;
        break;
    default:
        m_state = kStateIdle;
        break;
    }
}

engine::Sprite* MenuNode::AddScreenSprite(const engine::Rect& rect, engine::Vec2 posFromTop) {
    engine::Sprite* sprite = engine::Sprite::createWithTexture(m_batchMain->getTexture(), rect);
    sprite->setPosition(FromTop(posFromTop));
    m_batchMain->addChild(sprite, kBatchZ);
    // RemoveScreen finds the sprites through this list, so a sprite added to the main batch by
    // another route would stay behind.
    m_screenSprites.push_back(sprite);
    return sprite;
}

void MenuNode::InitScreen() {
    // Table order is also the order of adding, and all sprites share one z order, so the notice
    // mark has to come after the row it lies on.
    for (const ElementLayout& layout : kScreen) {
        engine::Sprite* sprite = AddScreenSprite(layout.rect, layout.pos);
        sprite->setScaleX(layout.scale.width);
        sprite->setScaleY(layout.scale.height);
        switch (layout.element) {
        case Element::NoticeRow:
            m_noticeRow = sprite;
            break;
        case Element::ReviewRow:
            m_reviewRow = sprite;
            break;
        case Element::AppListRow:
            m_appListRow = sprite;
            break;
        case Element::Title:
            m_title = sprite;
            // Hidden until tickStateShow starts its slide; otherwise it would be seen in its final
            // place first.
            sprite->setVisible(false);
            break;
        case Element::SoundButton:
            m_soundButton = sprite;
            break;
        case Element::NoticeMark:
            m_noticeMark = sprite;
            break;
        case Element::Backdrop:
        case Element::BonusPanel:
            break;
        }
    }
    // The bonus lives in the character batch and not in m_screenSprites, so RemoveScreen has to
    // remove it separately.
    if (m_hasBonus) {
        m_bonus = engine::Sprite::createWithTexture(m_batchChar->getTexture(), kBonusRect);
        engine::Vec2 pos = FromTop(kBonusPos);
        m_bonus->setPosition(pos);
        m_batchChar->addChild(m_bonus, kBatchZ);
        // Both targets are absolute. The first move covers 4 points from the centre, and each
        // later one covers 8, from one end to the other; a full cycle takes 1.3 seconds.
        auto* up = engine::EaseInOut::create(
            engine::MoveTo::create(kBonusBobSeconds, pos + engine::Vec2(0, kBonusBob)), kBonusEaseRate);
        auto* down = engine::EaseInOut::create(
            engine::MoveTo::create(kBonusBobSeconds, pos - engine::Vec2(0, kBonusBob)), kBonusEaseRate);
        m_bonus->runAction(engine::RepeatForever::create(engine::Sequence::create({up, down})));
    }
    // The table holds the "on" pictures of both switches, so they are matched to the settings
    // before the screen is shown.
    UpdateButtonState();
}

void MenuNode::RemoveScreen() {
    // Must come first, because it recolours the pressed sprite and the notice mark, which are
    // removed below.
    ReleasePressed();
    for (engine::Sprite* sprite : m_screenSprites)
        sprite->removeFromParent();
    m_screenSprites.clear();
    // The getters and the null checks in UpdateButtonState and IsHit depend on these being cleared
    // together with the sprites.
    m_soundButton = m_noticeRow = m_noticeMark = m_reviewRow = m_appListRow = m_title = nullptr;
    // An untapped bonus goes with the screen instead of floating over the room.
    if (m_bonus) {
        m_bonus->removeFromParent();
        m_bonus = nullptr;
    }
}

void MenuNode::UpdateButtonState() {
    CSettings* settings = CSettings::sharedSettings();
    // The null checks let this be called while the screen is not built.
    if (m_soundButton) m_soundButton->setTextureRect(settings->m_settingSound ? kSoundOnRect : kSoundOffRect);
    if (m_noticeMark) m_noticeMark->setTextureRect(settings->m_isNotice ? kNoticeOnRect : kNoticeOffRect);
}

void MenuNode::tickStateInitDestroy(float /*dt*/) {
    m_step = 0;
    m_state = kStateDestroy;
}

void MenuNode::tickStateDestroy(float dt) {
    if (m_step == 0) {
        // The opening sequence left the cover invisible, so it has to be made visible again, from
        // transparent, for the closing fade to be seen.
        m_cover->setOpacity(0);
        m_cover->setVisible(true);
    }
    if (!TickCoverSwap(m_cover, m_step, m_timer, dt, kFadeSeconds, [this] { RemoveScreen(); })) return;
    // Saved here rather than on deletion, which also happens when the program ends.
    SaveChanges();
    m_state = kStateWaitDelete;
}

void MenuNode::SaveChanges() {
    // Clearing the flag makes a second call do nothing, so the room may call this after the menu
    // has already saved.
    if (!m_changed) return;
    m_changed = false;
    CSettings::sharedSettings()->Save();
}

void MenuNode::tickStateInitBonus(float /*dt*/) {
    // Picked up: the marks of the main buttons go.
    if (m_mainButton) m_mainButton->SetBonusType(CSettings::kBonusPaid);
    m_bonusNode = BonusGetNode::create();
    addChild(m_bonusNode, kBonusNodeZ);
    // The pick-up is in the record now; a process killed before the menu closes still pays it.
    CSettings::sharedSettings()->Save();
    m_state = kStateBonus;
}

void MenuNode::tickStateBonus(float dt) {
    m_bonusNode->tick(dt);
    if (!m_bonusNode->IsWaitDelete()) return;
    m_bonusNode->removeFromParent();
    m_bonusNode = nullptr;
    // Back to Idle: the menu stays open and takes touches again, now without a bonus to hit.
    m_state = kStateIdle;
}

// --- touches ---

bool MenuNode::IsHit(const engine::Sprite* sprite, engine::Touch* touch) const {
    // Covers elements that do not exist, such as a bonus that was never there or has been taken.
    if (!sprite || !sprite->getParent()) return false;
    // The touch is converted to the space of the sprite's own batch, so the same test serves both
    // batches.
    return MyAPI::IsHit(sprite, sprite->getParent()->convertToNodeSpace(touch->getLocation()), kHitMargin);
}

void MenuNode::ReleasePressed() {
    if (m_pressed) m_pressed->setColor(kWhite);
    // The mark is tinted together with its row, so it is reset on every release; if it was not
    // tinted this changes nothing.
    if (m_noticeMark) m_noticeMark->setColor(kWhite);
    m_pressed = nullptr;
}

void MenuNode::TouchBegan(engine::Touch* touch) {
    if (!touch || m_state != kStateIdle) return;
    engine::Sprite* hit = nullptr;
    // The last match wins. A touch 130 from the top lies in the margin of the notice row and on
    // the review row, and the review row, later in the list, gets it.
    for (engine::Sprite* sprite : {m_soundButton, m_noticeRow, m_reviewRow, m_appListRow, m_bonus})
        if (IsHit(sprite, touch)) hit = sprite;
    if (!hit) return;
    ReleasePressed();
    m_pressed = hit;
    hit->setColor(kPressTint);
    if (hit == m_noticeRow) m_noticeMark->setColor(kPressTint);
}

void MenuNode::TouchMoved(engine::Touch* touch) {
    if (!touch || m_state != kStateIdle || !m_pressed) return;
    // Sliding off drops the press for good: sliding back does not restore it, and lifting the
    // finger then does nothing.
    if (!IsHit(m_pressed, touch)) ReleasePressed();
}

void MenuNode::TouchEnded(engine::Touch* touch) {
    if (!touch || m_state != kStateIdle) return;
    // Acts only if the finger is lifted over the element it went down on.
    if (m_pressed && IsHit(m_pressed, touch)) {
        CSettings* settings = CSettings::sharedSettings();
        if (m_pressed == m_soundButton) {
            settings->m_settingSound = !settings->m_settingSound;
            MyAPI::PlayEffectAsync(kButtonSound, false);
            m_changed = true;
            UpdateButtonState();
        } else if (m_pressed == m_noticeRow) {
            settings->m_isNotice = !settings->m_isNotice;
            MyAPI::PlayEffectAsync(kButtonSound, false);
            m_changed = true;
            UpdateButtonState();
        } else if (m_pressed == m_reviewRow) {
            MyAPI::PlayEffectAsync(kButtonSound, false);
            MyAPI::ShowAppReviewScreen();
        } else if (m_pressed == m_appListRow) {
            MyAPI::PlayEffectAsync(kButtonSound, false);
            MyAPI::ShowMyAppWebView();
        } else if (m_pressed == m_bonus) {
            // Forgotten before it goes: nothing may tint it afterwards.
            m_pressed = nullptr;
            m_bonus->removeFromParent();
            m_bonus = nullptr;
            m_state = kStateInitBonus;
            // Skips ReleasePressed: the pressed sprite is gone, and the mark is tinted only with
            // the notice row.
            return;
        }
    }
    ReleasePressed();
}

void MenuNode::TouchCancel() {
    ReleasePressed();
}
