/*
 * Fills the record for a figure's exit; its type tag is what lets the player downcast it safely.
 */
#include "game/story/TalkEventInfoHideChar.h"

TalkEventInfoHideChar* TalkEventInfoHideChar::create(int charId, int companionId) {
    return engine::createAutoreleased<TalkEventInfoHideChar>(charId, companionId);
}

bool TalkEventInfoHideChar::init(int charId, int companionId) {
    m_type = kTypeHideChar;
    m_charId = charId;
    m_companionId = companionId;
    return true;
}
