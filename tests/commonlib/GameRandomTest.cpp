/*
 * Checks GameRandom against a second, independent copy of the 48-bit generator, then checks its
 * two pure conversions on their own. UniformOf turns a draw into a float and ChoiceOf turns that
 * float into an index, so Uniform and Choice can be predicted from the reference's next draw.
 */
#include "commonlib/GameRandom.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The 48-bit generator as POSIX defines it, so that a seed gives the same run everywhere.
class Posix48 {
public:
    // The low 32 bits of the seed become the upper part of the 48-bit state, above the fixed
    // 0x330E.
    explicit Posix48(long seed) : m_x((uint64_t(uint32_t(seed)) << 16) | 0x330E) {}
    long next() {
        m_x = (0x5DEECE66DULL * m_x + 0xB) & ((1ULL << 48) - 1);
        // Returns the top 31 of the 48 bits, so a draw lies in 0 to 2^31 - 1.
        return long(m_x >> 17);
    }

private:
    uint64_t m_x;
};

TEST(GameRandomTest, DrawsFollowThePosixGeneratorFromTheSeed) {
    for (long seed : {0L, 1L, 12345L, 1700000000L}) {
        SCOPED_TRACE(seed);
        Posix48 expected(seed);
        GameRandom::Seed(seed);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(GameRandom::Next(), expected.next());
        // Uniform and Choice each use up exactly one draw, so both generators stay in step.
        EXPECT_EQ(GameRandom::Uniform(), GameRandom::UniformOf(expected.next()));
        EXPECT_EQ(GameRandom::Choice(7), GameRandom::ChoiceOf(GameRandom::UniformOf(expected.next()), 7));
    }
}

// Floats just below 2^31 are 128 apart, so 2^31 - 129 rounds to 2^31 - 128, which scales to 1 -
// 2^-24.
TEST(GameRandomTest, UniformIsTheDrawTimesTwoToTheMinus31InSinglePrecision) {
    struct Case {
        long draw;
        float r;
    } cases[] = {
        {0, 0.0f},
        {1, 0x1p-31f},
        {1L << 30, 0.5f},
        {(1L << 31) - 129, 1.0f - 0x1p-24f},
        // Single precision rounds the largest draws up to 2^31.
        {(1L << 31) - 1, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameRandom::UniformOf(c.draw), c.r) << c.draw;
}

// 0.7499 of 4 is 2.9996 and cuts to 2. A float of 1.0 is possible, so 10 of 10 must be held at 9,
// and n = 0 gives 0.
TEST(GameRandomTest, ChoiceCutsTowardZeroAndStaysBelowN) {
    struct Case {
        float r;
        int n, choice;
    } cases[] = {
        {0.0f, 5, 0}, {0.7499f, 4, 2}, {0.75f, 4, 3}, {0.999f, 10, 9}, {1.0f, 10, 9}, {0.5f, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameRandom::ChoiceOf(c.r, c.n), c.choice) << c.r << " of " << c.n;
}

} // namespace
