/*
 * Makes the plain event record, which holds nothing but its type.
 */
#include "game/story/TalkEventInfoBase.h"

TalkEventInfoBase* TalkEventInfoBase::create(int type) {
    return engine::createAutoreleased<TalkEventInfoBase>(type);
}

bool TalkEventInfoBase::init(int type) {
    m_type = type;
    return true;
}
