// Texts between the program (UTF-8) and Java (UTF-16). JNI's own "UTF" calls speak modified
// UTF-8, which differs for characters outside the BMP (emoji in a translation) and for NUL, so
// the conversion goes through UTF-16 here.
#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

class JniText {
public:
    // A new local reference; nullopt becomes a null reference. Invalid UTF-8 becomes U+FFFD.
    static jstring ToJava(JNIEnv* env, const std::optional<std::string>& text);
    // A null reference becomes nullopt. An unpaired surrogate becomes U+FFFD.
    static std::optional<std::string> FromJava(JNIEnv* env, jstring text);

    static std::u16string Utf8ToUtf16(std::string_view utf8);
    static std::string Utf16ToUtf8(std::u16string_view utf16);
};
