// Pictures read from PNG files of every colour layout come out as the same RGBA pixels, whether
// the decoder's own bytes are kept (RGBA files) or converted; pixel bytes taken from a decoder are
// released exactly once, and copies own their bytes.
#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

// Works through the data one bit at a time, lowest bit first, with no lookup table. The register
// starts as all ones and is inverted at the end, as PNG readers expect, so an empty input gives 0.
uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Most significant byte first, the order PNG uses for its integers: 3 becomes 0, 0, 0, 3.
void put32(Bytes& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(uint8_t(v >> s));
}

// The length counts the data alone, while the checksum covers the type and the data. That is why
// the two are joined in `body` first. `type` must have at least four characters.
void chunk(Bytes& out, const char* type, const Bytes& data) {
    put32(out, uint32_t(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(body.data(), body.size()));
}

// A PNG of 8-bit samples; `rows` are the scanlines without their filter byte. The image data is
// one stored (uncompressed) deflate block.
Bytes png(int w, int h, uint8_t colorType, const std::vector<Bytes>& rows, const Bytes& palette = {},
          const Bytes& transparency = {}) {
    Bytes raw;
    for (const Bytes& row : rows) {
        // Filter type 0 means the row's bytes are stored as they are, so the expected pixels can
        // be read straight off the rows.
        raw.push_back(0);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    // Two bytes of zlib header, then 0x01 for a final, stored block, then the length and its
    // complement, low byte first. Two RGBA rows of 1 + 12 bytes make 26, written 0x1a 0x00 0xe5
    // 0xff. The length has 16 bits, so `raw` must stay below 65536 bytes.
    Bytes z = {0x78,
               0x01,
               0x01,
               uint8_t(raw.size()),
               uint8_t(raw.size() >> 8),
               uint8_t(~raw.size()),
               uint8_t(~raw.size() >> 8)};
    z.insert(z.end(), raw.begin(), raw.end());
    // Adler-32 of the uncompressed bytes, which closes a zlib stream. Both sums stay below 65521,
    // so each fits its 16-bit half, and the result is written high byte first, unlike the block
    // length.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    put32(ihdr, uint32_t(w));
    put32(ihdr, uint32_t(h));
    // Bit depth 8, the colour type, then zeros for deflate, the standard filter set and no
    // interlacing.
    ihdr.insert(ihdr.end(), {8, colorType, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    if (!palette.empty()) chunk(out, "PLTE", palette);
    // For a palette picture this holds one alpha per palette entry. It has to come after PLTE and
    // before IDAT.
    if (!transparency.empty()) chunk(out, "tRNS", transparency);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

class PictureLoadTest : public ::testing::Test {
protected:
    // Removing a directory that was never created is not an error, so a test that writes no file
    // passes through here too.
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string write(const std::string& name, const Bytes& bytes) {
        std::filesystem::create_directories(m_dir);
        std::string path = (m_dir / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller opens the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    // The process id keeps test processes running at the same time out of each other's directory.
    std::filesystem::path m_dir =
        std::filesystem::temp_directory_path() / ("picture-load-" + std::to_string(::getpid()));
};

TEST_F(PictureLoadTest, EveryColourLayoutGivesStraightRgba) {
    // Two rows of three pixels each; the expected RGBA follows the PNG format's meaning of each layout.
    struct Case {
        const char* name;
        Bytes file;
        std::array<std::array<uint8_t, 4>, 6> expected;
    };
    // In the palette case, index 1 selects colour 30, 220, 40 and the second transparency byte,
    // 100, giving {30, 220, 40, 100}.
    const Case cases[] = {
        {"rgba.png",
         png(3, 2, 6,
             {{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0}, {10, 20, 30, 40, 50, 60, 70, 80, 1, 2, 3, 4}}),
         {{{255, 0, 0, 255},
           {0, 255, 0, 128},
           {0, 0, 255, 0},
           {10, 20, 30, 40},
           {50, 60, 70, 80},
           {1, 2, 3, 4}}}},
        {"rgb.png",
         png(3, 2, 2, {{255, 0, 0, 0, 255, 0, 0, 0, 255}, {10, 20, 30, 40, 50, 60, 70, 80, 90}}),
         {{{255, 0, 0, 255},
           {0, 255, 0, 255},
           {0, 0, 255, 255},
           {10, 20, 30, 255},
           {40, 50, 60, 255},
           {70, 80, 90, 255}}}},
        {"gray.png",
         png(3, 2, 0, {{0, 128, 255}, {1, 2, 3}}),
         {{{0, 0, 0, 255},
           {128, 128, 128, 255},
           {255, 255, 255, 255},
           {1, 1, 1, 255},
           {2, 2, 2, 255},
           {3, 3, 3, 255}}}},
        {"palette.png",
         png(3, 2, 3, {{0, 1, 2}, {2, 1, 0}}, {200, 10, 20, 30, 220, 40, 50, 60, 240}, {255, 100, 0}),
         {{{200, 10, 20, 255},
           {30, 220, 40, 100},
           {50, 60, 240, 0},
           {50, 60, 240, 0},
           {30, 220, 40, 100},
           {200, 10, 20, 255}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Image> image = Image::load(write(c.name, c.file));
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width, 3);
        ASSERT_EQ(image->height, 2);
        // Fails here before the loop can read past a short buffer; 24 bytes also means rows
        // without padding.
        ASSERT_EQ(image->rgba.size(), size_t(3 * 2 * 4));
        for (int i = 0; i < 6; ++i) {
            // Row by row from the top: i = 4 is column 1 of row 1.
            const uint8_t* p = image->pixel(i % 3, i / 3);
            const auto& e = c.expected[size_t(i)];
            // Colour under a fully transparent pixel carries no meaning.
            if (e[3] == 0) {
                EXPECT_EQ(p[3], 0) << "pixel " << i;
                continue;
            }
            EXPECT_EQ((std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]}), e) << "pixel " << i;
        }
        // A copy is its own: changing it leaves the loaded picture alone.
        Image copy = *image;
        ASSERT_NE(copy.rgba.data(), image->rgba.data());
        // Flipping all the bits changes the byte whatever its value, so the check below holds for
        // each layout.
        copy.pixel(0, 0)[0] ^= 0xff;
        EXPECT_NE(copy.pixel(0, 0)[0], image->pixel(0, 0)[0]);
    }
    EXPECT_FALSE(Image::load(write("broken.png", {0x89, 'P', 'N', 'G'})));
    EXPECT_FALSE(Image::load((m_dir / "missing.png").string()));
}

int g_released = 0;
// Receives the owner pointer given to Adopt, which in these tests is the array itself, hence the
// delete[].
void countRelease(void* owner) {
    ++g_released;
    delete[] static_cast<uint8_t*>(owner);
}

TEST(PixelBufferTest, AdoptedBytesAreReleasedOnceAndCopiesOwnTheirs) {
    g_released = 0;
    {
        auto* bytes = new uint8_t[8]{1, 2, 3, 4, 5, 6, 7, 8};
        PixelBuffer a = PixelBuffer::Adopt(bytes, 8, countRelease, bytes);
        PixelBuffer moved = std::move(a);
        EXPECT_TRUE(a.empty());
        EXPECT_EQ(moved.data(), bytes);
        {
            PixelBuffer copy = moved;
            EXPECT_NE(copy.data(), bytes);
            EXPECT_EQ(Bytes(copy.begin(), copy.end()), Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
        }
        EXPECT_EQ(g_released, 0) << "a copy going away leaves the adopted bytes alone";
        PixelBuffer other(4, 9);
        // The adopted bytes only change hands here, so the count stays at 0 and index 7 reads the
        // last of them.
        other = std::move(moved);
        EXPECT_EQ(g_released, 0);
        EXPECT_EQ(other[7], 8);
        // Growing keeps the first bytes and lets the adopted ones go.
        other.resize(10);
        EXPECT_EQ(g_released, 1);
        EXPECT_EQ(Bytes(other.begin(), other.begin() + 8), Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
        other.resize(3);
        EXPECT_EQ(Bytes(other.begin(), other.end()), Bytes({1, 2, 3}));
    }
    // Still 1 after all the buffers are gone: neither the moved-from ones nor the one that grew
    // released the bytes again.
    EXPECT_EQ(g_released, 1);
    {
        auto* bytes = new uint8_t[4]{};
        PixelBuffer a = PixelBuffer::Adopt(bytes, 4, countRelease, bytes);
        a = PixelBuffer(a); // assigning a copy of itself releases the adopted bytes once
    }
    // The counter was not reset between the blocks, so this is one release from each.
    EXPECT_EQ(g_released, 2);
}

} // namespace
