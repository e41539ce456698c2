// A figure leaves the stage, and with it, when named, the visitor as its companion.
#pragma once

#include "game/story/TalkEventInfoBase.h"

class TalkEventInfoHideChar : public TalkEventInfoBase {
public:
    static TalkEventInfoHideChar* create(int charId, int companionId);
    bool init(int charId, int companionId);

    int m_charId = 0;
    // -1: none. Only its sign counts: the companion is whichever visitor is on stage.
    int m_companionId = -1;
};
