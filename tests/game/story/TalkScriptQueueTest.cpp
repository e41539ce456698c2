// Each talk's queue read back record by record, waits, faces on figures that do not speak, companions
// and the serif records' side, place, box, show time and ledge included, against the written scripts.
#include "game/story/TalkEventInfoHideChar.h"
#include "game/story/TalkEventInfoSerif.h"
#include "game/story/TalkEventInfoShowChar.h"
#include "game/story/TalkEventInfoWait.h"
#include "game/story/TalkNode.h"
#include "game/story/TalkScript.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct QueueCase {
    int event;
    const char* steps;
};

// clang-format off
const QueueCase kQueues[] = {
    {1, "S1/0 W0.45 1R H1"},
    {2, "S1/0 W0.45 S1/5 1R S2/0 W0.45 2L S1/3 3R 4L 5R 6L 7L S1/5 8R 9L 10L S1/4 11R 12L H1+2"},
    {3, "S1/0 W0.45 S1/2 1R S3/0 W0.45 2L S1/5 3R 4L S1/1 5R 6R 7R 8L 9L S1/5 10R 11L 12L 13L S1/4 14R H1+3"},
    {4, "1C S1/0 W0.45 2R S7/0 W0.45 3L S1/4 4R 5L 6R 7L 8L S1/3 9R 10L 11L S1/4 12R 13L 14R 15L 16L 17L H1+7"},
    {5, "S1/0 W0.45 S1/6 1R 2R S4/0 W0.45 3L 4R 5L S1/3 6R 7L 8L 9L 10L S1/5 11R 12L 13L 14L S1/4 15R 16L H1+4"},
    {6, "S1/0 S8/0 W0.45 S1/2 1R 2L S1/5 3R 4L 5L 6L 7L S1/3 8R 9L 10L 11L 12R S1/4 13R 14L 15L S1/5 16R H1+8"},
    {7, "S1/0 S5/0 W0.45 1L S1/5 2R 3L S1/4 4R 5R 6L S1/3 7R 8L 9L S1/2 10R 11L S1/2 12R 13L 14L S1/5 15R H1+5"},
    {8, "1C S1/0 W0.45 S1/2 2R 3C S6/0 W0.45 4L S1/1 5R 6L S1/3 7R 8L S1/7 9R 10L 11L S1/4 12R 13L S1/7 14R 15L 16L 17L 18R 19L S1/4 20R H1+6"},
    {9, "S5/0 S1/0 W0.45 1L S1/3 2R 3L S1/5 4R 5L 6L S1/4 7R 8L 9L 10R 11L 12R 13L 14L H1+5"},
    {10, "S7/0 S1/0 W0.45 1L S1/2 2R 3L S1/3 4R 5L H7 S10/0 6L H10 S11/0 7L H11 S12/0 8L H12 S13/0 9L H13 S14/0 10L H14 S7/0 S1/7 11R S1/5 12R S1/1 13R H1+7"},
    {11, "S1/0 S9/0 W0.45 S1/2 1R 2R 3L 4R 5L S1/3 6R 7L S1/4 8R 9L 10L 11L 12R H1+9"},
    {12, "S8/0 S1/0 W0.45 1L S1/2 2R H8 S6/0 3L H6 S4/0 4L H4 S9/0 5L H9 S2/0 6L H2 S3/0 7L H3 S7/0 8L S1/5 9R S1/1 10R S1/2 11R S1/1 12R H1+7"},
    {13, "S1/0 W0.45 S1/7 1R 2R S6/0 3L H6 S3/0 4L 5R 6R H3 S8/0 7L 8R S1/5 9R H8 S4/0 10L 11L S1/4 12R H4 S7/0 13L 14L S1/3 15R S1/7 16R H7 S2/0 17L S1/2 18R 19L S1/5 20R H2 S9/0 21L S9/2 S1/2 22R 23L 24L S1/3 25R S9/3 W1 H1 D"},
    {14, "S1/0 W0.45 26R 27R 28R S1/5 29R S1/1 30R S1/7 31R"},
};
// clang-format on

std::ostream& operator<<(std::ostream& os, const QueueCase& c) {
    return os << "event" << c.event;
}

