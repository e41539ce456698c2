// Reads a save store file without changing it and describes it as JSON: the key code, every
// common and game field with its value or "failed check" / "missing", the saved items, both
// collection lists and the keys that belong to no field.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

class SaveDump {
public:
    // In key order, as the file lists them.
    using Entries = std::map<std::string, std::string>;

    // The file's entries as the store would load them; none, with `error` saying why, when the
    // file cannot be read or is not a store document.
    static std::optional<Entries> ReadStoreFile(const std::string& path, std::string& error);

    // Decodes the entries with the game's record. They are put into the shared store, which the
    // caller points at an empty scratch directory; nothing is flushed.
    static nlohmann::ordered_json Describe(const Entries& entries);

    // `text` as valid UTF-8 for JSON: each byte that is not part of a well-formed sequence
    // becomes the four characters \xHH, so that the dump shows which byte it was.
    static std::string Printable(std::string_view text);
};
