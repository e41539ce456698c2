// The command-line parser: the input is the arguments, separated by zero bytes.
#include "host/desktop/DesktopOptions.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += char(data[i]);
    }
    auto parse = DesktopOptions::FromArgs(args);
    (void)parse;
    return 0;
}
