/*
 * Computes MD5 digests, fed in pieces through one object or in one call over bytes, a text or a
 * file. Update counts the message bits and hands whole 64-byte blocks to Transform, straight from
 * the caller's memory where possible, keeping a remainder of under 64 bytes in m_buffer. Final
 * pads the message through Update itself, writes out the four state words and wipes the object, so
 * Init has to run before the next message.
 */
#include "commonlib/CGetMD5.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// T[i] = floor(2^32 * |sin(i + 1)|), i = 0..63.
// clang-format off
constexpr uint32_t kSineTable[64] = {
    // round 1
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee,
    0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be,
    0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    // round 2
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa,
    0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    // round 3
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c,
    0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05,
    0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    // round 4
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039,
    0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1,
    0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
// clang-format on

inline uint32_t loadLE(const unsigned char* p) {
    // Assembled byte by byte, so p needs no alignment and the byte order of the machine does not
    // matter: 01 02 03 04 gives 0x04030201.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

template <int n> constexpr uint32_t rotl(uint32_t x) {
    // n must lie in 1..31, because a shift by 32 is undefined. The steps below use 4 to 23.
    return (x << n) | (x >> (32 - n));
}

// Rounds 1, 3 and 4, in forms that need one operation less than the textbook ones.
constexpr uint32_t F(uint32_t x, uint32_t y, uint32_t z) {
    // Takes the bit of y where x is 1 and the bit of z where x is 0.
    return z ^ (x & (y ^ z));
}
constexpr uint32_t H(uint32_t x, uint32_t y, uint32_t z) {
    return x ^ y ^ z;
}
constexpr uint32_t I(uint32_t x, uint32_t y, uint32_t z) {
    return y ^ (x | ~z);
}

// One of the 64 operations: step i with its message word k and rotation s. The word and the
// constant are added first, since they do not wait for the previous step.
template <uint32_t (*Fn)(uint32_t, uint32_t, uint32_t), int i, int k, int s>
inline void Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, const unsigned char* x) {
    // Only a changes. Transform rotates the order of the arguments from step to step instead of
    // moving the four values. The sums wrap modulo 2^32, as MD5 requires.
    a = b + rotl<s>(a + (loadLE(x + 4 * k) + kSineTable[i]) + Fn(b, c, d));
}

// Round 2 split into two disjoint terms that are added: the half that does not need b starts early.
template <int i, int k, int s>
inline void StepG(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, const unsigned char* x) {
    // Where d is 1 the bit comes from b, elsewhere from c. No bit is set in both terms, so adding
    // them carries nothing and equals an OR.
    a = b + rotl<s>(a + (loadLE(x + 4 * k) + kSineTable[i]) + (~d & c) + (d & b));
}

void storeLE(uint32_t v, unsigned char* p) {
    // Low byte first: 0x67452301 is stored as 01 23 45 67.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::string toHex(const unsigned char* digest) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(CGetMD5::kStrLength, '0');
    for (size_t i = 0; i < CGetMD5::kBinLength; ++i) {
        // High half first, so the byte 0x3F becomes "3F".
        out[2 * i] = kDigits[digest[i] >> 4];
        out[2 * i + 1] = kDigits[digest[i] & 15];
    }
    return out;
}

} // namespace

CGetMD5::CGetMD5() {
    Init();
}

CGetMD5::~CGetMD5() = default;

void CGetMD5::Init() {
    // The start values MD5 prescribes; with others no digest would match one made elsewhere.
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_bitCount = 0;
    std::memset(m_buffer, 0, sizeof m_buffer);
}

void CGetMD5::Update(const void* bytes, size_t length) {
    // An empty piece may come with a null pointer, so it must not reach memcpy.
    if (length == 0) return;
    const auto* in = static_cast<const unsigned char*>(bytes);
    // The fill of m_buffer is derived from the bit count, so it must be read before the count is
    // raised: 70 bytes so far are 560 bits, which leaves 6 bytes waiting.
    size_t used = size_t(m_bitCount / 8 % 64);
    m_bitCount += uint64_t(length) * 8;
    if (used > 0) {
        // Completes the block already begun. With 6 bytes waiting and 100 new ones, 58 fill the
        // buffer, it is digested, and the other 42 end up at its start.
        size_t take = std::min(length, 64 - used);
        std::memcpy(m_buffer + used, in, take);
        in += take;
        length -= take;
        used += take;
        // The block is still short, so all the input was taken and waits for the next call.
        if (used < 64) return;
        Transform(m_buffer, 1);
    }
    const size_t blocks = length / 64;
    if (blocks > 0) Transform(in, blocks);
    in += blocks * 64;
    length -= blocks * 64;
    // The buffer is empty or already digested here, so the remainder goes to its start, where the
    // next call expects it.
    if (length > 0) std::memcpy(m_buffer, in, length);
}

