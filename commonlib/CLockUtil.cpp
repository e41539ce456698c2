/*
 * Forwards each call to the one std::mutex it holds.
 */
#include "commonlib/CLockUtil.h"

void CLockUtil::Lock() {
    m_mutex.lock();
}

void CLockUtil::UnLock() {
    m_mutex.unlock();
}

bool CLockUtil::TryLock() {
    return m_mutex.try_lock();
}
