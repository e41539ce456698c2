// The persistent user-default store: integers and texts by key, kept in memory and written as one
// XML file ("UserDefault.xml" in the writable directory) by flush(). Keys and values are any text
// without NUL bytes; every value is kept as text, so an integer read parses the stored text.
// Main thread only.
#pragma once

#include "engine/base/TextHash.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class KeyValueStore {
public:
    static constexpr const char* kFileName = "UserDefault.xml";
    // Looked up without copying a key; the file lists them ordered by key.
    using Values = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

    // Created on first use, reading the file.
    static KeyValueStore* shared();
    // Drops the shared store and its unsaved changes; the next shared() reads the file again.
    static void purgeShared();

    // A key or value is used up to its first NUL byte.
    // The stored text when it is a whole decimal number in int range, else `defaultValue`.
    int getIntegerForKey(std::string_view key, int defaultValue = 0) const;
    void setIntegerForKey(std::string_view key, int value);
    std::string getStringForKey(std::string_view key, const std::string& defaultValue = "") const;
    // The stored text itself, or none; valid until the store next changes.
    const std::string* findString(std::string_view key) const;
    void setStringForKey(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    void removeKey(std::string_view key);
    size_t size() const { return m_values.size(); }

    // Writes the whole store, replacing the file atomically, and reads it back. False on failure
    // (or when the file does not read back as written), with lastError() saying why.
    bool flush();
    // Runs after every flush that wrote the file and read it back, with the file's path: where a
    // file system lives in memory (a browser page), this is the moment to copy it to lasting
    // storage. One listener for all stores; null removes it.
    static void setFlushListener(std::function<void(const std::string& path)> listener);
    // The file flush() would write now.
    std::string document() const;
    const std::string& lastError() const { return m_lastError; }
    std::string filePath() const { return m_path; }

    // A file that was not a readable store document (a key given twice included) is moved aside
    // (never deleted) and the store starts empty; these say whether that happened at load and
    // where the file went.
    bool loadedFromCorruptFile() const { return !m_corruptFilePath.empty(); }
    const std::string& corruptFilePath() const { return m_corruptFilePath; }
    // Reads a store document into `values` as load() does. False, with `values` empty and
    // `error` saying why, for what is not one: malformed XML, another root element, a key twice.
    static bool readDocument(std::string_view text, Values& values, std::string& error);
    // Moves the file aside the same way for a document that reads but whose content its owner
    // rejects; the values in memory go. False (the file stays) when it cannot be moved. `tag`
    // names why: "<file>.<tag>-TIME".
    bool moveFileAside(const std::string& tag = "corrupt");
    // Keeps a copy of the file aside the same way and goes on with the file and its values.
    bool copyFileAside(const std::string& tag = "corrupt");
    // Moves the file at `path` aside as "<path>.<tag>-TIME" (or keeps it and puts a copy
    // there), never over an earlier one; where it went, or empty when it could not be done.
    static std::string setFileAside(const std::string& path, const std::string& tag, bool keepFile = false);
    // Another store file (a copy of the store) read as it is, for its owner to look at: nothing
    // is moved or removed. None when the file is not a readable store document.
    static std::unique_ptr<KeyValueStore> readCopy(const std::string& path);

private:
    explicit KeyValueStore(std::string path);
    KeyValueStore(); // no file read
    void load();
    void moveAside(const std::string& tag = "corrupt", bool keepFile = false);
    void removeStaleTemporaries() const;

    std::string m_path;
    // The entry for `key`, made empty when there was none.
    std::string& slotFor(std::string_view key);

    Values m_values;
    std::string m_corruptFilePath;
    std::string m_lastError;
};

} // namespace engine
