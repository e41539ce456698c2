// The key-value store's file reader: whatever lies in the store file when the game starts, read
// from memory by the same function its load runs on the file's bytes.
#include "engine/services/KeyValueStore.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::KeyValueStore::Values values;
    std::string error;
    if (!engine::KeyValueStore::readDocument(std::string_view(reinterpret_cast<const char*>(data), size),
                                             values, error)) {
        // Refused: nothing is kept, and the reason is said.
        if (!values.empty() || error.empty()) __builtin_trap();
    }
    return 0;
}
