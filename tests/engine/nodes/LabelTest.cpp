// Labels with the same request share one rendered texture; what each label shows must still be
// exactly what rendering its own request gives, and new font rules must show in later labels.
#include "engine/nodes/Label.h"
#include "engine/render/FontRasterizer.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/services/TempDirectory.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace {

class LabelTest : public EngineTest {};

// The fields the tests vary. A field added here has to be passed on in both make and fresh, or
// expectShows would compare pictures of two different requests.
struct Request {
    std::string text;
    std::string font;
    float size;
    Size dimensions;
    TextHAlign hAlign;
};

Label* make(const Request& r) {
    return Label::create(r.text, r.font, r.size, r.dimensions, r.hAlign, TextVAlign::Center);
}

// The picture the rasterizer gives for the label's request, at content scale 1.
Image fresh(const Request& r) {
    TextRequest rq;
    rq.text = r.text;
    rq.fontName = r.font;
    rq.pixelSize = r.size;
    rq.dimensions = r.dimensions;
    rq.hAlign = r.hAlign;
    rq.vAlign = TextVAlign::Center;
    return FontRasterizer::shared()->render(rq);
}

// Compares size and pixels exactly, with no tolerance. The empty check comes first because two
// empty pictures would match and prove nothing. An ASSERT that fails here leaves only this helper;
// the calling test goes on.
void expectShows(const Label* label, const Request& r) {
    Image want = fresh(r);
    ASSERT_FALSE(want.empty()) << r.text;
    ASSERT_NE(label->getTexture(), nullptr) << r.text;
    const Image* got = label->getTexture()->image();
    ASSERT_NE(got, nullptr) << r.text;
    EXPECT_EQ(got->width, want.width) << r.text;
    EXPECT_EQ(got->height, want.height) << r.text;
    EXPECT_TRUE(std::equal(got->rgba.begin(), got->rgba.end(), want.rgba.begin(), want.rgba.end())) << r.text;
}

TEST_F(LabelTest, EqualRequestsShareATextureAndEveryOtherFieldGetsItsOwn) {
    const Request base{"Ab1", "Arial", 20, Size(), TextHAlign::Center};
    // The first four differ from base in one field each. The last two start from the 120 x 40 box
    // and then change the alignment and the height.
    const Request others[] = {
        {"Ab2", "Arial", 20, Size(), TextHAlign::Center},
        {"Ab1", "Arial", 21, Size(), TextHAlign::Center},
        {"Ab1", "DejaVu Serif", 20, Size(), TextHAlign::Center},
        {"Ab1", "Arial", 20, Size(120, 40), TextHAlign::Center},
        {"Ab1", "Arial", 20, Size(120, 40), TextHAlign::Left},
        {"Ab1", "Arial", 20, Size(120, 41), TextHAlign::Left},
    };
    Label* first = make(base);
    Label* second = make(base);
    EXPECT_EQ(first->getTexture(), second->getTexture());
    expectShows(second, base);
    for (const Request& r : others) {
        Label* other = make(r);
        // Textures are compared with the first label's only; a mix-up among the others would have
        // to show in the picture check that follows.
        EXPECT_NE(other->getTexture(), first->getTexture()) << r.text << " " << r.size;
        expectShows(other, r);
    }
}

TEST_F(LabelTest, ChangingTheTextBackAndForthShowsTheCurrentText) {
    const Request one{"12/30", "Arial", 12, Size(), TextHAlign::Center};
    const Request two{"13/30", "Arial", 12, Size(), TextHAlign::Center};
    Label* label = make(one);
    // Going back to a text shown before matters as much as a new one: the label must then take up
    // a picture that may already exist. The content size has to follow each change as well.
    for (const Request* r : {&two, &one, &two}) {
        label->setString(r->text);
        expectShows(label, *r);
        Image want = fresh(*r);
        EXPECT_EQ(label->getContentSize().width, float(want.width));
    }
}

TEST_F(LabelTest, TheContentScaleIsPartOfTheRequest) {
    const Request at1{"Pen", "Arial", 16, Size(), TextHAlign::Center};
    Label* small = make(at1);
    Director::shared()->setContentScaleFactor(2);
    Label* large = make(at1);
    // Set back before the first assertion, because a failing ASSERT leaves the test at once and
    // would skip a reset placed further down.
    Director::shared()->setContentScaleFactor(1);
    ASSERT_NE(large->getTexture(), small->getTexture());
    EXPECT_EQ(large->getTexture()->getScale(), 2.0f);
    // 16 points at scale 2 are drawn at 32 pixels, and fresh takes its size in pixels.
    expectShows(large, {"Pen", "Arial", 32, Size(), TextHAlign::Center});
    // Same size in points at both scales.
    EXPECT_NEAR(large->getContentSize().width, small->getContentSize().width, 1.0f);
}

TEST_F(LabelTest, NewFontRulesShowInLabelsMadeAfterThem) {
    // A family nobody else uses, so the rules change nothing for other tests.
    const Request r{"Rules", "PennowLabelTestFace", 20, Size(), TextHAlign::Center};
    // Rendered before the rules exist, so a picture for this very request is already there. The
    // later label makes the same request and must still get a new texture, drawn with the face the
    // alias prefers.
    Label* before = make(r);
    TempDirectory dir;
    const std::string rules = dir.write("fonts.conf", R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="strong"><family>PennowLabelTestFace</family><prefer><family>DejaVu Serif</family></prefer></alias>
</fontconfig>
)");
    ASSERT_TRUE(FontRasterizer::shared()->addFontConfigFile(rules));
    Label* after = make(r);
    EXPECT_NE(after->getTexture(), before->getTexture());
    expectShows(after, r);
}

} // namespace
