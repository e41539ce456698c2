// Writes the desktop rasterizer's pictures of the backends page's texts, one PNG a case, for the
// page to compare its own with. Usage: web_text_reference FONTS_CONF OUT_DIR
#include "engine/render/FontRasterizer.h"
#include "tests/web/backends/TextCases.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: web_text_reference FONTS_CONF OUT_DIR\n");
        return 2;
    }
    engine::FontRasterizer* fonts = engine::FontRasterizer::shared();
    if (!fonts->addFontConfigFile(argv[1])) {
        std::fprintf(stderr, "cannot read the font rules %s\n", argv[1]);
        return 1;
    }
    for (const webtest::TextCase& c : webtest::textCases()) {
        engine::Image image = fonts->render(c.request);
        std::string path = std::string(argv[2]) + "/" + c.name + ".png", why;
        if (image.empty() || !image.savePng(path, &why)) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), why.c_str());
            return 1;
        }
    }
    return 0;
}
