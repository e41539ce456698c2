// The protected store: key form, scrambling, check entries and round trips.
#include "SaveFixture.h"

#include "commonlib/CGetMD5.h"
#include "commonlib/CSaveDataBase.h"

#include <gtest/gtest.h>

#include <climits>
#include <regex>

namespace {

// Key byte = key code XOR 0x5A: distinct for every code, so any change of code changes the key.
class TestStore : public CSaveDataBase {
public:
    // XOR with a constant maps each index to a different byte, so no two key codes share a key.
    // Code 3, which the fixture selects, gives 3 ^ 0x5A = 0x59.
    TestStore() {
        for (size_t i = 0; i < m_table.size(); ++i)
            m_table[i] = uint8_t(i ^ 0x5A);
        SetStore(engine::KeyValueStore::shared());
    }
    const EncryptTable& GetEncryptDataArray() const override { return m_table; }
    // Call this while the key code selects a table entry. For a code outside the table there is no
    // key byte to take a value from.
    uint8_t Key() { return GetKeyByte().value(); }

private:
    EncryptTable m_table{};
};

class CSaveDataBaseTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        // Built after the base SetUp because the constructor takes the shared store, which must be
        // the one the fixture has prepared.
        data = std::make_unique<TestStore>();
        data->SetKeyCode(3);
    }
    void TearDown() override {
        // Reverse order of SetUp: the object that holds the shared store goes before the fixture
        // takes its surroundings down.
        data.reset();
        SaveFixture::TearDown();
    }
    std::string RawText(const std::string& name) { return Store()->getStringForKey(Key(name)); }
    // The unusual default lets a missing entry be told from one that holds 0.
    int RawInt(const std::string& name) { return Store()->getIntegerForKey(Key(name), -12345); }
    std::unique_ptr<TestStore> data;
};

TEST_F(CSaveDataBaseTest, KeysAreTheDigestBetweenUnderscores) {
    for (const char* name : {"keyCode", "m_money", "", "m_saveItemInfo_12.pos.x"}) {
        std::string key;
        CSaveDataBase::GetMD5String(name, key);
        EXPECT_EQ(key, "_" + CGetMD5::HexOf(std::string_view(name)) + "_");
        EXPECT_TRUE(std::regex_match(key, std::regex("_[0-9A-F]{32}_"))) << key;
    }
    EXPECT_EQ(CSaveDataBase::GetMD5String(""), "_D41D8CD98F00B204E9800998ECF8427E_");
}

TEST_F(CSaveDataBaseTest, IntegersAreScrambledWithTheKeyByteAndCheckedByTheirDecimalText) {
    // The multiplication repeats the key byte in all four bytes: 0x59 becomes 0x59595959. A value
    // of 0 is therefore stored as 0x59595959, and byte order plays no part.
    const uint32_t mask = uint32_t(data->Key()) * 0x01010101u;
    for (int32_t v : {0, 1, -5, 12345, INT_MAX, INT_MIN}) {
        data->WriteDataInt(v, "value");
        EXPECT_EQ(RawInt("value"), int32_t(uint32_t(v) ^ mask)) << v;
        // The check digests the plain number, so it does not depend on the key code, while the
        // value entry does.
        EXPECT_EQ(RawText("valueCheck"), Key(std::to_string(v))) << v;
        // 77 is none of the values written, so a read that reported success without setting the
        // output would show.
        int32_t out = 77;
        ASSERT_TRUE(data->ReadDataInt(out, "value")) << v;
        EXPECT_EQ(out, v);
    }
    // The check digests the text with its minus sign: MD5 of "-5", worked out by hand.
    data->WriteDataInt(-5, "value");
    EXPECT_EQ(RawText("valueCheck"), "_47C1B025FA18EA96C33FBB6718688C0F_");
}

