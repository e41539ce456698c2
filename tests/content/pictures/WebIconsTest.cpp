// The web page's icons as pennow-assetgen --web-icons writes them: the sizes the manifest names,
// a plain icon with transparent corners (a rounded tile), and a maskable one that fills its whole
// square and keeps everything but its ground inside the middle circle (80% across) that a phone's
// mask never cuts.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Png {
    cairo_surface_t* surface = nullptr;
    explicit Png(const fs::path& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Png() { cairo_surface_destroy(surface); }
    bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    uint32_t at(int x, int y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const uint32_t*>(row)[x]; // premultiplied ARGB
    }
};

class WebIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("pennow-web-icons-" + std::to_string(::getpid()));
        const std::string command = std::string(PENNOW_ASSETGEN) + " --web-icons " + m_dir.string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(WebIconsTest, SizesAndCorners) {
    struct Case {
        const char* file;
        int size;
        bool cornersFilled;
    };
    for (const Case& c : {Case{"icon-192.png", 192, false}, Case{"icon-512.png", 512, false},
                          Case{"icon-maskable-512.png", 512, true}, Case{"favicon.png", 48, false}}) {
        Png png(m_dir / c.file);
        ASSERT_TRUE(png.ok()) << c.file;
        EXPECT_EQ(png.width(), c.size) << c.file;
        EXPECT_EQ(png.height(), c.size) << c.file;
        const int e = c.size - 1;
        for (auto [x, y] : {std::pair{0, 0}, std::pair{e, 0}, std::pair{0, e}, std::pair{e, e}}) {
            const uint32_t alpha = png.at(x, y) >> 24;
            if (c.cornersFilled)
                EXPECT_EQ(alpha, 255u) << c.file << " at " << x << "," << y;
            else
                EXPECT_EQ(alpha, 0u) << c.file << " at " << x << "," << y;
        }
        // Something is drawn in the middle.
        EXPECT_EQ(png.at(c.size / 2, c.size / 2) >> 24, 255u) << c.file;
    }
}

TEST_F(WebIconsTest, TheMaskableMotifKeepsInsideTheSafeCircle) {
    Png png(m_dir / "icon-maskable-512.png");
    ASSERT_TRUE(png.ok());
    const uint32_t ground = png.at(0, 0);
    const double centre = 256, safe = 0.4 * 512;
    int outside = 0, other = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            if (std::hypot(x + 0.5 - centre, y + 0.5 - centre) <= safe) continue;
            ++outside;
            if (png.at(x, y) != ground) ++other;
        }
    EXPECT_GT(outside, 0);
    EXPECT_EQ(other, 0) << "pixels of the motif outside the middle circle a mask may cut";
}

} // namespace
