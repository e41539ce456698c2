/*
 * Builds the whole window once, in Init, and from then on only answers touches. Init lays out the
 * frame, the picture, the texts and the close button, then starts the animation that carries the
 * pop-up from the slot to its target. A press on the close button is remembered in m_pressed from
 * the touch's start to its end; a release that is still on the button reports to the delegate, and
 * leaving the button or a cancelled touch just drops the press.
 */
#include "game/album/AlbumNodePopup.h"

#include "commonlib/MyAPI.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Label.h"
#include "game/album/AlbumNodePopupDelegate.h"
#include "game/album/ItemInfo.h"
#include "game/common/CharInfoDefine.h"
#include "game/common/ItemInfoDefine.h"
#include "game/story/TextDrawNode.h"

#include <cstdio>
#include <string>

namespace {

constexpr unsigned kBatchCapacity = 10;
constexpr int kZOrder = 0;

// The pop-up is laid out as a full screen (design coordinates) and centred on its target.
constexpr engine::Size kPopupSize(320, 480);
constexpr engine::Rect kWindowRect(0, 656, 224, 272);
constexpr engine::Point kWindowPos(160, 240);
constexpr engine::Point kPicturePos(160, 266);
constexpr float kPictureSize = 128;
// Item pictures: eight to a row from this line of the atlas.
constexpr int kItemPicturesPerRow = 8;
constexpr float kItemPictureTop = 368;
constexpr engine::Rect kCloseRect(331, 583, 34, 34);
// 104 to the right of and 128 above the window's centre. Half the window is 112 by 136, so the
// button sits 8 in from the top right corner.
constexpr engine::Point kClosePos(264, 368);
constexpr engine::Rect kCloseMargin(0, -16, 0, 16);

const char* const kFontName = "Arial";
constexpr float kNameFontSize = 16;
constexpr engine::Point kNamePos(160, 360);
constexpr float kTextFontSize = 12;
constexpr float kTextLineSpacing = 6;
constexpr engine::Point kTextPos(64, 144);
constexpr engine::Color3B kTextColor(255, 255, 255);
constexpr int kLanguage = -1;

constexpr float kGrowScale = 1.1f;
constexpr float kGrowSeconds = 0.15f;
constexpr float kGrowEaseRate = 2;
constexpr float kSettleSeconds = 0.05f;

const char* const kOpenSound = "se05";
const char* const kCloseSound = "se02";
constexpr engine::Color3B kPressTint(128, 128, 128);
constexpr engine::Color3B kWhite(255, 255, 255);

std::string Numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

} // namespace

