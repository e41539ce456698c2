#include "commonlib/CSaveDataBase.h"

#include "commonlib/CGetMD5.h"
#include "engine/services/KeyValueStore.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <unordered_map>

namespace {

std::string CheckName(const std::string& name) {
    return name + "Check";
}

// Every byte of the 32-bit value XORed with the key byte.
int32_t ScrambleInt(int32_t value, uint8_t key) {
    return int32_t(uint32_t(value) ^ (uint32_t(key) * 0x01010101u));
}

} // namespace

void CSaveDataBase::GetMD5String(std::string_view name, std::string& out) {
    // A save or a load digests the same key names, and mostly the same small values, every time;
    // a bounded cache per thread spares most of the hashing without any locking.
    constexpr size_t kMaxCached = 4096;
    thread_local std::unordered_map<std::string, std::string> cache;
    auto it = cache.find(std::string(name));
    if (it != cache.end()) {
        out = it->second;
        return;
    }
    out.assign(1, '_');
    out += CGetMD5::HexOf(name);
    out += '_';
    if (cache.size() >= kMaxCached) cache.clear();
    cache.emplace(std::string(name), out);
}

std::string CSaveDataBase::GetMD5String(std::string_view name) {
    std::string out;
    GetMD5String(name, out);
    return out;
}

std::optional<uint8_t> CSaveDataBase::GetKeyByte() {
    if (!m_encryptData) m_encryptData = &GetEncryptDataArray();
    if (m_keyCode < 0 || m_keyCode >= int32_t(m_encryptData->size())) return std::nullopt;
    return (*m_encryptData)[size_t(m_keyCode)];
}

void CSaveDataBase::EncryptData(void* bytes, size_t length) {
    std::optional<uint8_t> key = GetKeyByte();
    if (!key) return;
    auto* p = static_cast<uint8_t*>(bytes);
    for (size_t i = 0; i < length; ++i)
        p[i] ^= *key;
}

void CSaveDataBase::WriteDataInt(int32_t value, const std::string& name) {
    std::optional<uint8_t> key = GetKeyByte();
    if (!m_store || !key) return;
    m_store->setIntegerForKey(GetMD5String(name), ScrambleInt(value, *key));
    m_store->setStringForKey(GetMD5String(CheckName(name)), GetMD5String(std::to_string(value)));
}

bool CSaveDataBase::ReadDataInt(int32_t& out, const std::string& name) {
    std::optional<uint8_t> key = GetKeyByte();
    if (!m_store || !key) return false;
    int32_t value = ScrambleInt(m_store->getIntegerForKey(GetMD5String(name), 0), *key);
    if (m_store->getStringForKey(GetMD5String(CheckName(name)), "") != GetMD5String(std::to_string(value)))
        return false;
    out = value;
    return true;
}

int32_t CSaveDataBase::CutToInt32(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return int32_t(f);
}

void CSaveDataBase::WriteDataFloat(float value, const std::string& name) {
    WriteDataInt(CutToInt32(value * 10000.0f), name);
}

bool CSaveDataBase::ReadDataFloat(float& out, const std::string& name) {
    int32_t stored = 0;
    if (!ReadDataInt(stored, name)) return false;
    out = float(stored) / 10000.0f;
    return true;
}

void CSaveDataBase::WriteDataString(const std::string& value, const std::string& name) {
    std::optional<uint8_t> key = GetKeyByte();
    if (!m_store || !key) return;
    std::string hex;
    hex.reserve(value.size() * 2);
    char pair[3];
    for (unsigned char byte : value) {
        std::snprintf(pair, sizeof pair, "%02X", unsigned(byte ^ *key));
        hex += pair;
    }
    m_store->setStringForKey(GetMD5String(name), hex);
    m_store->setStringForKey(GetMD5String(CheckName(name)), GetMD5String(value));
}

bool CSaveDataBase::ReadDataString(std::string& out, const std::string& name) {
    std::optional<uint8_t> key = GetKeyByte();
    if (!m_store || !key) return false;
    const std::string hex = m_store->getStringForKey(GetMD5String(name), "");
    std::string text;
    text.reserve(hex.size() / 2);
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const char pair[3] = {hex[i], hex[i + 1], 0};
        const auto byte = uint8_t(std::strtol(pair, nullptr, 16) & 0xFF);
        text += char(byte ^ *key);
    }
    text = text.substr(0, text.find('\0'));
    if (m_store->getStringForKey(GetMD5String(CheckName(name)), "") != GetMD5String(text)) return false;
    out = text;
    return true;
}

std::optional<std::string> CSaveDataBase::PathFindFileName(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    return path.substr(slash + 1);
}
