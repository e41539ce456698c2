/*
 * Fills the record for an entrance or a change of face; the ids are checked later by the figure.
 */
#include "game/story/TalkEventInfoShowChar.h"

TalkEventInfoShowChar* TalkEventInfoShowChar::create(int charId, int faceType) {
    return engine::createAutoreleased<TalkEventInfoShowChar>(charId, faceType);
}

bool TalkEventInfoShowChar::init(int charId, int faceType) {
    m_type = kTypeShowChar;
    m_charId = charId;
    m_faceType = faceType;
    return true;
}