bool AlbumNodePopup::Init(engine::Vec2 origin, engine::Vec2 target, int kind, int index,
                          AlbumNodePopupDelegate* delegate) {
    m_origin = origin;
    m_target = target;
    m_kind = kind;
    m_index = index;
    m_delegate = delegate;
    setContentSize(kPopupSize);
    // With the anchor in the middle, the node's position is the window's centre and the scaling
    // spreads evenly around it.
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    m_batchMain = engine::SpriteBatchNode::create("main.png", kBatchCapacity);
    m_batchChar = engine::SpriteBatchNode::create("main_char.png", kBatchCapacity);
    m_batchEventChar = engine::SpriteBatchNode::create("main_event_char.png", kBatchCapacity);
    // Checked before any drawing, because the sprites below take their textures from these
    // batches.
    if (!m_batchMain || !m_batchChar || !m_batchEventChar) return false;
    addChild(m_batchMain, kZOrder);
    addChild(m_batchChar, kZOrder);
    addChild(m_batchEventChar, kZOrder);

    engine::Sprite* window = engine::Sprite::createWithTexture(m_batchMain->getTexture(), kWindowRect);
    window->setPosition(kWindowPos);
    m_batchMain->addChild(window, kZOrder);

    std::string nameKey, textKey;
    engine::Rect pictureRect;
    float pictureScale = 1;
    if (kind == ItemInfo::kKindItem) {
        // The picture cells are one ahead of the texture index, so an index of -1 lands on cell 0.
        // For t = 9, u is 10: column 2, row 1, which gives the rectangle's corner (256, 496),
        // since 128 + 368 = 496.
        const int t = ItemInfoDefine::GetTextureIndex(index);
        const int u = t + 1;
        pictureRect = engine::Rect(float(u % kItemPicturesPerRow) * kPictureSize,
                                   float(u / kItemPicturesPerRow) * kPictureSize + kItemPictureTop,
                                   kPictureSize, kPictureSize);
        // The entry without a picture number of its own has texts without a number.
        nameKey = t < 0 ? "ItemName" : Numbered("ItemName", t);
        textKey = t < 0 ? "ItemText" : Numbered("ItemText", t);
    } else {
        pictureRect = CharInfoDefine::GetTextureRectMenuPopup(index);
        // Character pictures differ in size from the item cells, so they are scaled to the same
        // height of 128: one 256 high would get 0.5. The width follows by the same factor.
        pictureScale = kPictureSize / pictureRect.size.height;
        nameKey = Numbered("CharName", index);
        textKey = Numbered("CharText", index);
    }
    m_picture = engine::Sprite::createWithTexture(m_batchChar->getTexture(), pictureRect);
    m_picture->setScale(pictureScale);
    m_picture->setPosition(kPicturePos);
    m_batchChar->addChild(m_picture, kZOrder);

    std::string name, text;
    MyAPI::GetString(nameKey, name, kLanguage);
    MyAPI::GetString(textKey, text, kLanguage);
    // An entry without a name gets no label, so m_name stays null and GetName returns null; the
    // same goes for the description below.
    if (!name.empty()) {
        m_name = engine::Label::create(name, kFontName, kNameFontSize, engine::Size(),
                                       engine::TextHAlign::Center, engine::TextVAlign::Center);
        m_name->setColor(kTextColor);
        m_name->setPosition(kNamePos);
        addChild(m_name, kZOrder);
    }
    if (!text.empty()) {
        m_text = TextDrawNode::create(text, kFontName, kTextFontSize, engine::Size(),
                                      TextDrawNode::kHAlignLeft, TextDrawNode::kVAlignCenter, true);
        m_text->m_lineSpacing = kTextLineSpacing;
        // Anchored at its left edge, the text starts at x = 64 whatever its width and stays
        // centred on its height.
        m_text->setAnchorPoint(engine::Vec2(0, 0.5f));
        m_text->setColor(kTextColor);
        m_text->setPosition(kTextPos);
        addChild(m_text, kZOrder);
    }

    m_closeButton = engine::Sprite::createWithTexture(m_batchMain->getTexture(), kCloseRect);
    m_closeButton->setPosition(kClosePos);
    m_batchMain->addChild(m_closeButton, kZOrder);

    MyAPI::PlayEffectAsync(kOpenSound, false);

    // Grows out of the tapped slot.
    setPosition(origin);
    // Without this the window would stand at full size until the first step of the animation.
    setScale(0);
    // Scale and move both last 0.15 s, so they end together; only the scale is eased. The window
    // overshoots to 1.1 and then settles to 1.0 in another 0.05 s.
    auto* grow = engine::Spawn::create(
        {engine::EaseOut::create(engine::ScaleTo::create(kGrowSeconds, kGrowScale), kGrowEaseRate),
         engine::MoveTo::create(kGrowSeconds, target)});
    runAction(engine::Sequence::create({grow, engine::ScaleTo::create(kSettleSeconds, 1.0f)}));
    return true;
}

// Tests in the batch's own space, so the hit area follows the pop-up's current position and scale,
// even while it is growing.
bool AlbumNodePopup::IsHitClose(engine::Touch* touch) const {
    return MyAPI::IsHit(m_closeButton, m_batchMain->convertToNodeSpace(touch->getLocation()), kCloseMargin);
}

void AlbumNodePopup::TouchBegan(engine::Touch* touch) {
    if (!touch || !IsHitClose(touch)) return;
    m_pressed = m_closeButton;
    m_pressed->setColor(kPressTint);
}

// Sliding off the button drops the press for good: sliding back does not restore it, as m_pressed
// is null by then.
void AlbumNodePopup::TouchMoved(engine::Touch* touch) {
    if (!touch || !m_pressed || IsHitClose(touch)) return;
    m_pressed->setColor(kWhite);
    m_pressed = nullptr;
}

void AlbumNodePopup::TouchEnded(engine::Touch* touch) {
    if (!touch || !m_pressed) return;
    // The delegate removes this pop-up: it must outlive its own handler.
    engine::RefPtr<AlbumNodePopup> keepAlive(this);
    // Tested again because the finger may lift at a point that no move has reported. A miss closes
    // nothing and only clears the tint.
    if (IsHitClose(touch)) {
        MyAPI::PlayEffectAsync(kCloseSound, false);
        if (m_delegate) m_delegate->AlbumNodePopupDelegateClose();
    }
    m_pressed->setColor(kWhite);
    m_pressed = nullptr;
}

void AlbumNodePopup::TouchCancel() {
    if (!m_pressed) return;
    m_pressed->setColor(kWhite);
    m_pressed = nullptr;
}
