// One node of a property-list tree. Scalars keep their text as written (trimmed for numbers), so
// callers decide how to read it; true and false read as the texts "true" and "false".
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class PlistValue {
public:
    enum class Kind { Dictionary, Array, String, Integer, Real, True, False };
    using Entry = std::pair<std::string, PlistValue>;

    PlistValue() = default; // an empty dictionary
    static PlistValue scalar(Kind kind, std::string text);
    static PlistValue dictionary(std::vector<Entry> entries);
    static PlistValue array(std::vector<PlistValue> items);

    Kind kind() const { return m_kind; }
    bool isDictionary() const { return m_kind == Kind::Dictionary; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isScalar() const { return !isDictionary() && !isArray(); }

    // Scalars: their text. Containers: empty.
    const std::string& text() const { return m_text; }

    // Dictionary entries in file order (keys are unique).
    const std::vector<Entry>& entries() const { return m_entries; }
    // The value under `key`, or nullptr when absent or when this is not a dictionary.
    const PlistValue* find(std::string_view key) const;

    // Array items in file order.
    const std::vector<PlistValue>& items() const { return m_items; }
    // Entries of a dictionary, items of an array, 0 for scalars.
    size_t size() const { return isDictionary() ? m_entries.size() : m_items.size(); }

    bool operator==(const PlistValue& other) const;

    static const char* kindName(Kind kind);

private:
    Kind m_kind = Kind::Dictionary;
    std::string m_text;
    std::vector<Entry> m_entries;
    std::vector<PlistValue> m_items;
};

} // namespace engine
