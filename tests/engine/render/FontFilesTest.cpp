// What the web build reads itself instead of asking fontconfig and FreeType: a font file's family,
// weight and line metrics, and the game's font rules. Checked against the desktop's answers.
#include "engine/render/FontConfigRules.h"
#include "engine/render/FontFileInfo.h"
#include "engine/render/FontRasterizer.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

using engine::FileUtils;
using engine::FontConfigRules;
using engine::FontFileInfo;

namespace {

constexpr const char* kRules = PENNOW_ASSETS_DIR "/fonts.conf";

// Gives nothing both for an unreadable file and for one the parser refuses, so a test that expects
// a font fails in either case.
std::optional<FontFileInfo> infoOf(const std::string& path) {
    std::optional<std::vector<uint8_t>> bytes = FileUtils::readFile(path);
    if (!bytes) return std::nullopt;
    return FontFileInfo::parse(bytes->data(), bytes->size());
}

// An unreadable file turns into an empty text. The rules parser refuses that, so the tests that
// load the game's rules stop at their ASSERT_TRUE.
std::string textOf(const std::string& path) {
    auto bytes = FileUtils::readFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

TEST(FontFileInfoTest, NamesTheGameFacesAsFontconfigDoes) {
    ASSERT_TRUE(engine::FontRasterizer::shared()->addFontConfigFile(kRules));
    // Weights are on the scale where 400 is regular and 700 is bold. The paths are absolute, so
    // these fonts must be installed on the machine that runs the test.
    struct Case {
        const char* file;
        const char* family;
        int weight;
    } cases[] = {{"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf", "Quicksand", 700},
                 {"/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf", "Quicksand", 400},
                 {"/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf", "MotoyaLMaru", 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::optional<FontFileInfo> info = infoOf(c.file);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->family, c.family);
        EXPECT_EQ(info->weight, c.weight);
        EXPECT_FALSE(info->italic);
    }
}

// The launch hands the rules over without waiting for fontconfig's start; the first question
// after it already has them ("Arial" is the game's rounded face, not the system's metric alias).
TEST(FontRasterizerTest, RulesAddedSoonHoldForTheNextCall) {
    engine::FontRasterizer* fonts = engine::FontRasterizer::shared();
    fonts->addFontConfigFileSoon(kRules);
    // Only part of the file name is compared, as the directory depends on the machine. No wait
    // stands between adding the rules and asking, so the question itself has to make sure they are
    // in force.
    EXPECT_NE(fonts->resolveFontFile("Arial").find("Quicksand-Bold"), std::string::npos)
        << fonts->resolveFontFile("Arial");
    engine::TextRequest rq;
    rq.text = "M";
    rq.fontName = "Arial";
    EXPECT_FALSE(fonts->render(rq).empty());
}

// A one-line text is as high as the font; each further line adds its line skip. Liberation Sans
// is there for its non-zero line gap.
TEST(FontFileInfoTest, LineMetricsAreTheDesktopRasterizers) {
    engine::FontRasterizer* fonts = engine::FontRasterizer::shared();
    ASSERT_TRUE(fonts->addFontConfigFile(kRules));
    struct Case {
        const char* name;
        // A piece of the path the name must resolve to. Without that check a substitute font could
        // be measured on both sides, and the numbers would agree for the wrong face.
        const char* file;
    } cases[] = {{"Arial", "Quicksand-Bold"},
                 {"MotoyaLMaru", "MTLmr3m"},
                 {"Liberation Sans:bold", "LiberationSans-Bold"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = fonts->resolveFontFile(c.name);
        ASSERT_NE(path.find(c.file), std::string::npos) << path;
        // Parses the very file the rasterizer resolved, so both sides measure the same font.
        std::optional<FontFileInfo> info = infoOf(path);
        ASSERT_TRUE(info);
        // Several sizes, because metrics are rounded to whole pixels and a wrong rounding may show
        // at one size and not at another.
        for (int px : {12, 17, 20, 26, 31, 48}) {
            SCOPED_TRACE(px);
            engine::TextRequest one;
            one.text = "M";
            one.fontName = c.name;
            one.pixelSize = float(px);
            engine::TextRequest three = one;
            three.text = "M\nM\nM";
            engine::Image a = fonts->render(one), b = fonts->render(three);
            ASSERT_FALSE(a.empty());
            EXPECT_EQ(info->heightPixels(px), a.height);
            // Three lines are one font height plus two skips. If one line were 25 pixels high with
            // a skip of 26, three would be 77, and (77 - 25) / 2 gives 26 again.
            EXPECT_EQ(info->lineSkipPixels(px), (b.height - a.height) / 2);
            EXPECT_GT(info->ascentPixels(px), 0);
            // The baseline has to lie inside the line, with room left below it for descenders.
            EXPECT_LT(info->ascentPixels(px), info->heightPixels(px));
        }
    }
}

TEST(FontFileInfoTest, RefusesWhatIsNotAFont) {
    auto real = FileUtils::readFile("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf");
    ASSERT_TRUE(real);
    // A genuine start cut off after 64 bytes: the signature is right, but the tables it points to
    // lie beyond the end. The source must hold at least 64 bytes for this copy.
    std::vector<uint8_t> header(real->begin(), real->begin() + 64);
    std::vector<uint8_t> text = {'<', 'h', 't', 'm', 'l', '>'};
    // A table directory that claims far more tables than the file holds.
    std::vector<uint8_t> lying = header;
    // Bytes 4 and 5 of the header hold the table count with the high byte first, so this claims
    // 65535 tables. At 16 bytes an entry the directory alone would take about a megabyte, and the
    // parser must check that against the size before reading.
    lying[4] = 0xff, lying[5] = 0xff;
    std::vector<uint8_t> empty;
    // data() of the empty vector may be null, so the parser has to look at the size before it
    // touches a byte.
    for (const auto* bytes : {&header, &text, &lying, &empty})
        EXPECT_FALSE(FontFileInfo::parse(bytes->data(), bytes->size()));
}

TEST(FontConfigRulesTest, TheGameRulesPutTheRoundedFacesBeforeArial) {
    FontConfigRules rules;
    std::string why;
    ASSERT_TRUE(rules.add(textOf(kRules), PENNOW_ASSETS_DIR, &why)) << why;
    // The name matches whatever its case, yet it comes back spelled as it was asked for, behind
    // the two preferred faces.
    for (const char* name : {"Arial", "arial"}) {
        FontConfigRules::Match m = rules.resolve(name);
        EXPECT_EQ(m.families, (std::vector<std::string>{"Quicksand", "MotoyaLMaru", name}));
        EXPECT_EQ(m.weight, 700);
    }
    // A name no rule mentions passes through unchanged with the regular weight.
    FontConfigRules::Match other = rules.resolve("Helvetica");
    EXPECT_EQ(other.families, std::vector<std::string>{"Helvetica"});
    EXPECT_EQ(other.weight, 400);
    EXPECT_EQ(rules.resolve("").families, std::vector<std::string>{"sans-serif"});
}

TEST(FontConfigRulesTest, EditModesAndAliases) {
    // Three things in here must leave no trace: the match tag inside the comment, the test with
    // compare="contains", and the match for target="font". Such rules are skipped and do not make
    // add fail. A contains test on A would fit the name A, so that row would show the family
    // "never" if the rule were applied.
    const char* xml = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <!-- comment with <match> inside -->
  <dir>extra</dir>
  <alias><family>A</family><prefer><family>P</family></prefer><accept><family>Q</family></accept>
    <default><family>D</family></default></alias>
  <match><test name="family"><string>B</string></test>
    <edit name="family" mode="assign"><string>B1</string><string>B2</string></edit></match>
  <match><test name="family"><string>C</string></test>
    <edit name="family" mode="append_last"><string>Z</string></edit>
    <edit name="weight" mode="assign"><int>200</int></edit></match>
  <match><test name="family" compare="contains"><string>A</string></test>
    <edit name="family" mode="prepend_first"><string>never</string></edit></match>
  <match target="font"><edit name="family"><string>never</string></edit></match>
</fontconfig>)";
    FontConfigRules rules;
    std::string why;
    ASSERT_TRUE(rules.add(xml, "/base", &why)) << why;
    // A relative dir is joined to the base directory given to add.
    EXPECT_EQ(rules.directories(), std::vector<std::string>{"/base/extra"});
    // For A, prefer goes before the name, accept right after it and default at the end. For B,
    // assign replaces the name with both strings. For C, append_last puts Z at the end, and the
    // weight 200 is fontconfig's own number for bold, which resolve reports as 700.
    struct Case {
        const char* name;
        std::vector<std::string> families;
        int weight;
    } cases[] = {{"A", {"P", "A", "Q", "D"}, 400}, {"B", {"B1", "B2"}, 400}, {"C", {"C", "Z"}, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontConfigRules::Match m = rules.resolve(c.name);
        EXPECT_EQ(m.families, c.families);
        EXPECT_EQ(m.weight, c.weight);
    }
}

TEST(FontConfigRulesTest, MalformedFilesAddNothing) {
    FontConfigRules rules;
    // Good rules go in first, so the last check can show that the refused files left them in
    // place.
    ASSERT_TRUE(rules.add(textOf(kRules), PENNOW_ASSETS_DIR));
    // Each entry breaks in its own way, among them an element left open, a wrong root, an
    // attribute without quotes and a closing tag that does not match.
    const char* bad[] = {"",
                         "not xml",
                         "<fontconfig><match>",
                         "<other/>",
                         "<fontconfig><match><test name=family></test></match></fontconfig>",
                         "<fontconfig><dir>x</fontconfig>"};
    for (const char* xml : bad) {
        SCOPED_TRACE(xml);
        // Declared anew for each file, so a message left by an earlier failure cannot pass for
        // this one's.
        std::string why;
        EXPECT_FALSE(rules.add(xml, "/", &why));
        EXPECT_FALSE(why.empty());
    }
    EXPECT_EQ(rules.resolve("Arial").families.front(), "Quicksand");
}

} // namespace
