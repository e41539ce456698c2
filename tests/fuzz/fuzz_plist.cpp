// The property-list reader, as downloaded settings and app lists reach it.
#include "engine/services/PropertyList.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto result = engine::PropertyList::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)result;
    return 0;
}
