#include "engine/nodes/Label.h"

#include "engine/core/Director.h"

#include <unordered_map>

namespace engine {

namespace {

// Texts come back again and again (a bubble's characters, the point counter's digits), and the
// rasterizer's picture depends only on the request: labels with the same request share one
// texture instead of rendering it anew. The cache is bounded by its pixel bytes; a label keeps
// its texture when the cache lets go of it.
class TextTextureCache {
public:
    // Never destroyed, as the picture cache: its textures must not outlive the renderer at exit.
    static TextTextureCache& shared() {
        static TextTextureCache* cache = new TextTextureCache();
        return *cache;
    }

    Texture2D* find(const std::string& key, unsigned generation) {
        if (generation != m_generation) {
            clear();
            m_generation = generation;
        }
        auto it = m_textures.find(key);
        return it == m_textures.end() ? nullptr : it->second.get();
    }

    void add(std::string key, Texture2D* texture) {
        const size_t bytes = bytesOf(texture);
        if (bytes > kMaxEntryBytes) return;
        if (m_bytes + bytes > kMaxBytes) dropUnused();
        if (m_bytes + bytes > kMaxBytes) clear();
        m_bytes += bytes;
        m_textures.emplace(std::move(key), RefPtr<Texture2D>(texture));
    }

private:
    static constexpr size_t kMaxBytes = size_t(2) << 20;
    static constexpr size_t kMaxEntryBytes = size_t(256) << 10;

    static size_t bytesOf(const Texture2D* t) {
        return size_t(t->getPixelsWide()) * size_t(t->getPixelsHigh()) * 4;
    }

    // Entries no label holds any more.
    void dropUnused() {
        for (auto it = m_textures.begin(); it != m_textures.end();) {
            if (it->second->referenceCount() == 1) {
                m_bytes -= bytesOf(it->second.get());
                it = m_textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    void clear() {
        m_textures.clear();
        m_bytes = 0;
    }

    std::unordered_map<std::string, RefPtr<Texture2D>> m_textures;
    size_t m_bytes = 0;
    unsigned m_generation = 0;
};

// Every field of the request, and the texture's scale, as one text.
std::string cacheKey(const TextRequest& rq, float scale) {
    std::string key;
    key.reserve(rq.text.size() + rq.fontName.size() + 32);
    key.append(rq.text).push_back('\0');
    key.append(rq.fontName).push_back('\0');
    const float numbers[] = {rq.pixelSize, rq.dimensions.width, rq.dimensions.height, scale};
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    key.push_back(char(rq.hAlign));
    key.push_back(char(rq.vAlign));
    return key;
}

} // namespace

bool Label::init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                 TextHAlign hAlign, TextVAlign vAlign) {
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_hAlign = hAlign;
    m_vAlign = vAlign;
    rebuild();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    rebuild();
}

void Label::rebuild() {
    float scale = Director::shared()->getContentScaleFactor();
    TextRequest rq;
    rq.text = m_text;
    rq.fontName = m_fontName;
    rq.pixelSize = m_fontSize * scale;
    rq.dimensions = Size(m_dimensions.width * scale, m_dimensions.height * scale);
    rq.hAlign = m_hAlign;
    rq.vAlign = m_vAlign;
    FontRasterizer* rasterizer = FontRasterizer::shared();
    TextTextureCache& cache = TextTextureCache::shared();
    std::string key = cacheKey(rq, scale);
    Texture2D* texture = cache.find(key, rasterizer->generation());
    if (!texture) {
        Image image = rasterizer->render(rq);
        if (image.empty()) {
            setTexture(nullptr);
            setTextureRect(Rect(0, 0, m_dimensions.width, m_dimensions.height));
            return;
        }
        texture = Texture2D::createWithImage(std::move(image), scale);
        if (!texture) {
            setTexture(nullptr);
            return;
        }
        cache.add(std::move(key), texture);
    }
    setTexture(texture);
    Size s = texture->getContentSize();
    setTextureRect(Rect(0, 0, s.width, s.height));
}

} // namespace engine