void CGetMD5::Transform(const unsigned char* blocks, size_t count) {
    // The state stays in registers from one block to the next; words are read where they lie.
    uint32_t sa = m_state[0], sb = m_state[1], sc = m_state[2], sd = m_state[3];
    for (const unsigned char* x = blocks; count > 0; --count, x += 64) {
        // Works on copies, since each block's result is added to the state it started from.
        uint32_t a = sa, b = sb, c = sc, d = sd;
        // Unrolled, so every rotation is a constant.
        // clang-format off
        Step<F, 0, 0, 7>(a, b, c, d, x);
        Step<F, 1, 1, 12>(d, a, b, c, x);
        Step<F, 2, 2, 17>(c, d, a, b, x);
        Step<F, 3, 3, 22>(b, c, d, a, x);
        Step<F, 4, 4, 7>(a, b, c, d, x);
        Step<F, 5, 5, 12>(d, a, b, c, x);
        Step<F, 6, 6, 17>(c, d, a, b, x);
        Step<F, 7, 7, 22>(b, c, d, a, x);
        Step<F, 8, 8, 7>(a, b, c, d, x);
        Step<F, 9, 9, 12>(d, a, b, c, x);
        Step<F, 10, 10, 17>(c, d, a, b, x);
        Step<F, 11, 11, 22>(b, c, d, a, x);
        Step<F, 12, 12, 7>(a, b, c, d, x);
        Step<F, 13, 13, 12>(d, a, b, c, x);
        Step<F, 14, 14, 17>(c, d, a, b, x);
        Step<F, 15, 15, 22>(b, c, d, a, x);
        // From here step i reads word (5i + 1) mod 16: step 16 reads word 1, step 17 word 6.
        StepG<16, 1, 5>(a, b, c, d, x);
        StepG<17, 6, 9>(d, a, b, c, x);
        StepG<18, 11, 14>(c, d, a, b, x);
        StepG<19, 0, 20>(b, c, d, a, x);
        StepG<20, 5, 5>(a, b, c, d, x);
        StepG<21, 10, 9>(d, a, b, c, x);
        StepG<22, 15, 14>(c, d, a, b, x);
        StepG<23, 4, 20>(b, c, d, a, x);
        StepG<24, 9, 5>(a, b, c, d, x);
        StepG<25, 14, 9>(d, a, b, c, x);
        StepG<26, 3, 14>(c, d, a, b, x);
        StepG<27, 8, 20>(b, c, d, a, x);
        StepG<28, 13, 5>(a, b, c, d, x);
        StepG<29, 2, 9>(d, a, b, c, x);
        StepG<30, 7, 14>(c, d, a, b, x);
        StepG<31, 12, 20>(b, c, d, a, x);
        // Step i now reads word (3i + 5) mod 16: step 32 reads word 5, step 33 word 8.
        Step<H, 32, 5, 4>(a, b, c, d, x);
        Step<H, 33, 8, 11>(d, a, b, c, x);
        Step<H, 34, 11, 16>(c, d, a, b, x);
        Step<H, 35, 14, 23>(b, c, d, a, x);
        Step<H, 36, 1, 4>(a, b, c, d, x);
        Step<H, 37, 4, 11>(d, a, b, c, x);
        Step<H, 38, 7, 16>(c, d, a, b, x);
        Step<H, 39, 10, 23>(b, c, d, a, x);
        Step<H, 40, 13, 4>(a, b, c, d, x);
        Step<H, 41, 0, 11>(d, a, b, c, x);
        Step<H, 42, 3, 16>(c, d, a, b, x);
        Step<H, 43, 6, 23>(b, c, d, a, x);
        Step<H, 44, 9, 4>(a, b, c, d, x);
        Step<H, 45, 12, 11>(d, a, b, c, x);
        Step<H, 46, 15, 16>(c, d, a, b, x);
        Step<H, 47, 2, 23>(b, c, d, a, x);
        // Step i now reads word 7i mod 16: step 48 reads word 0, step 49 word 7.
        Step<I, 48, 0, 6>(a, b, c, d, x);
        Step<I, 49, 7, 10>(d, a, b, c, x);
        Step<I, 50, 14, 15>(c, d, a, b, x);
        Step<I, 51, 5, 21>(b, c, d, a, x);
        Step<I, 52, 12, 6>(a, b, c, d, x);
        Step<I, 53, 3, 10>(d, a, b, c, x);
        Step<I, 54, 10, 15>(c, d, a, b, x);
        Step<I, 55, 1, 21>(b, c, d, a, x);
        Step<I, 56, 8, 6>(a, b, c, d, x);
        Step<I, 57, 15, 10>(d, a, b, c, x);
        Step<I, 58, 6, 15>(c, d, a, b, x);
        Step<I, 59, 13, 21>(b, c, d, a, x);
        Step<I, 60, 4, 6>(a, b, c, d, x);
        Step<I, 61, 11, 10>(d, a, b, c, x);
        Step<I, 62, 2, 15>(c, d, a, b, x);
        Step<I, 63, 9, 21>(b, c, d, a, x);
        // clang-format on
        sa += a;
        sb += b;
        sc += c;
        sd += d;
    }
    m_state[0] = sa;
    m_state[1] = sb;
    m_state[2] = sc;
    m_state[3] = sd;
}

