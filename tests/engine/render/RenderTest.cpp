// Draws a small generated atlas off-screen and reads the pixels back, with the software renderer
// and with the GL ES 2 backend: both must give the same pixels.
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/services/FileUtils.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/BackendUnderTest.h"

#include <unistd.h>

#include <filesystem>

using namespace engine;

namespace {

// 4 x 2 atlas: red, green, blue, half-transparent white on top; a dim grey row below.
Texture2D* makeAtlas() {
    Image img(4, 2);
    const uint8_t top[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
    for (int x = 0; x < 4; ++x) {
        std::copy(top[x], top[x] + 4, img.pixel(x, 0));
        uint8_t grey[4] = {64, 64, 64, 255};
        std::copy(grey, grey + 4, img.pixel(x, 1));
    }
    return Texture2D::createWithImage(std::move(img), 1);
}

class RenderTest : public EngineTest {
protected:
    Image draw() {
        Image out;
        EXPECT_TRUE(Director::shared()->renderSceneToImage(out));
        return out;
    }
    // Pixel at design point (x, y from the bottom).
    static std::array<int, 4> at(const Image& img, int x, int y) {
        const uint8_t* p = img.pixel(x, img.height - 1 - y);
        return {p[0], p[1], p[2], p[3]};
    }
    Sprite* cell(Texture2D* atlas, int column, int row, Vec2 pos, float scale = 20) {
        Sprite* s = Sprite::createWithTexture(atlas, Rect(float(column), float(row), 1, 1));
        s->setScale(scale);
        s->setPosition(pos);
        return s;
    }
};

using Px = std::array<int, 4>;

// The drawing cases run on both backends.
class BackendRenderTest : public RenderTest, public ::testing::WithParamInterface<BackendKind> {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (GetParam() != BackendKind::Gles2) return;
        // Large enough for the hd case's 640 x 960 frame.
        m_gles = std::make_unique<GlesTarget>(640, 960);
        auto backend = m_gles->makeBackend();
        ASSERT_TRUE(backend);
        Director::shared()->setRenderBackend(std::move(backend));
    }
    void TearDown() override {
        RenderTest::TearDown();
        m_gles.reset();
    }
    std::unique_ptr<GlesTarget> m_gles;
};

INSTANTIATE_TEST_SUITE_P(Backends, BackendRenderTest,
                         ::testing::Values(BackendKind::Software, BackendKind::Gles2), BackendName);

TEST_P(BackendRenderTest, AtlasRectanglesTintOpacityAndDrawOrder) {
    Scene* scene = runScene();
    Texture2D* atlas = makeAtlas();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(atlas);
    scene->addChild(batch);
    batch->addChild(cell(atlas, 0, 0, {20, 20}));
    batch->addChild(cell(atlas, 1, 0, {60, 20}));
    Sprite* tinted = cell(atlas, 3, 1, {100, 20}); // grey 64 tinted by (255, 128, 0)
    tinted->setColor(Color3B(255, 128, 0));
    batch->addChild(tinted);
    Sprite* faded = cell(atlas, 2, 0, {140, 20});
    faded->setOpacity(0);
    batch->addChild(faded);
    // Later z draws on top: blue over red.
    batch->addChild(cell(atlas, 2, 0, {30, 20}, 10), 1);

    Image img = draw();
    ASSERT_EQ(img.width, 320);
    EXPECT_EQ(at(img, 15, 20), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(img, 30, 20), (Px{0, 0, 255, 255}));
    EXPECT_EQ(at(img, 60, 20), (Px{0, 255, 0, 255}));
    Px t = at(img, 100, 20);
    EXPECT_EQ(t[0], 64);
    EXPECT_NEAR(t[1], 32, 1);
    EXPECT_EQ(t[2], 0);
    EXPECT_EQ(at(img, 140, 20)[3], 0) << "opacity 0 draws nothing";
}

TEST_P(BackendRenderTest, HalfOpacityAndAdditiveBlending) {
    Scene* scene = runScene();
    scene->addChild(LayerColor::create(Color4B(100, 100, 100, 255)));
    Texture2D* atlas = makeAtlas();
    Sprite* half = cell(atlas, 0, 0, {20, 20});
    half->setOpacity(128);
    scene->addChild(half);
    Sprite* add = cell(atlas, 3, 1, {60, 20}); // grey 64 added onto 100
    add->setBlendFunc(BlendFunc::additive());
    scene->addChild(add);
    Sprite* addTranslucent = cell(atlas, 3, 0, {100, 20}); // white at alpha 128 added: +128
    addTranslucent->setBlendFunc(BlendFunc::additive());
    scene->addChild(addTranslucent);

    Image img = draw();
    Px h = at(img, 20, 20);
    EXPECT_NEAR(h[0], 177, 2);
    EXPECT_NEAR(h[1], 50, 2);
    EXPECT_EQ(at(img, 60, 20)[0], 164);
    EXPECT_NEAR(at(img, 100, 20)[0], 228, 2);
}

TEST_P(BackendRenderTest, NineSliceKeepsBordersAndStretchesTheCentre) {
    Scene* scene = runScene();
    // 3 x 3 picture: a red border around a green centre; one-point borders.
    Image img(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            uint8_t* p = img.pixel(x, y);
            bool centre = x == 1 && y == 1;
            p[0] = centre ? 0 : 255;
            p[1] = centre ? 255 : 0;
            p[2] = 0;
            p[3] = 255;
        }
    auto* nine = createAutoreleased<Scale9Sprite>(Texture2D::createWithImage(std::move(img), 1),
                                                  Rect(0, 0, 3, 3), Rect(1, 1, 1, 1));
    nine->setPreferredSize(Size(100, 40));
    nine->setPosition(160, 240);
    scene->addChild(nine);
    Image out = draw();
    EXPECT_EQ(at(out, 110, 221), (Px{255, 0, 0, 255})) << "left border is one point wide";
    EXPECT_EQ(at(out, 112, 240), (Px{0, 255, 0, 255}));
    EXPECT_EQ(at(out, 208, 258), (Px{0, 255, 0, 255}));
    EXPECT_EQ(at(out, 209, 259), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(out, 211, 240)[3], 0);
}

TEST_P(BackendRenderTest, ScrollViewClipsItsContentToTheView) {
    Scene* scene = runScene();
    Node* content = Node::create();
    auto* view = ScrollView::create(Size(100, 100), content);
    view->setPosition(50, 50);
    view->setContentSize(Size(100, 300));
    scene->addChild(view);
    Texture2D* atlas = makeAtlas();
    Sprite* tall = Sprite::createWithTexture(atlas, Rect(0, 0, 1, 1));
    tall->setScaleX(100);
    tall->setScaleY(300);
    tall->setAnchorPoint({0, 0});
    content->addChild(tall);
    Image out = draw();
    EXPECT_EQ(at(out, 100, 100)[0], 255);
    EXPECT_EQ(at(out, 100, 160)[3], 0) << "above the view nothing shows";
    EXPECT_EQ(at(out, 100, 40)[3], 0) << "below the view nothing shows";
}

TEST_P(BackendRenderTest, HdTexturesKeepAtlasRectanglesInPoints) {
    Director::shared()->setContentScaleFactor(2);
    Scene* scene = runScene();
    // A 2x picture: 8 x 4 pixels, the left half red, the right half blue.
    Image img(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = x < 4 ? 255 : 0;
            p[2] = x < 4 ? 0 : 255;
            p[3] = 255;
        }
    Texture2D* hd = Texture2D::createWithImage(std::move(img), 2);
    EXPECT_EQ(hd->getContentSize(), Size(4, 2));
    Sprite* right = Sprite::createWithTexture(hd, Rect(2, 0, 2, 2));
    EXPECT_EQ(right->getContentSize(), Size(2, 2));
    right->setScale(10);
    right->setPosition(50, 50);
    scene->addChild(right);
    Image out = draw();
    ASSERT_EQ(out.width, 640);
    const uint8_t* p = out.pixel(100, 960 - 1 - 100);
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[0], 0);
}

