// A pause of the talk.
#pragma once

#include "game/story/TalkEventInfoBase.h"

class TalkEventInfoWait : public TalkEventInfoBase {
public:
    static TalkEventInfoWait* create(float time);
    bool init(float time);

    // Seconds.
    float m_time = 0;
};