void CGetMD5::Final(unsigned char* digest) {
    unsigned char length[8];
    // Copied before padding, because Update also counts the padding and the stored length must
    // cover the message alone.
    uint64_t bits = m_bitCount;
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<unsigned char>(bits >> (8 * i));
    // A 1 bit, then zeros up to 56 bytes modulo 64, then the 64-bit message length.
    static constexpr unsigned char kPadding[64] = {0x80};
    size_t used = size_t(bits / 8 % 64);
    // Adds 1 to 64 bytes, so the 0x80 byte is present in every case: 55 bytes waiting get 1, but
    // 56 get 64, since the length no longer fits in that block.
    Update(kPadding, used < 56 ? 56 - used : 120 - used);
    // These 8 bytes follow 56 waiting ones, so they complete a block and Update digests it at
    // once. Only then is m_state the digest.
    Update(length, sizeof length);
    for (int i = 0; i < 4; ++i)
        storeLE(m_state[i], digest + 4 * i);
    // Nothing of the message stays behind in the object.
    std::memset(m_state, 0, sizeof m_state);
    std::memset(m_buffer, 0, sizeof m_buffer);
    m_bitCount = 0;
}

void CGetMD5::GetBin(unsigned char* out) {
    Final(out);
    // Final leaves the state zeroed, which is not a valid start for a new digest.
    Init();
}

void CGetMD5::GetStr(char* out) {
    unsigned char digest[kBinLength];
    Final(digest);
    std::string hex = toHex(digest);
    // The extra byte copied is the terminating zero of c_str().
    std::memcpy(out, hex.c_str(), kStrLength + 1);
}

std::string CGetMD5::HexOf(const void* bytes, size_t length) {
    CGetMD5 md5;
    md5.Update(bytes, length);
    unsigned char digest[kBinLength];
    md5.GetBin(digest);
    return toHex(digest);
}

std::string CGetMD5::HexOf(std::string_view text) {
    return HexOf(text.data(), text.size());
}

bool CGetMD5::HexOfFile(const std::string& path, std::string& out) {
    // Regular files only: a FIFO would block the open, a device would never end.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Closes the file on every return below; the deleter is not called for a null pointer.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return false;
    CGetMD5 md5;
    unsigned char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        md5.Update(chunk, got);
    // fread returns 0 at the end and on an error alike. Without this check a file read only in
    // part would yield the digest of its first bytes.
    if (std::ferror(file.get())) return false;
    unsigned char digest[kBinLength];
    md5.GetBin(digest);
    out = toHex(digest);
    return true;
}
