#include "commonlib/CAutoUnlock.h"
#include "commonlib/CLockUtil.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Whether another thread can take the lock right now (it gives it back at once).
bool freeForAnotherThread(CLockUtil& lock) {
    bool taken = false;
    std::thread other([&] {
        taken = lock.TryLock();
        if (taken) lock.UnLock();
    });
    other.join();
    return taken;
}

TEST(CLockUtilTest, LockKeepsOtherThreadsOutUntilUnLock) {
    CLockUtil lock;
    EXPECT_TRUE(freeForAnotherThread(lock));
    lock.Lock();
    EXPECT_FALSE(freeForAnotherThread(lock));
    lock.UnLock();
    EXPECT_TRUE(freeForAnotherThread(lock));
}

TEST(CAutoUnlockTest, HoldsTheLockForItsScope) {
    CLockUtil lock;
    {
        CAutoUnlock hold(lock);
        EXPECT_FALSE(freeForAnotherThread(lock));
    }
    EXPECT_TRUE(freeForAnotherThread(lock));
}

} // namespace
