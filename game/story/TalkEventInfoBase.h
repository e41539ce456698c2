// One event of a talk's queue. The base record alone is the wait-delete event; the others add
// their arguments in the subclasses. Reference counted, so the queue owns its records.
#pragma once

#include "engine/base/Ref.h"

class TalkEventInfoBase : public engine::Ref {
public:
    enum Type : int {
        kTypeShowChar = 1,
        kTypeWait = 2,
        kTypeSerif = 3,
        kTypeHideChar = 4,
        kTypeWaitDelete = 5,
    };

    static TalkEventInfoBase* create(int type);
    bool init(int type);

    int m_type = 0;
};
