/*
 * Locks on construction and unlocks on destruction; does nothing else.
 */
#include "commonlib/CAutoUnlock.h"

CAutoUnlock::CAutoUnlock(CLockUtil& lock) : m_lock(lock) {
    m_lock.Lock();
}

CAutoUnlock::~CAutoUnlock() {
    m_lock.UnLock();
}
