// A test with its own data directory (the store file lives there), a recording host, and the
// game's record launched as at a start of the app.
#pragma once

#include "commonlib/CSaveDataBase.h"
#include "commonlib/GameRandom.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "game/CSettings.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/pennow-save-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::KeyValueStore::purgeShared();
        engine::FileUtils::shared()->setWritablePath(dir);
        GameRandom::Seed(1);
    }
    void TearDown() override {
        settings.reset();
        engine::KeyValueStore::purgeShared();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

public:
    // A new start of the app: the earlier record goes, a new one loads the store file.
    CSettings& Launch() {
        settings.reset();
        settings = std::make_unique<CSettings>();
        settings->Load();
        return *settings;
    }

    std::string StorePath() const { return dir + "/" + engine::KeyValueStore::kFileName; }
    std::string BackupPath() const { return CSettingsBase::BackupPathFor(StorePath()); }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Runs `run` while files can grow no larger than `bytes`, as on a nearly full disk.
    template <typename Run> static void WithFileSizeLimit(rlim_t bytes, Run run) {
        struct rlimit old {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit tiny = old;
        tiny.rlim_cur = bytes;
        auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
        run();
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::signal(SIGXFSZ, oldHandler);
    }

    // The raw entry of a store key in D form.
    static engine::KeyValueStore* Store() { return engine::KeyValueStore::shared(); }
    static std::string Key(const std::string& name) { return CSaveDataBase::GetMD5String(name); }

    RecordingHost host;
    std::string dir;
    std::unique_ptr<CSettings> settings;
};
