/*
 * Runs the album as a state machine advanced by the owner's tick: showing, idle, closing, then
 * waiting for deletion. Init makes only the batch and a transparent cover; the screen itself is
 * built by InitScreen and taken down by RemoveScreen, both run as callbacks of the cover swap.
 * While idle, ticks and touches go on to the content. The content's changed flag is gathered into
 * m_changed before the content is removed, so that SaveChanges can still act on it.
 */
#include "game/album/AlbumNode.h"

#include "commonlib/MyAPI.h"
#include "commonlib/StepTimer.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/CSettings.h"
#include "game/album/AlbumNodeChild.h"
#include "game/album/ScrollViewLocal.h"
#include "game/common/CoverSwap.h"

namespace {

constexpr unsigned kBatchCapacity = 10;
constexpr int kBatchZ = 1;
constexpr int kScrollViewZ = 0;
constexpr int kCoverZ = 100;

// Design coordinates (origin bottom left).
constexpr engine::Rect kCoverRect(60, 16, 1, 1);
constexpr engine::Point kCoverPos(160, 240);
// One texture point stretched to 320 by 480 around the centre covers the whole screen.
constexpr engine::Size kCoverScale(320, 480);
constexpr float kFadeSeconds = 0.25f;

constexpr engine::Rect kTopBarRect(380, 618, 320, 48);
// 48 tall around y 456, the bar reaches down to 432, 10 points below the list's top at 442; its
// batch has the higher z and hides that strip.
constexpr engine::Point kTopBarPos(160, 456);
constexpr engine::Rect kTitleRect(268, 456, 96, 48);
constexpr engine::Point kTitlePos(64, 456);
// The title starts centred at 504, its lower edge at 480, just above the screen.
constexpr float kTitleDrop = 48;
constexpr float kTitleSeconds = 0.15f;
constexpr float kTitleEaseRate = 2;

// The list covers y 120 to 442.
constexpr engine::Size kViewSize(320, 322);
constexpr engine::Point kViewPos(0, 120);
constexpr float kContentWidth = 320;
constexpr float kContentHeight = 592;
constexpr float kBonusExtraHeight = 72;

const char* const kOpenSound = "se03";

} // namespace

bool AlbumNode::Init(bool hasBonus, MainButtonNode* mainButtons) {
    m_hasBonus = hasBonus;
    m_mainButton = mainButtons;
    m_batch = engine::SpriteBatchNode::create("main.png", kBatchCapacity);
    if (!m_batch) return false;
    addChild(m_batch, kBatchZ);
    m_cover = engine::Sprite::create("main.png", kCoverRect);
    if (!m_cover) return false;
    m_cover->setPosition(kCoverPos);
    m_cover->setScaleX(kCoverScale.width);
    m_cover->setScaleY(kCoverScale.height);
    m_cover->setOpacity(0);
    addChild(m_cover, kCoverZ);
    m_state = kStateInitShow;
    return true;
}

void AlbumNode::tick(float dt) {
    switch (m_state) {
    case kStateIdle:
        // The content's pop-up and bonus run inside this state, so an idle album may still have a
        // busy content.
        m_content->tick(dt);
        break;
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
    default:
        break;
    }
    UpdateScrollTouch();
}

void AlbumNode::Destroy() {
    m_state = kStateInitDestroy;
    UpdateScrollTouch();
}

void AlbumNode::SetEnableTouch(bool enable) {
    m_enableTouch = enable;
    // No touch end is passed on from here, so a press left standing would keep its tint.
    if (!enable && m_content) m_content->TouchCancel();
    UpdateScrollTouch();
}

void AlbumNode::UpdateScrollTouch() {
    if (!m_scrollView) return;
    // The content switches the list on and off too; this rule is applied again after its tick and
    // has the last word.
    m_scrollView->SetEnableTouch(m_state == kStateIdle && m_enableTouch && m_content &&
                                 m_content->IsStateIdle());
}

void AlbumNode::tickStateInitShow(float /*dt*/) {
    m_step = 0;
    m_timer = 0;
    m_state = kStateShow;
}

