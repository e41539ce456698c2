/*
 * Builds, searches and compares property-list nodes; each factory fills only the storage its kind
 * uses.
 */
#include "engine/services/PlistValue.h"

namespace engine {

PlistValue PlistValue::scalar(Kind kind, std::string text) {
    // Neither the kind nor the text is checked here; that is up to the caller.
    PlistValue v;
    v.m_kind = kind;
    v.m_text = std::move(text);
    return v;
}

PlistValue PlistValue::dictionary(std::vector<Entry> entries) {
    PlistValue v;
    v.m_entries = std::move(entries);
    return v;
}

PlistValue PlistValue::array(std::vector<PlistValue> items) {
    PlistValue v;
    v.m_kind = Kind::Array;
    v.m_items = std::move(items);
    return v;
}

const PlistValue* PlistValue::find(std::string_view key) const {
    // A linear scan; other kinds have no entries and so give nullptr.
    for (const Entry& e : m_entries)
        if (e.first == key) return &e.second;
    return nullptr;
}

bool PlistValue::operator==(const PlistValue& other) const {
    // Entry order counts, and numbers compare as text: "1" and "01" differ.
    return m_kind == other.m_kind && m_text == other.m_text && m_entries == other.m_entries &&
           m_items == other.m_items;
}

const char* PlistValue::kindName(Kind kind) {
    switch (kind) {
    case Kind::Dictionary:
        return "dict";
    case Kind::Array:
        return "array";
    case Kind::String:
        return "string";
    case Kind::Integer:
        return "integer";
    case Kind::Real:
        return "real";
    case Kind::True:
        return "true";
    case Kind::False:
        return "false";
    }
    // Reached only by a value outside the enum.
    return "?";
}

} // namespace engine
