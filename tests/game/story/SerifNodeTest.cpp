// The speech bubble: fitting the window to the text, the window itself, the tail and its flip,
// and colour and opacity reaching every part. Text widths are measured from the bubble's own text.
#include "game/story/SerifNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/story/TextDrawNode.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Adds nothing to GameTest; the plain tests and the parameterised fixtures below all derive from
// it, so they share one SetUp.
class SerifNodeTest : public GameTest {};

// Adds up the texture widths of the labels on each line and keeps the largest sum, so the expected
// bubble width follows from the text as rendered and no font-dependent number is written into the
// tables. Text without lines gives 0.
float WidestLine(const TextDrawNode* text) {
    float widest = 0;
    for (const auto& line : text->GetLines()) {
        float width = 0;
        for (const engine::Label* label : line)
            width += label->getTexture()->getContentSize().width;
        widest = std::max(widest, width);
    }
    return widest;
}

// --- fitting ---

struct FitCase {
    const char* name;
    // A "\n" in the text starts a new line of the bubble.
    std::string text;
    // A width of 0 or -1 asks the bubble to fit its text; the height given with it is then
    // ignored.
    engine::Size size;
    // 40 for one line and 22 more for each further one, which equals the font size 16 plus the
    // line spacing 6: three lines give 40 + 2 * 22 = 84.
    float height;
    // The width is the text's widest line + 32, but never below 96.
    bool narrowestWidth;
};

// WithParamInterface adds GetParam() to the ordinary fixture, so the table cases run with the same
// SetUp as the TEST_F ones.
class SerifFit : public SerifNodeTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(SerifFit, WindowFitsTheText) {
    const FitCase& c = GetParam();
    SerifNode* bubble = SerifNode::create(c.text, c.size, engine::Point(0, -1), 1);
    ASSERT_NE(bubble, nullptr);
    float textWidth = WidestLine(bubble->GetTextNode());
    // A zero width would mean that nothing was measured, and the short-text branch would then pass
    // without proving anything.
    ASSERT_GT(textWidth, 0);
    if (c.narrowestWidth) {
        // The minimum of 96 only shows when the text is narrower than 96 - 32 = 64. Checking this
        // first makes a font change fail with a clear message and not as a wrong bubble width.
        ASSERT_LT(textWidth + 32, 96) << "the case needs a short text";
        EXPECT_FLOAT_EQ(bubble->GetSize().width, 96);
    } else {
        ASSERT_GT(textWidth + 32, 96) << "the case needs a long text";
        EXPECT_FLOAT_EQ(bubble->GetSize().width, textWidth + 32);
    }
    EXPECT_FLOAT_EQ(bubble->GetSize().height, c.height);
    ASSERT_NE(bubble->GetWindow(), nullptr);
    // The window must be stretched to the computed size; a right GetSize() alone would not show
    // that.
    EXPECT_EQ(bubble->GetWindow()->getPreferredSize(), bubble->GetSize());
}

