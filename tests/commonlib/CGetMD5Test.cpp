/*
 * Checks CGetMD5 against two outside sources: the digests published in RFC 1321 and the system's
 * md5sum. The parameterised suite takes each published text through the one-call form, the
 * streaming calls and the binary result. The file fixture writes repeatable bytes to a temporary
 * directory, digests them with CGetMD5 and compares with md5sum's answer. Expected digests are
 * turned to upper case first, the form CGetMD5 gives. The tests need md5sum on the path and a
 * writable temporary directory.
 */
#include "commonlib/CGetMD5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

// The RFC's test suite.
struct SuiteCase {
    const char* text;
    const char* digest;
};
const SuiteCase kSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// gtest finds this by the argument's namespace, so it must stay beside SuiteCase. Failures then
// show the text instead of the struct's raw bytes.
void PrintTo(const SuiteCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class CGetMD5Suite : public ::testing::TestWithParam<SuiteCase> {};

TEST_P(CGetMD5Suite, EveryWayGivesTheRfcDigest) {
    const std::string text = GetParam().text;
    const std::string expected = upper(GetParam().digest);
    EXPECT_EQ(CGetMD5::HexOf(text), expected);

    CGetMD5 md5;
    md5.Update(text.data(), text.size());
    char str[CGetMD5::kStrLength + 1];
    // Filled with a non-zero letter so that the string ends correctly only if GetStr writes the
    // closing zero itself.
    std::fill(std::begin(str), std::end(str), 'x');
    md5.GetStr(str);
    EXPECT_EQ(std::string(str), expected);

    // Fed in two pieces split anywhere, through GetBin, which starts the next digest itself.
    for (size_t split = 0; split <= text.size(); ++split) {
        // The first round comes after GetStr, so a new message is started explicitly. The splits
        // include both ends: "abc" is also fed as nothing plus "abc" and as "abc" plus nothing.
        md5.Init();
        md5.Update(text.data(), split);
        md5.Update(text.data() + split, text.size() - split);
        unsigned char bin[CGetMD5::kBinLength];
        md5.GetBin(bin);
        char hex[3];
        std::string got;
        for (unsigned char b : bin) {
            std::snprintf(hex, sizeof hex, "%02X", b);
            got += hex;
        }
        EXPECT_EQ(got, expected) << "split at " << split;
    }
    // After GetBin the object is ready for a new message.
    md5.Update(text.data(), text.size());
    md5.GetStr(str);
    EXPECT_EQ(std::string(str), expected);
}

INSTANTIATE_TEST_SUITE_P(Rfc1321, CGetMD5Suite, ::testing::ValuesIn(kSuite));

// Files written into a fresh directory and digested by the system's md5sum for comparison.
class CGetMD5Files : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pennow-md5-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so the directory's name is known only
        // after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) {
        std::string path = (m_dir / name).string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        // An empty vector's data pointer may be null, so nothing is written; opening the file has
        // already created it with length 0.
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }

    // The output begins with the 32 digits, so the rest of the line is left unread, and the zeroed
    // extra byte ends the string. Failures return a text no digest can equal, which makes the
    // comparison fail with its reason. The path must hold no single quote.
    static std::string md5sum(const std::string& path) {
        std::string command = "md5sum '" + path + "'";
        std::FILE* p = popen(command.c_str(), "r");
        if (!p) return "md5sum did not run";
        char out[CGetMD5::kStrLength + 1] = {};
        size_t got = std::fread(out, 1, CGetMD5::kStrLength, p);
        int status = pclose(p);
        if (got != CGetMD5::kStrLength || status != 0) return "md5sum failed";
        return upper(out);
    }

    static std::vector<unsigned char> bytes(size_t n, unsigned seed) {
        std::vector<unsigned char> out(n);
        unsigned x = seed;
        for (auto& b : out) {
            x = x * 1103515245u + 12345u;
            // The low bits of such a generator repeat quickly, so bits 16 to 23 are taken. Seed 7
            // gives x = 3429651764 and a first byte of 108, the same on every run.
            b = static_cast<unsigned char>(x >> 16);
        }
        return out;
    }

    std::filesystem::path m_dir;
};

TEST_F(CGetMD5Files, FileDigestMatchesMd5sum) {
    // Larger than the read chunk, and not a multiple of it, nor of the block.
    for (size_t size : {size_t(0), size_t(1000), size_t(200003)}) {
        // 1000 bytes are 15 blocks and 40 bytes, 200003 are 3125 blocks and 3 bytes, so both end
        // in a part-filled block.
        std::string path = write("file" + std::to_string(size), bytes(size, unsigned(size)));
        std::string digest;
        ASSERT_TRUE(CGetMD5::HexOfFile(path, digest)) << path;
        EXPECT_EQ(digest, md5sum(path)) << size << " bytes";
    }
}

TEST_F(CGetMD5Files, MissingFileLeavesTheOutputUnchanged) {
    std::string digest = "unchanged";
    EXPECT_FALSE(CGetMD5::HexOfFile((m_dir / "none").string(), digest));
    // A directory can be opened for reading on Linux but not read, so this is another failure than
    // a missing file.
    EXPECT_FALSE(CGetMD5::HexOfFile(m_dir.string(), digest));
    EXPECT_EQ(digest, "unchanged");
}

TEST_F(CGetMD5Files, BuffersAroundThePaddingBoundariesMatchMd5sum) {
    // 55 is the longest message whose length still fits in its own block; 56 to 63 need another.
    for (size_t size : {1, 54, 55, 56, 57, 63, 64, 65, 119, 120, 121, 127, 128, 129}) {
        // Padding adds one byte and an 8-byte length. 119 + 9 = 128 fills two blocks exactly,
        // while 120 + 9 = 129 needs a third.
        std::vector<unsigned char> buffer = bytes(size, 7);
        std::string path = write("buffer" + std::to_string(size), buffer);
        std::string expected = md5sum(path);
        EXPECT_EQ(CGetMD5::HexOf(buffer.data(), buffer.size()), expected) << size << " bytes";
        // A byte at a time passes through every fill level of the block buffer.
        CGetMD5 md5;
        for (unsigned char b : buffer)
            md5.Update(&b, 1);
        char str[CGetMD5::kStrLength + 1];
        md5.GetStr(str);
        EXPECT_EQ(std::string(str), expected) << size << " bytes, a byte at a time";
    }
}

} // namespace
