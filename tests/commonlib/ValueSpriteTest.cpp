/*
 * Checks how ValueSprite turns a number into digit sprites inside a shared batch node. A helper
 * builds a field from a description of its layout, the test sets values, and a second helper
 * compares the batch's children with the expected text: glyph, slot, scale, depth and visibility.
 * Further tests cover switching commas on later, reuse of the sprites, and their removal when the
 * field is destroyed. The batch must hold only the field's own sprites while the text is being
 * compared.
 */
#include "commonlib/ValueSprite.h"
#include "engine/core/Director.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Field {
    int digitCount, pitch, maximum;
    // Place of the glyph 0 in the texture; the others follow to its right, one width apart. For
    // kMoney a 4 starts at x = 84 + 4 * 12 = 132.
    Rect digitRect;
    float scale;
    int zOrder;
    bool commas;
    // Positions are given from the top and sprites placed from the bottom, so with a height of 480
    // the field's y of 30 becomes 450.
    float winHeight;
};

// The status bar's two fields, and one with other numbers so that nothing hides behind them.
const Field kMoney{6, 10, 999999, Rect(84, 164, 12, 24), 1.0f, 0, true, 480};
const Field kMonth{2, 10, 12, Rect(84, 168, 12, 16), 1.0f, 0, false, 480};
const Field kOther{3, 14, 500, Rect(4, 2, 8, 10), 2.0f, 5, false, 568};

const Point kPosition(40, 30);

class ValueSpriteTest : public ::testing::Test {
protected:
    // The design size is shared by all tests, and make() may have changed it. The pool is drained
    // only here, after the test body's ValueSprite has gone, since that object works on the batch
    // until its end.
    void TearDown() override {
        Director::shared()->setDesignResolutionSize(Size(320, 480));
        AutoreleasePool::shared().drain();
    }

    std::unique_ptr<ValueSprite> make(const Field& f) {
        Director::shared()->setDesignResolutionSize(Size(320, f.winHeight));
        // A blank image is enough, because the tests compare texture rectangles and never pixels.
        m_batch = SpriteBatchNode::createWithTexture(Texture2D::createWithImage(Image(256, 256), 1));
        auto value = ValueSprite::create(ValueSprite::kTypeRight, m_batch, kPosition, f.zOrder, f.digitCount,
                                         f.pitch, f.maximum, f.digitRect, f.scale, false);
        if (f.commas) value->SetEnableCanma();
        return value;
    }

    Sprite* sprite(size_t i) const { return static_cast<Sprite*>(m_batch->getChildren().at(i)); }

    // text must show with its first character in slot firstSlot (slot k lies k pitches right of
    // the position), every other sprite of the batch hidden.
    void expectShown(const Field& f, const std::string& text, int firstSlot) const {
        // The batch may hold more sprites than the text has characters, left from a longer value,
        // but those must be hidden.
        ASSERT_GE(m_batch->getChildrenCount(), text.size());
        for (size_t i = 0; i < m_batch->getChildrenCount(); ++i) {
            SCOPED_TRACE("sprite " + std::to_string(i));
            Sprite* s = sprite(i);
            if (i >= text.size()) {
                EXPECT_FALSE(s->isVisible());
                continue;
            }
            // The comma is the eleventh glyph of the strip, directly after the 9.
            int glyph = text[i] == ',' ? 10 : text[i] - '0';
            const Rect& d = f.digitRect;
            EXPECT_EQ(s->getTextureRect(),
                      Rect(d.origin.x + glyph * d.size.width, d.origin.y, d.size.width, d.size.height))
                << "glyph of '" << text[i] << "'";
            EXPECT_TRUE(s->isVisible());
            EXPECT_EQ(s->getPosition(),
                      Vec2(kPosition.x + float(f.pitch * (firstSlot + int(i))), f.winHeight - kPosition.y));
            EXPECT_EQ(s->getScaleX(), f.scale);
            EXPECT_EQ(s->getScaleY(), f.scale);
            EXPECT_EQ(s->getZOrder(), f.zOrder);
            EXPECT_EQ(s->getTexture(), m_batch->getTexture());
        }
    }

    SpriteBatchNode* m_batch = nullptr;
};

