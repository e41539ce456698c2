// Reads XML property lists whose top level is a dictionary into a PlistValue tree. Anything else
// (malformed XML, another top level, unknown or misplaced elements, numbers that are not numbers,
// nesting deeper than kMaxDepth) is a failure with a message and no tree at all.
#pragma once

#include "engine/services/PlistValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PropertyList {
public:
    // Containers below <plist>, the top-level dictionary counting as 1.
    static constexpr int kMaxDepth = 64;

    struct Result {
        std::optional<PlistValue> value; // set only on success
        std::string error;               // "line L, column C: what", set only on failure
        explicit operator bool() const { return value.has_value(); }
    };

    static Result parse(std::string_view xml);
    static Result parseFile(const std::string& path);
};

} // namespace engine
