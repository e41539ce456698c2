/*
 * Builds the row of buttons from a layout table and turns a touch into a push. TouchBegan
 * remembers the button under the finger in m_pressed, TouchMoved forgets it once the finger
 * leaves, and TouchEnded passes the tag of a button still held to the delegate. A button's opacity
 * doubles as its enabled flag, and its user data links it to a shown bonus mark, so that tints
 * reach both.
 */
#include "game/common/MainButtonNode.h"

#include "commonlib/MyAPI.h"
#include "game/CSettings.h"

namespace {

enum class Part { Strip, AlbumButton, AlbumBonus, CloseButton, MenuButton, MenuBonus };

struct PartLayout {
    // Tells init which member keeps the sprite.
    Part part;
    engine::Rect rect;
    engine::Point pos;
    // What the delegate receives as the button number; the strip and the marks are never pushed
    // and carry the invalid tag.
    int tag;
    // The strip stretches a 1 by 1 rectangle to 320 by 120; the other parts keep their size.
    engine::Size scale;
    bool visible;
};

// In the order they enter the batch; positions relative to the node.
const PartLayout kLayout[] = {
    {Part::Strip, {5, 45, 1, 1}, {0, 0}, engine::Node::kInvalidTag, {320, 120}, true},
    {Part::AlbumButton, {7, 47, 98, 54}, {-104, 26}, MainButtonNode::kButtonAlbum, {1, 1}, true},
    {Part::AlbumBonus, {179, 587, 30, 30}, {-66, 42}, engine::Node::kInvalidTag, {1, 1}, false},
    {Part::CloseButton, {111, 47, 98, 54}, {0, 26}, MainButtonNode::kButtonClose, {1, 1}, true},
    {Part::MenuButton, {215, 47, 98, 54}, {104, 26}, MainButtonNode::kButtonMenu, {1, 1}, true},
    {Part::MenuBonus, {179, 587, 30, 30}, {142, 42}, engine::Node::kInvalidTag, {1, 1}, false},
};

constexpr unsigned kBatchCapacity = 10;
// TouchBegan accepts a button at exactly this opacity, so fading a button by other means would
// also block it.
constexpr uint8_t kEnabledOpacity = 255;
constexpr uint8_t kDisabledOpacity = 127;
// Pressed buttons, and the marks of disabled ones.
constexpr engine::Color3B kDimColor(128, 128, 128);
constexpr engine::Color3B kWhite(255, 255, 255);

} // namespace

bool MainButtonNode::init(MainButtonNodeDelegate* delegate) {
    m_delegate = delegate;
    m_batch = engine::SpriteBatchNode::create("main.png", kBatchCapacity);
    if (!m_batch) return false;
    addChild(m_batch, 0);
    for (const PartLayout& layout : kLayout) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(m_batch->getTexture(), layout.rect);
        sprite->setPosition(layout.pos);
        sprite->setScaleX(layout.scale.width);
        sprite->setScaleY(layout.scale.height);
        sprite->setVisible(layout.visible);
        // With equal z the table order decides what covers what: the strip comes first, and each
        // mark follows its button.
        m_batch->addChild(sprite, 0, layout.tag);
        switch (layout.part) {
        case Part::AlbumButton:
            m_albumButton = sprite;
            break;
        case Part::AlbumBonus:
            m_albumBonus = sprite;
            break;
        case Part::CloseButton:
            m_closeButton = sprite;
            break;
        case Part::MenuButton:
            m_menuButton = sprite;
            break;
        case Part::MenuBonus:
            m_menuBonus = sprite;
            break;
        case Part::Strip:
            break;
        }
    }
    return true;
}

engine::Sprite* MainButtonNode::GetButton(int button) const {
    switch (button) {
    case kButtonAlbum:
        return m_albumButton;
    case kButtonClose:
        return m_closeButton;
    case kButtonMenu:
        return m_menuButton;
    default:
        return nullptr;
    }
}

// The cast holds only while a button's user data is null or a mark set by SetBonusType; store
// nothing else there.
engine::Sprite* MainButtonNode::MarkOf(const engine::Sprite* button) {
    return button ? static_cast<engine::Sprite*>(button->getUserData()) : nullptr;
}

void MainButtonNode::TintWithMark(engine::Sprite* button, const engine::Color3B& color) {
    if (!button) return;
    button->setColor(color);
    if (engine::Sprite* mark = MarkOf(button)) mark->setColor(color);
}

// With the node at (160, 0), a touch at (56, 26) becomes (-104, 26), the album button's position.
// Only this node's own position is subtracted, so its parent must sit unscaled at the origin.
bool MainButtonNode::IsHitButton(const engine::Sprite* button, engine::Touch* touch) const {
    // The buttons live in the batch at the node's origin: the node's space is theirs.
    return MyAPI::IsHit(button, touch->getLocation() - getPosition());
}

void MainButtonNode::TouchBegan(engine::Touch* touch) {
    if (!touch) return;
    for (engine::Sprite* button : {m_albumButton, m_closeButton, m_menuButton}) {
        if (!IsHitButton(button, touch) || button->getOpacity() != kEnabledOpacity) continue;
        m_pressed = button;
        TintWithMark(button, kDimColor);
    }
}

void MainButtonNode::TouchMoved(engine::Touch* touch) {
    if (!touch || !m_pressed || IsHitButton(m_pressed, touch)) return;
    TintWithMark(m_pressed, kWhite);
    // Sliding back does not press the button again; that takes a new TouchBegan.
    m_pressed = nullptr;
}

void MainButtonNode::TouchEnded(engine::Touch* touch) {
    if (!touch || !m_pressed) return;
    engine::Sprite* button = m_pressed;
    // Cleared before the delegate runs, so a TouchCancel made from inside the callback finds
    // nothing to release.
    m_pressed = nullptr;
    if (IsHitButton(button, touch)) {
        // The delegate must not destroy this node during the call, because the button is used
        // again right after it.
        if (m_delegate) m_delegate->MainButtonNodeDelegatePushButton(button->getTag());
        // Only the button: the delegate may have disabled it, and the mark keeps that tint.
        button->setColor(kWhite);
    } else {
        TintWithMark(button, kWhite);
    }
}

void MainButtonNode::TouchCancel() {
    if (!m_pressed) return;
    TintWithMark(m_pressed, kWhite);
    m_pressed = nullptr;
}

void MainButtonNode::SetEnableButton(int button, bool enable) {
    engine::Sprite* sprite = GetButton(button);
    if (!sprite) return;
    sprite->setOpacity(enable ? kEnabledOpacity : kDisabledOpacity);
    // The mark is darkened rather than faded: the button drops to opacity 127 while the mark keeps
    // its own opacity.
    if (engine::Sprite* mark = MarkOf(sprite)) mark->setColor(enable ? kWhite : kDimColor);
}

void MainButtonNode::SetBonusType(int type) {
    // White undoes a tint left from an earlier press or disabling before the mark is shown again.
    auto attach = [](engine::Sprite* button, engine::Sprite* mark) {
        button->setUserData(mark);
        mark->setColor(kWhite);
        mark->setVisible(true);
    };
    switch (type) {
    case CSettings::kBonusInAlbum:
        attach(m_albumButton, m_albumBonus);
        break;
    case CSettings::kBonusInMenu:
        attach(m_menuButton, m_menuBonus);
        break;
    default:
        // Unlinking as well as hiding keeps later presses from tinting a mark that is no longer
        // shown.
        m_albumButton->setUserData(nullptr);
        m_menuButton->setUserData(nullptr);
        m_albumBonus->setVisible(false);
        m_menuBonus->setVisible(false);
        break;
    }
}