struct ShowCase {
    const char* name;
    const Field* field;
    std::vector<int> values; // set in order; none: as created
    const char* shown;
    // The last character sits in slot digitCount, so this is digitCount + 1 minus the text's
    // length. "1,234" in the six-digit field starts in slot 6 + 1 - 5 = 2, and "999,999" fills
    // slots 0 to 6.
    int firstSlot;
    // What GetValue must return, which is the clamped number and not the one passed in: 1000000
    // gives 999999, and -5 gives 0.
    int value;
};

const ShowCase kShowCases[] = {
    {"MoneyStartsAtZeroInTheLastSlot", &kMoney, {}, "0", 6, 0},
    {"MoneyZero", &kMoney, {0}, "0", 6, 0},
    {"MoneyHundredsHaveNoComma", &kMoney, {999}, "999", 4, 999},
    {"MoneyThousandsGetAComma", &kMoney, {1234}, "1,234", 2, 1234},
    {"MoneySixDigitsStartInSlotZero", &kMoney, {567890}, "567,890", 0, 567890},
    {"MoneyAboveTheMaximumIsClamped", &kMoney, {1000000}, "999,999", 0, 999999},
    {"MoneyShorterAfterLongerHidesTheRest", &kMoney, {1000000, 7}, "7", 6, 7},
    {"MoneyNegativeShowsZero", &kMoney, {-5}, "0", 6, 0},
    {"MonthOneDigitInSlotTwo", &kMonth, {4}, "4", 2, 4},
    {"MonthTwoDigitsInSlotsOneAndTwo", &kMonth, {12}, "12", 1, 12},
    {"MonthAboveTheMaximumIsClamped", &kMonth, {13}, "12", 1, 12},
    {"MonthShorterAfterLonger", &kMonth, {12, 3}, "3", 2, 3},
    {"OtherFieldNoCommas", &kOther, {4321}, "500", 1, 500},
    {"OtherFieldShortValue", &kOther, {77}, "77", 2, 77},
};

void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class ValueSpriteShows : public ValueSpriteTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ValueSpriteShows, TextInItsSlots) {
    const ShowCase& c = GetParam();
    // Must stay alive until the checks are done, because destroying it takes its sprites out of
    // the batch.
    auto value = make(*c.field);
    for (int v : c.values)
        value->SetValue(v);
    expectShown(*c.field, c.shown, c.firstSlot);
    EXPECT_EQ(value->GetValue(), c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, ValueSpriteShows, ::testing::ValuesIn(kShowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ValueSpriteTest, EnablingCommasShowsTheCurrentValueAgain) {
    // A copy with commas off, so that make() leaves them off and the test can switch them on
    // itself.
    Field plain = kMoney;
    plain.commas = false;
    auto value = make(plain);
    value->SetValue(1234);
    expectShown(plain, "1234", 3);
    // No new SetValue follows: the switch alone must redraw. The text grows by one character, so
    // it starts one slot further left and the last digit stays where it was.
    value->SetEnableCanma();
    expectShown(plain, "1,234", 2);
}

TEST_F(ValueSpriteTest, SpritesAreReusedNotRecreated) {
    auto value = make(kMoney);
    // The longest text this field can show, seven characters with the comma, so no later value
    // needs another sprite.
    value->SetValue(999999);
    std::vector<Node*> before = m_batch->getChildren();
    value->SetValue(12);
    value->SetValue(345678);
    // Compares pointers and their order after the text has shrunk to two characters and grown back
    // to seven.
    EXPECT_EQ(m_batch->getChildren(), before);
    expectShown(kMoney, "345,678", 0);
}

TEST_F(ValueSpriteTest, DestructionTakesTheSpritesOutOfTheBatch) {
    auto value = make(kMoney);
    // A sprite that does not belong to the field, to show that destruction removes the field's own
    // sprites and leaves the rest of the batch.
    Sprite* other = Sprite::createWithTexture(m_batch->getTexture(), Rect(0, 0, 4, 4));
    m_batch->addChild(other, 0);
    value->SetValue(123456);
    value.reset();
    EXPECT_EQ(m_batch->getChildren(), std::vector<Node*>{other});
}

} // namespace
