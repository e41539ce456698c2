/*
 * Converts text between UTF-8 and UTF-16 and carries it across JNI as jstrings. Going to Java,
 * bytes are decoded into UTF-16 units and handed over with their length; coming back, the units
 * are copied out and encoded. Ill-formed input in either direction becomes U+FFFD instead of
 * failing the call.
 */
#include "host/jni/JniText.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Takes a code point up to U+10FFFF that is no surrogate; Utf16ToUtf8 replaces lone ones first.
// U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

// Malformed input becomes one U+FFFD per maximal invalid subsequence, as Java's own decoder
// does, so a broken byte never swallows the text after it.
std::u16string JniText::Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    const auto emit = [&](char32_t c) {
        if (c < 0x10000) {
            out += char16_t(c);
        } else {
            // U+1F600 leaves 0xF600 here: the top ten bits give D83D, the low ten DE00.
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        }
    };
    char32_t c = 0;
    int needed = 0, seen = 0;
    // The range allowed for the next byte only; some lead bytes narrow it for the byte right after
    // them.
    uint8_t lower = 0x80, upper = 0xBF;
    for (size_t i = 0; i < utf8.size();) {
        const uint8_t b = uint8_t(utf8[i]);
        if (needed == 0) {
            ++i;
            if (b < 0x80) {
                emit(b);
            } else if (b >= 0xC2 && b <= 0xDF) {
                needed = 1;
                c = b & 0x1F;
            } else if (b >= 0xE0 && b <= 0xEF) {
                lower = b == 0xE0 ? 0xA0 : 0x80; // no overlong forms
                upper = b == 0xED ? 0x9F : 0xBF; // no surrogates
                needed = 2;
                c = b & 0x0F;
            } else if (b >= 0xF0 && b <= 0xF4) {
                lower = b == 0xF0 ? 0x90 : 0x80;
                upper = b == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
                needed = 3;
                c = b & 0x07;
            } else {
                // A continuation byte without a lead, or C0, C1 and F5 to FF, which start no valid
                // sequence.
                emit(kReplacement);
            }
            continue;
        }
        // E3 81 41 stops at 41 and gives U+FFFD, then 'A': i stays put, and with needed back at 0
        // the next pass consumes the byte.
        if (b < lower || b > upper) {
            // The byte may start the next character: read it again.
            needed = seen = 0;
            lower = 0x80;
            upper = 0xBF;
            emit(kReplacement);
            continue;
        }
        ++i;
        lower = 0x80;
        upper = 0xBF;
        c = (c << 6) | (b & 0x3F);
        if (++seen == needed) {
            emit(c);
            needed = seen = 0;
        }
    }
    // Input that ends inside a character, such as E3 81 alone, gives a single U+FFFD.
    if (needed != 0) emit(kReplacement);
    return out;
}

std::string JniText::Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the extra step of i skips the
            // low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

jstring JniText::ToJava(JNIEnv* env, const std::optional<std::string>& text) {
    if (!text) return nullptr;
    std::u16string utf16 = Utf8ToUtf16(*text);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    // The length counts UTF-16 units, so a NUL inside the text does not end it.
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), jsize(utf16.size()));
}

std::optional<std::string> JniText::FromJava(JNIEnv* env, jstring text) {
    if (!text) return std::nullopt;
    jsize length = env->GetStringLength(text);
    std::u16string utf16(size_t(length), u'\0');
    // Copies into our own buffer, so there is nothing to release afterwards.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(utf16.data()));
    return Utf16ToUtf8(utf16);
}
