// A save killed at any moment: a child process saves in a loop and the parent kills it with
// SIGKILL at random moments; every following start must load the last complete state or the one
// being saved, never the defaults and never a mix.
#include "SaveFixture.h"

#include "game/common/ItemInfoDefine.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <random>

namespace {

constexpr int kRounds = 200;
// Kills land within this many microseconds after the child's first completed save.
constexpr int kMaxDelayMicros = 3000;
constexpr int32_t kMoneyBase = 1000;

// State number k in every kind of field; the item list's length changes from state to state.
void Fill(CSettings& s, int32_t k) {
    s.m_playCount = k;
    s.m_worldRank = k % 97;
    s.m_month = k % 12 + 1;
    s.m_gameState = k % 5;
    s.m_money = kMoneyBase + k;
    s.m_point = k % 700;
    s.m_bonusType = k % 5;
    s.m_isNotice = k % 2 == 0;
    s.DeleteAllSaveItemInfo();
    for (int i = 0; i < k % 31; ++i)
        s.AddSaveItemInfo((k + i) % 18, {float(i * 10), float(k % 400)});
    for (size_t i = 0; i < s.m_getItemState.size(); ++i)
        s.m_getItemState[i] = int32_t((size_t(k) + i) % 3);
    for (size_t i = 0; i < s.m_getCharState.size(); ++i)
        s.m_getCharState[i] = int32_t((size_t(k) * i) % 3);
}

// The state number a loaded record holds, when it is one complete state.
std::optional<int32_t> Identify(const CSettings& loaded) {
    const int32_t k = loaded.m_money - kMoneyBase;
    if (k < 0) return std::nullopt;
    CSettings expected;
    Fill(expected, k);
    bool same = loaded.m_playCount == expected.m_playCount && loaded.m_worldRank == expected.m_worldRank &&
                loaded.m_month == expected.m_month && loaded.m_gameState == expected.m_gameState &&
                loaded.m_point == expected.m_point && loaded.m_bonusType == expected.m_bonusType &&
                loaded.m_isNotice == expected.m_isNotice &&
                loaded.m_getItemState == expected.m_getItemState &&
                loaded.m_getCharState == expected.m_getCharState &&
                loaded.GetSaveItemInfoCount() == expected.GetSaveItemInfoCount();
    for (int i = 0; same && i < expected.GetSaveItemInfoCount(); ++i) {
        same = loaded.GetSaveItemInfo(i)->type == expected.GetSaveItemInfo(i)->type &&
               loaded.GetSaveItemInfo(i)->pos == expected.GetSaveItemInfo(i)->pos;
    }
    return same ? std::optional<int32_t>(k) : std::nullopt;
}

[[noreturn]] void SaveForever(int ackFd, int32_t first, unsigned seed) {
    GameRandom::Seed(long(seed));
    // The state to save comes from the parent; the store is only written.
    CSettings s;
    for (int32_t k = first;; ++k) {
        Fill(s, k);
        s.Save();
        if (::write(ackFd, &k, sizeof k) != sizeof k) ::_exit(3);
    }
}

using SaveCrashTest = SaveFixture;

TEST_F(SaveCrashTest, AKilledSaveNeverLosesTheGame) {
    {
        CSettings& s = Launch();
        Fill(s, 0);
        s.Save();
        settings.reset();
    }
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicros);
    int32_t next = 1;
    int kills = 0, recoveries = 0, previous = 0, newer = 0, losses = 0;
    for (int round = 0; round < kRounds; ++round) {
        engine::KeyValueStore::purgeShared();
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveForever(pipeFds[1], next, unsigned(round + 1));
        }
        ::close(pipeFds[1]);
        int32_t acked = next - 1, k = 0;
        // The kill falls somewhere in the saving loop, not in the child's start.
        if (::read(pipeFds[0], &k, sizeof k) == sizeof k) acked = k;
        ::usleep(useconds_t(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own: " << status;
        ++kills;
        while (::read(pipeFds[0], &k, sizeof k) == sizeof k)
            acked = k;
        ::close(pipeFds[0]);

        const bool interrupted = !Exists(StorePath()) && Exists(BackupPath());
        std::optional<int32_t> loaded = Identify(Launch());
        settings.reset();
        if (loaded && *loaded == acked) {
            ++previous;
        } else if (loaded && *loaded == acked + 1) {
            ++newer;
        } else {
            ++losses;
            ADD_FAILURE() << "round " << round << ": acknowledged state " << acked << ", loaded "
                          << (loaded ? std::to_string(*loaded) : std::string("no complete state"));
            break;
        }
        if (interrupted) ++recoveries;
        next = *loaded + 1;
    }
    std::printf(
        "save crash test: %d kills, %d recoveries from the backup, %d previous states, %d new states, "
        "%d losses\n",
        kills, recoveries, previous, newer, losses);
    RecordProperty("kills", kills);
    RecordProperty("recoveries", recoveries);
    RecordProperty("losses", losses);
    EXPECT_EQ(losses, 0);
}

} // namespace