TEST_F(CSaveDataBaseTest, MoreNamesAndValuesThanTheDigestCachesHoldAllRoundTrip) {
    // Several thousand of each, so that every bounded cache fills and starts again on the way.
    constexpr int kCount = 9000;
    auto name = [](int i) { return "m_name_" + std::to_string(i); };
    // The products stay within int: the last value is 8999 * 7919 - 4000000 = 67263081. Each index
    // gets a value of its own, negative up to i = 505.
    for (int i = 0; i < kCount; ++i)
        data->WriteDataInt(i * 7919 - 4000000, name(i));
    // A sample of the raw checks, digested here directly, so that a wrong cached digest cannot
    // hide behind a read that makes the same mistake.
    for (int i = 0; i < kCount; i += 97) {
        const int32_t v = i * 7919 - 4000000;
        EXPECT_EQ(RawText(name(i) + "Check"), "_" + CGetMD5::HexOf(std::to_string(v)) + "_") << i;
    }
    // Reading starts after the last write, so the early names and values have to be found again
    // although thousands of others came between.
    for (int i = 0; i < kCount; ++i) {
        int32_t out = 0;
        ASSERT_TRUE(data->ReadDataInt(out, name(i))) << i;
        ASSERT_EQ(out, i * 7919 - 4000000) << i;
    }
}

struct FloatCase {
    float value;
    // The number under the scrambling: the value times 10000 with the rest cut off, so 0.12345
    // gives 1234.
    int32_t stored;
    float read;
};

TEST_F(CSaveDataBaseTest, FloatsKeepFourDecimalsCutTowardZero) {
    const FloatCase cases[] = {
        {0.12345f, 1234, 0.1234f},          {-1.5f, -15000, -1.5f},
        {123.9f, 1239000, 123.9f},          {-0.00009f, 0, 0.0f},
        {300000.0f, INT_MAX, 214748.3647f}, // beyond the int range: held at its end
    };
    for (const FloatCase& c : cases) {
        data->WriteDataFloat(c.value, "f");
        int32_t stored = 0;
        // Reading a float's entry as an integer works because floats are kept in the integer form,
        // with the same scrambling and check.
        ASSERT_TRUE(data->ReadDataInt(stored, "f"));
        EXPECT_EQ(stored, c.stored) << c.value;
        float out = 99;
        ASSERT_TRUE(data->ReadDataFloat(out, "f"));
        EXPECT_FLOAT_EQ(out, c.read) << c.value;
    }
}

TEST_F(CSaveDataBaseTest, TextsAreHexOfScrambledBytesCheckedByTheirPlainDigest) {
    const uint8_t k = data->Key();
    // The middle byte equals the key byte, so it scrambles to zero. With key 0x59 the text is
    // "aYb".
    const std::string withKeyByte = std::string("a") + char(k) + "b";
    for (const std::string& text :
         {std::string(), std::string("hello"), withKeyByte, std::string("\xE3\x81\x82")}) {
        data->WriteDataString(text, "t");
        std::string hex;
        for (unsigned char b : text) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02X", unsigned(b ^ k));
            hex += pair;
        }
        EXPECT_EQ(RawText("t"), hex);
        EXPECT_EQ(RawText("tCheck"), Key(text));
        // A preset text shows that reading back the empty text really clears the output.
        std::string out = "kept";
        ASSERT_TRUE(data->ReadDataString(out, "t"));
        EXPECT_EQ(out, text);
    }
    data->WriteDataString(withKeyByte, "t");
    // Digits 2 and 3 belong to the second byte, and 0x59 ^ 0x59 is 0. Zero in the scrambled form
    // is ordinary data; a zero ends the text after decoding.
    EXPECT_EQ(RawText("t").substr(2, 2), "00");
}

TEST_F(CSaveDataBaseTest, TextDecodingTakesWholePairsAndStopsAtAZeroByte) {
    const uint8_t k = data->Key();
    // Builds the stored form from plain bytes, including a zero byte that a written text could not
    // carry to its end. With key 0x59, 'a' (0x61) becomes "38" and zero becomes "59".
    auto hexOf = [&](std::initializer_list<unsigned> plain) {
        std::string hex;
        for (unsigned b : plain) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02X", (b ^ k) & 0xFF);
            hex += pair;
        }
        return hex;
    };
    struct Case {
        std::string hex;
        std::string text;
    } cases[] = {
        {hexOf({'a', 'b'}) + "7", "ab"}, // odd last digit ignored
        {hexOf({'a', 0, 'b'}), "a"},     // ends at the decoded zero
        {hexOf({'x'}).substr(0, 1), ""}, // a lone digit is no pair
    };
    for (const Case& c : cases) {
        Store()->setStringForKey(Key("t"), c.hex);
        // The check is made for the text expected after decoding, so a read that decoded anything
        // more or less would fail it.
        Store()->setStringForKey(Key("tCheck"), Key(c.text));
        std::string out = "kept";
        ASSERT_TRUE(data->ReadDataString(out, "t")) << c.hex;
        EXPECT_EQ(out, c.text);
    }
}

