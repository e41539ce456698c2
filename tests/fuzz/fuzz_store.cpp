// The key-value store's file reader: whatever lies in the store file when the game starts.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ScratchDir();
    fuzz::ClearScratch();
    engine::KeyValueStore::purgeShared();
    const std::string path = fuzz::ScratchDir() + "/UserDefault.xml";
    if (!fuzz::WriteFile(path, data, size)) return 0;
    engine::KeyValueStore* store = engine::KeyValueStore::shared();
    (void)store->getIntegerForKey("a", 0);
    (void)store->getStringForKey("a", "");
    engine::KeyValueStore::purgeShared();
    return 0;
}
