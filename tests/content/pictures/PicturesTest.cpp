// The generated pictures against the rectangle table: sizes, placement, overlaps, the
// stretched texels' colours, nothing drawn outside a rectangle, and repeatable output.
#include "AtlasTable.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pennow::atlas::Art;
using pennow::atlas::Picture;
using pennow::atlas::Rect;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

Surface Load(const fs::path& path) {
    Surface s(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return s;
}

fs::path Output(std::string_view picture, int scale) {
    fs::path dir = PENNOW_PICTURES_DIR;
    if (scale == 2) dir /= "hd";
    return dir / std::string(picture);
}

const Picture* Find(std::string_view name) {
    for (const auto& p : pennow::atlas::Pictures())
        if (p.name == name) return &p;
    return nullptr;
}

const Rect& RectOf(Art art) {
    for (const auto& r : pennow::atlas::Rects())
        if (r.art == art) return r;
    throw std::runtime_error("no rectangle for this art");
}

// Premultiplied ARGB; exact for the opaque pixels the checks look at.
std::uint32_t Pixel(cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    return reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x];
}

bool IsStretched(Art art) {
    switch (art) {
    case Art::CoverTexel:
    case Art::TintTexel:
    case Art::LetterDimTexel:
    case Art::BandTexel:
    case Art::ButtonStripTexel:
    case Art::MenuBackdropTexel:
    case Art::PointBar:
    case Art::BorderTile: // repeated side by side, padded with its ground
        return true;
    default:
        return false;
    }
}

TEST(Pictures, EveryRectangleLiesInsideItsPicture) {
    for (const auto& r : pennow::atlas::Rects()) {
        const Picture* p = Find(r.picture);
        ASSERT_NE(p, nullptr) << r.what << " names an unknown picture " << r.picture;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= p->width &&
                    r.y + r.h <= p->height)
            << r.picture << " " << r.what << " " << r.index << " at (" << r.x << ", " << r.y << ", " << r.w
            << ", " << r.h << ")";
    }
}

TEST(Pictures, HdIsExactlyTwiceTheSize) {
    for (const auto& p : pennow::atlas::Pictures()) {
        Surface one = Load(Output(p.name, 1));
        Surface two = Load(Output(p.name, 2));
        ASSERT_TRUE(one && two) << p.name << " was not written";
        EXPECT_EQ(cairo_image_surface_get_width(one.get()), p.width) << p.name;
        EXPECT_EQ(cairo_image_surface_get_height(one.get()), p.height) << p.name;
        EXPECT_EQ(cairo_image_surface_get_width(two.get()), 2 * p.width) << p.name;
        EXPECT_EQ(cairo_image_surface_get_height(two.get()), 2 * p.height) << p.name;
    }
}

// Overlaps the game relies on: the month digits are the middle rows of the money digits,
// and three texels are pixels of the status bar (they sit in its calendar and its track).
struct Overlap {
    Art a, b;
    bool sameIndex;
};
constexpr Overlap kIntended[] = {
    {Art::MonthDigit, Art::MoneyDigit, true},
    {Art::TintTexel, Art::StatusBar, false},
    {Art::CoverTexel, Art::StatusBar, false},
    {Art::LetterDimTexel, Art::StatusBar, false},
};

bool Intended(const Rect& a, const Rect& b) {
    for (const auto& o : kIntended) {
        const bool match = (a.art == o.a && b.art == o.b) || (a.art == o.b && b.art == o.a);
        if (match && (!o.sameIndex || a.index == b.index)) return true;
    }
    return false;
}

TEST(Pictures, RectanglesOverlapOnlyWhereIntended) {
    const auto rects = pennow::atlas::Rects();
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const Rect& a = rects[i];
            const Rect& b = rects[j];
            if (a.picture != b.picture) continue;
            const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
            EXPECT_TRUE(!overlap || Intended(a, b))
                << a.picture << ": " << a.what << " " << a.index << " overlaps " << b.what << " " << b.index;
        }
}

TEST(Pictures, TheTintTexelIsWhite) {
    for (const auto& t : pennow::atlas::TexelColours())
        if (t.art == Art::TintTexel) {
            EXPECT_EQ(t.r + t.g + t.b, 3 * 255);
            return;
        }
    FAIL() << "the tint texel has no colour";
}

