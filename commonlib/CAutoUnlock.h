// Holds a CLockUtil for the lifetime of the holder, so every way out of a scope unlocks it.
#pragma once

#include "commonlib/CLockUtil.h"

class CAutoUnlock {
public:
    explicit CAutoUnlock(CLockUtil& lock);
    virtual ~CAutoUnlock();
    CAutoUnlock(const CAutoUnlock&) = delete;
    CAutoUnlock& operator=(const CAutoUnlock&) = delete;

private:
    CLockUtil& m_lock;
};
