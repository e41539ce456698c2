// The game record's Load over a fuzzed store. The first byte picks the form:
// - even: the rest is the store file as it lies on disk (mostly failing every check);
// - odd: the rest fills the record's fields (up to 31 floor items), which a save writes with valid
//   checks, so Load meets values that pass their checks but may be absurd.
#include "FuzzSupport.h"
#include "engine/services/KeyValueStore.h"
#include "game/CSettings.h"

#include <cstring>

namespace {

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    int32_t Int() {
        int32_t v = 0;
        size_t n = std::min(sizeof v, m_size - m_at);
        std::memcpy(&v, m_data + m_at, n);
        m_at += n;
        return v;
    }
    bool Empty() const { return m_at >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

void FillRecord(CSettings& s, Bytes in) {
    s.m_month = in.Int();
    s.m_gameState = in.Int();
    s.m_money = in.Int();
    s.m_moneyCountFrom = in.Int();
    s.m_moneyCountTo = in.Int();
    s.m_point = in.Int();
    s.m_timePause = in.Int();
    s.m_bonusType = in.Int();
    s.m_language = in.Int();
    s.m_timeAdRefreshTime = in.Int();
    s.m_timeAppInfoDownload = in.Int();
    for (auto& state : s.m_getItemState)
        state = in.Int();
    for (auto& state : s.m_getCharState)
        state = in.Int();
    s.m_saveItemInfo.clear();
    // Up to one more than Load takes: every item is written and read back with both its checks,
    // so longer lists only make each run slower.
    int count = int(uint32_t(in.Int()) % (CSettings::kMaxSaveItems + 2));
    for (int i = 0; i < count && !in.Empty(); ++i) {
        int32_t type = in.Int();
        float x = float(in.Int()), y = float(in.Int());
        s.m_saveItemInfo.push_back({type, {x, y}});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::ScratchDir();
    fuzz::ClearScratch();
    engine::KeyValueStore::purgeShared();
    // The record is made while there is no file yet, so that the store file is read once, by
    // Load: reading it first at construction as well would run the same parse twice.
    CSettings reader;
    const std::string path = fuzz::ScratchDir() + "/UserDefault.xml";
    if (data[0] % 2 == 0) {
        if (!fuzz::WriteFile(path, data + 1, size - 1)) return 0;
    } else {
        // One writer for every run, saving into the store the record above holds.
        static CSettings* writer = new CSettings;
        writer->SetStore(engine::KeyValueStore::shared());
        FillRecord(*writer, Bytes(data + 1, size - 1));
        writer->Save();
    }
    reader.Load();
    // What the room will do with it first: walk the floor and the collection.
    for (int i = 0; i < reader.GetSaveItemInfoCount(); ++i)
        (void)reader.GetSaveItemInfo(i)->pos;
    engine::KeyValueStore::purgeShared();
    return 0;
}
