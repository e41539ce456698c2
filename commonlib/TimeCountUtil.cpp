#include "commonlib/TimeCountUtil.h"

#include "commonlib/GameClock.h"

namespace {

// The pause time is saved as a 32-bit integer above 0, so the clock is kept modulo 2^31 (the
// same number as the clock itself until 2038) and the time away is the difference taken modulo
// 2^31, read as -2^30..2^30-1: up to 34 years either way, across the wrap included.
constexpr int64_t kWrap = int64_t(1) << 31;
constexpr int64_t kHalf = int64_t(1) << 30;

int32_t WrappedClock() {
    const int64_t now = GameClock::Now() % kWrap;
    const int64_t wrapped = now < 0 ? now + kWrap : now;
    return wrapped == 0 ? 1 : int32_t(wrapped); // 0 would say "not paused"
}

} // namespace

void TimeCountUtil::Pause(bool pause) {
    const int32_t now = WrappedClock();
    if (pause) {
        m_timePause = now;
        return;
    }
    if (m_timePause <= 0) return;
    int64_t away = (int64_t(now) - int64_t(m_timePause)) % kWrap;
    if (away < 0) away += kWrap;
    if (away >= kHalf) away -= kWrap;
    m_timePause = 0;
    m_time += float(away);
}