TEST_F(RenderTest, PicturesComeFromTheHdDirectoryWhenItHasThem) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("textures-" + std::to_string(::getpid()));
    fs::create_directories(root / "hd");
    ASSERT_TRUE(Image(2, 2).savePng((root / "both.png").string()));
    ASSERT_TRUE(Image(4, 4).savePng((root / "hd" / "both.png").string()));
    ASSERT_TRUE(Image(3, 3).savePng((root / "normal.png").string()));
    FileUtils* files = FileUtils::shared();
    std::string oldRoot = files->getResourceRoot();
    files->setResourceRoot(root.string());
    files->setResourceDirectory("hd");
    Texture2D* both = TextureCache::shared()->addImage("both.png");
    Texture2D* normal = TextureCache::shared()->addImage("normal.png");
    ASSERT_NE(both, nullptr);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(both->getPixelsWide(), 4);
    EXPECT_EQ(both->getContentSize(), Size(2, 2)) << "hd pictures keep their size in points";
    EXPECT_EQ(normal->getContentSize(), Size(3, 3)) << "a missing hd picture falls back to the normal one";
    EXPECT_EQ(TextureCache::shared()->addImage("both.png"), both);
    EXPECT_EQ(TextureCache::shared()->addImage("missing.png"), nullptr);
    TextureCache::shared()->removeAllTextures();
    files->setResourceDirectory("");
    files->setResourceRoot(oldRoot);
    fs::remove_all(root);
}

