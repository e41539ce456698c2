// Image files on the web: PNG through stb_image, saved through stb_image_write.
#include "engine/render/Image.h"

#include "engine/render/StbImageCodec.h"
#include "engine/services/FileUtils.h"

#include <cstdio>

namespace engine {

std::optional<Image> Image::load(const std::string& path) {
    // Only a regular file under the size limit is read: a directory or a FIFO is refused.
    std::optional<std::vector<uint8_t>> bytes = FileUtils::readFile(path);
    if (!bytes) {
        std::fprintf(stderr, "engine: cannot read picture %s\n", path.c_str());
        return std::nullopt;
    }
    std::string why;
    std::optional<Image> image = StbImageCodec::decode(bytes->data(), bytes->size(), &why);
    if (!image) std::fprintf(stderr, "engine: %s: %s\n", path.c_str(), why.c_str());
    return image;
}

bool Image::savePng(const std::string& path, std::string* error) const {
    std::optional<std::string> png = StbImageCodec::encodePng(*this, error);
    if (!png) return false;
    // A temporary file, checked and renamed: a full disk never leaves half a picture behind.
    return FileUtils::writeFile(path, *png, error);
}

} // namespace engine
