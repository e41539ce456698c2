// The web build decodes pictures with stb_image: its pixels must be SDL_image's, exactly, for
// every picture the game ships; what it writes must read back the same through SDL.
#include "engine/render/StbImageCodec.h"

#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using engine::FileUtils;
using engine::Image;
using engine::StbImageCodec;

namespace {

std::vector<std::string> builtPictures() {
    std::vector<std::string> paths;
    for (const char* dir : {PENNOW_ASSETS_DIR, PENNOW_ASSETS_DIR "/hd"})
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".png") paths.push_back(entry.path().string());
    return paths;
}

// The first pixel that differs, as "x,y: sdl r g b a / stb r g b a", or empty.
std::string firstDifference(const Image& a, const Image& b) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (std::memcmp(a.pixel(x, y), b.pixel(x, y), 4) != 0) {
                const uint8_t* p = a.pixel(x, y);
                const uint8_t* q = b.pixel(x, y);
                return std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(p[0]) + " " +
                       std::to_string(p[1]) + " " + std::to_string(p[2]) + " " + std::to_string(p[3]) +
                       " / " + std::to_string(q[0]) + " " + std::to_string(q[1]) + " " +
                       std::to_string(q[2]) + " " + std::to_string(q[3]);
            }
    return {};
}

TEST(StbImageCodecTest, DecodesEveryBuiltPictureAsSdlDoes) {
    std::vector<std::string> paths = builtPictures();
    ASSERT_FALSE(paths.empty()) << "no pictures in " PENNOW_ASSETS_DIR;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        std::optional<Image> sdl = Image::load(path);
        ASSERT_TRUE(sdl);
        std::optional<std::vector<uint8_t>> bytes = FileUtils::readFile(path);
        ASSERT_TRUE(bytes);
        std::string why;
        std::optional<Image> stb = StbImageCodec::decode(bytes->data(), bytes->size(), &why);
        ASSERT_TRUE(stb) << why;
        ASSERT_EQ(stb->width, sdl->width);
        ASSERT_EQ(stb->height, sdl->height);
        EXPECT_EQ(firstDifference(*sdl, *stb), "");
    }
}

TEST(StbImageCodecTest, WrittenPngReadsBackThroughSdl) {
    // Every alpha from clear to opaque, with colours under it that a premultiplying step would lose.
    Image image(256, 3);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 3; ++y) {
            uint8_t* p = image.pixel(x, y);
            p[0] = uint8_t(255 - x);
            p[1] = uint8_t(y * 100);
            p[2] = uint8_t(x ^ 0x5a);
            p[3] = uint8_t(x);
        }
    std::string why;
    std::optional<std::string> png = StbImageCodec::encodePng(image, &why);
    ASSERT_TRUE(png) << why;
    std::string path =
        std::filesystem::temp_directory_path() / ("pennow-stb-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(FileUtils::writeFile(path, *png));
    std::optional<Image> back = Image::load(path);
    FileUtils::removeFile(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width, 256);
    ASSERT_EQ(back->height, 3);
    EXPECT_EQ(firstDifference(image, *back), "");
    // And through stb itself, as the web build reads its own screenshots.
    auto again = StbImageCodec::decode(reinterpret_cast<const uint8_t*>(png->data()), png->size());
    ASSERT_TRUE(again);
    EXPECT_EQ(firstDifference(image, *again), "");
}

TEST(StbImageCodecTest, RefusesWhatIsNotAUsablePicture) {
    std::optional<std::vector<uint8_t>> real = FileUtils::readFile(PENNOW_ASSETS_DIR "/window_red.png");
    ASSERT_TRUE(real);
    std::vector<uint8_t> truncated(real->begin(), real->begin() + real->size() / 2);
    std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    // The header's width (bytes 16..19, big-endian) claims 20000 pixels.
    std::vector<uint8_t> huge = *real;
    huge[16] = 0, huge[17] = 0, huge[18] = 0x4e, huge[19] = 0x20;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"empty", {}}, {"text", text}, {"truncated", truncated}, {"oversize header", huge}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(StbImageCodec::decode(c.bytes.data(), c.bytes.size(), &why));
        EXPECT_FALSE(why.empty());
    }
    std::string why;
    EXPECT_FALSE(StbImageCodec::encodePng(Image(), &why));
    EXPECT_FALSE(why.empty());
}

} // namespace
