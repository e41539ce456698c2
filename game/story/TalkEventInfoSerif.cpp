/*
 * Fills the record for one speech line, copying the text's key and the bubble's layout unchanged.
 */
#include "game/story/TalkEventInfoSerif.h"

TalkEventInfoSerif* TalkEventInfoSerif::create(const std::string& key, const engine::Size& size,
                                               const engine::Point& position, const engine::Point& ledgePos,
                                               float showTime, float ledgeScale) {
    return engine::createAutoreleased<TalkEventInfoSerif>(key, size, position, ledgePos, showTime,
                                                          ledgeScale);
}

bool TalkEventInfoSerif::init(const std::string& key, const engine::Size& size, const engine::Point& position,
                              const engine::Point& ledgePos, float showTime, float ledgeScale) {
    // Set to match this class, since the player picks its downcast by m_type alone and would
    // otherwise read the wrong fields.
    m_type = kTypeSerif;
    m_key = key;
    m_size = size;
    m_position = position;
    m_ledgePos = ledgePos;
    m_showTime = showTime;
    m_ledgeScale = ledgeScale;
    return true;
}
