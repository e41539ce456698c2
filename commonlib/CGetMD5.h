// MD5 message digest (RFC 1321). The save store names and checks its entries with it, and
// downloaded icons are compared with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CGetMD5 {
public:
    static constexpr size_t kBinLength = 16;
    // Hex digits, without the terminating zero GetStr adds.
    static constexpr size_t kStrLength = 32;

    CGetMD5();
    virtual ~CGetMD5();
    CGetMD5(const CGetMD5&) = delete;
    CGetMD5& operator=(const CGetMD5&) = delete;

    // Starts a new digest.
    void Init();
    void Update(const void* bytes, size_t length);
    // Finishes into 16 bytes at out and starts a new digest.
    void GetBin(unsigned char* out);
    // Finishes and writes 32 upper-case hex digits and a zero into out (33 bytes). The context is
    // left finished: call Init before feeding it again.
    void GetStr(char* out);

    // One-shot digests as 32 upper-case hex digits.
    static std::string HexOf(const void* bytes, size_t length);
    static std::string HexOf(std::string_view text);
    // The digest of a whole file; false, with out unchanged, when it cannot be opened or read.
    static bool HexOfFile(const std::string& path, std::string& out);

private:
    // Digests `count` whole blocks of 64 bytes.
    void Transform(const unsigned char* blocks, size_t count);
    void Final(unsigned char* digest);

    uint32_t m_state[4];
    uint64_t m_bitCount;
    unsigned char m_buffer[64];
};
