// pennow-save: prints a save store file as JSON. It never writes the file or its directory.
//   pennow-save dump [--data-dir DIR | FILE]
// Exit 0 when the file was read, 1 when it cannot be read, 2 on bad arguments.
#include "SaveDump.h"

#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: pennow-save dump [--data-dir DIR | FILE]\n"
                               "  Prints the save store of DIR (default: the game's data directory) or the\n"
                               "  store file FILE as JSON.\n";

int BadArguments(const std::string& why) {
    std::cerr << "pennow-save: " << why << "\n" << kUsage;
    return 2;
}

// Removes the scratch directory on every way out.
struct ScratchDir {
    std::string path;
    ~ScratchDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (args.empty() || args[0] != "dump")
        return BadArguments(args.empty() ? "no command" : "unknown command " + args[0]);

    std::string path;
    if (args.size() == 1) {
        path = engine::FileUtils::defaultWritablePath() + "/" + engine::KeyValueStore::kFileName;
    } else if (args[1] == "--data-dir") {
        if (args.size() != 3 || args[2].empty()) return BadArguments("--data-dir takes one directory");
        path = args[2] + "/" + engine::KeyValueStore::kFileName;
    } else if (args.size() == 2 && !args[1].empty() && args[1][0] != '-') {
        path = args[1];
    } else {
        return BadArguments("unexpected argument " + args[1]);
    }

    std::string error;
    std::optional<SaveDump::Entries> entries = SaveDump::ReadStoreFile(path, error);
    if (!entries) {
        std::cerr << "pennow-save: cannot read " << path << ": " << error << "\n";
        return 1;
    }

    // The decoding store lives in memory; its directory must not be the save's, which it would tidy.
    ScratchDir scratch;
    std::string templ = (std::filesystem::temp_directory_path() / "pennow-save-XXXXXX").string();
    if (!::mkdtemp(templ.data())) {
        std::cerr << "pennow-save: cannot create a scratch directory\n";
        return 1;
    }
    scratch.path = templ;
    engine::FileUtils::shared()->setWritablePath(scratch.path);

    nlohmann::ordered_json out = {{"file", SaveDump::Printable(path)}};
    out.update(SaveDump::Describe(*entries));
    // Every text is made valid UTF-8 above; replacing is the last guard against a throw.
    std::cout << out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    return 0;
}
