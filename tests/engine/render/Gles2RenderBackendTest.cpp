// The GL ES 2 backend on an off-screen EGL context: batching by texture runs, the window frame
// with its letterbox borders read back the right way up, a mixed scene against the software
// renderer, a lost context that the next frame survives, and the driver's threads ended with the
// context.
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/BackendUnderTest.h"

#include <GLES2/gl2.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

using namespace engine;

namespace {

Image solid(int w, int h, std::array<uint8_t, 4> rgba) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::copy(rgba.begin(), rgba.end(), img.pixel(x, y));
    return img;
}

// 8 x 8: four coloured quarters with a soft diagonal, so filtering and orientation both show.
Image quarters() {
    Image img(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = x < 4 ? 230 : 20;
            p[1] = y < 4 ? 200 : 40;
            p[2] = uint8_t(x * 30);
            p[3] = uint8_t(255 - (x + y) * 6);
        }
    return img;
}

DrawList listOf(Node* root) {
    DrawList list;
    root->visit(list, AffineTransform::identity());
    return list;
}

class Gles2RenderBackendTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_target = std::make_unique<GlesTarget>(kFrameW, kFrameH);
        m_gles = m_target->makeBackend();
        ASSERT_TRUE(m_gles);
        m_software = createHeadlessRenderBackend(kFrameW, kFrameH);
    }
    void TearDown() override {
        if (m_gles) {
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the backend left a GL error behind";
        }
        EngineTest::TearDown();
        AutoreleasePool::shared().drain();
        m_gles.reset();
        m_software.reset();
        m_target.reset();
    }
    Image frameOf(RenderBackend& backend, Node* root, Color4B clear) {
        DrawList list = listOf(root);
        backend.render(list, Viewport::showAll(kFrameW, kFrameH, Size(320, 480)), clear);
        Image out;
        EXPECT_TRUE(backend.readFrame(out));
        return out;
    }
    Image offscreenOf(RenderBackend& backend, Node* root) {
        Image out;
        EXPECT_TRUE(backend.renderOffscreen(listOf(root), Viewport::showAll(320, 480, Size(320, 480)),
                                            Color4B(0, 0, 0, 0), out));
        return out;
    }
    static std::array<int, 4> at(const Image& img, int x, int yFromTop) {
        const uint8_t* p = img.pixel(x, yFromTop);
        return {p[0], p[1], p[2], p[3]};
    }

    // Wider than the design's aspect: 40-pixel borders left and right.
    static constexpr int kFrameW = 400, kFrameH = 480;
    std::unique_ptr<GlesTarget> m_target;
    std::unique_ptr<Gles2RenderBackend> m_gles;
    std::unique_ptr<RenderBackend> m_software;
};

using Px = std::array<int, 4>;

TEST_F(Gles2RenderBackendTest, OneDrawPerRunOfTheSameTextureBlendAndClip) {
    Node* root = Node::create();
    Texture2D* a = Texture2D::createWithImage(solid(2, 2, {255, 0, 0, 255}), 1);
    Texture2D* b = Texture2D::createWithImage(solid(2, 2, {0, 0, 255, 255}), 1);
    auto add = [&](Texture2D* t, float x, BlendFunc blend = BlendFunc::alpha()) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setPosition(x, 100);
        s->setBlendFunc(blend);
        root->addChild(s);
    };
    add(a, 10);
    add(a, 20);
    add(a, 30);
    add(b, 40);
    add(b, 50);
    add(a, 60);                        // a new run: the texture changed back
    add(a, 70, BlendFunc::additive()); // and again: the blend changed
    root->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 10, 10)); // the white texel
    frameOf(*m_gles, root, Color4B(0, 0, 0, 255));
    EXPECT_EQ(m_gles->lastQuadCount(), 8u);
    EXPECT_EQ(m_gles->lastDrawCalls(), 5u);

    // A clip splits the run too, even on the same texture.
    Node* clipped = Node::create();
    Node* content = Node::create();
    auto* view = ScrollView::create(Size(50, 50), content);
    clipped->addChild(Sprite::createWithTexture(a));
    clipped->addChild(view);
    Sprite* inside = Sprite::createWithTexture(a);
    inside->setPosition(10, 10);
    content->addChild(inside);
    Sprite* after = Sprite::createWithTexture(a);
    after->setPosition(200, 200);
    clipped->addChild(after);
    frameOf(*m_gles, clipped, Color4B(0, 0, 0, 255));
    EXPECT_EQ(m_gles->lastQuadCount(), 3u);
    EXPECT_EQ(m_gles->lastDrawCalls(), 3u);
}

