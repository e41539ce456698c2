// A picture that sprites draw from. Sizes in points are pixels divided by the texture's scale
// (2 for pictures of the "hd" set), so atlas rectangles stay in points at both resolutions.
// The pixels are uploaded to the render backend when first drawn, and again after a device loss.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>

namespace engine {

class Texture2D : public Ref {
public:
    // From a file; the path is kept so the texture can be reloaded.
    static Texture2D* createWithFile(const std::string& path, float scale);
    static Texture2D* createWithImage(Image image, float scale);
    bool init(Image image, float scale, std::string path);

    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    float getScale() const { return m_scale; }
    Size getContentSize() const { return {m_pixelsWide / m_scale, m_pixelsHigh / m_scale}; }
    const std::string& getPath() const { return m_path; }

    // Nearest-neighbour filtering (pixel art) or smooth filtering (the default).
    void setAliasTexParameters();
    void setAntiAliasTexParameters();
    bool isAlias() const { return m_nearest; }

    // The device texture for this backend, uploading first if needed. Null when it cannot.
    TextureHandle* handleFor(RenderBackend& backend);
    // The pixels, when still in memory (pictures from files drop them after upload).
    const Image* image() const { return m_image.empty() ? nullptr : &m_image; }

private:
    Image m_image;
    std::string m_path;
    int m_pixelsWide = 0, m_pixelsHigh = 0;
    float m_scale = 1;
    bool m_nearest = false;
    std::unique_ptr<TextureHandle> m_handle;
    RenderBackend* m_handleBackend = nullptr;
    unsigned m_handleGeneration = 0;
};

// Pictures by name, loaded once. Names resolve through FileUtils; the "hd" resource directory
// is tried first and gives a texture of scale 2.
class TextureCache {
public:
    static TextureCache* shared();
    // Loads a picture by its name among the resources: the hd one on double-scale screens, and
    // the language's variant ("main-ja.png" for "main.png") when there is one.
    Texture2D* addImage(const std::string& name);
    // The language whose variants win ("ja"); empty for none. Loaded textures are kept, so it is
    // set before the first picture is loaded.
    void setLanguage(const std::string& language) { m_language = language; }
    const std::string& getLanguage() const { return m_language; }
    // The texture loaded under `name`, without loading it; null when there is none.
    Texture2D* textureForKey(const std::string& name) const;
    void removeAllTextures();
    void removeTexture(Texture2D* texture);
    size_t size() const;

private:
    std::vector<std::pair<std::string, RefPtr<Texture2D>>> m_textures;
    std::string m_language;
};

} // namespace engine
