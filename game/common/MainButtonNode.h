// The row of three main buttons at the bottom of the room (album, close, menu) with the bonus
// marks of the album and the menu. The owner forwards its captured touch; a button fires when the
// touch ends on the button it began on. A shown mark hangs on its button as the button's user
// data, so that pressing or disabling the button tints the mark with it.
// Depends on the engine's sprites and MyAPI's hit test.
#pragma once

#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "game/common/MainButtonNodeDelegate.h"

class MainButtonNode : public engine::Node {
public:
    enum Button : int {
        kButtonAlbum = 1,
        kButtonClose = 2,
        kButtonMenu = 3,
    };

    // The delegate is borrowed: the owner outlives the buttons.
    static MainButtonNode* create(MainButtonNodeDelegate* delegate) {
        return engine::createAutoreleased<MainButtonNode>(delegate);
    }
    bool init(MainButtonNodeDelegate* delegate);

    void TouchBegan(engine::Touch* touch);
    void TouchMoved(engine::Touch* touch);
    void TouchEnded(engine::Touch* touch);
    void TouchCancel();

    // Buttons 1..3; any other number is ignored. Only an enabled button can be pressed.
    void SetEnableButton(int button, bool enable);
    // A month's bonus (CSettings::BonusType) offered in the album shows the album's mark, one offered
    // in the menu the menu's; any other value takes both away.
    void SetBonusType(int type);

    engine::Sprite* GetButton(int button) const;
    const engine::Sprite* GetAlbumBonusMark() const { return m_albumBonus; }
    const engine::Sprite* GetMenuBonusMark() const { return m_menuBonus; }
    const engine::Sprite* GetPressedButton() const { return m_pressed; }

private:
    bool IsHitButton(const engine::Sprite* button, engine::Touch* touch) const;
    // The button and the mark hanging on it, if any.
    static void TintWithMark(engine::Sprite* button, const engine::Color3B& color);
    static engine::Sprite* MarkOf(const engine::Sprite* button);

    engine::SpriteBatchNode* m_batch = nullptr;
    engine::Sprite* m_albumButton = nullptr;
    engine::Sprite* m_closeButton = nullptr;
    engine::Sprite* m_menuButton = nullptr;
    engine::Sprite* m_pressed = nullptr;
    engine::Sprite* m_albumBonus = nullptr;
    engine::Sprite* m_menuBonus = nullptr;
    MainButtonNodeDelegate* m_delegate = nullptr;
};
