// The command-line parser: the input is the arguments, separated by zero bytes.
#include "host/desktop/DesktopOptions.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    const char* at = reinterpret_cast<const char*>(data);
    const char* end = at + size;
    // At most 64 arguments, the last one ending with the input.
    while (args.size() < 64) {
        const char* zero = static_cast<const char*>(std::memchr(at, 0, size_t(end - at)));
        args.emplace_back(at, zero ? zero : end);
        if (!zero) break;
        at = zero + 1;
    }
    auto parse = DesktopOptions::FromArgs(args);
    (void)parse;
    return 0;
}