TEST_F(Gles2RenderBackendTest, ARunLongerThanOneIndexBufferIsSplit) {
    // 10000 one-point quads in one texture: more than a 16-bit index buffer holds in one draw.
    Texture2D* white = Texture2D::createWithImage(solid(1, 1, {255, 255, 255, 255}), 1);
    DrawList list;
    for (int i = 0; i < 10000; ++i) {
        float x = float(i % 100), y = float(i / 100);
        const Color4B c(255, 255, 255, 255);
        const Vertex v[4] = {
            {{x, y}, 0, 1, c}, {{x + 1, y}, 1, 1, c}, {{x, y + 1}, 0, 0, c}, {{x + 1, y + 1}, 1, 0, c}};
        list.addQuad(white, v, BlendFunc::alpha());
    }
    m_gles->render(list, Viewport::showAll(kFrameW, kFrameH, Size(320, 480)), Color4B(0, 0, 0, 255));
    Image frame;
    ASSERT_TRUE(m_gles->readFrame(frame));
    EXPECT_EQ(m_gles->lastQuadCount(), 10000u);
    EXPECT_EQ(m_gles->lastDrawCalls(), 2u);
    // Every quad is there, on both sides of the split, and nothing beyond the square.
    int missing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            missing += at(frame, 40 + x, 480 - 1 - y) != Px{255, 255, 255, 255};
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(at(frame, 40 + 100, 480 - 1 - 99), (Px{0, 0, 0, 255}));
    EXPECT_EQ(at(frame, 40 + 50, 480 - 1 - 100), (Px{0, 0, 0, 255}));
}

TEST_F(Gles2RenderBackendTest, SmoothOrNearestFilteringAlsoAfterTheUpload) {
    // Black and white texels side by side, scaled to 100 x 50 points: smooth filtering blends
    // between the texel centres, nearest keeps a hard edge in the middle.
    Image pair(2, 1);
    uint8_t* w = pair.pixel(1, 0);
    w[0] = w[1] = w[2] = 255;
    pair.pixel(0, 0)[3] = w[3] = 255;
    Texture2D* texture = Texture2D::createWithImage(std::move(pair), 1);
    Sprite* s = Sprite::createWithTexture(texture);
    s->setScaleX(50);
    s->setScaleY(50);
    s->setPosition(160, 240);
    Node* root = Node::create();
    root->addChild(s);
    // Design x 148 is about a quarter of a texel left of the middle (x 160), a quarter of the way
    // from the black texel's centre (x 135) to the white one's (x 185); 40 pixels of border.
    auto grey = [&] { return at(frameOf(*m_gles, root, Color4B(0, 0, 0, 255)), 40 + 148, 240)[0]; };
    EXPECT_NEAR(grey(), 68, 6) << "smooth by default";
    texture->setAliasTexParameters();
    EXPECT_EQ(grey(), 0) << "nearest, set after the texture is on the device";
    texture->setAntiAliasTexParameters();
    EXPECT_NEAR(grey(), 68, 6);
}

TEST_F(Gles2RenderBackendTest, TheWindowFrameIsReadTopFirstWithItsBorders) {
    Node* root = Node::create();
    // Red in the design's top-left corner, blue at its bottom right.
    LayerColor* topLeft = LayerColor::create(Color4B(255, 0, 0, 255), 20, 20);
    topLeft->setPosition(0, 460);
    root->addChild(topLeft);
    LayerColor* bottomRight = LayerColor::create(Color4B(0, 0, 255, 255), 20, 20);
    bottomRight->setPosition(300, 0);
    root->addChild(bottomRight);
    Image gl = frameOf(*m_gles, root, Color4B(10, 20, 30, 255));
    ASSERT_EQ(gl.width, kFrameW);
    ASSERT_EQ(gl.height, kFrameH);
    EXPECT_EQ(at(gl, 45, 5), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(gl, 355, 475), (Px{0, 0, 255, 255}));
    EXPECT_EQ(at(gl, 20, 5), (Px{10, 20, 30, 255})) << "the left border keeps the clear colour";
    EXPECT_EQ(at(gl, 380, 475), (Px{10, 20, 30, 255})) << "and the right one";
    EXPECT_EQ(at(gl, 200, 240), (Px{10, 20, 30, 255}));
    Image sw = frameOf(*m_software, root, Color4B(10, 20, 30, 255));
    PixelDiff d = ComparePixels(gl, sw, 0);
    EXPECT_EQ(d.pixelsOver, 0u) << d;
}

