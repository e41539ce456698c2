// A plain, non-recursive mutex. Take it with CAutoUnlock; a holder must not take it again.
#pragma once

#include <mutex>

class CLockUtil {
public:
    CLockUtil() = default;
    virtual ~CLockUtil() = default;
    CLockUtil(const CLockUtil&) = delete;
    CLockUtil& operator=(const CLockUtil&) = delete;

    void Lock();
    void UnLock();
    // Takes the lock only if it is free at once; true when taken.
    bool TryLock();

private:
    std::mutex m_mutex;
};
