// What the content server sends, through the checks the ad settings and the app lists are read
// with: a dictionary parsed, every scalar read as a number, a flag and a text, every key and text
// tried as a name and a file name, as the managers do with "index", list names and tags.
#include "commonlib/ContentCheck.h"

#include <cstdint>
#include <string_view>

namespace {

void Walk(const engine::PlistValue& value, int depth) {
    if (depth > 200) __builtin_trap(); // the reader's own nesting limit must hold
    if (value.isScalar()) {
        (void)ContentCheck::ReadInteger(value);
        (void)ContentCheck::ReadBool(value);
        if (auto text = ContentCheck::ReadText(value)) {
            (void)ContentCheck::IsSafeName(*text);
            (void)ContentCheck::IsSafeFileName(*text);
        }
        return;
    }
    for (const auto& [key, child] : value.entries()) {
        (void)ContentCheck::IsSafeName(key);
        Walk(child, depth + 1);
    }
    for (const auto& item : value.items())
        Walk(item, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto root = ContentCheck::ParseDictionary(bytes)) Walk(*root, 0);
    return 0;
}
