#include "commonlib/TimeCountUtil.h"

#include "commonlib/GameClock.h"

void TimeCountUtil::Pause(bool pause) {
    // The pause time is saved as a 32-bit integer, so the clock is read at that width.
    int32_t now = static_cast<int32_t>(GameClock::Now());
    if (pause) {
        m_timePause = now;
        return;
    }
    if (m_timePause <= 0) return;
    m_time += float(int64_t(now) - int64_t(m_timePause));
    m_timePause = 0;
}
