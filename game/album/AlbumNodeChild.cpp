/*
 * Builds the scrolled grid of items and characters from the record and turns taps on it into a
 * pop-up or the bonus pick-up. A touch only records what is pressed; the release decides, sets an
 * Init state, and the next tick does the work, so nodes are not built inside touch handling. A
 * pop-up ends through its delegate call, the bonus banner by being polled in tick. Everything
 * here, overlays included, lives in the content's moving space, so screen positions are converted
 * first and the list is held still while an overlay is up.
 */
#include "game/album/AlbumNodeChild.h"

#include "commonlib/MyAPI.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/CSettings.h"
#include "game/album/AlbumNodePopup.h"
#include "game/album/ScrollViewLocal.h"
#include "game/common/BonusGetNode.h"
#include "game/common/ItemInfoDefine.h"
#include "game/common/MainButtonNode.h"

#include <cmath>

namespace {

constexpr unsigned kBatchCapacity = 10;
constexpr int kBatchZ = 0;
// Marks use the same texture as the frames but need a batch of their own: a batch draws as one
// layer, and the icons, from another texture, have to come between the two.
constexpr int kMarkBatchZ = 10;
constexpr int kOverlayZ = 10;

constexpr float kContentWidth = 320;
constexpr float kContentHeight = 592;

// Layout in the content's space; E is the extra height.
constexpr engine::Rect kTintRect(16, 16, 1, 1);
constexpr engine::Color3B kBackgroundColor(66, 66, 66);
// The lower edge stays 96 below the content's origin for either height: 256 - 352 = -96 without
// the bonus, 328 - 424 = -96 with E = 72.
constexpr float kBackgroundHeight = 704; // + 2E
constexpr float kBackgroundY = 256;      // + E
constexpr engine::Rect kItemsHeaderRect(84, 536, 280, 20);
constexpr float kItemsHeaderY = 568; // + E
constexpr engine::Rect kCharsHeaderRect(84, 560, 280, 20);
constexpr float kCharsHeaderY = 170; // + E
constexpr float kSlotLeft = 52;
// Four columns centred at 52, 124, 196 and 268 leave the same 52 points on both sides of the 320
// width.
constexpr float kSlotPitch = 72;
constexpr int kSlotsPerRow = 4;
// Rows go down from here by the pitch; a fifth would be centred at 228 + E, the last that clears
// the characters' header at 170 + E.
constexpr float kItemTopRowY = 516; // + E
constexpr float kCharTopRowY = 120; // + E
constexpr int kAlbumCharCount = 8;

constexpr engine::Rect kFrameRect(0, 588, 64, 64);
constexpr engine::Rect kFrameEmptyRect(72, 588, 64, 64);
// Icons: 22 to a row of 48-point squares; items from this line, characters on their own line.
constexpr int kIconsPerRow = 22;
constexpr float kIconSize = 48;
constexpr float kItemIconTop = 760;
constexpr float kCharIconTop = 808;
// Draws the 48-point icon 58 points wide, inside the 64-point frame.
constexpr float kCharIconScale = 58.0f / 48.0f;
constexpr engine::Rect kMarkRect(143, 587, 30, 30);
// From the slot's centre to the mark's: the 30-point mark ends 37 points out, 5 past the frame's
// corner.
constexpr engine::Vec2 kMarkOffset(22, 22);

constexpr engine::Rect kBonusRect(0, 256, 80, 80);
constexpr engine::Point kBonusPos(160, 44);
constexpr float kBonusBob = 4;
constexpr float kBonusBobSeconds = 0.65f;
constexpr float kBonusEaseRate = 2;

constexpr engine::Rect kSlotMargin(0, -16, 0, 16);
constexpr engine::Rect kBonusMargin(0, -8, 0, 8);
// A press turns into a scroll once the list has moved this far.
constexpr float kScrollCancel = 16;
constexpr engine::Color3B kPressTint(128, 128, 128);
constexpr engine::Color3B kWhite(255, 255, 255);

constexpr engine::Point kScreenCentre(160, 240);
constexpr engine::Size kScreenSize(320, 480);
constexpr engine::Color3B kDimmerColor(0, 0, 0);
// About 70 percent of 255, so the grid stays faintly visible.
constexpr uint8_t kDimmerOpacity = 178;
constexpr float kDimmerSeconds = 0.15f;
// Where the pop-up settles, on the screen.
constexpr engine::Point kPopupTarget(160, 280);

constexpr int32_t kStateNew = 1;
constexpr int32_t kStateSeen = 2;

// Fills rows from the left, top row first. Item 5 with e = 0 is in column 1, row 1: x = 52 + 72 =
// 124, y = 516 - 72 = 444.
engine::Vec2 ItemSlotPos(int i, float e) {
    return {kSlotLeft + kSlotPitch * float(i % kSlotsPerRow),
            kItemTopRowY + e - kSlotPitch * float(i / kSlotsPerRow)};
}

// Character 7 with e = 0 lands at (268, 48). With e = 72 that row rises to 120, which frees the
// bottom strip for the bonus figure at y 44.
engine::Vec2 CharSlotPos(int j, float e) {
    return {kSlotLeft + kSlotPitch * float(j % kSlotsPerRow),
            kCharTopRowY + e - kSlotPitch * float(j / kSlotsPerRow)};
}

} // namespace

