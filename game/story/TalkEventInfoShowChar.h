// A figure comes on stage (if it is not there yet) and takes a face.
#pragma once

#include "game/story/TalkEventInfoBase.h"

class TalkEventInfoShowChar : public TalkEventInfoBase {
public:
    static TalkEventInfoShowChar* create(int charId, int faceType);
    bool init(int charId, int faceType);

    int m_charId = 0;
    int m_faceType = 0;
};
