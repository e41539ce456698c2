// The header check of downloaded icons: size from the signature and header chunk, and whether the
// whole file is a complete PNG, before anything decodes it.
#include "commonlib/ContentCheck.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto wh = ContentCheck::PngSize(bytes);
    bool complete = ContentCheck::IsCompletePng(bytes);
    // A complete PNG always has a header to read its size from.
    if (complete && !wh) __builtin_trap();
    return 0;
}
