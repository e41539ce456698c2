// The temporary folder of the running test: TMPDIR/PREFIX-PID-NAME. A table case's name holds a
// '/' ("Name/Case"); as a path that would be a folder inside a folder, and removing the test's
// folder would leave the outer one behind.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

inline std::filesystem::path TestFolderName(const std::string& prefix) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + name);
}