// A stretched texel is sampled with its neighbours: they must carry its colour, at both sizes.
TEST(Pictures, StretchedTexelsAreFlatWithTheirNeighbours) {
    for (const auto& t : pennow::atlas::TexelColours()) {
        const Rect& r = RectOf(t.art);
        // Premultiplied, as cairo keeps it: a clear texel is all zeros.
        auto pre = [&](std::uint32_t v) { return (v * t.a + 127) / 255; };
        const std::uint32_t want = (std::uint32_t(t.a) << 24) | (pre(t.r) << 16) | (pre(t.g) << 8) | pre(t.b);
        for (int scale : {1, 2}) {
            Surface s = Load(Output(r.picture, scale));
            ASSERT_TRUE(s) << r.picture;
            for (int y = r.y * scale - 1; y <= (r.y + 1) * scale; ++y)
                for (int x = r.x * scale - 1; x <= (r.x + 1) * scale; ++x)
                    EXPECT_EQ(Pixel(s.get(), x, y), want)
                        << r.what << " at scale " << scale << ", pixel " << x << ", " << y;
        }
    }
    // The point bar is stretched sideways only: each row must match the columns beside it.
    const Rect& bar = RectOf(Art::PointBar);
    for (int scale : {1, 2}) {
        Surface s = Load(Output(bar.picture, scale));
        for (int y = bar.y * scale; y < (bar.y + bar.h) * scale; ++y) {
            const std::uint32_t p = Pixel(s.get(), bar.x * scale, y);
            EXPECT_EQ(p >> 24, 0xffu) << "point bar row " << y << " is not opaque";
            EXPECT_EQ(Pixel(s.get(), bar.x * scale - 1, y), p) << "point bar row " << y;
            EXPECT_EQ(Pixel(s.get(), (bar.x + 1) * scale, y), p) << "point bar row " << y;
        }
    }
}

