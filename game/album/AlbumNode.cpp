#include "game/album/AlbumNode.h"

#include "game/CSettings.h"
#include "game/album/AlbumNodeChild.h"
#include "game/album/ScrollViewLocal.h"
#include "game/common/Pictures.h"

namespace {

constexpr unsigned kBatchCapacity = 10;
constexpr int kBatchZ = 1;
constexpr int kScrollViewZ = 0;

// Design coordinates (origin bottom left).
constexpr engine::Rect kTopBarRect(380, 618, 320, 48);
constexpr engine::Point kTopBarPos(160, 456);
constexpr engine::Rect kTitleRect(268, 456, 96, 48);
constexpr engine::Point kTitlePos(64, 456);

// The list covers y 120 to 442.
constexpr engine::Size kViewSize(320, 322);
constexpr engine::Point kViewPos(0, 120);
constexpr float kContentWidth = 320;
constexpr float kContentHeight = 592;
constexpr float kBonusExtraHeight = 72;

} // namespace

bool AlbumNode::Init(bool hasBonus, MainButtonNode* mainButtons) {
    m_hasBonus = hasBonus;
    m_mainButton = mainButtons;
    m_batch = engine::SpriteBatchNode::create(kMainPicture, kBatchCapacity);
    if (!m_batch) return false;
    addChild(m_batch, kBatchZ);
    if (!m_coverSwap.Init(this)) return false;
    m_state = kStateInitShow;
    return true;
}

void AlbumNode::tick(float dt) {
    switch (m_state) {
    case kStateIdle:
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
    if (!enable && m_content) m_content->TouchCancel();
    UpdateScrollTouch();
}

void AlbumNode::UpdateScrollTouch() {
    if (!m_scrollView) return;
    m_scrollView->SetEnableTouch(m_state == kStateIdle && m_enableTouch && m_content &&
                                 m_content->IsStateIdle());
}

void AlbumNode::tickStateInitShow(float /*dt*/) {
    m_coverSwap.BeginShow();
    m_state = kStateShow;
}

void AlbumNode::tickStateShow(float dt) {
    auto build = [this] { InitScreen(); };
    auto title = [this] { return m_title; };
    if (m_coverSwap.TickShow(dt, build, title)) m_state = kStateIdle;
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
    m_coverSwap.BeginClose();
    m_state = kStateDestroy;
}

void AlbumNode::tickStateDestroy(float dt) {
    if (!m_coverSwap.TickClose(dt, [this] { RemoveScreen(); })) return;
    // Saved here rather than on deletion, which also happens when the program ends.
    SaveChanges();
    m_state = kStateWaitDelete;
}

void AlbumNode::SaveChanges() {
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
    if (m_content) m_content->TouchCancel();
}
