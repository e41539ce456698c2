// The album's scrolled content: the grid of the twenty item kinds and the eight characters with
// their frames, icons and new marks, the bonus figure when the bonus waits here, and the touch
// logic: a press on an obtained slot opens its detail pop-up unless the list was scrolled, a tap
// on the bonus figure plays the bonus. Positions are in the content's own space (bottom left).
// Depends on the engine's sprites and actions, CSettings, ItemInfoDefine, BonusGetNode,
// MainButtonNode, MyAPI, and its parent being a ScrollViewLocal.
#pragma once

#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "game/album/AlbumNodePopupDelegate.h"
#include "game/album/ItemInfo.h"

#include <vector>

class AlbumNodePopup;
class BonusGetNode;
class MainButtonNode;
class ScrollViewLocal;

class AlbumNodeChild : public engine::Node, public AlbumNodePopupDelegate {
public:
    enum State : int {
        kStateIdle = 0,
        kStateInitShowPopup = 1,
        kStateShowPopup = 2,
        kStateInitBonus = 3,
        kStateBonus = 4,
    };

    // extraHeight: 72 when the bonus waits in the album, else 0. The main buttons are borrowed.
    static AlbumNodeChild* create(float extraHeight, MainButtonNode* mainButtons) {
        return engine::createAutoreleased<AlbumNodeChild>(extraHeight, mainButtons);
    }
    bool init(float extraHeight, MainButtonNode* mainButtons) { return Init(extraHeight, mainButtons); }
    bool Init(float extraHeight, MainButtonNode* mainButtons);

    void tick(float dt);
    bool IsStateIdle() const { return m_state == kStateIdle; }

    void TouchBegan(engine::Touch* touch);
    void TouchMoved(engine::Touch* touch);
    void TouchEnded(engine::Touch* touch);
    // The system took the touch away: every press is let go, nothing opens or is collected.
    void TouchCancel();

    // Re-reads the items' collection states and redraws their slots.
    void UpdateItemState();
    void AlbumNodePopupDelegateClose() override;

    // The scroll view's rectangle on the screen.
    engine::Rect GetContentRect() const;
    // A touch location (design coordinates) in the content's space.
    engine::Vec2 ConvertPosChild(engine::Vec2 location) const;

    int GetState() const { return m_state; }
    bool IsChanged() const { return m_changed; }
    // The album has saved what changed.
    void ClearChanged() { m_changed = false; }
    float GetExtraHeight() const { return m_extraHeight; }
    const std::vector<engine::RefPtr<ItemInfo>>& GetEntries() const { return m_entries; }
    const ItemInfo* GetPressedEntry() const { return m_pressedEntry; }
    const engine::Sprite* GetBonusFigure() const { return m_bonus; }
    const engine::Sprite* GetPressedBonus() const { return m_pressedBonus; }
    const engine::Sprite* GetDimmer() const { return m_dimmer; }
    AlbumNodePopup* GetPopup() const { return m_popup; }
    const BonusGetNode* GetBonusNode() const { return m_bonusNode; }
    int GetPopupKind() const { return m_popupKind; }
    int GetPopupIndex() const { return m_popupIndex; }

private:
    void tickStateInitShowPopup(float dt);
    void tickStateInitBonus(float dt);
    void tickStateBonus(float dt);

    void TouchBeganStateIdle(engine::Touch* touch);
    void TouchMovedStateIdle(engine::Touch* touch);
    void TouchEndedStateIdle(engine::Touch* touch);

    ItemInfo* AddEntry(int kind, int index, int32_t state, engine::Vec2 pos);
    void RefreshItem(ItemInfo* entry);
    static void TintEntry(ItemInfo* entry, const engine::Color3B& color);
    void ReleasePressed();
    // The list moved far enough under the held finger that the player is scrolling, not tapping.
    bool IsScrolledSincePress() const;
    ScrollViewLocal* GetScrollView() const;

    engine::SpriteBatchNode* m_batchSlot = nullptr;
    engine::SpriteBatchNode* m_batchMark = nullptr;
    engine::SpriteBatchNode* m_batchIcon = nullptr;
    engine::Sprite* m_dimmer = nullptr;
    engine::Sprite* m_pressedBonus = nullptr;
    engine::Sprite* m_bonus = nullptr;
    std::vector<engine::RefPtr<ItemInfo>> m_entries;
    engine::Vec2 m_pressContentPos;
    engine::Vec2 m_popupOrigin;
    ItemInfo* m_pressedEntry = nullptr;
    AlbumNodePopup* m_popup = nullptr;
    BonusGetNode* m_bonusNode = nullptr;
    MainButtonNode* m_mainButton = nullptr;
    int m_state = kStateIdle;
    int m_popupKind = 0;
    int m_popupIndex = 0;
    float m_extraHeight = 0;
    bool m_changed = false;
};
