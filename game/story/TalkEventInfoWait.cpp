/*
 * Fills the record for a pause, whose length the player loads at dispatch.
 */
#include "game/story/TalkEventInfoWait.h"

TalkEventInfoWait* TalkEventInfoWait::create(float time) {
    return engine::createAutoreleased<TalkEventInfoWait>(time);
}

bool TalkEventInfoWait::init(float time) {
    m_type = kTypeWait;
    m_time = time;
    return true;
}
