// The scripted-input reader (--script).
#include "host/common/InputScript.h"

#include <cstdint>
#include <string>

// Copies the input bytes into one string, parses it and drops whatever comes back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parse = InputScript::FromText(std::string(reinterpret_cast<const char*>(data), size));
    (void)parse;
    return 0;
}
