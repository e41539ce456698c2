// pennow-assetgen: draws every picture of the game at 1x into OUT and at twice the size into
// OUT/hd, and on request a contact sheet of all atlases for review.
#include "AppIcons.h"
#include "AtlasTable.h"
#include "Pictures.h"
#include "WebIcons.h"
#include "Words.h"

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

int Usage(const char* message) {
    std::fprintf(
        stderr,
        "pennow-assetgen: %s\n"
        "usage: pennow-assetgen --strings DIR [--out DIR] [--app-icons DIR] [--web-icons DIR] "
        "[--contact-sheet FILE.png]\n"
        "  --strings DIR          the game's strings (DIR/values*/strings.xml): the pictures' words\n"
        "  --out DIR              write every picture into DIR and DIR/hd, and each picture\n"
        "                         with words also as NAME-LANG.png in the other languages\n"
        "  --app-icons DIR        write the sample apps' icons (app_icon_INDEX.png) into DIR\n"
        "  --web-icons DIR        write the web page's icons (manifest, favicon) into DIR\n"
        "  --contact-sheet FILE   write a review sheet of every atlas and its rectangles\n",
        message);
    return 2;
}

// Takes over the surface and destroys it whether or not the write succeeds, so callers can pass a
// fresh rendering straight in and must not use it afterwards.
bool Write(cairo_surface_t* surface, const std::string& path) {
    std::string error;
    const bool ok = pennow::art::WritePng(surface, path, error);
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "pennow-assetgen: cannot write %s\n", error.c_str());
    return ok;
}

// The folder and its parents; false (said on stderr) when it cannot be made.
bool MakeFolder(const std::string& folder) {
    std::error_code ec;
    // A folder that already exists leaves ec clear, so a second run into the same place works.
    std::filesystem::create_directories(folder, ec);
    if (ec)
        std::fprintf(stderr, "pennow-assetgen: cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
    return !ec;
}

} // namespace

// Exits with 2 for a bad command line, 1 when loading texts, creating a folder or writing a file
// fails, and 0 otherwise. The first failure ends the run, and files written before it stay.
int main(int argc, char** argv) {
    std::string out;
    std::string sheet;
    std::string icons;
    std::string strings;
    std::string webIcons;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option counts only when a value follows it, so a trailing --out ends in the usage
        // message. The nested choice yields a reference to one of the five strings, which takes
        // the next argument; ++i keeps the loop from reading that value as an option. A repeated
        // option keeps its last value.
        if ((arg == "--out" || arg == "--contact-sheet" || arg == "--app-icons" || arg == "--strings" ||
             arg == "--web-icons") &&
            i + 1 < argc) {
            (arg == "--out"         ? out
             : arg == "--app-icons" ? icons
             : arg == "--strings"   ? strings
             : arg == "--web-icons" ? webIcons
                                    : sheet) = argv[++i];
        } else {
            // The temporary string lives until the end of the full expression, so its c_str()
            // stays valid while Usage prints.
            return Usage(("unknown or incomplete option: " + std::string(arg)).c_str());
        }
    }
    // --strings alone produces no output, so it does not count here.
    if (out.empty() && sheet.empty() && icons.empty() && webIcons.empty()) return Usage("nothing to do");
    // Texts are loaded before anything is written, so a missing key stops the run with no picture
    // half done. The icon options are accepted without --strings.
    if (!out.empty() || !sheet.empty()) {
        if (strings.empty()) return Usage("--out and --contact-sheet need --strings DIR");
        std::string error;
        if (!pennow::art::Words::Load(strings, error)) {
            std::fprintf(stderr, "pennow-assetgen: %s\n", error.c_str());
            return 1;
        }
    }

    if (!out.empty()) {
        std::error_code ec;
        // Making hd also makes the folder above it, so one call covers both sizes.
        std::filesystem::create_directories(std::filesystem::path(out) / "hd", ec);
        if (ec) {
            std::fprintf(stderr, "pennow-assetgen: cannot create %s/hd: %s\n", out.c_str(),
                         ec.message().c_str());
            return 1;
        }
        for (const auto& picture : pennow::atlas::Pictures()) {
            const std::string name(picture.name);
            // The language is "" here, so the file with the plain name gets the English words.
            if (!Write(pennow::art::RenderPicture(picture, 1), out + "/" + name)) return 1;
            if (!Write(pennow::art::RenderPicture(picture, 2), out + "/hd/" + name)) return 1;
            if (!pennow::atlas::HasWords(picture)) continue;
            for (std::string_view language : pennow::atlas::kVariantLanguages) {
                pennow::art::Words::SetLanguage(language);
                const std::string variant = pennow::atlas::VariantName(picture.name, language);
                // If the first write fails, && skips drawing and writing the double-size one.
                const bool ok = Write(pennow::art::RenderPicture(picture, 1), out + "/" + variant) &&
                                Write(pennow::art::RenderPicture(picture, 2), out + "/hd/" + variant);
                // Put back before the result is looked at, so that the next picture's plain file
                // and the contact sheet are drawn in English again.
                pennow::art::Words::SetLanguage("");
                if (!ok) return 1;
            }
        }
    }
    if (!icons.empty()) {
        if (!MakeFolder(icons)) return 1;
        for (std::string_view index : pennow::art::AppIconIndices())
            if (!Write(pennow::art::RenderAppIcon(index), icons + "/app_icon_" + std::string(index) + ".png"))
                return 1;
    }
    if (!webIcons.empty()) {
        if (!MakeFolder(webIcons)) return 1;
        for (const pennow::art::WebIcon& icon : pennow::art::WebIcons())
            if (!Write(pennow::art::RenderWebIcon(icon.size, icon.maskable), webIcons + "/" + icon.file))
                return 1;
    }
    if (!sheet.empty() && !Write(pennow::art::RenderContactSheet(), sheet)) return 1;
    return 0;
}