TEST_F(Gles2RenderBackendTest, AMixedSceneMatchesTheSoftwareRenderer) {
    Node* root = Node::create();
    root->addChild(LayerColor::create(Color4B(90, 140, 200, 255)));
    Texture2D* picture = Texture2D::createWithImage(quarters(), 1);
    Sprite* plain = Sprite::createWithTexture(picture);
    plain->setPosition(40, 440);
    root->addChild(plain);
    Sprite* tinted = Sprite::createWithTexture(picture);
    tinted->setPosition(80, 440);
    tinted->setColor(Color3B(255, 128, 64));
    tinted->setOpacity(180);
    root->addChild(tinted);
    Sprite* glow = Sprite::createWithTexture(picture);
    glow->setPosition(120, 440);
    glow->setBlendFunc(BlendFunc::additive());
    root->addChild(glow);
    Sprite* big = Sprite::createWithTexture(picture);
    big->setScale(10);
    big->setPosition(160, 300);
    root->addChild(big);
    Sprite* turned = Sprite::createWithTexture(picture);
    turned->setScale(4);
    turned->setRotation(30);
    turned->setPosition(260, 420);
    root->addChild(turned);
    Image frame = solid(3, 3, {255, 255, 255, 255});
    frame.pixel(1, 1)[0] = 0;
    auto* nine = createAutoreleased<Scale9Sprite>(Texture2D::createWithImage(std::move(frame), 1),
                                                  Rect(0, 0, 3, 3), Rect(1, 1, 1, 1));
    nine->setPreferredSize(Size(120, 60));
    nine->setPosition(90, 120);
    root->addChild(nine);
    Label* english = Label::create("Pennow 123", "Arial", 24);
    english->setPosition(160, 200);
    root->addChild(english);
    Label* japanese = Label::create("ぺんのう", "Arial", 20);
    japanese->setPosition(160, 170);
    japanese->setColor(Color3B(40, 40, 40));
    root->addChild(japanese);
    Node* content = Node::create();
    auto* view = ScrollView::create(Size(80, 60), content);
    view->setPosition(220, 60);
    view->setContentSize(Size(80, 200));
    root->addChild(view);
    Sprite* tall = Sprite::createWithTexture(picture);
    tall->setAnchorPoint({0, 0});
    tall->setScaleX(10);
    tall->setScaleY(25);
    tall->setRotation(5);
    content->addChild(tall);

    Image gl = offscreenOf(*m_gles, root);
    Image sw = offscreenOf(*m_software, root);
    // Edges of scaled and turned quads are sampled differently (smooth against nearest); the
    // picture as a whole must agree.
    PixelDiff d = ComparePixels(gl, sw, 48);
    std::printf("mixed scene, GL ES 2 against software: %s\n", ::testing::PrintToString(d).c_str());
    EXPECT_LT(d.fractionOver(), 0.02) << d;
    EXPECT_LT(d.meanDiff, 2.0) << d;
    // Nothing of the clipped picture outside its view, nothing missing inside.
    EXPECT_EQ(at(gl, 260, 480 - 1 - 40), at(sw, 260, 480 - 1 - 40)) << "below the view: the background";
    EXPECT_EQ(at(gl, 260, 480 - 1 - 130), at(sw, 260, 480 - 1 - 130)) << "above the view: the background";
}

TEST_F(Gles2RenderBackendTest, ALostContextDrawsTheNextFrameAgain) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("gles-lost-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(quarters().savePng((dir / "quarters.png").string()));
    Node* root = Node::create();
    root->addChild(LayerColor::create(Color4B(30, 60, 90, 255)));
    // A picture from a file (its pixels are dropped after upload) and a generated one (kept).
    Texture2D* fromFile = Texture2D::createWithFile((dir / "quarters.png").string(), 1);
    ASSERT_NE(fromFile, nullptr);
    Sprite* a = Sprite::createWithTexture(fromFile);
    a->setScale(6);
    a->setPosition(100, 300);
    root->addChild(a);
    Sprite* b = Sprite::createWithTexture(Texture2D::createWithImage(solid(4, 4, {250, 200, 0, 255}), 1));
    b->setScale(5);
    b->setPosition(220, 300);
    root->addChild(b);
    root->retain();

    // A texture of the old context is released only after the new one exists: its old name may
    // now belong to a new texture, which must survive.
    // It uploads first, so the file's picture takes its name in the new context.
    Texture2D* doomed = Texture2D::createWithImage(solid(2, 2, {255, 0, 255, 255}), 1);
    doomed->retain();
    Sprite* d = Sprite::createWithTexture(doomed);
    Node* once = Node::create();
    once->addChild(d);
    frameOf(*m_gles, once, Color4B(0, 0, 0, 255));

    Image before = frameOf(*m_gles, root, Color4B(0, 0, 0, 255));
    EXPECT_EQ(at(before, 40 + 220, 480 - 300), (Px{250, 200, 0, 255}));

    unsigned generation = m_gles->generation();
    ASSERT_TRUE(m_target->context().recreateContext());
    m_gles->contextLost();
    EXPECT_NE(m_gles->generation(), generation);
    Image after = frameOf(*m_gles, root, Color4B(0, 0, 0, 255));
    PixelDiff diff = ComparePixels(before, after, 0);
    EXPECT_EQ(diff.pixelsOver, 0u) << diff;

    doomed->release();
    AutoreleasePool::shared().drain();
    Image again = frameOf(*m_gles, root, Color4B(0, 0, 0, 255));
    diff = ComparePixels(before, again, 0);
    EXPECT_EQ(diff.pixelsOver, 0u) << "a dead context's texture deleted a live one: " << diff;
    root->release();
    fs::remove_all(dir);
}

// The threads of this process, as the kernel lists them.
size_t ThreadCount() {
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++n;
    }
    return n;
}

// llvmpipe runs a rasterizer thread per CPU of the process's CPU set; they are gone with the
// context, so a test program ends with no driver thread left running.
TEST(EglContextTest, EndingTheContextEndsTheDriversThreads) {
    const size_t before = ThreadCount();
    {
        EglContext context(16, 16);
        ASSERT_TRUE(context.ok()) << context.error();
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        std::printf("threads with the context: %zu (before: %zu)\n", ThreadCount(), before);
    }
    EXPECT_EQ(ThreadCount(), before);
}

} // namespace
