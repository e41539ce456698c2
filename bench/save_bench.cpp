// The cost of one full save (common settings, game record, 30 items on the floor) and of one load,
// against a plain store write and flush of as many entries as the save writes, and against the
// floors of the file alone: its bytes written with fsync, rename and the folder's fsync, and
// pugixml parsing it into a key-to-value map.
#include "BaselineReporter.h"

#include "commonlib/GameRandom.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "game/CSettings.h"

#include <fcntl.h>
#include <pugixml.hpp>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int kItems = 30;

// The store lives in a scratch directory for the whole run.
class ScratchStore {
public:
    ScratchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pennow-save-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_dir = pattern;
        engine::FileUtils::shared()->setWritablePath(m_dir);
        GameRandom::Seed(1);
    }
    ~ScratchStore() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

private:
    std::string m_dir;
};

ScratchStore& Scratch() {
    static ScratchStore scratch;
    return scratch;
}

// A launched record with a month in progress and a full floor.
std::unique_ptr<CSettings> PlayedSettings() {
    Scratch();
    engine::KeyValueStore::purgeShared();
    std::filesystem::remove(engine::KeyValueStore::shared()->filePath());
    engine::KeyValueStore::purgeShared();
    auto s = std::make_unique<CSettings>();
    s->Load();
    s->m_month = 8;
    s->m_money = 41250;
    s->m_point = 160;
    for (int i = 0; i < kItems; ++i)
        s->AddSaveItemInfo(i % 18, {float(20 + i * 9), float(150 + i * 3)});
    for (int i = 0; i < 12; ++i)
        s->SetGetItemState(i, 2);
    s->Save();
    return s;
}

void BM_RawStoreWriteFlush(benchmark::State& state) {
    const size_t entries = PlayedSettings()->GetStore()->size();
    // An empty store of its own, as large after the first pass as the save's.
    std::filesystem::remove(engine::KeyValueStore::shared()->filePath());
    engine::KeyValueStore::purgeShared();
    engine::KeyValueStore* store = engine::KeyValueStore::shared();
    // Keys of the save's shape; half integers, half check texts.
    std::vector<std::string> keys;
    for (size_t i = 0; i < entries; ++i) {
        char key[40];
        std::snprintf(key, sizeof key, "_%032zX_", i * 2654435761u);
        keys.push_back(key);
    }
    const std::string text = "_0123456789ABCDEF0123456789ABCDEF_";
    for (auto _ : state) {
        for (size_t i = 0; i < entries; ++i) {
            if (i % 2)
                store->setStringForKey(keys[i], text);
            else
                store->setIntegerForKey(keys[i], int(i) * 977);
        }
        benchmark::DoNotOptimize(store->flush());
    }
    state.counters["entries"] = double(entries);
}
BENCHMARK(BM_RawStoreWriteFlush)->Unit(benchmark::kMicrosecond);

void BM_Save30Items(benchmark::State& state) {
    std::unique_ptr<CSettings> s = PlayedSettings();
    for (auto _ : state)
        s->Save();
    state.counters["entries"] = double(s->GetStore()->size());
}
BENCHMARK(BM_Save30Items)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state) {
    std::unique_ptr<CSettings> saved = PlayedSettings();
    saved.reset();
    for (auto _ : state) {
        CSettings s;
        s.Load();
        benchmark::DoNotOptimize(s.GetSaveItemInfoCount());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

std::string StoreBytes() {
    PlayedSettings();
    std::ifstream in(engine::KeyValueStore::shared()->filePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The least a durable save can do: the same bytes to a temporary file, fsync, rename, fsync the folder.
void BM_FloorWriteFile(benchmark::State& state) {
    const std::string bytes = StoreBytes();
    const std::string path = engine::KeyValueStore::shared()->filePath() + ".floor";
    const std::string dir = std::filesystem::path(path).parent_path().string();
    for (auto _ : state) {
        const std::string tmp = path + ".tmp";
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::fsync(fd);
        ::close(fd);
        ::rename(tmp.c_str(), path.c_str());
        int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(dirFd);
        ::close(dirFd);
    }
}
BENCHMARK(BM_FloorWriteFile)->Unit(benchmark::kMicrosecond);

// The least a load can do: read the file, parse it with pugixml, build the key-to-value map.
void BM_FloorParseFile(benchmark::State& state) {
    StoreBytes();
    const std::string path = engine::KeyValueStore::shared()->filePath();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        pugi::xml_document doc;
        doc.load_buffer(bytes.data(), bytes.size());
        std::map<std::string, std::string> values;
        for (pugi::xml_node entry : doc.first_child().children())
            values[entry.attribute("key").value()] = entry.attribute("value").value();
        benchmark::DoNotOptimize(values.size());
    }
}
BENCHMARK(BM_FloorParseFile)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN_WITH_BASELINE("BM_RawStoreWriteFlush")