// A serif record as its script token: the line number and R (speaker on the right: (320, -1), fitted
// box with a ledge), L (the same on the left, (0, -1)) or C (narration: (160, 320), box 224 x 48,
// no ledge); every line shows for 0.65 s with its ledge at (0, 0). Anything else reads "?".
std::string SerifToken(const TalkEventInfoSerif& serif, int event) {
    // Event 14 goes on with event 13's keys, so its first line "TalkEvent13_26" becomes "26R". The
    // closing underscore matters: without it event 1 would also accept keys of events 10 to 14.
    const std::string prefix = "TalkEvent" + std::to_string(event == 14 ? 13 : event) + "_";
    // Searching back from position 0 can match only at the very start, so this tests for a prefix.
    // A key of another event stays whole in the token and shows up in the failure message.
    if (serif.m_key.rfind(prefix, 0) != 0) return "?" + serif.m_key;
    const std::string line = serif.m_key.substr(prefix.size());
    if (serif.m_ledgePos != engine::Point(0, 0) || serif.m_showTime != 0.65f) return line + "?";
    // A size of (-1, -1) marks the fitted box; both spoken sides share it and differ in x alone.
    const bool fitted = serif.m_size == engine::Size(-1, -1) && serif.m_ledgeScale == 1.0f;
    if (fitted && serif.m_position == engine::Point(320, -1)) return line + "R";
    if (fitted && serif.m_position == engine::Point(0, -1)) return line + "L";
    if (serif.m_size == engine::Size(224, 48) && serif.m_ledgeScale == 0.0f &&
        serif.m_position == engine::Point(160, 320))
        return line + "C";
    return line + "?";
}

// The type tag picks the cast, so each static_cast holds only as long as a record's m_type agrees
// with its class.
std::string Token(const TalkEventInfoBase& record, int event) {
    char buffer[32];
    switch (record.m_type) {
    case TalkEventInfoBase::kTypeShowChar: {
        const auto& show = static_cast<const TalkEventInfoShowChar&>(record);
        return "S" + std::to_string(show.m_charId) + "/" + std::to_string(show.m_faceType);
    }
    case TalkEventInfoBase::kTypeWait:
        // %g keeps six significant digits and drops trailing zeros, so 0.45f reads "W0.45" and 1
        // reads "W1"; std::to_string would give "W0.450000" and match no table entry.
        std::snprintf(buffer, sizeof buffer, "W%g",
                      double(static_cast<const TalkEventInfoWait&>(record).m_time));
        return buffer;
    case TalkEventInfoBase::kTypeSerif:
        return SerifToken(static_cast<const TalkEventInfoSerif&>(record), event);
    case TalkEventInfoBase::kTypeHideChar: {
        const auto& hide = static_cast<const TalkEventInfoHideChar&>(record);
        std::string out = "H" + std::to_string(hide.m_charId);
        // A companion of -1 means that the figure leaves alone, and the token then has no "+"
        // part.
        if (hide.m_companionId != -1) out += "+" + std::to_string(hide.m_companionId);
        return out;
    }
    case TalkEventInfoBase::kTypeWaitDelete:
        return "D";
    default:
        return "?type" + std::to_string(record.m_type);
    }
}

class TalkScriptQueue : public GameTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(TalkScriptQueue, QueueHoldsTheScriptStepByStep) {
    const QueueCase c = GetParam();
    // The node is made for event 0, which has no script, so the queue holds just what Build adds
    // below. It is never ticked here, so it gets neither backdrop nor delegate, and the RefPtr
    // keeps it alive because no scene owns it.
    engine::RefPtr<TalkNode> node(TalkNode::create(nullptr, 0, nullptr));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(TalkScript::Build(*node, c.event));
    std::string read;
    // The blank goes in front of every token but the first, which gives the table's spacing
    // without a trailing blank.
    for (const auto& record : node->GetQueue())
        read += (read.empty() ? "" : " ") + Token(*record, c.event);
    EXPECT_EQ(read, c.steps);
}

INSTANTIATE_TEST_SUITE_P(Events, TalkScriptQueue, ::testing::ValuesIn(kQueues),
                         [](const auto& info) { return "event" + std::to_string(info.param.event); });

} // namespace