// Reads the record by index without a bounds check, so its lists must already hold a state for
// each item type and for the first eight characters. Fails only when a texture batch cannot be
// made.
bool AlbumNodeChild::Init(float extraHeight, MainButtonNode* mainButtons) {
    m_extraHeight = extraHeight;
    m_mainButton = mainButtons;
    const float e = extraHeight;
    setContentSize(engine::Size(kContentWidth, kContentHeight + e));

    m_batchSlot = engine::SpriteBatchNode::create("main.png", kBatchCapacity);
    m_batchMark = engine::SpriteBatchNode::create("main.png", kBatchCapacity);
    m_batchIcon = engine::SpriteBatchNode::create("main_char.png", kBatchCapacity);
    if (!m_batchSlot || !m_batchMark || !m_batchIcon) return false;
    addChild(m_batchSlot, kBatchZ);
    addChild(m_batchMark, kMarkBatchZ);
    addChild(m_batchIcon, kBatchZ);

    engine::Sprite* background = engine::Sprite::createWithTexture(m_batchSlot->getTexture(), kTintRect);
    background->setColor(kBackgroundColor);
    background->setScaleX(kContentWidth);
    background->setScaleY(kBackgroundHeight + 2 * e);
    background->setPosition(engine::Vec2(kContentWidth / 2, kBackgroundY + e));
    m_batchSlot->addChild(background, kBatchZ);

    engine::Sprite* itemsHeader =
        engine::Sprite::createWithTexture(m_batchSlot->getTexture(), kItemsHeaderRect);
    itemsHeader->setPosition(engine::Vec2(kContentWidth / 2, kItemsHeaderY + e));
    m_batchSlot->addChild(itemsHeader, kBatchZ);

    CSettings* settings = CSettings::sharedSettings();
    for (int i = 0; i < ItemInfoDefine::GetItemTypeCount(); ++i)
        AddEntry(ItemInfo::kKindItem, i, settings->GetItemState(i), ItemSlotPos(i, e));

    engine::Sprite* charsHeader =
        engine::Sprite::createWithTexture(m_batchSlot->getTexture(), kCharsHeaderRect);
    charsHeader->setPosition(engine::Vec2(kContentWidth / 2, kCharsHeaderY + e));
    m_batchSlot->addChild(charsHeader, kBatchZ);

    for (int j = 0; j < kAlbumCharCount; ++j)
        AddEntry(ItemInfo::kKindChar, j, settings->GetCharState(j), CharSlotPos(j, e));

    // The extra height doubles as the sign that a bonus is on offer; without it m_bonus stays null
    // and no tap can take one.
    if (e > 0) {
        m_bonus = engine::Sprite::createWithTexture(m_batchIcon->getTexture(), kBonusRect);
        m_bonus->setPosition(kBonusPos);
        m_batchIcon->addChild(m_bonus, kBatchZ);
        // Both moves have absolute targets, y 48 and y 40, so the endless loop does not drift away
        // from 44.
        auto* up = engine::EaseInOut::create(
            engine::MoveTo::create(kBonusBobSeconds, kBonusPos + engine::Vec2(0, kBonusBob)), kBonusEaseRate);
        auto* down = engine::EaseInOut::create(
            engine::MoveTo::create(kBonusBobSeconds, kBonusPos - engine::Vec2(0, kBonusBob)), kBonusEaseRate);
        m_bonus->runAction(engine::RepeatForever::create(engine::Sequence::create({up, down})));
    }
    m_state = kStateIdle;
    return true;
}