void AlbumNode::tickStateShow(float dt) {
    // The swap has the steps before 5; the title's entrance takes over from there.
    if (!TickCoverSwap(m_cover, m_step, m_timer, dt, kFadeSeconds, [this] { InitScreen(); })) return;
    switch (m_step) {
    case 5:
        MyAPI::PlayEffectAsync(kOpenSound, false);
        m_title->setPosition(kTitlePos + engine::Vec2(0, kTitleDrop));
        m_title->setVisible(true);
        m_title->runAction(
            engine::EaseOut::create(engine::MoveTo::create(kTitleSeconds, kTitlePos), kTitleEaseRate));
        m_cover->setVisible(false);
        // Keeps the album out of idle until the title has landed, so no touch reaches the content
        // early.
        m_timer = kTitleSeconds;
        m_step = 6;
        break;
    case 6:
        if (CountDown(m_timer, dt)) m_step = 7;
        break;
    default:
        m_state = kStateIdle;
        break;
    }
}

void AlbumNode::InitScreen() {
    engine::Sprite* topBar = engine::Sprite::createWithTexture(m_batch->getTexture(), kTopBarRect);
    topBar->setPosition(kTopBarPos);
    m_batch->addChild(topBar, 0);
    m_topBarSprites.push_back(topBar);
    m_title = engine::Sprite::createWithTexture(m_batch->getTexture(), kTitleRect);
    m_title->setPosition(kTitlePos);
    m_title->setVisible(false);
    m_batch->addChild(m_title, 0);
    m_topBarSprites.push_back(m_title);

    const float extra = m_hasBonus ? kBonusExtraHeight : 0;
    m_content = AlbumNodeChild::create(extra, m_mainButton);
    m_scrollView = ScrollViewLocal::create(kViewSize, m_content);
    m_scrollView->setContentSize(engine::Size(kContentWidth, kContentHeight + extra));
    m_scrollView->setDirection(engine::ScrollView::Direction::Vertical);
    m_scrollView->setBounceable(false);
    // With the origin at the bottom, the offset that shows the top is negative: 322 - 592 = -270,
    // or 322 - 664 = -342 with the bonus strip.
    m_scrollView->setPosition(kViewPos);
    // The top of the content first.
    m_scrollView->setContentOffset(engine::Vec2(0, kViewSize.height - (kContentHeight + extra)));
    addChild(m_scrollView, kScrollViewZ);
    UpdateScrollTouch();
}

void AlbumNode::RemoveScreen() {
    if (m_content) m_changed = m_changed || m_content->IsChanged();
    for (engine::Sprite* sprite : m_topBarSprites)
        sprite->removeFromParent();
    m_topBarSprites.clear();
    m_title = nullptr;
    if (m_scrollView) {
        m_scrollView->removeFromParent();
        m_scrollView = nullptr;
        m_content = nullptr;
    }
}

void AlbumNode::tickStateInitDestroy(float /*dt*/) {
    m_step = 0;
    m_state = kStateDestroy;
}

void AlbumNode::tickStateDestroy(float dt) {
    if (m_step == 0) {
        // Opening left the cover hidden; it has to be clear and visible before it can fade in
        // again.
        m_cover->setOpacity(0);
        m_cover->setVisible(true);
    }
    if (!TickCoverSwap(m_cover, m_step, m_timer, dt, kFadeSeconds, [this] { RemoveScreen(); })) return;
    // Saved here rather than on deletion, which also happens when the program ends.
    SaveChanges();
    m_state = kStateWaitDelete;
}

void AlbumNode::SaveChanges() {
    // The content is still there when the album is removed without closing; after a normal close
    // only m_changed carries the news.
    if (m_content) m_changed = m_changed || m_content->IsChanged();
    if (!m_changed) return;
    m_changed = false;
    if (m_content) m_content->ClearChanged();
    CSettings::sharedSettings()->Save();
}

void AlbumNode::TouchBegan(engine::Touch* touch) {
    if (m_state == kStateIdle && m_enableTouch && m_content) m_content->TouchBegan(touch);
}

void AlbumNode::TouchMoved(engine::Touch* touch) {
    if (m_state == kStateIdle && m_enableTouch && m_content) m_content->TouchMoved(touch);
}

void AlbumNode::TouchEnded(engine::Touch* touch) {
    if (m_state == kStateIdle && m_enableTouch && m_content) m_content->TouchEnded(touch);
}

void AlbumNode::TouchCancel() {
    // Not tied to the idle state: a press must be let go even when closing has begun.
    if (m_content) m_content->TouchCancel();
}
