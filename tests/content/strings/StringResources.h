// Reads an Android string-resource file the way the game's hosts do: one <string> per key,
// with the escapes \n, \', \" and \\ turned into their characters.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pennow_test {

struct StringResources {
    std::map<std::string, std::string> texts; // key -> unescaped text
    std::vector<std::string> errors;          // one line per fault, naming the key
};

// Parses the file's XML; a fault in one entry is reported and the entry left out.
StringResources ParseStringResources(const std::string& xml);
StringResources LoadStringResources(const std::string& path);

// Android's escapes as our hosts read them. Also rejects what Android would read differently
// from the desktop host: bare quotes or apostrophes, unknown escapes, white space that
// Android would collapse. Returns false and sets error on a fault.
bool UnescapeResourceText(const std::string& raw, std::string& text, std::string& error);

// Lines of a text split at "\n" (a text without one is one line).
std::vector<std::string> SplitLines(const std::string& text);

} // namespace pennow_test