// State 0 gives the empty frame, above 0 the full frame with its icon, and 1 the mark as well.
// Items can change later and go through RefreshItem; characters get only the sprites their state
// needs now.
ItemInfo* AlbumNodeChild::AddEntry(int kind, int index, int32_t state, engine::Vec2 pos) {
    ItemInfo* entry = ItemInfo::create(kind, index, state);
    entry->m_slotSprite = engine::Sprite::createWithTexture(m_batchSlot->getTexture(),
                                                            state != 0 ? kFrameRect : kFrameEmptyRect);
    entry->m_slotSprite->setPosition(pos);
    m_batchSlot->addChild(entry->m_slotSprite, kBatchZ);

    auto addMark = [&] {
        entry->m_markSprite = engine::Sprite::createWithTexture(m_batchMark->getTexture(), kMarkRect);
        entry->m_markSprite->setPosition(pos + kMarkOffset);
        m_batchMark->addChild(entry->m_markSprite, kBatchZ);
    };
    if (kind == ItemInfo::kKindItem) {
        // Every item has its icon and mark from the start, so that a bonus can show them later.
        const int u = ItemInfoDefine::GetTextureIndex(index) + 1;
        // The item icons start one square in: texture index 4 gives u = 5, so the icon is cut at x
        // = 240, y = 760.
        const engine::Rect iconRect(float(u % kIconsPerRow) * kIconSize,
                                    float(u / kIconsPerRow) * kIconSize + kItemIconTop, kIconSize, kIconSize);
        entry->m_iconSprite = engine::Sprite::createWithTexture(m_batchIcon->getTexture(), iconRect);
        entry->m_iconSprite->setPosition(pos);
        m_batchIcon->addChild(entry->m_iconSprite, kBatchZ);
        addMark();
        RefreshItem(entry);
    } else {
        if (state > 0) {
            const engine::Rect iconRect(float(index % kIconsPerRow) * kIconSize, kCharIconTop, kIconSize,
                                        kIconSize);
            entry->m_iconSprite = engine::Sprite::createWithTexture(m_batchIcon->getTexture(), iconRect);
            entry->m_iconSprite->setScale(kCharIconScale);
            entry->m_iconSprite->setPosition(pos);
            m_batchIcon->addChild(entry->m_iconSprite, kBatchZ);
        }
        if (state == kStateNew) addMark();
    }
    // The list holds the entry for the life of the grid; the returned pointer, like m_pressedEntry
    // later, is only borrowed.
    m_entries.emplace_back(entry);
    return entry;
}

// Brings an item's sprites in line with m_state, whichever way it changed. Going from 0 to 1 swaps
// the frame and shows the icon and mark; at 2 the mark is hidden.
void AlbumNodeChild::RefreshItem(ItemInfo* entry) {
    entry->m_slotSprite->setTextureRect(entry->m_state != 0 ? kFrameRect : kFrameEmptyRect);
    if (entry->m_iconSprite) entry->m_iconSprite->setVisible(entry->m_state > 0);
    if (entry->m_state == kStateNew && !entry->m_markSprite) {
        // Its mark went when it was last looked at; a new state brings one back.
        entry->m_markSprite = engine::Sprite::createWithTexture(m_batchMark->getTexture(), kMarkRect);
        entry->m_markSprite->setPosition(entry->m_slotSprite->getPosition() + kMarkOffset);
        m_batchMark->addChild(entry->m_markSprite, kBatchZ);
    }
    if (entry->m_markSprite) entry->m_markSprite->setVisible(entry->m_state == kStateNew);
}

void AlbumNodeChild::UpdateItemState() {
    CSettings* settings = CSettings::sharedSettings();
    for (auto& entry : m_entries) {
        // Characters are left out: one built without an icon has nothing that RefreshItem could
        // show.
        if (entry->m_kind != ItemInfo::kKindItem) continue;
        entry->m_state = settings->GetItemState(entry->m_index);
        RefreshItem(entry.get());
    }
}

