// Every drawn text fits where it is drawn, measured with the real font at the size it is
// drawn at. All sizes are design points of the 320 x 480 screen.
#include "Languages.h"
#include "LookedUpKeys.h"
#include "TextMeasure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pennow_test {
namespace {

constexpr const char* kFontName = "Arial"; // the name every text is drawn with

// A text box: the font size and line spacing of the drawing node, and the room its lines
// may take. Running text is one label per character, so its width is summed per character.
struct Box {
    Place place;
    double fontSize;
    double lineSpacing;
    double maxWidth;
    double maxHeight;
    bool singleLabel; // one label for the whole text: one line only
    const char* why;
};
const Box kBoxes[] = {
    // A fitted bubble is the text plus 32 x 24; two lines of 224 keep it well inside the screen.
    {Place::Bubble, 16, 6, 224, 38, false, "fitted bubble, at most two lines"},
    {Place::Narration, 16, 6, 224, 48, false, "bare narration box 224 x 48"},
    // The typed box is 320 x 40; the lines keep 8 points from the screen edges.
    {Place::Typed, 16, 6, 304, 40, false, "typed text 320 x 40 with side margins"},
    // The band spans the screen; its line keeps 32 points from either edge, so it does not run
    // edge to edge.
    {Place::Tutorial, 16, 0, 256, 16, true, "label on the 320 x 32 band"},
    // Fixed windows keep the fitted bubble's 16 x 12 margins around the text.
    {Place::OpeningBubble, 16, 6, 136 - 32, 56 - 24, false, "fixed bubble 136 x 56"},
    {Place::EndingBubble, 16, 6, 192 - 32, 48 - 24, false, "fixed bubble 192 x 48"},
    // The pop-up window spans x 48..272; the name is centred at 160 and must clear the close
    // button at x 247; the text starts at x 64 and is centred on y 144 between the window's
    // bottom (104) and the picture (202), 4 points clear of both. The window's text panel holds
    // that block (tests/content/pictures), so a text that fits it stays on the panel. Every
    // entry's text is here, items (ItemText0..18 and the opened box) and characters, in both
    // languages.
    {Place::AlbumName, 16, 0, 160, 16, true, "album name label"},
    {Place::AlbumText, 12, 6, 256 - 64, 2 * (144 - 104 - 4), false, "album text block"},
};

const Box* BoxFor(Place place) {
    for (const Box& box : kBoxes)
        if (box.place == place) return &box;
    return nullptr;
}

TextMeasure& Measure() {
    static TextMeasure measure(kFontName, PENNOW_ASSETS_DIR "/fonts.conf");
    return measure;
}

double LineWidth(const Box& box, const std::string& line) {
    return box.singleLabel ? Measure().LineWidth(line, box.fontSize)
                           : Measure().PerCharacterWidth(line, box.fontSize);
}

// The texts share the rounded lettering of the pictures: Quicksand, and for Japanese a rounded
// gothic, whichever the system would otherwise pick for "Arial".
TEST(StringFont, ArialResolvesToTheRoundedFaces) {
    ASSERT_TRUE(Measure().RulesLoaded()) << "the built font rules (fonts.conf) could not be read";
    EXPECT_EQ(Measure().ResolvedFamily(16), "Quicksand");
    EXPECT_EQ(Measure().FamilyDrawing("Dear Haru,", 16), "Quicksand");
    EXPECT_EQ(Measure().FamilyDrawing("ハルへ", 16), "MotoyaLMaru");
    EXPECT_EQ(Measure().FamilyDrawing("母より", 16), "MotoyaLMaru");
}

class StringFit : public ::testing::TestWithParam<Language> {
protected:
    const std::map<std::string, std::string>& texts() const { return Strings(GetParam()).texts; }
};

TEST_P(StringFit, EveryTextFitsItsBox) {
    for (const LookedUpKey& k : LookedUpKeys()) {
        const Box* box = BoxFor(k.place);
        auto it = texts().find(k.key);
        if (!box || it == texts().end()) continue;
        std::vector<std::string> lines = SplitLines(it->second);
        double n = double(lines.size());
        double height = n * box->fontSize + (n - 1) * box->lineSpacing;
        EXPECT_TRUE(!box->singleLabel || lines.size() == 1)
            << k.key << " must be one line (" << box->why << ")";
        EXPECT_LE(height, box->maxHeight)
            << k.key << ": " << lines.size() << " lines do not fit the " << box->why;
        for (const std::string& line : lines) {
            double width = LineWidth(*box, line);
            EXPECT_LE(width, box->maxWidth) << k.key << ": \"" << line << "\" is " << std::ceil(width)
                                            << " wide, the " << box->why << " takes " << box->maxWidth;
        }
    }
}

TEST_P(StringFit, EveryCharacterHasAGlyph) {
    for (const LookedUpKey& k : LookedUpKeys()) {
        if (k.place == Place::AppValue || k.place == Place::StoreFormat) continue;
        auto it = texts().find(k.key);
        if (it == texts().end()) continue;
        for (const std::string& line : SplitLines(it->second))
            EXPECT_EQ(Measure().MissingGlyphs(line, 16), 0)
                << k.key << ": no font draws part of \"" << line << "\"";
    }
}

// The letter: 260 x 260 resting with its centre 192 from the top. The body is left- and
// top-aligned in 224 x 240 around (160, 202), the signature right- and top-aligned in
// 224 x 210 around (160, 380); both at size 16 with line spacing 16, so line i of a block
// has its centre half the box height above the block centre plus 32 i (y from the top).
struct Rect {
    double left, top, right, bottom;
    bool Overlaps(const Rect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool Inside(const Rect& o) const {
        return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
    }
};
constexpr double kLetterFont = 16, kLetterStep = 16 + 16;
constexpr double kLetterInset = 4; // keep the text off the paper's edge
const Rect kLetterPaper{160 - 130 + kLetterInset, 192 - 130 + kLetterInset, 160 + 130 - kLetterInset,
                        192 + 130 - kLetterInset};

std::vector<Rect> LetterLines(const std::string& text, double centreY, double boxHeight, bool rightAligned) {
    std::vector<Rect> rects;
    std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        double w = Measure().PerCharacterWidth(lines[i], kLetterFont);
        double y = centreY - boxHeight / 2 + kLetterStep * double(i);
        double left = rightAligned ? 160 + 112 - w : 160 - 112;
        rects.push_back({left, y - kLetterFont / 2, left + w, y + kLetterFont / 2});
    }
    return rects;
}

TEST_P(StringFit, LetterTextsStayOnThePaperAndApart) {
    auto sign = texts().find("RemittanceText_2");
    ASSERT_NE(sign, texts().end());
    std::vector<Rect> signLines = LetterLines(sign->second, 380, 210, true);
    for (const Rect& r : signLines)
        EXPECT_TRUE(r.Inside(kLetterPaper)) << "RemittanceText_2 leaves the letter";
    for (int month = 1; month <= 12; ++month) {
        std::string key = FormatKey("RemittanceText%d", month, 0);
        auto body = texts().find(key);
        if (body == texts().end()) continue;
        std::vector<Rect> bodyLines = LetterLines(body->second, 202, 240, false);
        for (size_t i = 0; i < bodyLines.size(); ++i) {
            EXPECT_TRUE(bodyLines[i].Inside(kLetterPaper))
                << key << " line " << i + 1 << " leaves the letter";
            for (const Rect& s : signLines)
                EXPECT_FALSE(bodyLines[i].Overlaps(s))
                    << key << " line " << i + 1 << " runs into the signature";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, StringFit, ::testing::ValuesIn(kLanguages), LanguageName);

} // namespace
} // namespace pennow_test
