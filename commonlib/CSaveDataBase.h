// The protected save store: named integers, floats and texts in the engine's user-default store,
// each name replaced by a digest and each value scrambled with a key byte and paired with a check
// entry holding the digest of the plain value. A read that does not match its check is "no value".
// Depends on the engine's key-value store and CGetMD5.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}

class CSaveDataBase {
public:
    // One key byte for each key code 0..255.
    using EncryptTable = std::array<uint8_t, 256>;

    CSaveDataBase() = default;
    virtual ~CSaveDataBase() = default;
    CSaveDataBase(const CSaveDataBase&) = delete;
    CSaveDataBase& operator=(const CSaveDataBase&) = delete;

    virtual const EncryptTable& GetEncryptDataArray() const = 0;

    // "_%s_" around the 32 upper-case hex digits of the MD5 of `name`: every key and check value.
    static void GetMD5String(std::string_view name, std::string& out);
    static std::string GetMD5String(std::string_view name);

    void WriteDataInt(int32_t value, std::string_view name);
    bool ReadDataInt(int32_t& out, std::string_view name);
    // Kept as value x 10000 cut toward zero, so four decimals survive.
    // Whether the integer under `name` passes its check under some key byte other than the
    // current one: an entry an earlier save left behind, not one that was damaged since.
    bool WrittenUnderAnotherKeyByte(std::string_view name);
    // Whether the store holds the entry or the check entry of `name`.
    bool HasDataEntry(std::string_view name) const;
    void WriteDataFloat(float value, std::string_view name);
    bool ReadDataFloat(float& out, std::string_view name);
    void WriteDataString(const std::string& value, std::string_view name);
    bool ReadDataString(std::string& out, std::string_view name);

    // XOR with the key byte: scrambles and unscrambles alike. Leaves the bytes alone when the key
    // code selects no key byte.
    void EncryptData(void* bytes, size_t length);

    // f cut toward zero, held within the int range (where the plain cut would be undefined); NaN is 0.
    static int32_t CutToInt32(float f);

    // The text after the last "/", or none when there is no "/".
    static std::optional<std::string> PathFindFileName(const std::string& path);

    int32_t GetKeyCode() const { return m_keyCode; }
    void SetKeyCode(int32_t keyCode) { m_keyCode = keyCode; }
    engine::KeyValueStore* GetStore() const { return m_store; }
    void SetStore(engine::KeyValueStore* store) { m_store = store; }

    // The key byte of the current key code; none outside 0..255 (only a hand-edited store holds
    // such a code), and then every read fails and every write is dropped.
    std::optional<uint8_t> GetKeyByte();

protected:
    int32_t m_keyCode = 0;
    engine::KeyValueStore* m_store = nullptr;

private:
    const EncryptTable* m_encryptData = nullptr;
};