// A language's variant of a picture ("main-ja.png") wins over the picture for that language
// only, at either scale; a picture without one is the shared picture.
TEST_F(RenderTest, PicturesComeInTheLanguagesVariantWhenItHasOne) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("variants-" + std::to_string(::getpid()));
    fs::create_directories(root / "hd");
    ASSERT_TRUE(Image(2, 2).savePng((root / "words.png").string()));
    ASSERT_TRUE(Image(4, 4).savePng((root / "hd" / "words.png").string()));
    ASSERT_TRUE(Image(5, 5).savePng((root / "words-ja.png").string()));
    ASSERT_TRUE(Image(10, 10).savePng((root / "hd" / "words-ja.png").string()));
    ASSERT_TRUE(Image(3, 3).savePng((root / "plain.png").string()));
    FileUtils* files = FileUtils::shared();
    const std::string oldRoot = files->getResourceRoot();
    files->setResourceRoot(root.string());
    struct Case {
        const char* language;
        const char* directory;
        int wordsWide, plainWide;
    };
    for (const Case& c : {Case{"", "", 2, 3}, Case{"", "hd", 4, 3}, Case{"ja", "", 5, 3},
                          Case{"ja", "hd", 10, 3}, Case{"en", "hd", 4, 3}}) {
        TextureCache::shared()->removeAllTextures();
        TextureCache::shared()->setLanguage(c.language);
        files->setResourceDirectory(c.directory);
        Texture2D* words = TextureCache::shared()->addImage("words.png");
        Texture2D* plain = TextureCache::shared()->addImage("plain.png");
        ASSERT_NE(words, nullptr) << c.language << " " << c.directory;
        ASSERT_NE(plain, nullptr) << c.language << " " << c.directory;
        EXPECT_EQ(words->getPixelsWide(), c.wordsWide)
            << "language '" << c.language << "', '" << c.directory << "'";
        EXPECT_EQ(plain->getPixelsWide(), c.plainWide) << "language '" << c.language << "'";
        EXPECT_EQ(TextureCache::shared()->textureForKey("words.png"), words)
            << "kept under the name asked for";
    }
    TextureCache::shared()->removeAllTextures();
    TextureCache::shared()->setLanguage("");
    files->setResourceDirectory("");
    files->setResourceRoot(oldRoot);
    fs::remove_all(root);
}

} // namespace