TEST_F(CSaveDataBaseTest, AnotherKeyCodeFailsEveryCheckAndLeavesTheOutputs) {
    data->WriteDataInt(42, "i");
    data->WriteDataInt(0, "zero");
    data->WriteDataFloat(1.25f, "f");
    data->WriteDataString("text", "s");
    // Near neighbours of code 3 and both ends of the table. With code 2 the key is 0x58, so the
    // stored 0 would decode as 0x01010101, whose text does not match the check of "0".
    for (int32_t code : {0, 2, 4, 255}) {
        data->SetKeyCode(code);
        int32_t i = -1, zero = -1;
        float f = -1;
        std::string s = "kept";
        EXPECT_FALSE(data->ReadDataInt(i, "i")) << code;
        EXPECT_FALSE(data->ReadDataInt(zero, "zero")) << code;
        EXPECT_FALSE(data->ReadDataFloat(f, "f")) << code;
        EXPECT_FALSE(data->ReadDataString(s, "s")) << code;
        EXPECT_EQ(i, -1);
        EXPECT_EQ(zero, -1);
        EXPECT_EQ(f, -1);
        EXPECT_EQ(s, "kept");
    }
    // Going back to the right code shows that the failed reads left the stored entries alone.
    data->SetKeyCode(3);
    int32_t i = 0;
    EXPECT_TRUE(data->ReadDataInt(i, "i"));
    EXPECT_EQ(i, 42);
}

TEST_F(CSaveDataBaseTest, NeverWrittenOrHandEditedValuesFail) {
    int32_t i = 5;
    EXPECT_FALSE(data->ReadDataInt(i, "absent"));
    data->WriteDataInt(10, "i");
    // Flipping the lowest scrambled bit flips the same bit of the value: 10 decodes as 11, while
    // the check still belongs to "10".
    Store()->setIntegerForKey(Key("i"), RawInt("i") ^ 1);
    EXPECT_FALSE(data->ReadDataInt(i, "i"));
    data->WriteDataInt(10, "j");
    Store()->removeKey(Key("jCheck"));
    EXPECT_FALSE(data->ReadDataInt(i, "j"));
    // One variable went through all three failed reads and still holds its first value.
    EXPECT_EQ(i, 5);
}

TEST_F(CSaveDataBaseTest, AKeyCodeOutsideTheTableSelectsNoKey) {
    data->WriteDataInt(8, "i");
    for (int32_t code : {-1, 256, 1000}) {
        data->SetKeyCode(code);
        int32_t out = 1;
        EXPECT_FALSE(data->ReadDataInt(out, "i")) << code;
        // Without a key the write must store nothing at all, rather than leave the plain number in
        // the store.
        data->WriteDataInt(9, "other");
        EXPECT_FALSE(Store()->hasKey(Key("other"))) << code;
        unsigned char bytes[2] = {1, 2};
        data->EncryptData(bytes, 2);
        EXPECT_EQ(bytes[0], 1);
    }
}

TEST_F(CSaveDataBaseTest, EncryptDataIsItsOwnInverse) {
    unsigned char bytes[4] = {0, 1, 0x7F, 0xFF};
    data->EncryptData(bytes, 4);
    // Zero XOR the key is the key itself, so this byte shows which key was applied. The second
    // call then brings the first bytes back.
    EXPECT_EQ(bytes[0], data->Key());
    EXPECT_EQ(bytes[3], uint8_t(0xFF ^ data->Key()));
    data->EncryptData(bytes, 4);
    EXPECT_EQ(bytes[2], 0x7F);
}

TEST(PathFindFileName, TakesTheTextAfterTheLastSlash) {
    EXPECT_EQ(CSaveDataBase::PathFindFileName("/data/app/UserDefault.xml"), "UserDefault.xml");
    // A path that ends in a slash gives an empty name, which callers can tell from a path with no
    // slash at all.
    EXPECT_EQ(CSaveDataBase::PathFindFileName("/data/"), "");
    EXPECT_EQ(CSaveDataBase::PathFindFileName("UserDefault.xml"), std::nullopt);
}

} // namespace