// Sprites are cut exactly: nothing is drawn outside the rectangles (and the texels' pads).
TEST(Pictures, NothingIsDrawnOutsideTheRectangles) {
    for (const auto& p : pennow::atlas::Pictures()) {
        std::vector<bool> covered(static_cast<std::size_t>(p.width * p.height), false);
        for (const auto& r : pennow::atlas::Rects()) {
            if (r.picture != p.name) continue;
            const int pad = IsStretched(r.art) ? 1 : 0;
            for (int y = std::max(r.y - pad, 0); y < std::min(r.y + r.h + pad, p.height); ++y)
                for (int x = std::max(r.x - pad, 0); x < std::min(r.x + r.w + pad, p.width); ++x)
                    covered[static_cast<std::size_t>(y * p.width + x)] = true;
        }
        for (int scale : {1, 2}) {
            Surface s = Load(Output(p.name, scale));
            ASSERT_TRUE(s) << p.name;
            int stray = 0;
            for (int y = 0; y < p.height * scale; ++y)
                for (int x = 0; x < p.width * scale; ++x)
                    if (!covered[static_cast<std::size_t>((y / scale) * p.width + x / scale)] &&
                        (Pixel(s.get(), x, y) >> 24))
                        ++stray;
            EXPECT_EQ(stray, 0) << p.name << " at scale " << scale << " has pixels outside every rectangle";
        }
    }
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The letter rests with its centre 192 from the top (its top at 62); its body text is
// top-aligned in 240 points around y 202 and its signature in 210 around y 380, both at size 16
// with spacing 16. So the body's line i has its centre 20 + 32 i below the letter's top and the
// signature's 213 + 32 i. Each line stands on a rule just under its centre (its baseline), and
// nothing pink (the heart) lies where the right-aligned signature is written.
TEST(Pictures, TheLetterIsRuledUnderItsLinesAndItsHeartKeepsOffTheSignature) {
    const Rect& letter = RectOf(Art::Letter);
    Surface s = Load(Output(letter.picture, 1));
    ASSERT_TRUE(s);
    auto near = [](std::uint32_t p, std::uint32_t rgb) {
        for (int shift : {16, 8, 0})
            if (std::abs(int((p >> shift) & 0xff) - int((rgb >> shift) & 0xff)) > 8) return false;
        return (p >> 24) == 0xff;
    };
    constexpr std::uint32_t kRule = 0xeed2b0;
    std::vector<int> centres;
    for (int i = 0; i < 6; ++i) // the body's seventh line would meet the signature's first
        centres.push_back(20 + 32 * i);
    centres.push_back(213);
    centres.push_back(245);
    for (int c : centres) {
        int ruleRow = -1;
        for (int y = c - 8; y <= c + 9; ++y)
            if (near(Pixel(s.get(), letter.x + 130, letter.y + y), kRule)) ruleRow = y;
        EXPECT_GE(ruleRow, c + 3) << "the line centred " << c
                                  << " below the letter's top has no rule under it";
        EXPECT_LE(ruleRow, c + 9) << "line " << c;
    }
    int pink = 0;
    for (int y = 213 - 8; y < 245 + 8; ++y)
        for (int x = 120; x < 242; ++x)
            if (near(Pixel(s.get(), letter.x + x, letter.y + y), 0xf5a8b8)) ++pink;
    EXPECT_EQ(pink, 0) << "the heart lies under the signature";
}

// The album pop-up (224 x 272, centred on (160, 240)) writes its text left-aligned from x 64 and
// centred on y 144 (y up), up to four lines of 12 with 6 between and at most 192 wide: in the
// window's picture x 16..208, y 199..265. All of that lies on the text's panel, with room on
// every side, and the panel's left edge keeps the text off it by more than a few points.
TEST(Pictures, TheAlbumPopUpsTextPanelHoldsTheWholeTextBlock) {
    const Rect& window = RectOf(Art::PopupWindow);
    Surface s = Load(Output(window.picture, 1));
    ASSERT_TRUE(s);
    auto at = [&](int x, int y) { return Pixel(s.get(), window.x + x, window.y + y); };
    const std::uint32_t panel = at(112, 232);
    // Below the last line the window's rounded bottom leaves 2 points.
    constexpr int kLeft = 16, kRight = 208, kTop = 232 - 33, kBottom = 232 + 33, kRoom = 4, kRoomBelow = 2;
    int off = 0;
    for (int y = kTop - kRoom; y <= kBottom + kRoomBelow; ++y)
        for (int x = kLeft - kRoom; x <= kRight + kRoom; ++x)
            if (at(x, y) != panel && ++off <= 3) ADD_FAILURE() << "off the panel at " << x << ", " << y;
    EXPECT_EQ(off, 0) << "part of the text block lies off the panel";
    EXPECT_NE(at(kLeft - 12, 232), panel) << "the panel reaches the window's edge: no inset";
    EXPECT_NE(at(112, 180), panel) << "the panel runs up into the picture's well";
}

// Every file the generator writes: each picture, and each one with words in every other language.
std::vector<std::string> AllFiles() {
    std::vector<std::string> names;
    for (const auto& p : pennow::atlas::Pictures()) {
        names.emplace_back(p.name);
        if (pennow::atlas::HasWords(p))
            for (std::string_view language : pennow::atlas::kVariantLanguages)
                names.push_back(pennow::atlas::VariantName(p.name, language));
    }
    return names;
}

// The rectangles whose pictures carry words, by what they are for, as a player meets them; the
// rest is word-free (numbers and marks read in both languages; the main buttons are icons).
const std::string_view kWordBearing[] = {
    "month title",
    "end word",
    "bonus banner",
    "menu row: reminder",
    "menu row: review (also the last screen's)",
    "menu row: more apps",
    "menu bonus panel",
    "menu title plate",
    "album title plate",
    "continue button",
    "album header: items",
    "album header: characters",
    "album new mark",
};
const std::string_view kWordFree[] = {
    "album button", "close button", "menu button",           "tap-to-continue button",   "share button",
    "bonus mark",   "money digit",  "status bar background", "album pop-up close button"};

bool Named(std::span<const std::string_view> names, std::string_view what) {
    return std::find(names.begin(), names.end(), what) != names.end();
}

TEST(PictureWords, TheRectanglesWithWordsAreTheOnesNamed) {
    for (std::string_view what : kWordBearing) {
        int found = 0;
        for (const auto& r : pennow::atlas::Rects())
            if (r.what == what) {
                ++found;
                EXPECT_FALSE(pennow::atlas::WordsKey(r).empty())
                    << what << " " << r.index << " names no words";
            }
        EXPECT_GT(found, 0) << "no rectangle is the " << what;
    }
    EXPECT_EQ(std::count_if(pennow::atlas::Rects().begin(), pennow::atlas::Rects().end(),
                            [](const Rect& r) { return r.art == Art::MonthTitle; }),
              12);
    for (const auto& r : pennow::atlas::Rects())
        if (!Named(kWordBearing, r.what))
            EXPECT_TRUE(pennow::atlas::WordsKey(r).empty()) << r.what << " has words but is not named here";
    for (std::string_view what : kWordFree)
        for (const auto& r : pennow::atlas::Rects())
            if (r.what == what)
                EXPECT_TRUE(pennow::atlas::WordsKey(r).empty()) << what << " should be word-free";
}

// Each picture with words has a Japanese variant of the same size whose word-bearing rectangles
// are drawn anew and whose every other pixel is the English picture's: the same rectangles, so
// the game cuts it with the same table.
TEST(PictureWords, EveryWordBearingRectangleHasItsJapaneseVariant) {
    int variants = 0;
    for (const auto& p : pennow::atlas::Pictures()) {
        if (!pennow::atlas::HasWords(p)) {
            EXPECT_FALSE(fs::exists(Output(pennow::atlas::VariantName(p.name, "ja"), 1))) << p.name;
            continue;
        }
        ++variants;
        for (int scale : {1, 2}) {
            Surface en = Load(Output(p.name, scale));
            Surface ja = Load(Output(pennow::atlas::VariantName(p.name, "ja"), scale));
            ASSERT_TRUE(en && ja) << p.name << " at scale " << scale << " has no Japanese variant";
            ASSERT_EQ(cairo_image_surface_get_width(ja.get()), p.width * scale);
            ASSERT_EQ(cairo_image_surface_get_height(ja.get()), p.height * scale);
            std::vector<bool> words(static_cast<std::size_t>(p.width * p.height), false);
            for (const auto& r : pennow::atlas::Rects()) {
                if (r.picture != p.name || pennow::atlas::WordsKey(r).empty()) continue;
                int differing = 0;
                for (int y = r.y * scale; y < (r.y + r.h) * scale; ++y)
                    for (int x = r.x * scale; x < (r.x + r.w) * scale; ++x)
                        differing += Pixel(en.get(), x, y) != Pixel(ja.get(), x, y);
                EXPECT_GT(differing, 0) << r.what << " " << r.index << " at scale " << scale
                                        << " is the English picture in Japanese";
                for (int y = r.y; y < r.y + r.h; ++y)
                    for (int x = r.x; x < r.x + r.w; ++x)
                        words[static_cast<std::size_t>(y * p.width + x)] = true;
            }
            int strays = 0;
            for (int y = 0; y < p.height * scale; ++y)
                for (int x = 0; x < p.width * scale; ++x)
                    if (!words[static_cast<std::size_t>((y / scale) * p.width + x / scale)])
                        strays += Pixel(en.get(), x, y) != Pixel(ja.get(), x, y);
            EXPECT_EQ(strays, 0) << p.name << " at scale " << scale
                                 << ": the variant differs outside the rectangles with words";
        }
    }
    EXPECT_GT(variants, 0);
}

TEST(Pictures, SameInputsGiveTheSameBytes) {
    const fs::path base = fs::temp_directory_path() / ("pennow-pictures-" + std::to_string(::getpid()));
    const fs::path first = base / "a";
    const fs::path second = base / "b";
    for (const auto& dir : {first, second}) {
        const std::string command = std::string("\"") + PENNOW_ASSETGEN + "\" --strings \"" +
                                    PENNOW_STRINGS_DIR + "\" --out \"" + dir.string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    for (const std::string& name : AllFiles())
        for (const char* sub : {"", "hd"}) {
            const std::string a = Slurp(first / sub / name);
            ASSERT_FALSE(a.empty()) << name;
            EXPECT_TRUE(a == Slurp(second / sub / name)) << sub << "/" << name << " differs between runs";
        }
    fs::remove_all(base);
}

} // namespace