// A frame taller than 2:3 has bars above and below the design area. The border pattern fills
// them, repeated from the design origin, drawn over anything that strays out of the design area
// and never over the design area itself; without one they keep the clear colour.
TEST_F(RenderTest, BordersShowTheBorderPatternOverStraysAndNeverInside) {
    Director* d = Director::shared();
    d->setFrameSize(Size(320, 600)); // 60 pixels of border above and below, one per point
    d->setRenderBackend(createHeadlessRenderBackend(320, 600));
    Scene* scene = runScene();
    Texture2D* atlas = makeAtlas();
    atlas->setAliasTexParameters();
    // A grey sprite across the whole height, inside the design area and past both of its edges.
    Sprite* strip = cell(atlas, 3, 1, {300, 240}, 600);
    strip->setScaleX(20); // x 290..310
    scene->addChild(strip);
    // Frame pixel of design point (x, y): y from the bottom of the design area.
    auto frameAt = [&](int x, int y) {
        d->drawScene();
        Image img;
        EXPECT_TRUE(d->getRenderBackend()->readFrame(img));
        const uint8_t* p = img.pixel(x, 600 - 60 - 1 - y);
        return Px{p[0], p[1], p[2], 255};
    };
    const Px red{255, 0, 0, 255}, green{0, 255, 0, 255}, grey{64, 64, 64, 255}, black{0, 0, 0, 255};
    EXPECT_EQ(frameAt(300, -30), grey) << "without a pattern a stray shows in the border";
    EXPECT_EQ(frameAt(10, -30), black);

    // The tile is the atlas's red and green cells: 2 x 1 points.
    d->setBorderPattern(atlas, Rect(0, 0, 2, 1));
    EXPECT_EQ(frameAt(0, -1), red);
    EXPECT_EQ(frameAt(1, -1), green);
    EXPECT_EQ(frameAt(2, -60), red) << "the tile repeats down to the frame's edge";
    EXPECT_EQ(frameAt(3, 480), green) << "and above the design area";
    EXPECT_EQ(frameAt(300, -30), red) << "the pattern covers what strays out of the design area";
    EXPECT_EQ(frameAt(301, 539), green);
    EXPECT_EQ(frameAt(300, 0), grey) << "inside the design area nothing changes";
    EXPECT_EQ(frameAt(300, 479), grey);
    EXPECT_EQ(frameAt(10, 240), black);

    d->setBorderPattern(nullptr, Rect());
    EXPECT_EQ(frameAt(10, -30), black);
}

// The bars stand for more of the screen: a flat colour over the whole design area (a fade, a
// pop-up's dim) darkens them with it, at its own opacity, in drawing order; a bar of colour
// across the screen along its top (a talk's stage bar) goes on into the top border only (a
// share of it when less than 32 points of the bar are inside); a picture that fills the screen
// hides the covers drawn before it; a cover that misses the screen's edge leaves them alone.
TEST_F(RenderTest, CoversOverTheWholeDesignAreaDimTheBorders) {
    Director* d = Director::shared();
    d->setFrameSize(Size(320, 600));
    d->setRenderBackend(createHeadlessRenderBackend(320, 600));
    Scene* scene = runScene();
    Texture2D* atlas = makeAtlas();
    atlas->setAliasTexParameters();
    d->setBorderPattern(atlas, Rect(0, 0, 1, 1)); // red bars
    auto border = [&] {
        d->drawScene();
        Image img;
        EXPECT_TRUE(d->getRenderBackend()->readFrame(img));
        const uint8_t* p = img.pixel(10, 20); // above the design area
        return Px{p[0], p[1], p[2], 255};
    };
    const Px red{255, 0, 0, 255};
    EXPECT_EQ(border(), red);

    // Black at opacity 128 over the whole screen halves the bars' red.
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 128));
    scene->addChild(dim, 1);
    Px half = border();
    EXPECT_NEAR(half[0], 127, 2);
    EXPECT_EQ(half[1], 0);

    // A stretched texel is a cover too: the grey texel over the screen, at full opacity, on top.
    Sprite* cover = cell(atlas, 3, 1, {160, 240}, 1);
    cover->setScaleX(320);
    cover->setScaleY(480);
    scene->addChild(cover, 2);
    EXPECT_EQ(border(), (Px{64, 64, 64, 255}));
    cover->setOpacity(0);
    EXPECT_NEAR(border()[0], 127, 2) << "a cover faded out leaves the bars as before";
    cover->removeFromParent();

    // A cover that misses a strip of the screen is not the screen's.
    dim->setContentSize(Size(320, 470));
    EXPECT_EQ(border(), red);
    dim->setContentSize(Size(320, 480));

    // A stage bar across the top 64 points: the top border darkens, the bottom one does not.
    dim->setVisible(false);
    LayerColor* bar = LayerColor::create(Color4B(0, 0, 255, 255));
    bar->setContentSize(Size(320, 64));
    bar->setPosition(0, 416);
    scene->addChild(bar, 1);
    EXPECT_EQ(border(), (Px{0, 0, 255, 255})) << "the bar goes on above the screen";
    auto below = [&] {
        Image img;
        EXPECT_TRUE(d->getRenderBackend()->readFrame(img));
        const uint8_t* p = img.pixel(10, 600 - 20);
        return Px{p[0], p[1], p[2], 255};
    };
    EXPECT_EQ(below(), red) << "and not below it";
    bar->setPosition(0, 410);
    EXPECT_EQ(border(), red) << "a bar 6 points short of the top edge stays inside";
    // Sliding out past the top edge with 8 points still inside, a quarter of the full 32, it
    // darkens the quarter of the border next to the edge (15 of its 60 points).
    bar->setPosition(0, 472);
    EXPECT_EQ(border(), red);
    auto above = [&](int points) {
        Image img;
        EXPECT_TRUE(d->getRenderBackend()->readFrame(img));
        const uint8_t* p = img.pixel(10, 60 - points);
        return Px{p[0], p[1], p[2], 255};
    };
    EXPECT_EQ(above(5), (Px{0, 0, 255, 255}));
    EXPECT_EQ(above(13), (Px{0, 0, 255, 255}));
    EXPECT_EQ(above(18), red);
    bar->setVisible(false);
    dim->setVisible(true);

    // A picture over the whole screen (the room) hides the dim below it.
    Sprite* picture = Sprite::createWithTexture(atlas, Rect(0, 0, 4, 2));
    picture->setScaleX(80);
    picture->setScaleY(240);
    picture->setPosition({160, 240});
    scene->addChild(picture, 3);
    EXPECT_EQ(border(), red);
}

