// The album's detail pop-up: the entry's picture, name and description in a window that grows out
// of the tapped slot. Only its close button reacts; it tells the delegate, which removes it.
// Depends on the engine's sprites, labels and actions, TextDrawNode, ItemInfoDefine,
// CharInfoDefine and MyAPI.
#pragma once

#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

class AlbumNodePopupDelegate;
class TextDrawNode;
namespace engine {
class Label;
}

class AlbumNodePopup : public engine::Node {
public:
    // origin: the tapped slot, target: where the window settles, both in the parent's space.
    // The delegate is borrowed: it owns the pop-up.
    static AlbumNodePopup* create(engine::Vec2 origin, engine::Vec2 target, int kind, int index,
                                  AlbumNodePopupDelegate* delegate) {
        return engine::createAutoreleased<AlbumNodePopup>(origin, target, kind, index, delegate);
    }
    bool init(engine::Vec2 origin, engine::Vec2 target, int kind, int index,
              AlbumNodePopupDelegate* delegate) {
        return Init(origin, target, kind, index, delegate);
    }
    bool Init(engine::Vec2 origin, engine::Vec2 target, int kind, int index,
              AlbumNodePopupDelegate* delegate);

    void TouchBegan(engine::Touch* touch);
    void TouchMoved(engine::Touch* touch);
    void TouchEnded(engine::Touch* touch);
    // Lets go of a press without closing.
    void TouchCancel();

    int GetKind() const { return m_kind; }
    int GetIndex() const { return m_index; }
    engine::Vec2 GetOrigin() const { return m_origin; }
    engine::Vec2 GetTarget() const { return m_target; }
    const engine::Sprite* GetCloseButton() const { return m_closeButton; }
    const engine::Sprite* GetPressedButton() const { return m_pressed; }
    const engine::Sprite* GetPicture() const { return m_picture; }
    const engine::Label* GetName() const { return m_name; }
    const TextDrawNode* GetText() const { return m_text; }

private:
    bool IsHitClose(engine::Touch* touch) const;

    engine::SpriteBatchNode* m_batchMain = nullptr;
    engine::SpriteBatchNode* m_batchChar = nullptr;
    engine::SpriteBatchNode* m_batchEventChar = nullptr;
    engine::Sprite* m_closeButton = nullptr;
    engine::Sprite* m_pressed = nullptr;
    engine::Sprite* m_picture = nullptr;
    engine::Label* m_name = nullptr;
    TextDrawNode* m_text = nullptr;
    engine::Vec2 m_origin;
    engine::Vec2 m_target;
    AlbumNodePopupDelegate* m_delegate = nullptr;
    int m_kind = 0;
    int m_index = 0;
};
