// Running text: the UTF-8 walk into one label per character, the layout by alignment, the reveal.
// Widths come from the labels themselves (the real font), never from fixed pixel counts.
#include "game/story/TextDrawNode.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::vector<std::string>>;

// The expected heights and line centres below are worked out from this size: a line is 16 high, so
// two lines with spacing 6 make 16 + 6 + 16 = 38.
constexpr float kFont = 16;

float Width(const engine::Label* label) {
    return label->getTexture()->getContentSize().width;
}

// Turns the node's labels back into text, line by line. The inner vector is added before its
// labels are read, so an empty line stays visible as {} instead of vanishing from the comparison.
Lines Strings(const TextDrawNode* node) {
    Lines out;
    for (const auto& line : node->GetLines()) {
        out.emplace_back();
        for (const engine::Label* label : line)
            out.back().push_back(label->getString());
    }
    return out;
}

// All labels in text order, empty lines adding nothing. The reveal tests count on this order:
// label k is the character shown as number k + 1.
std::vector<engine::Label*> Flat(const TextDrawNode* node) {
    std::vector<engine::Label*> out;
    for (const auto& line : node->GetLines())
        out.insert(out.end(), line.begin(), line.end());
    return out;
}

class TextDrawNodeTest : public GameTest {};

// --- the lead-byte table ---

struct LeadCase {
    unsigned lead;
    int length;
};

class TextDrawLeadByte : public TextDrawNodeTest, public ::testing::WithParamInterface<LeadCase> {};