// At a frame scale that puts slice edges between device pixels (720 x 1280: 2.25 pixels a point;
// 750 x 1334 and 1080 x 1920 likewise), the nine slices of a window still meet without a
// hairline of what lies behind: every pixel inside the window is the window's colour.
TEST_F(RenderTest, NineSlicesMeetWithoutASeamAtFractionalScales) {
    struct Case {
        int width, height;
        float x, y, w, h;
    };
    std::vector<Case> cases;
    // Windows fitted to texts of many widths, at the places bubbles take.
    for (int i = 0; i < 24; ++i) {
        cases.push_back({720, 1280, 159.5f + float(i) / 3, 330, 178.6667f - float(i) * 7 / 3, 62});
        cases.push_back({750, 1334, 160.3f + float(i) * 0.17f, 240.6f, 177.4f - float(i) * 1.9f, 61.7f});
        cases.push_back({1080, 1920, 121.7f, 300.2f - float(i) * 0.23f, 150.5f + float(i) * 0.61f, 47.3f});
    }
    for (const Case& c : cases) {
        Director* d = Director::shared();
        d->setFrameSize(Size(float(c.width), float(c.height)));
        d->setRenderBackend(createHeadlessRenderBackend(c.width, c.height));
        Scene* scene = runScene();
        scene->addChild(LayerColor::create(Color4B(0, 255, 0, 255)));
        // An hd picture, as on these screens: 96 x 96 pixels for 48 x 48 points.
        Image img(96, 96);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) {
                uint8_t* p = img.pixel(x, y);
                p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
            }
        Texture2D* picture = Texture2D::createWithImage(std::move(img), 2);
        auto* nine = createAutoreleased<Scale9Sprite>(picture, Rect(0, 0, 48, 48), Rect(16, 16, 16, 16));
        nine->setPreferredSize(Size(c.w, c.h));
        nine->setPosition(c.x, c.y);
        scene->addChild(nine, 1);
        d->drawScene();
        Image frame;
        ASSERT_TRUE(d->getRenderBackend()->readFrame(frame));
        const Viewport v = d->viewport();
        // The window's pixels, two in from its edges.
        const Vec2 tl = v.toPixels({c.x - c.w / 2, c.y + c.h / 2}),
                   br = v.toPixels({c.x + c.w / 2, c.y - c.h / 2});
        int seams = 0;
        for (int y = int(tl.y) + 2; y < int(br.y) - 2; ++y)
            for (int x = int(tl.x) + 2; x < int(br.x) - 2; ++x)
                seams += frame.pixel(x, y)[1] != 0;
        EXPECT_EQ(seams, 0) << c.width << " x " << c.height << ": the background shows between the slices";
        d->reset();
    }
}
