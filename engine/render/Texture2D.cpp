/*
 * Loads pictures, uploads them when a backend first asks, and caches them by name. A texture
 * starts with its pixels in memory; handleFor trades them for a device handle, and a texture with
 * a path then drops them and reads the file again if another upload is needed. TextureCache picks
 * the file and scale for a name and holds a reference to each texture it loaded.
 */
#include "engine/render/Texture2D.h"

#include "engine/services/FileUtils.h"

#include <cstdio>
#include <vector>

namespace engine {

Texture2D* Texture2D::createWithFile(const std::string& path, float scale) {
    std::optional<Image> image = Image::load(path);
    if (!image) {
        std::fprintf(stderr, "engine: cannot load picture %s\n", path.c_str());
        return nullptr;
    }
    return createAutoreleased<Texture2D>(std::move(*image), scale, path);
}

Texture2D* Texture2D::createWithImage(Image image, float scale) {
    return createAutoreleased<Texture2D>(std::move(image), scale, std::string());
}

bool Texture2D::init(Image image, float scale, std::string path) {
    if (image.empty() || scale <= 0) return false;
    // The size is stored apart from the pixels because it is still asked for after handleFor has
    // dropped them.
    m_pixelsWide = image.width;
    m_pixelsHigh = image.height;
    m_scale = scale;
    m_image = std::move(image);
    m_path = std::move(path);
    return true;
}

void Texture2D::setAliasTexParameters() {
    m_nearest = true;
    // Before the first upload only the flag changes; handleFor passes it on to createTexture.
    if (m_handle && m_handleBackend) m_handleBackend->setTextureFilter(*m_handle, true);
}

void Texture2D::setAntiAliasTexParameters() {
    m_nearest = false;
    if (m_handle && m_handleBackend) m_handleBackend->setTextureFilter(*m_handle, false);
}

TextureHandle* Texture2D::handleFor(RenderBackend& backend) {
    // A handle is reused only for the backend and generation it was made with; a change in either
    // discards it and uploads again.
    if (m_handle && m_handleBackend == &backend && m_handleGeneration == backend.generation())
        return m_handle.get();
    m_handle.reset();
    // The pixels are gone after an earlier upload. If the file cannot be read now, the result is
    // null and the next call tries again.
    if (m_image.empty() && !m_path.empty()) {
        if (auto reloaded = Image::load(m_path)) m_image = std::move(*reloaded);
    }
    if (m_image.empty()) return nullptr;
    // When no handle comes back the pixels stay in memory, so the next call can retry without
    // reading the file.
    m_handle = backend.createTexture(m_image, m_nearest);
    m_handleBackend = &backend;
    m_handleGeneration = backend.generation();
    // Pictures from files can be read again; generated ones (labels) keep their pixels.
    if (m_handle && !m_path.empty()) m_image = Image();
    return m_handle.get();
}

TextureCache* TextureCache::shared() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    // The key is the name as asked for, not the file chosen, so a hit skips the search for
    // variants.
    for (auto& [key, texture] : m_textures)
        if (key == name) return texture.get();
    std::string path = name;
    float scale = 1;
    // An absolute path is loaded as given, at scale 1 and without variants.
    if (name[0] != '/') {
        FileUtils* files = FileUtils::shared();
        const std::string& root = files->getResourceRoot();
        const std::string& dir = files->getResourceDirectory();
        // The language's variant, then the picture itself; each from the hd directory first.
        std::vector<std::string> candidates;
        if (!m_language.empty()) {
            const size_t dot = name.rfind('.');
            // A dot counts only after the last slash: for "ja", "ui/main.png" becomes
            // "ui/main-ja.png", while "pack.v2/main" becomes "pack.v2/main-ja".
            const bool hasExt = dot != std::string::npos && name.find('/', dot) == std::string::npos;
            candidates.push_back(hasExt ? name.substr(0, dot) + "-" + m_language + name.substr(dot)
                                        : name + "-" + m_language);
        }
        candidates.push_back(name);
        path = root + "/" + name; // missing: the load below says so
        // Language outranks resolution: with "hd" and "ja" the order is hd/main-ja.png,
        // main-ja.png, hd/main.png, main.png. Only a hit in the resource directory sets scale 2,
        // so 200 pixels there measure 100 points.
        for (const std::string& candidate : candidates) {
            if (!dir.empty() && files->isFileExist(root + "/" + dir + "/" + candidate)) {
                path = root + "/" + dir + "/" + candidate;
                scale = 2;
                break;
            }
            if (files->isFileExist(root + "/" + candidate)) {
                path = root + "/" + candidate;
                break;
            }
        }
    }
    Texture2D* texture = Texture2D::createWithFile(path, scale);
    // A failed load leaves no entry, so asking again looks for the file again.
    if (!texture) return nullptr;
    m_textures.emplace_back(name, RefPtr<Texture2D>(texture));
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& name) const {
    for (const auto& [key, texture] : m_textures)
        if (key == name) return texture.get();
    return nullptr;
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
}

void TextureCache::removeTexture(Texture2D* texture) {
    std::erase_if(m_textures, [&](const auto& e) { return e.second.get() == texture; });
}

size_t TextureCache::size() const {
    return m_textures.size();
}

} // namespace engine