// The names become part of the test names, so they may hold only letters and digits and must
// differ from each other. {0, 300} shows that a zero width drops the given height too: the result
// is 40, not 300.
INSTANTIATE_TEST_SUITE_P(
    Table, SerifFit,
    ::testing::Values(FitCase{"OneLineIs40High", "A long line of speech here", {-1, -1}, 40, false},
                      FitCase{"ShortSpeechIs96Wide", "Hi", {-1, -1}, 40, true},
                      FitCase{"ZeroWidthAlsoFits", "Hi", {0, 0}, 40, true},
                      FitCase{"ZeroWidthIgnoresTheHeight", "Hi", {0, 300}, 40, true},
                      FitCase{"TwoLines", "Hi\nthere", {-1, -1}, 62, true},
                      FitCase{
                          "ThreeLinesLongest", "Hi\nthere\nA long line of speech here", {-1, -1}, 84, false},
                      FitCase{"Japanese",
                              "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF"
                              "\xE3\x80\x81\xE4\xB8\x96\xE7\x95\x8C",
                              {-1, -1},
                              40,
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

struct GivenSizeCase {
    const char* name;
    engine::Size size;
    // 0 asks for bare text, without window or tail.
    float ledgeScale;
    // Whether a window is expected; the tail is expected exactly when the window is.
    bool window;
};

class SerifGivenSize : public SerifNodeTest, public ::testing::WithParamInterface<GivenSizeCase> {};

TEST_P(SerifGivenSize, SizeIsKeptAsGiven) {
    const GivenSizeCase& c = GetParam();
    SerifNode* bubble =
        SerifNode::create("A long line of speech here", c.size, engine::Point(0, -32), c.ledgeScale);
    // Holds for bare text with {-1, -1} as well: without a window no fitting takes place and the
    // size reads back as (-1, -1).
    EXPECT_EQ(bubble->GetSize(), c.size);
    EXPECT_EQ(bubble->GetWindow() != nullptr, c.window);
    EXPECT_EQ(bubble->GetLedgeSprite() != nullptr, c.window);
    if (c.window) {
        EXPECT_EQ(bubble->GetWindow()->getPreferredSize(), c.size);
    } else {
        // Comparing the whole child list also catches a part that was created but has no getter.
        EXPECT_EQ(bubble->getChildren(), std::vector<engine::Node*>{bubble->GetTextNode()})
            << "only the text";
    }
}

// The 40 x 20 case is smaller than both its text and the fitted minimum width of 96, so neither
// limit may touch a size that the caller gives.
INSTANTIATE_TEST_SUITE_P(Table, SerifGivenSize,
                         ::testing::Values(GivenSizeCase{"OpeningBubble", {136, 56}, 0.5f, true},
                                           GivenSizeCase{"EndingBubble", {192, 48}, 1, true},
                                           GivenSizeCase{"NarrowerThanTheText", {40, 20}, 1, true},
                                           GivenSizeCase{"BareTextFitSize", {-1, -1}, 0, false},
                                           GivenSizeCase{"BareTextGivenSize", {136, 56}, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the parts ---

TEST_F(SerifNodeTest, TextOnWindowOnTailAllCentred) {
    SerifNode* bubble = SerifNode::create("Hello", engine::Size(-1, -1), engine::Point(0, -1), 1);
    TextDrawNode* text = bubble->GetTextNode();
    engine::Scale9Sprite* window = bubble->GetWindow();
    engine::Sprite* tail = bubble->GetLedgeSprite();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(tail, nullptr);
    // Drawing order: the window, then the tail, then the text.
    EXPECT_EQ(bubble->getChildren(), (std::vector<engine::Node*>{window, tail, text}));
    // Window and tail share Z 0, so only their order in the child list puts the tail over the
    // window. The text's 10 keeps it above both.
    EXPECT_EQ(window->getZOrder(), 0);
    EXPECT_EQ(tail->getZOrder(), 0);
    EXPECT_EQ(text->getZOrder(), 10);

    EXPECT_EQ(text->getPosition(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(text->m_lineSpacing, 6);
    // at() throws if the text has no line or no label, so an empty text fails here and does not
    // read past the end.
    const engine::Label* h = text->GetLines().at(0).at(0);
    EXPECT_EQ(h->getFontName(), "Arial");
    EXPECT_FLOAT_EQ(h->getFontSize(), 16);
    EXPECT_TRUE(h->isVisible());
    // The text is centred both ways on the bubble's centre.
    const auto& line = text->GetLines()[0];
    // Label positions are centres, so half a width leads to the outer edges. Edges at -20 and 20
    // add up to 0; any shift to one side leaves twice that shift, whatever the width of the text.
    float left = line.front()->getPositionX() - line.front()->getContentSize().width / 2;
    float right = line.back()->getPositionX() + line.back()->getContentSize().width / 2;
    EXPECT_NEAR(left + right, 0, 1e-3);
    EXPECT_FLOAT_EQ(h->getPositionY(), 0);

    EXPECT_EQ(window->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(window->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // The middle 16 x 16 of the picture is what stretches; the border around it keeps its size at
    // any window size.
    EXPECT_EQ(window->getCentreRegion(), engine::Rect(16, 16, 16, 16));
    EXPECT_EQ(window->getContentSize(), bubble->GetSize());

    // The tail is an 18 x 18 piece of the shared sheet. The join test below relies on this width
    // when it takes 9 * ledgeScale to each side.
    EXPECT_EQ(tail->getTextureRect(), engine::Rect(331, 7, 18, 18));
    EXPECT_NE(tail->getTexture()->getPath().find("main.png"), std::string::npos);
}

struct LedgeCase {
    const char* name;
    engine::Size size;
    // A y of exactly -1 asks for the default place below the window; any other y is used as given.
    // The x is kept in both cases.
    engine::Point ledge;
    float scale;
    engine::Point expected;
    bool flipped;
};

class SerifLedge : public SerifNodeTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(SerifLedge, TailPlacedScaledAndFlippedAboveTheWindow) {
    const LedgeCase& c = GetParam();
    SerifNode* bubble = SerifNode::create("Hi", c.size, c.ledge, c.scale);
    engine::Sprite* tail = bubble->GetLedgeSprite();
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->getPosition(), c.expected);
    // GetLedgePos() must return the resolved place, not the -1 that was passed in.
    EXPECT_EQ(bubble->GetLedgePos(), c.expected);
    EXPECT_FLOAT_EQ(tail->getScaleX(), c.scale);
    EXPECT_FLOAT_EQ(tail->getScaleY(), c.scale);
    // The sign of the resolved y decides the flip: 0 and above flips the tail to point up, while
    // -0.5 leaves it pointing down.
    EXPECT_EQ(tail->isFlipY(), c.flipped);
    EXPECT_FALSE(tail->isFlipX());
}

// The default y is -(height / 2 + 8 * scale). A height of 48 at half scale gives -(24 + 4) = -28,
// and a height of 56 at full scale gives -(28 + 8) = -36.
INSTANTIATE_TEST_SUITE_P(Table, SerifLedge,
                         ::testing::Values(
                             // A fitted one-line bubble is 40 high: the tail hangs 8 + 20 below the centre.
                             LedgeCase{"DefaultBelowFitted", {-1, -1}, {0, -1}, 1, {0, -28}, false},
                             LedgeCase{"DefaultBelowHalfScale", {192, 48}, {0, -1}, 0.5f, {0, -28}, false},
                             LedgeCase{"DefaultBelowKeepsX", {136, 56}, {12, -1}, 1, {12, -36}, false},
                             LedgeCase{"GivenBelow", {136, 56}, {0, -32}, 0.5f, {0, -32}, false},
                             LedgeCase{"TalkEngineAboveAtZero", {136, 56}, {0, 0}, 1, {0, 0}, true},
                             LedgeCase{"Above", {136, 56}, {-20, 40}, 1, {-20, 40}, true},
                             LedgeCase{"JustBelowZero", {136, 56}, {0, -0.5f}, 1, {0, -0.5f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The flip is settled at creation. Moving the tail to the other side of the centre later leaves it
// pointing as before, so a caller who wants it turned needs a new bubble.
TEST_F(SerifNodeTest, SetLedgePosMovesTheTailButKeepsItsFlip) {
    SerifNode* below = SerifNode::create("Hi", engine::Size(-1, -1), engine::Point(0, -1), 1);
    below->SetLedgePos(engine::Point(30, 50));
    EXPECT_EQ(below->GetLedgeSprite()->getPosition(), engine::Vec2(30, 50));
    EXPECT_FALSE(below->GetLedgeSprite()->isFlipY());

    SerifNode* above = SerifNode::create("Hi", engine::Size(-1, -1), engine::Point(0, 0), 1);
    above->SetLedgePos(engine::Point(-10, -60));
    EXPECT_EQ(above->GetLedgeSprite()->getPosition(), engine::Vec2(-10, -60));
    EXPECT_TRUE(above->GetLedgeSprite()->isFlipY());

    // With scale 0 there is no tail to move: the call must do nothing, and must not create one.
    SerifNode* bare = SerifNode::create("Hi", engine::Size(-1, -1), engine::Point(0, 0), 0);
    bare->SetLedgePos(engine::Point(5, 5));
    EXPECT_EQ(bare->GetLedgeSprite(), nullptr);
    EXPECT_EQ(bare->getChildren(), std::vector<engine::Node*>{bare->GetTextNode()});
}

// --- colour and opacity ---

struct PartsCase {
    const char* name;
    float ledgeScale;
};

class SerifParts : public SerifNodeTest, public ::testing::WithParamInterface<PartsCase> {};

TEST_P(SerifParts, ColourAndOpacityReachEveryPart) {
    // Two lines, so that a change reaching only the first line's labels is noticed.
    SerifNode* bubble =
        SerifNode::create("Hi\nyou", engine::Size(-1, -1), engine::Point(0, -1), GetParam().ledgeScale);
    // Labels, window and tail share this interface, so one loop can check them all. The pointers
    // are borrowed; the bubble must outlive the list.
    std::vector<engine::RGBAProtocol*> parts;
    for (const auto& line : bubble->GetTextNode()->GetLines())
        for (engine::Label* label : line)
            parts.push_back(label);
    // Bare text has neither part, and a null pointer in the list would crash the loops below.
    if (bubble->GetWindow()) parts.push_back(bubble->GetWindow());
    if (bubble->GetLedgeSprite()) parts.push_back(bubble->GetLedgeSprite());

    EXPECT_EQ(bubble->getOpacity(), 255);
    EXPECT_FALSE(bubble->isOpacityModifyRGB());
    for (engine::RGBAProtocol* part : parts)
        EXPECT_EQ(part->getOpacity(), 255);

    // The colour is set while the opacity is 0 and must still read back as (1, 2, 3), not scaled
    // down by the opacity, even with the modify flag on.
    bubble->setOpacity(0);
    bubble->setColor(engine::Color3B(1, 2, 3));
    bubble->setOpacityModifyRGB(true);
    EXPECT_EQ(bubble->getOpacity(), 0);
    EXPECT_EQ(bubble->getColor(), engine::Color3B(1, 2, 3));
    EXPECT_TRUE(bubble->isOpacityModifyRGB());
    for (engine::RGBAProtocol* part : parts) {
        EXPECT_EQ(part->getOpacity(), 0);
        EXPECT_EQ(part->getColor(), engine::Color3B(1, 2, 3));
        EXPECT_TRUE(part->isOpacityModifyRGB());
    }
    // Going from 0 to 200 shows that opacity is set outright and not multiplied into the earlier
    // value, which would stay 0.
    bubble->setOpacity(200);
    for (engine::RGBAProtocol* part : parts)
        EXPECT_EQ(part->getOpacity(), 200);
}

INSTANTIATE_TEST_SUITE_P(Table, SerifParts,
                         ::testing::Values(PartsCase{"Bubble", 1}, PartsCase{"BareText", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the tail's join, drawn ---

struct JoinCase {
    const char* name;
    // The frame in screen pixels; the scene itself is laid out in points.
    int width, height;
    float contentScale; // 2: the hd pictures
    engine::Point ledge;
    float ledgeScale;
};

// GoogleTest finds this through the argument's namespace and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.name;
}

class SerifTailJoin : public SerifNodeTest, public ::testing::WithParamInterface<JoinCase> {
protected:
    // The texture cache and the resource directory are shared by the whole process. Both are reset
    // so that later tests do not get pictures loaded for the hd case.
    void TearDown() override {
        engine::TextureCache::shared()->removeAllTextures();
        engine::FileUtils::shared()->setResourceDirectory("");
        SerifNodeTest::TearDown();
    }
};

// Where the tail meets the window, the window's fill runs on into the tail's: no line of the
// window's outline (nor a part of one) crosses the tail's top, at the sizes that showed one.
TEST_P(SerifTailJoin, WindowOpensIntoTheTail) {
    const JoinCase& c = GetParam();
    // Must come before any sprite is created, since the directory decides which pictures get
    // loaded.
    engine::FileUtils::shared()->setResourceDirectory(c.contentScale == 2 ? "hd" : "");
    auto* d = engine::Director::shared();
    d->setFrameSize(engine::Size(float(c.width), float(c.height)));
    d->setContentScaleFactor(c.contentScale);
    // The backend gets the same pixel size as the frame, so that viewport coordinates can index
    // the image read back.
    d->setRenderBackend(engine::createHeadlessRenderBackend(c.width, c.height));
    engine::Scene* scene = runScene();
    // An opaque green backdrop has no red, so a sample that misses the bubble cannot pass for the
    // window's fill.
    scene->addChild(engine::LayerColor::create(engine::Color4B(0, 255, 0, 255)));
    // The opening's bubble where it comes to rest.
    const engine::Size size(136, 56);
    const engine::Vec2 at(160, 324);
    SerifNode* bubble = SerifNode::create("Hi", size, c.ledge, c.ledgeScale);
    bubble->setPosition(at);
    scene->addChild(bubble, 1);
    d->drawScene();
    engine::Image frame;
    ASSERT_TRUE(d->getRenderBackend()->readFrame(frame));
    const engine::Viewport v = d->viewport();
    const float bottom = at.y - size.height / 2;
    const float tailX = at.x + bubble->GetLedgePos().x;
    const uint8_t* fill =
        frame.pixel(int(v.toPixels({tailX, bottom + 3}).x), int(v.toPixels({tailX, bottom + 3}).y));
    ASSERT_GT(fill[0], 200) << "3 points inside the window is the window's fill";
    // The window's bottom outline is one picture pixel deep; rows whose centres lie more than
    // half a screen pixel above it are clear of it.
    const float clear = bottom + 1 / c.contentScale + 0.45f / v.scale;
    // seam counts outline pixels across the tail's middle, standing those that rise above the
    // window's own outline. At a content and viewport scale of 1 the window's bottom is 324 - 28 =
    // 296, so standing starts at 296 + 1 + 0.45 = 297.45 and ends at 299.
    int seam = 0, standing = 0;
    // Points count y upwards and pixels count it downwards, so the box's top left comes from the
    // higher y. It spans the tail's full width, from 3 points inside the window to 1 below its
    // edge.
    const engine::Vec2 tl = v.toPixels({tailX - 9 * c.ledgeScale, bottom + 3}),
                       br = v.toPixels({tailX + 9 * c.ledgeScale, bottom - 1});
    for (int y = int(tl.y); y < int(br.y); ++y)
        for (int x = int(tl.x); x < int(br.x); ++x) {
            // The pixel's centre in points.
            const float px = (float(x) + 0.5f - v.offsetX) / v.scale;
            // Undoes toPixels: the row is flipped, then the offset and the scale are taken out. In
            // a 480 high frame at scale 1 without offset, row 181 has its centre at 480 - 181.5 =
            // 298.5.
            const float py = (float(v.pixelHeight) - (float(y) + 0.5f) - v.offsetY) / v.scale;
            // A pixel counts as dark when its red or green is more than 12 levels from the fill's
            // in either direction, so green backdrop showing through counts as well.
            const uint8_t* p = frame.pixel(x, y);
            const bool dark =
                std::abs(int(p[0]) - int(fill[0])) > 12 || std::abs(int(p[1]) - int(fill[1])) > 12;
            // Down the tail's middle, from inside the window to half a point below its edge.
            seam += dark && std::abs(px - tailX) <= 1 && py <= bottom + 3 && py >= bottom - 0.5f;
            // Nothing of the tail's own outline stands above the window's.
            standing += dark && std::abs(px - tailX) <= 8 * c.ledgeScale && py >= clear && py <= bottom + 3;
        }
    EXPECT_EQ(seam, 0) << c.width << " x " << c.height << ": the window's outline shows across the tail";
    EXPECT_EQ(standing, 0) << c.width << " x " << c.height << ": the tail's outline stands into the window";
}

// In both placements the tail's top reaches just into the window, whose edge is 28 below the
// centre: -32 + 4.5 = -27.5 for the half-size tail and -36 + 9 = -27 for the full one. The 720
// wide frame has 720 / 320 = 2.25 pixels to a point across, so edges there need not fall on whole
// pixels.
INSTANTIATE_TEST_SUITE_P(Table, SerifTailJoin,
                         ::testing::Values(
                             // The opening's half-size tail, given 32 below the centre.
                             JoinCase{"Half320x480", 320, 480, 1, {0, -32}, 0.5f},
                             JoinCase{"Half640x960", 640, 960, 2, {0, -32}, 0.5f},
                             JoinCase{"Half720x1280", 720, 1280, 2, {0, -32}, 0.5f},
                             // A full-size tail just below the window, as in the room.
                             JoinCase{"Full320x480", 320, 480, 1, {0, -1}, 1},
                             JoinCase{"Full640x960", 640, 960, 2, {0, -1}, 1},
                             JoinCase{"Full720x1280", 720, 1280, 2, {0, -1}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