// The cases sit on both sides of each bound, so moving a bound by one makes a case fail.
// Continuation bytes (0x80 to 0xBF) and 0xFE and 0xFF count as length 1, which lets the walk step
// over them one byte at a time.
TEST_P(TextDrawLeadByte, SequenceLengthAtEveryRangeEdge) {
    EXPECT_EQ(TextDrawNode::SequenceLength(static_cast<unsigned char>(GetParam().lead)), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(Table, TextDrawLeadByte,
                         ::testing::Values(LeadCase{0x00, 1}, LeadCase{0x41, 1}, LeadCase{0x7F, 1},
                                           LeadCase{0x80, 1}, LeadCase{0xBF, 1}, LeadCase{0xC0, 2},
                                           LeadCase{0xDF, 2}, LeadCase{0xE0, 3}, LeadCase{0xEF, 3},
                                           LeadCase{0xF0, 4}, LeadCase{0xF7, 4}, LeadCase{0xF8, 5},
                                           LeadCase{0xFB, 5}, LeadCase{0xFC, 6}, LeadCase{0xFD, 6},
                                           LeadCase{0xFE, 1}, LeadCase{0xFF, 1}));

// --- the walk: lines and characters ---

struct WalkCase {
    const char* name;
    std::string text;
    // An empty inner list is a line without characters; an empty outer list means that the text
    // gave no line at all.
    Lines lines;
};

class TextDrawWalk : public TextDrawNodeTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(TextDrawWalk, OneLabelPerSequenceInLines) {
    TextDrawNode* node = TextDrawNode::create(GetParam().text, "Arial", kFont, engine::Size(),
                                              TextDrawNode::kHAlignCenter, TextDrawNode::kVAlignCenter, true);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Strings(node), GetParam().lines);
    // Every child is one of the character labels, at z 0, with the node's font.
    std::vector<engine::Label*> labels = Flat(node);
    // Equal counts, together with the parent check in the loop, show that the node has no children
    // besides its characters. The layout and colour tests can therefore look at the labels alone.
    ASSERT_EQ(node->getChildren().size(), labels.size());
    for (engine::Label* label : labels) {
        EXPECT_EQ(label->getParent(), node);
        EXPECT_EQ(label->getZOrder(), 0);
        EXPECT_EQ(label->getFontName(), "Arial");
        EXPECT_FLOAT_EQ(label->getFontSize(), kFont);
    }
}

// A break opens the next line only when more bytes follow: "ab\n" gives one line, "ab\n\ncd"
// three. A sequence cut short is dropped, as in "ab\xE3\x81", where the lead asks for three bytes
// and two remain; after a break it has already opened its line, so an empty one is left. When
// adding cases, mind that a hex escape swallows any hex digits after it: the "z" behind "\x80"
// ends the escape, an "a" would become part of it.
INSTANTIATE_TEST_SUITE_P(
    Table, TextDrawWalk,
    ::testing::Values(
        WalkCase{"Empty", "", {}}, WalkCase{"OneChar", "a", {{"a"}}},
        WalkCase{"TwoLines", "ab\ncd", {{"a", "b"}, {"c", "d"}}},
        WalkCase{"TwoBreaksGiveAnEmptyLine", "ab\n\ncd", {{"a", "b"}, {}, {"c", "d"}}},
        WalkCase{"BreakAtTheEndAddsNoLine", "ab\n", {{"a", "b"}}},
        WalkCase{"BreakAtTheStartGivesAnEmptyFirstLine", "\nab", {{}, {"a", "b"}}},
        WalkCase{"OnlyABreak", "\n", {{}}}, WalkCase{"SpacesAreCharacters", "a b", {{"a", " ", "b"}}},
        WalkCase{"Japanese",
                 "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\n\xE4\xB8\x96\xE7\x95\x8C",
                 {{"\xE3\x81\x93", "\xE3\x82\x93", "\xE3\x81\xAB", "\xE3\x81\xA1", "\xE3\x81\xAF"},
                  {"\xE4\xB8\x96", "\xE7\x95\x8C"}}},
        WalkCase{"OneToFourBytes",
                 "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80",
                 {{"a", "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x98\x80"}}},
        WalkCase{"FiveAndSixByteLeads",
                 "\xF8\x88\x80\x80\x80\xFC\x84\x80\x80\x80\x80z",
                 {{"\xF8\x88\x80\x80\x80", "\xFC\x84\x80\x80\x80\x80", "z"}}},
        WalkCase{"StrayContinuationAndFfAreSingleBytes", "\x80\xFF", {{"\x80", "\xFF"}}},
        WalkCase{"TruncatedTrailingSequenceEndsTheText", "ab\xE3\x81", {{"a", "b"}}},
        WalkCase{"TruncatedFourByteSequence", "\xE6\x97\xA5\xF0\x9F\x98", {{"\xE6\x97\xA5"}}},
        WalkCase{"TruncatedAfterABreakLeavesTheLineItBegan", "ab\n\xE3", {{"a", "b"}, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextDrawNodeTest, JapaneseCharactersAreDrawnWhole) {
    // Each label renders its own whole character: a split sequence would draw nothing or junk
    // narrower than a full-width glyph.
    TextDrawNode* node = TextDrawNode::create("\xE6\x97\xA5\xE6\x9C\xAC", "Arial", kFont, engine::Size(),
                                              TextDrawNode::kHAlignCenter, TextDrawNode::kVAlignCenter, true);
    // The yardstick is a narrow letter drawn with the same font and size, so the test holds for
    // whatever font the platform supplies.
    engine::Label* ascii = engine::Label::create("a", "Arial", kFont);
    for (engine::Label* label : Flat(node))
        EXPECT_GT(Width(label), Width(ascii)) << label->getString();
}

// --- layout ---

struct LayoutCase {
    const char* name;
    int hAlign, vAlign;
    // A zero size means no box: the lines are then aligned to the node's own origin instead of a
    // box's edges.
    engine::Size dimensions;
    // Left alignment: every line's left edge; right: every line's right edge; centre: the line's middle.
    float edge;
    // Centre y of the first and the second line (font 16, spacing 6).
    float y0, y1;
};

class TextDrawLayout : public TextDrawNodeTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(TextDrawLayout, LinesSitByTheirAlignment) {
    const LayoutCase& c = GetParam();
    TextDrawNode* node =
        TextDrawNode::create("Wide line\nab", "Arial", kFont, c.dimensions, c.hAlign, c.vAlign, true);
    // The spacing has to be set before setPosition, because it is setPosition that lays the lines
    // out, with the spacing it finds at that moment.
    node->m_lineSpacing = 6;
    node->setPosition(engine::Vec2(100, 200));
    EXPECT_EQ(node->getPosition(), engine::Vec2(100, 200));
    const float ys[2] = {c.y0, c.y1};
    ASSERT_EQ(node->GetLines().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& line = node->GetLines()[i];
        // A label's position is its centre, so half its width leads to the outer edge: the first
        // label gives the line's left edge, the last its right one.
        float left = line.front()->getPositionX() - Width(line.front()) / 2;
        float right = line.back()->getPositionX() + Width(line.back()) / 2;
        // Only the edge that the alignment fixes is compared, since the opposite one depends on
        // the font's widths. For centred lines the middle of both edges is taken.
        const float measured = c.hAlign == TextDrawNode::kHAlignLeft    ? left
                               : c.hAlign == TextDrawNode::kHAlignRight ? right
                                                                        : (left + right) / 2;
        EXPECT_FLOAT_EQ(measured, c.edge) << "line " << i;
        // Characters follow each other without gaps, all on the line's centre.
        float x = left;
        // Starts at the measured left edge and adds each width in turn, so a gap or an overlap
        // shows at the first label that is out of place.
        for (engine::Label* label : line) {
            EXPECT_FLOAT_EQ(label->getPositionX(), x + Width(label) / 2) << label->getString();
            EXPECT_FLOAT_EQ(label->getPositionY(), ys[i]) << label->getString();
            x += Width(label);
        }
    }
}

// The box is centred on the node's origin, so its edges lie at x = -100 and 100 and at y = 50 and
// -50.
const engine::Size kBox(200, 100);
const engine::Size kNone(0, 0);
constexpr int L = TextDrawNode::kHAlignLeft, C = TextDrawNode::kHAlignCenter, R = TextDrawNode::kHAlignRight;
constexpr int T = TextDrawNode::kVAlignTop, M = TextDrawNode::kVAlignCenter, B = TextDrawNode::kVAlignBottom;

// Lines are 16 + 6 = 22 apart. Top puts the first line's centre, not its upper edge, on the box's
// top: 50, then 28. Bottom puts the last line's centre one step above the box's bottom: -50 + 22 =
// -28, and the first at -6. Centre spreads them evenly about 0: 11 and -11. Without a box the same
// sums start from 0, which gives 0 and -22 for top, 44 and 22 for bottom.
INSTANTIATE_TEST_SUITE_P(Table, TextDrawLayout,
                         ::testing::Values(LayoutCase{"LeftTop", L, T, kBox, -100, 50, 28},
                                           LayoutCase{"LeftCentre", L, M, kBox, -100, 11, -11},
                                           LayoutCase{"LeftBottom", L, B, kBox, -100, -6, -28},
                                           LayoutCase{"CentreTop", C, T, kBox, 0, 50, 28},
                                           LayoutCase{"CentreCentre", C, M, kBox, 0, 11, -11},
                                           LayoutCase{"CentreBottom", C, B, kBox, 0, -6, -28},
                                           LayoutCase{"RightTop", R, T, kBox, 100, 50, 28},
                                           LayoutCase{"RightCentre", R, M, kBox, 100, 11, -11},
                                           LayoutCase{"RightBottom", R, B, kBox, 100, -6, -28},
                                           LayoutCase{"NoBoxLeftTop", L, T, kNone, 0, 0, -22},
                                           LayoutCase{"NoBoxCentreCentre", C, M, kNone, 0, 11, -11},
                                           LayoutCase{"NoBoxRightBottom", R, B, kNone, 0, 44, 22},
                                           LayoutCase{"NoBoxRightTop", R, T, kNone, 0, 0, -22},
                                           LayoutCase{"NoBoxLeftBottom", L, B, kNone, 0, 44, 22}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BlockCase {
    const char* name;
    std::string text;
    float spacing;
    // Height of the whole block: 16 for every line, empty ones included, plus the spacing between
    // neighbours. "ab\n\ncd" with spacing 6 gives 3 * 16 + 2 * 6 = 60.
    float height;
    // Centre y of each line, centre alignment.
    std::vector<float> ys;
};

class TextDrawBlock : public TextDrawNodeTest, public ::testing::WithParamInterface<BlockCase> {};

// Adds up the label widths of every line and compares them with GetLineWidth; the widest sum must
// be the content width. An empty line adds up to 0 but still has an entry in ys, so it is counted
// when the other lines are placed.
TEST_P(TextDrawBlock, ContentSizeIsTheBlockAndEmptyLinesTakeTheirHeight) {
    const BlockCase& c = GetParam();
    TextDrawNode* node = TextDrawNode::create(c.text, "Arial", kFont, engine::Size(),
                                              TextDrawNode::kHAlignCenter, TextDrawNode::kVAlignCenter, true);
    node->m_lineSpacing = c.spacing;
    // Placing the node at the origin is enough to run the layout; without this call the content
    // size would not be the block's.
    node->setPosition(engine::Vec2(0, 0));
    float widest = 0;
    ASSERT_EQ(node->GetLines().size(), c.ys.size());
    for (size_t i = 0; i < c.ys.size(); ++i) {
        float width = 0;
        for (engine::Label* label : node->GetLines()[i]) {
            width += Width(label);
            EXPECT_FLOAT_EQ(label->getPositionY(), c.ys[i]) << label->getString();
        }
        EXPECT_FLOAT_EQ(node->GetLineWidth(int(i)), width);
        widest = std::max(widest, width);
    }
    // Guards the width checks: if every label measured 0, they would all agree and prove nothing.
    EXPECT_GT(widest, 0);
    EXPECT_FLOAT_EQ(node->getContentSize().width, widest);
    EXPECT_FLOAT_EQ(node->getContentSize().height, c.height);
}

// Centres are 16 + spacing apart and symmetric about 0. With three lines and spacing 16 the step
// is 32, which gives 32, 0 and -32; an empty first line still pushes "abc" down to -11.
INSTANTIATE_TEST_SUITE_P(Table, TextDrawBlock,
                         ::testing::Values(BlockCase{"OneLine", "Hello", 6, 16, {0}},
                                           BlockCase{"TwoLines", "ab\nWider line", 6, 38, {11, -11}},
                                           BlockCase{"WidestIsLast", "a\nbb\nccc", 16, 80, {32, 0, -32}},
                                           BlockCase{"NoSpacing", "ab\ncd", 0, 32, {8, -8}},
                                           BlockCase{"EmptyMiddleLine", "ab\n\ncd", 6, 60, {22, 0, -22}},
                                           BlockCase{"EmptyFirstLine", "\nabc", 6, 38, {11, -11}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextDrawNodeTest, WidthsAreInPointsOnHdScreens) {
    // Builds and measures the same text under a given content scale. At scale 2 the glyphs have
    // about twice the pixels, so a width taken in pixels would come out near double, while the
    // height has to stay 16 at both scales.
    auto lineWidth = [](float scale) {
        engine::Director::shared()->setContentScaleFactor(scale);
        TextDrawNode* node = TextDrawNode::create("Hello there", "Arial", kFont, engine::Size(),
                                                  TextDrawNode::kHAlignLeft, TextDrawNode::kVAlignTop, true);
        node->setPosition(engine::Vec2(0, 0));
        EXPECT_FLOAT_EQ(node->getContentSize().height, kFont);
        return node->GetLineWidth(0);
    };
    const float sd = lineWidth(1);
    const float hd = lineWidth(2);
    // The director is shared, so the scale must go back to 1 or later tests would measure their
    // labels at scale 2.
    engine::Director::shared()->setContentScaleFactor(1);
    // Glyph advances round to whole pixels at each size, so allow a little.
    EXPECT_NEAR(hd, sd, sd * 0.15f);
}

// The content size follows the text and not the box: even with dimensions of 320 x 40, no lines
// means a size of 0 x 0.
TEST_F(TextDrawNodeTest, EmptyTextHasNoBlock) {
    TextDrawNode* node =
        TextDrawNode::create("", "Arial", kFont, engine::Size(320, 40), TextDrawNode::kHAlignCenter,
                             TextDrawNode::kVAlignCenter, false);
    node->m_lineSpacing = 6;
    node->setPosition(engine::Vec2(160, 136));
    EXPECT_EQ(node->getContentSize(), engine::Size(0, 0));
}

TEST_F(TextDrawNodeTest, MovingTheNodeLaysOutAgainWithTheSpacingThenSet) {
    TextDrawNode* node = TextDrawNode::create("ab\ncd", "Arial", kFont, engine::Size(),
                                              TextDrawNode::kHAlignCenter, TextDrawNode::kVAlignCenter, true);
    node->setPosition(engine::Vec2(10, 10));
    // The pointer is kept across the second layout on purpose: moving the node shifts the labels
    // it already has and does not make new ones.
    engine::Label* c = node->GetLines()[1][0];
    // With no spacing set the lines are 16 apart, so the second centre lies at -8. Setting 10
    // below moves nothing by itself; the next setPosition makes the step 26, the centre -13 and
    // the height 16 + 10 + 16 = 42.
    EXPECT_FLOAT_EQ(c->getPositionY(), -8);
    node->m_lineSpacing = 10;
    node->setPosition(engine::Vec2(20, 30));
    EXPECT_FLOAT_EQ(c->getPositionY(), -13);
    EXPECT_FLOAT_EQ(node->getContentSize().height, 42);
}

struct AnchorCase {
    const char* name;
    bool beforeLayout;
    engine::Vec2 anchor;
};

class TextDrawAnchor : public TextDrawNodeTest, public ::testing::WithParamInterface<AnchorCase> {};

// A node's anchor offset is its anchor times its content size. The size changes with every layout,
// so an offset worked out afresh each time would make the text jump; this checks that the offset
// is fixed at the moment the anchor is set.
TEST_P(TextDrawAnchor, TheLayoutsContentSizeDoesNotMoveTheText) {
    const AnchorCase& c = GetParam();
    engine::Scene* scene = runScene();
    TextDrawNode* node = TextDrawNode::create("ab\ncd", "Arial", 12, engine::Size(),
                                              TextDrawNode::kHAlignLeft, TextDrawNode::kVAlignCenter, true);
    node->m_lineSpacing = 6;
    scene->addChild(node);
    // Stays zero if the anchor comes first: nothing has been laid out yet, the content size is 0 x
    // 0, and any anchor times that is no shift.
    engine::Vec2 shift;
    if (c.beforeLayout) node->setAnchorPoint(c.anchor);
    node->setPosition(engine::Vec2(64, 144));
    if (!c.beforeLayout) {
        node->setAnchorPoint(c.anchor);
        // With font 12 and spacing 6 the block is 12 + 6 + 12 = 30 high, so an anchor of 0.5
        // shifts the text down by 15.
        shift = engine::Vec2(c.anchor.x * node->getContentSize().width,
                             c.anchor.y * node->getContentSize().height);
    }
    EXPECT_EQ(node->getAnchorPoint(), c.anchor);
    // The offset stays as it was when the anchor was set, through later layouts too.
    node->m_lineSpacing = 20;
    // The new spacing makes the block 12 + 20 + 12 = 44 high. An offset taken from this size would
    // be 22 and not 15, and the checks below would fail.
    node->setPosition(engine::Vec2(64, 144));
    engine::Label* a = node->GetLines()[0][0];
    // Read in world space, because the anchor offset does not show in the label's own position
    // within the node.
    engine::Vec2 world = a->getParent()->convertToWorldSpace(a->getPosition());
    EXPECT_NEAR(world.x, 64 + a->getPositionX() - shift.x, 1e-3);
    EXPECT_NEAR(world.y, 144 + a->getPositionY() - shift.y, 1e-3);
    // The lines are now 12 + 20 = 32 apart, which puts the first centre 16 above the block's
    // middle.
    EXPECT_NEAR(world.y, 144 + 16 - shift.y, 1e-3) << "first line's centre, block centred on the node's y";
}

INSTANTIATE_TEST_SUITE_P(Table, TextDrawAnchor,
                         ::testing::Values(AnchorCase{"BeforeLayoutShiftsNothing", true, {0, 0.5f}},
                                           AnchorCase{"CentreBeforeLayout", true, {0.5f, 0.5f}},
                                           AnchorCase{"AfterLayoutShiftsByTheSizeThen", false, {0.5f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the reveal ---

struct RevealCase {
    const char* name;
    // Seconds between two characters, and the length of every tick. The values other than 30 and 0
    // are binary fractions, so the sums are exact and no case hangs on rounding.
    float interval, dt;
    // Characters shown after each tick of the Show state; the last entry shows all five.
    std::vector<size_t> shown;
};

class TextDrawReveal : public TextDrawNodeTest, public ::testing::WithParamInterface<RevealCase> {};

TEST_P(TextDrawReveal, OneCharacterAtATimeInTextOrderThenIdle) {
    const RevealCase& c = GetParam();
    TextDrawNode* node =
        TextDrawNode::create("ab\ncde", "Arial", kFont, engine::Size(320, 40), TextDrawNode::kHAlignCenter,
                             TextDrawNode::kVAlignCenter, false);
    node->setPosition(engine::Vec2(160, 136));
    std::vector<engine::Label*> labels = Flat(node);
    // Ties the table to the text: the last entry has to be the number of characters in "ab\ncde",
    // or the idle check in the loop would look at the wrong tick.
    ASSERT_EQ(labels.size(), c.shown.back());
    for (engine::Label* label : labels)
        EXPECT_FALSE(label->isVisible());
    EXPECT_TRUE(node->IsStateIdle());
    // Ticking an idle node must not start the reveal; only Show does that.
    node->tick(c.dt);
    EXPECT_FALSE(labels[0]->isVisible()) << "nothing happens before Show";

    node->Show(c.interval);
    EXPECT_FALSE(node->IsStateIdle());
    // The tick after Show sets the reveal up and its time does not count. In TwoTicksPerInterval
    // the next tick therefore still shows 0 characters, since 0.125 is short of 0.25.
    node->tick(c.dt);
    EXPECT_EQ(node->GetState(), TextDrawNode::kStateShow);
    EXPECT_FALSE(labels[0]->isVisible()) << "the first tick only prepares";
    for (size_t tick = 0; tick < c.shown.size(); ++tick) {
        node->tick(c.dt);
        for (size_t k = 0; k < labels.size(); ++k)
            ASSERT_EQ(labels[k]->isVisible(), k < c.shown[tick]) << "tick " << tick + 1 << " label " << k;
        // The node has to turn idle in the very tick that shows the last character, neither a tick
        // sooner nor a tick later.
        ASSERT_EQ(node->IsStateIdle(), tick + 1 == c.shown.size()) << "tick " << tick + 1;
    }
}

// RemainderCarriesOver step by step, with 0.1875 per tick and 0.25 per character: 0.1875 shows
// none; 0.375 shows one and leaves 0.125; 0.3125 shows two and leaves 0.0625; 0.25 shows three and
// leaves 0; then the pattern starts over with 3, 4, 5. That third step also shows that reaching
// the interval exactly is enough. However long a frame is, it shows one character at most.
INSTANTIATE_TEST_SUITE_P(
    Table, TextDrawReveal,
    ::testing::Values(RevealCase{"OnePerInterval", 0.25f, 0.25f, {1, 2, 3, 4, 5}},
                      RevealCase{"TwoTicksPerInterval", 0.25f, 0.125f, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5}},
                      RevealCase{"RemainderCarriesOver", 0.25f, 0.1875f, {0, 1, 2, 3, 3, 4, 5}},
                      RevealCase{"SlowFramesStillOnePerTick", 0.125f, 1.0f, {1, 2, 3, 4, 5}},
                      RevealCase{"HugeFrameStillOnePerTick", 0.125f, 30.0f, {1, 2, 3, 4, 5}},
                      RevealCase{"ZeroInterval", 0.0f, 0.0f, {1, 2, 3, 4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextDrawNodeTest, RevealedCharacterFadesInOverATenthOfASecond) {
    engine::Scene* scene = runScene();
    TextDrawNode* node =
        TextDrawNode::create("ab", "Arial", kFont, engine::Size(), TextDrawNode::kHAlignCenter,
                             TextDrawNode::kVAlignCenter, false);
    node->setPosition(engine::Vec2(160, 240));
    scene->addChild(node);
    node->Show(0.5f);
    // The preparing tick, given no time; the next one passes the whole interval and shows the
    // first character.
    node->tick(0);
    node->tick(0.5f);
    engine::Label* a = node->GetLines()[0][0];
    engine::Label* b = node->GetLines()[0][1];
    EXPECT_TRUE(a->isVisible());
    // The character becomes visible and fully transparent in the same tick, so it does not flash
    // up before its fade begins.
    EXPECT_EQ(a->getOpacity(), 0);
    frames(1, 0.05f); // a new action's first step is a zero step
    // Half of the 0.1 s fade is done here, hence an opacity strictly between the ends; the frame
    // after it completes the fade.
    frames(1, 0.05f);
    EXPECT_GT(a->getOpacity(), 0);
    EXPECT_LT(a->getOpacity(), 255);
    frames(1, 0.05f);
    EXPECT_EQ(a->getOpacity(), 255);
    // The second character is due only after another 0.5 s, far more than the three frames above.
    EXPECT_FALSE(b->isVisible());
}

TEST_F(TextDrawNodeTest, ShowAgainReplaysFromTheFirstCharacter) {
    engine::Scene* scene = runScene();
    TextDrawNode* node =
        TextDrawNode::create("ab", "Arial", kFont, engine::Size(), TextDrawNode::kHAlignCenter,
                             TextDrawNode::kVAlignCenter, false);
    node->setPosition(engine::Vec2(160, 240));
    scene->addChild(node);
    node->Show(0.25f);
    // Three ticks: one to prepare and one for each of the two characters.
    for (int i = 0; i < 3; ++i)
        node->tick(0.25f);
    ASSERT_TRUE(node->IsStateIdle());
    // Half a second of frames lets both fades run out, so an opacity of 0 later on can come only
    // from the replay.
    frames(10, 0.05f);
    engine::Label* a = node->GetLines()[0][0];
    engine::Label* b = node->GetLines()[0][1];
    ASSERT_EQ(b->getOpacity(), 255);
    node->Show(0.25f);
    node->tick(0.25f);
    node->tick(0.25f);
    EXPECT_EQ(a->getOpacity(), 0) << "the first character fades in again";
    // The replay touches a character only when its turn comes, so the second one keeps the opacity
    // it had.
    EXPECT_EQ(b->getOpacity(), 255);
    EXPECT_FALSE(node->IsStateIdle());
}

TEST_F(TextDrawNodeTest, RevealPassesOverEmptyLines) {
    TextDrawNode* node =
        TextDrawNode::create("\na\n\nb\n", "Arial", kFont, engine::Size(), TextDrawNode::kHAlignCenter,
                             TextDrawNode::kVAlignCenter, false);
    node->setPosition(engine::Vec2(0, 0));
    engine::Label* a = node->GetLines()[1][0];
    engine::Label* b = node->GetLines()[3][0];
    node->Show(1);
    node->tick(1);
    node->tick(1);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(node->IsStateIdle());
    // One interval after "a" comes "b": the empty line between them costs no tick and no time of
    // its own.
    node->tick(1);
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(node->IsStateIdle());
}

// With nothing to show, the node must still find its way back to idle, or a caller waiting on
// IsStateIdle would wait for good. It takes the preparing tick and one more.
TEST_F(TextDrawNodeTest, EmptyTextRevealEndsAtOnce) {
    TextDrawNode* node = TextDrawNode::create("", "Arial", kFont, engine::Size(), TextDrawNode::kHAlignCenter,
                                              TextDrawNode::kVAlignCenter, false);
    node->Show(0.1f);
    node->tick(0.1f);
    node->tick(0.1f);
    EXPECT_TRUE(node->IsStateIdle());
}

// --- colour and opacity ---

TEST_F(TextDrawNodeTest, ColourReachesCharactersNotYetRevealed) {
    TextDrawNode* node =
        TextDrawNode::create("ab\nc", "Arial", kFont, engine::Size(320, 40), TextDrawNode::kHAlignCenter,
                             TextDrawNode::kVAlignCenter, false);
    // Set while the labels are still hidden and before the first layout; neither the layout nor
    // the reveal may put the old colour back.
    node->setColor(engine::Color3B(10, 20, 30));
    node->m_lineSpacing = 6;
    node->setPosition(engine::Vec2(160, 136));
    EXPECT_EQ(node->getColor(), engine::Color3B(10, 20, 30));
    node->Show(0.1f);
    // These two ticks show only "a", so the loop below checks "b" and "c" while they are still
    // hidden.
    node->tick(0.1f);
    node->tick(0.1f);
    for (engine::Label* label : Flat(node))
        EXPECT_EQ(label->getColor(), engine::Color3B(10, 20, 30));
    node->setColor(engine::Color3B(255, 0, 0));
    for (engine::Label* label : Flat(node))
        EXPECT_EQ(label->getColor(), engine::Color3B(255, 0, 0));
}

// Setting a value on the node passes it on to the labels, as they are what is drawn. The flag
// starts out false, so going to true and back to false checks both directions.
TEST_F(TextDrawNodeTest, OpacityAndItsRgbFlagReachEveryCharacter) {
    TextDrawNode* node = TextDrawNode::create("ab\nc", "Arial", kFont, engine::Size(),
                                              TextDrawNode::kHAlignCenter, TextDrawNode::kVAlignCenter, true);
    EXPECT_FALSE(node->isOpacityModifyRGB());
    for (uint8_t value : {uint8_t(0), uint8_t(77), uint8_t(255)}) {
        node->setOpacity(value);
        EXPECT_EQ(node->getOpacity(), value);
        for (engine::Label* label : Flat(node))
            EXPECT_EQ(label->getOpacity(), value);
    }
    for (bool flag : {true, false}) {
        node->setOpacityModifyRGB(flag);
        EXPECT_EQ(node->isOpacityModifyRGB(), flag);
        for (engine::Label* label : Flat(node))
            EXPECT_EQ(label->isOpacityModifyRGB(), flag);
    }
}

TEST_F(TextDrawNodeTest, FadeActionOnTheNodeFadesItsCharacters) {
    engine::Scene* scene = runScene();
    TextDrawNode* node = TextDrawNode::create("ab", "Arial", kFont, engine::Size(),
                                              TextDrawNode::kHAlignCenter, TextDrawNode::kVAlignCenter, true);
    node->setPosition(engine::Vec2(160, 240));
    scene->addChild(node);
    // Starts the node transparent, so that reaching 255 can only be the action's work.
    node->setOpacity(0);
    // The action works on the node alone and knows nothing of its labels; they follow because
    // every opacity set on the node is handed down.
    node->runAction(engine::FadeTo::create(0.1f, 255));
    // Three frames of 0.05 s for a 0.1 s fade, because the first step of a new action takes no
    // time.
    frames(3, 0.05f);
    for (engine::Label* label : Flat(node))
        EXPECT_EQ(label->getOpacity(), 255);
}

} // namespace