// Idle and an open pop-up need no work here.
void AlbumNodeChild::tick(float dt) {
    switch (m_state) {
    case kStateInitShowPopup:
        tickStateInitShowPopup(dt);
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

// Null until the content hangs directly under a scroll view, so callers check the result.
ScrollViewLocal* AlbumNodeChild::GetScrollView() const {
    return dynamic_cast<ScrollViewLocal*>(getParent());
}

engine::Rect AlbumNodeChild::GetContentRect() const {
    ScrollViewLocal* view = GetScrollView();
    return view ? view->viewRectInWorld() : engine::Rect();
}

// The result holds only for the current scroll position. At the top without a bonus the content's
// origin is at screen y 120 - 270 = -150, so screen point (160, 240) becomes (160, 390).
engine::Vec2 AlbumNodeChild::ConvertPosChild(engine::Vec2 location) const {
    return convertToNodeSpace(location);
}

void AlbumNodeChild::tickStateInitShowPopup(float /*dt*/) {
    m_dimmer = engine::Sprite::create("main.png", kTintRect);
    m_dimmer->setColor(kDimmerColor);
    m_dimmer->setScaleX(kScreenSize.width);
    m_dimmer->setScaleY(kScreenSize.height);
    m_dimmer->setPosition(ConvertPosChild(kScreenCentre));
    m_dimmer->setOpacity(0);
    addChild(m_dimmer, kOverlayZ);
    m_dimmer->runAction(engine::FadeTo::create(kDimmerSeconds, kDimmerOpacity));

    if (ScrollViewLocal* view = GetScrollView()) {
        // The dimmer and the pop-up hang in the content; a list still gliding would carry them
        // away from their place on the screen.
        view->StopScroll();
        view->SetEnableTouch(false);
    }
    // The origin is a slot's position and already in the content's space; only the target is given
    // on the screen.
    m_popup =
        AlbumNodePopup::create(m_popupOrigin, ConvertPosChild(kPopupTarget), m_popupKind, m_popupIndex, this);
    addChild(m_popup, kOverlayZ);
    m_state = kStateShowPopup;
}

// May run from inside the pop-up's own TouchEnded, so nothing may use the pop-up after this
// returns. Dropping the pointer also stops later touches from being forwarded to it.
void AlbumNodeChild::AlbumNodePopupDelegateClose() {
    if (m_popup) {
        m_popup->removeFromParent();
        m_popup = nullptr;
    }
    if (ScrollViewLocal* view = GetScrollView()) view->SetEnableTouch(true);
    if (m_dimmer) {
        m_dimmer->removeFromParent();
        m_dimmer = nullptr;
    }
    m_state = kStateIdle;
}

void AlbumNodeChild::tickStateInitBonus(float /*dt*/) {
    // Picked up: the marks of the main buttons go.
    if (m_mainButton) m_mainButton->SetBonusType(CSettings::kBonusPaid);
    // The banner sits in the list: the list must not move under it.
    if (ScrollViewLocal* view = GetScrollView()) view->SetEnableTouch(false);
    m_bonusNode = BonusGetNode::create();
    // Puts the banner's origin at the screen's bottom left corner, however far the list is
    // scrolled.
    m_bonusNode->setPosition(ConvertPosChild(engine::Vec2(0, 0)));
    addChild(m_bonusNode, kOverlayZ);
    // The pick-up is in the record now; a process killed before the album closes still pays it.
    CSettings::sharedSettings()->Save();
    m_state = kStateBonus;
}

void AlbumNodeChild::tickStateBonus(float dt) {
    m_bonusNode->tick(dt);
    if (!m_bonusNode->IsWaitDelete()) return;
    m_bonusNode->removeFromParent();
    m_bonusNode = nullptr;
    UpdateItemState();
    // The list is not switched on here: the album does it at the end of this same tick, once it
    // finds the content idle.
    m_state = kStateIdle;
}

// --- touches ---

void AlbumNodeChild::TintEntry(ItemInfo* entry, const engine::Color3B& color) {
    // Icon and mark may be missing, for a character not yet met or a mark already looked at.
    for (engine::Sprite* sprite : {entry->m_slotSprite, entry->m_iconSprite, entry->m_markSprite})
        if (sprite) sprite->setColor(color);
}

void AlbumNodeChild::ReleasePressed() {
    if (m_pressedEntry) TintEntry(m_pressedEntry, kWhite);
    if (m_pressedBonus) m_pressedBonus->setColor(kWhite);
    m_pressedEntry = nullptr;
    m_pressedBonus = nullptr;
}

// Net movement of the content since the press, in either direction: from -270 to -254 is 16 and
// counts as a scroll, to -255 does not. Means something only after a press has stored
// m_pressContentPos.
bool AlbumNodeChild::IsScrolledSincePress() const {
    return std::fabs(getPosition().y - m_pressContentPos.y) >= kScrollCancel;
}

// In the states that prepare a pop-up or run the bonus, touches are dropped.
void AlbumNodeChild::TouchBegan(engine::Touch* touch) {
    if (!touch) return;
    if (m_state == kStateIdle)
        TouchBeganStateIdle(touch);
    else if (m_state == kStateShowPopup && m_popup)
        m_popup->TouchBegan(touch);
}

void AlbumNodeChild::TouchMoved(engine::Touch* touch) {
    if (!touch) return;
    if (m_state == kStateIdle)
        TouchMovedStateIdle(touch);
    else if (m_state == kStateShowPopup && m_popup)
        m_popup->TouchMoved(touch);
}

void AlbumNodeChild::TouchEnded(engine::Touch* touch) {
    if (!touch) return;
    if (m_state == kStateIdle)
        TouchEndedStateIdle(touch);
    else if (m_state == kStateShowPopup && m_popup)
        m_popup->TouchEnded(touch); // may close (and remove) the pop-up
}

void AlbumNodeChild::TouchCancel() {
    ReleasePressed();
    if (m_popup) m_popup->TouchCancel();
}

void AlbumNodeChild::TouchBeganStateIdle(engine::Touch* touch) {
    const engine::Vec2 location = touch->getLocation();
    // Slots scrolled out of the view still exist under the bars; this keeps them from being
    // pressed there.
    if (!GetContentRect().containsPoint(location)) return;
    ReleasePressed();
    const engine::Vec2 pos = ConvertPosChild(location);
    for (auto& entry : m_entries) {
        // Slots with nothing collected cannot be pressed, and the first slot hit wins.
        if (entry->m_state <= 0 || !MyAPI::IsHit(entry->m_slotSprite, pos, kSlotMargin)) continue;
        m_pressedEntry = entry.get();
        m_pressContentPos = getPosition();
        TintEntry(m_pressedEntry, kPressTint);
        break;
    }
    // Where a slot and the bonus figure overlap, the slot has it: one tap does one thing.
    if (!m_pressedEntry && m_bonus && MyAPI::IsHit(m_bonus, pos, kBonusMargin)) {
        m_pressContentPos = getPosition();
        m_pressedBonus = m_bonus;
        m_pressedBonus->setColor(kPressTint);
    }
}

void AlbumNodeChild::TouchMovedStateIdle(engine::Touch* touch) {
    const engine::Vec2 location = touch->getLocation();
    // Outside the view a press is left as it is, since the release is checked against the view
    // again. A press dropped below does not come back when the finger returns.
    if (!GetContentRect().containsPoint(location)) return;
    const engine::Vec2 pos = ConvertPosChild(location);
    if (m_pressedEntry &&
        (!MyAPI::IsHit(m_pressedEntry->m_slotSprite, pos, kSlotMargin) || IsScrolledSincePress())) {
        TintEntry(m_pressedEntry, kWhite);
        m_pressedEntry = nullptr;
    }
    if (m_pressedBonus && (!MyAPI::IsHit(m_pressedBonus, pos, kBonusMargin) || IsScrolledSincePress())) {
        m_pressedBonus->setColor(kWhite);
        m_pressedBonus = nullptr;
    }
}

void AlbumNodeChild::TouchEndedStateIdle(engine::Touch* touch) {
    const engine::Vec2 location = touch->getLocation();
    ItemInfo* opened = nullptr;
    bool takeBonus = false;
    // The scroll view has applied the last move by now: a quick flick is caught here.
    if (GetContentRect().containsPoint(location) && !IsScrolledSincePress()) {
        const engine::Vec2 pos = ConvertPosChild(location);
        if (m_pressedEntry && MyAPI::IsHit(m_pressedEntry->m_slotSprite, pos, kSlotMargin))
            opened = m_pressedEntry;
        else if (m_pressedBonus && MyAPI::IsHit(m_pressedBonus, pos, kBonusMargin))
            takeBonus = true;
    }
    // Colours back first: the bonus figure is removed below and must not be touched after.
    ReleasePressed();
    if (opened) {
        m_popupOrigin = opened->m_slotSprite->getPosition();
        m_popupKind = opened->m_kind;
        m_popupIndex = opened->m_index;
        // The first look turns new into seen, in the entry and the record alike. Nothing is
        // written to storage here; m_changed tells the album to save.
        if (opened->m_state == kStateNew) {
            opened->m_state = kStateSeen;
            CSettings* settings = CSettings::sharedSettings();
            if (opened->m_kind == ItemInfo::kKindItem)
                settings->SetGetItemState(opened->m_index, kStateSeen);
            else
                settings->SetGetCharState(opened->m_index, kStateSeen);
            if (opened->m_markSprite) {
                opened->m_markSprite->removeFromParent();
                // RefreshItem and TintEntry both test this pointer, so it must not outlive the
                // sprite.
                opened->m_markSprite = nullptr;
            }
            m_changed = true;
        }
        m_state = kStateInitShowPopup;
    } else if (takeBonus) {
        m_bonus->removeFromParent();
        // With the pointer gone the bonus cannot be taken a second time.
        m_bonus = nullptr;
        m_state = kStateInitBonus;
    }
}
