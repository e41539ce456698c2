/*
 * Draws DrawLists with OpenGL ES 2, into the window's frame or into a temporary texture that is
 * read back. Both paths clear their target and then call drawList, which converts quads to target
 * pixels, gathers neighbours with the same texture, blend and clip into one run, and leaves the GL
 * call to flush. The program, buffers and white texture are made by ensureObjects and made again
 * after contextLost. Texture handles share a small state object with the backend, so they can tell
 * whether their GL name still means anything. The GL calls need the context to be current.
 */
#include "engine/render/gles2/Gles2RenderBackend.h"

#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Positions arrive in target pixels, y down, so one shader serves the window and off-screen
// targets alike; the viewport's letterboxing is already in the positions.
const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
attribute vec4 a_texClamp;
uniform vec2 u_target;
varying vec2 v_texCoord;
varying vec4 v_color;
varying vec4 v_texClamp;
void main() {
    gl_Position = vec4(a_position.x / u_target.x * 2.0 - 1.0, 1.0 - a_position.y / u_target.y * 2.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
    v_texClamp = a_texClamp;
}
)";

// Straight alpha: the texel times the tint; the blend state does the rest. Sampling stays half a
// texel inside the quad's atlas rectangle, so smooth filtering never blends in a neighbour's
// texels (a one-texel cover scaled to the screen stays one flat colour).
const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
varying vec4 v_texClamp;
void main() {
    gl_FragColor = texture2D(u_texture, clamp(v_texCoord, v_texClamp.xy, v_texClamp.zw)) * v_color;
}
)";

// Forgets errors left by others, so the next check sees ours. Bounded: a driver may keep
// reporting a lost context.
void clearErrors() {
    // GL may hold several error flags and returns one per call, so a single call would not be
    // enough.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// Quads per draw call: the index buffer is 16-bit.
constexpr size_t kMaxQuads = 8192;

// A GL texture name tied to the context it was made in. The handle may outlive both that context
// and the backend.
class Gles2Texture : public TextureHandle {
public:
    // Members are initialised in the order they are declared, so `epoch` is read from `state`
    // before m_state takes the pointer. Declaring m_state first would make that read go through a
    // null pointer.
    Gles2Texture(GLuint name, std::shared_ptr<Gles2RenderBackend::ContextState> state)
        : name(name), epoch(state->epoch), m_state(std::move(state)) {}
    ~Gles2Texture() override {
        // A name from a lost context may already belong to something else in the new one.
        if (m_state->alive && m_state->epoch == epoch) glDeleteTextures(1, &name);
    }
    // False once the context was lost or the backend destroyed; the name must not be given to GL
    // then.
    bool current() const { return m_state->alive && m_state->epoch == epoch; }
    GLuint name;
    unsigned epoch;

private:
    // Shared, not a pointer to the backend, so the destructor can still ask about a backend that
    // is gone.
    std::shared_ptr<Gles2RenderBackend::ContextState> m_state;
};

// Returns 0 on failure, with the compiler's log on stderr; otherwise the caller owns the shader.
GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    if (!shader) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "engine: GLES shader does not compile: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Acts on the texture bound at the moment, so bind first. The minifying filter has to be set for
// every texture: GL's default expects mipmaps, and a texture without them would not sample
// properly.
void setFilter(bool nearest) {
    GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// The destination factor is tested first, so any blend that ends in One counts as additive
// whatever its source factor. One with Zero overwrites the target, and every other pair is drawn
// as "over".
void applyBlend(BlendFunc blend) {
    // Textures keep straight alpha. The additive (1, 1) of premultiplied pictures adds the colour
    // weighted by alpha and leaves the target's alpha; the normal blend is "over".
    if (blend.dst == BlendFactor::One) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else if (blend.src == BlendFactor::One && blend.dst == BlendFactor::Zero) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the target's coverage adds up correctly: 0.5 over 0.5
        // gives 0.5 + 0.5 * 0.5 = 0.75. With GL_SRC_ALPHA there too it would be only 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0; // y from the top
    bool operator==(const PixelRect&) const = default;
};

PixelRect toPixelRect(const Rect& r, const Viewport& v) {
    // Design y points up and pixel y points down, so the rectangle's maxY becomes the top edge.
    Vec2 a = v.toPixels({r.minX(), r.maxY()});
    Vec2 b = v.toPixels({r.maxX(), r.minY()});
    // Edges are rounded, not sizes, so two clips that share an edge meet without gap or overlap:
    // an edge at 10.4 becomes 10 and one at 10.5 becomes 11 for both of them.
    int x0 = int(std::floor(a.x + 0.5f)), y0 = int(std::floor(a.y + 0.5f));
    int x1 = int(std::floor(b.x + 0.5f)), y1 = int(std::floor(b.y + 0.5f));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Rectangles that do not meet give a width or height of 0, never a negative one; drawList skips
// quads under such a clip.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The texture coordinates a quad may sample: its atlas rectangle less half a texel on each side
// (its centre line when it is narrower than a texel).
void texelClamp(const DrawCommand& c, float (&out)[4]) {
    float halfU = 0.5f / float(std::max(c.texture->getPixelsWide(), 1));
    float halfV = 0.5f / float(std::max(c.texture->getPixelsHigh(), 1));
    // The corners are searched for their extremes because a flipped quad may have its larger
    // coordinate first.
    float u0 = c.v[0].u, u1 = c.v[0].u, v0 = c.v[0].v, v1 = c.v[0].v;
    for (const Vertex& v : c.v) {
        u0 = std::min(u0, v.u);
        u1 = std::max(u1, v.u);
        v0 = std::min(v0, v.v);
        v1 = std::max(v1, v.v);
    }
    // In a texture 64 texels wide, half a texel is 0.0078125. A quad over texels 16 to 32 has u
    // from 0.25 to 0.5 and may sample 0.2578125 to 0.4921875. A quad one texel wide gets both
    // limits at the texel's centre, so the limits never cross.
    auto inset = [](float& lo, float& hi, float half) {
        if (hi - lo <= 2 * half) {
            lo = hi = (lo + hi) * 0.5f;
        } else {
            lo += half;
            hi -= half;
        }
    };
    inset(u0, u1, halfU);
    inset(v0, v1, halfV);
    out[0] = u0;
    out[1] = v0;
    out[2] = u1;
    out[3] = v1;
}

} // namespace

// Builds the GL objects at once, so a context that cannot run the shaders shows up here as null
// and not at the first draw.
std::unique_ptr<Gles2RenderBackend> Gles2RenderBackend::create(int frameWidth, int frameHeight) {
    std::unique_ptr<Gles2RenderBackend> b(new Gles2RenderBackend(frameWidth, frameHeight));
    if (!b->ensureObjects()) return nullptr;
    return b;
}

Gles2RenderBackend::Gles2RenderBackend(int frameWidth, int frameHeight)
    : m_frameWidth(std::max(frameWidth, 1)), m_frameHeight(std::max(frameHeight, 1)) {}

Gles2RenderBackend::~Gles2RenderBackend() {
    // The backend's own names go first. Clearing `alive` afterwards keeps handles that are still
    // held elsewhere from calling GL when they are destroyed.
    releaseObjects();
    m_state->alive = false;
}

std::string Gles2RenderBackend::describeContext() {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        // glGetString returns null when it fails, for example without a current context, and a
        // std::string must not be built from that.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " on " + text(GL_RENDERER);
}

void Gles2RenderBackend::releaseObjects() {
    if (m_program) glDeleteProgram(m_program);
    GLuint buffers[2] = {m_vertexBuffer, m_indexBuffer};
    if (m_vertexBuffer || m_indexBuffer) glDeleteBuffers(2, buffers);
    if (m_whiteTexture) glDeleteTextures(1, &m_whiteTexture);
    // Zero means "not made", so a second call deletes nothing and ensureObjects would build again.
    m_program = m_vertexBuffer = m_indexBuffer = m_whiteTexture = 0;
}

void Gles2RenderBackend::contextLost() {
    // The names died with the old context: forget them, delete nothing.
    m_program = m_vertexBuffer = m_indexBuffer = m_whiteTexture = 0;
    // The epoch disarms the handles already given out: they neither bind nor delete their names.
    // The new generation below is what makes Texture2D::handleFor upload again. Both are needed.
    ++m_state->epoch;
    m_generation = nextGeneration();
}

void Gles2RenderBackend::setFrameSize(int width, int height) {
    m_frameWidth = std::max(width, 1);
    m_frameHeight = std::max(height, 1);
}

bool Gles2RenderBackend::ensureObjects() {
    // m_program doubles as the sign that everything exists. It is set only after a successful
    // link, so a failed attempt is repeated on the next call.
    if (m_program) return true;
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps attached shaders until the program goes, so deleting them here only gives up our
    // hold on them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "engine: GLES program does not link: %s\n", log);
        glDeleteProgram(program);
        return false;
    }
    m_program = program;
    m_locTarget = glGetUniformLocation(program, "u_target");
    m_locTexture = glGetUniformLocation(program, "u_texture");
    m_attrPosition = glGetAttribLocation(program, "a_position");
    m_attrTexCoord = glGetAttribLocation(program, "a_texCoord");
    m_attrColor = glGetAttribLocation(program, "a_color");
    m_attrTexClamp = glGetAttribLocation(program, "a_texClamp");

    GLuint buffers[2];
    glGenBuffers(2, buffers);
    m_vertexBuffer = buffers[0];
    m_indexBuffer = buffers[1];
    // Each quad has four vertices and two triangles that share the edge between corners 1 and 2.
    // Quad 1 gives 4, 5, 6, 5, 7, 6. The last quad's highest index is 8191 * 4 + 3 = 32767, which
    // fits 16 bits. The content never changes, so it is uploaded once.
    std::vector<uint16_t> indices;
    indices.reserve(kMaxQuads * 6);
    for (size_t q = 0; q < kMaxQuads; ++q)
        for (int i : {0, 1, 2, 1, 3, 2})
            indices.push_back(uint16_t(q * 4 + i));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);

    // Flat colours sample one white texel, so they share the shader.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    setFilter(true);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

std::unique_ptr<TextureHandle> Gles2RenderBackend::createTexture(const Image& image, bool nearest) {
    if (image.empty()) return nullptr;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (image.width > maxSize || image.height > maxSize) {
        std::fprintf(stderr, "engine: a %dx%d picture is larger than this GPU's textures (%d)\n", image.width,
                     image.height, maxSize);
        return nullptr;
    }
    // An older error would otherwise be taken for a failed upload at the check below.
    clearErrors();
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return nullptr;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows top first: v = 0 is the picture's top, as the draw list has it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    // Pictures of any size: no mipmaps, no repeat (all that GL ES 2 allows for them).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    setFilter(nearest);
    // The texture is given back on failure, and the null result makes drawList skip the quads that
    // use it.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        std::fprintf(stderr, "engine: cannot upload a %dx%d picture\n", image.width, image.height);
        return nullptr;
    }
    return std::make_unique<Gles2Texture>(name, m_state);
}

void Gles2RenderBackend::setTextureFilter(TextureHandle& texture, bool nearest) {
    // The cast is unchecked: the handle must come from a Gles2RenderBackend.
    auto& t = static_cast<Gles2Texture&>(texture);
    // An outdated handle needs no change, since the texture is uploaded again with the filter its
    // Texture2D remembers.
    if (!t.current()) return;
    glBindTexture(GL_TEXTURE_2D, t.name);
    setFilter(nearest);
}

// Draws the gathered run and empties it. It relies on the program, buffers and attribute layout
// that drawList set up, and on the scissor still being the run's own.
void Gles2RenderBackend::flush() {
    if (m_vertices.empty()) return;
    // Bound here and not when the run starts, because uploads made while the run was gathered bind
    // other textures.
    glBindTexture(GL_TEXTURE_2D, m_runTexture);
    applyBlend(m_runBlend);
    // A fresh store for every run: the driver need not wait for the previous draw.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(GlVertex)), m_vertices.data(),
                 GL_STREAM_DRAW);
    // Four vertices become six indices, so 8 vertices draw 12. The null pointer is offset 0 in the
    // bound index buffer.
    glDrawElements(GL_TRIANGLES, GLsizei(m_vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++m_lastDrawCalls;
    m_vertices.clear();
}

// Draws the list in order into the framebuffer that is bound. Only neighbouring quads are merged,
// so what comes later still covers what came before. The target must already be cleared.
void Gles2RenderBackend::drawList(const DrawList& list, const Viewport& viewport, int targetW, int targetH) {
    m_lastQuads = m_lastDrawCalls = 0;
    if (!ensureObjects()) return;
    glViewport(0, 0, targetW, targetH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(m_program);
    glUniform2f(m_locTarget, float(targetW), float(targetH));
    glUniform1i(m_locTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    // The vertex buffer has to be bound before the glVertexAttribPointer calls, since each of them
    // records the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glEnableVertexAttribArray(GLuint(m_attrPosition));
    glEnableVertexAttribArray(GLuint(m_attrTexCoord));
    glEnableVertexAttribArray(GLuint(m_attrColor));
    glEnableVertexAttribArray(GLuint(m_attrTexClamp));
    glVertexAttribPointer(GLuint(m_attrPosition), 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                          reinterpret_cast<const void*>(offsetof(GlVertex, x)));
    glVertexAttribPointer(GLuint(m_attrTexCoord), 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                          reinterpret_cast<const void*>(offsetof(GlVertex, u)));
    // Colours travel as bytes and are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLuint(m_attrColor), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex),
                          reinterpret_cast<const void*>(offsetof(GlVertex, r)));
    glVertexAttribPointer(GLuint(m_attrTexClamp), 4, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                          reinterpret_cast<const void*>(offsetof(GlVertex, u0)));

    const PixelRect whole{0, 0, targetW, targetH};
    // A stack of clips, each already cut to the ones around it, so its top alone decides. The
    // first entry is the whole target and is never popped, even when the list pops more than it
    // pushed; back() is therefore valid throughout.
    std::vector<PixelRect> clips{whole};
    PixelRect scissor = whole; // what GL clips to now
    m_vertices.clear();
    // No texture has the name 0, so the first quad always starts a run; the flush it causes finds
    // no vertices and does nothing.
    m_runTexture = 0;
    m_runBlend = BlendFunc();
    for (const DrawCommand& c : list.commands()) {
        if (c.kind != DrawCommand::Kind::Quad) {
            if (c.kind == DrawCommand::Kind::PushClip)
                clips.push_back(intersect(clips.back(), toPixelRect(c.clip, viewport)));
            else if (clips.size() > 1)
                clips.pop_back();
            continue;
        }
        const PixelRect& clip = clips.back();
        if (clip.w == 0 || clip.h == 0) continue;
        GLuint texture = m_whiteTexture;
        // Untextured quads may sample the whole of the white texel.
        float clamp[4] = {0, 0, 1, 1};
        if (c.texture) {
            texelClamp(c, clamp);
            // This may upload the picture in the middle of the list. The waiting run is not
            // disturbed, as its vertices are still in m_vertices.
            TextureHandle* handle = c.texture->handleFor(*this);
            if (!handle) continue;
            texture = static_cast<Gles2Texture*>(handle)->name;
        }
        // A run also ends at 8192 quads, or 32768 vertices, which is all that the index buffer
        // covers.
        if (texture != m_runTexture || !(c.blend == m_runBlend) || !(clip == scissor) ||
            m_vertices.size() >= kMaxQuads * 4) {
            // Must come before the run's state and the scissor change, or the waiting quads would
            // be drawn with the next quad's texture, blend and clip.
            flush();
            m_runTexture = texture;
            m_runBlend = c.blend;
            if (!(clip == scissor)) {
                scissor = clip;
                if (scissor == whole) {
                    glDisable(GL_SCISSOR_TEST);
                } else {
                    // In a target 600 high, a clip with y 100 and height 200 gets the lower edge
                    // 600 - 300 = 300.
                    glEnable(GL_SCISSOR_TEST);
                    // GL counts rows from the bottom.
                    glScissor(scissor.x, targetH - (scissor.y + scissor.h), scissor.w, scissor.h);
                }
            }
        }
        for (const Vertex& v : c.v) {
            Vec2 p = viewport.toPixels(v.position);
            // The values follow GlVertex's field order. All four corners carry the same clamp, so
            // interpolation leaves it constant across the quad.
            m_vertices.push_back({p.x, p.y, v.u, v.v, clamp[0], clamp[1], clamp[2], clamp[3], v.color.r,
                                  v.color.g, v.color.b, v.color.a});
        }
        ++m_lastQuads;
    }
    // The last run has no following quad to end it.
    flush();
    // A scissor left on would also limit whatever is drawn or cleared next.
    glDisable(GL_SCISSOR_TEST);
}

void Gles2RenderBackend::render(const DrawList& list, const Viewport& viewport, Color4B clear) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor, so it must be off for the borders to be cleared too.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, m_frameWidth, m_frameHeight);
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    drawList(list, viewport, m_frameWidth, m_frameHeight);
}

void Gles2RenderBackend::present() {
    // Swapping the window's buffers is left to the hook; without one this does nothing.
    if (m_presentHook) m_presentHook();
}

// Reads from whichever framebuffer is bound, so callers bind theirs first. `out` is replaced even
// when the read fails.
bool Gles2RenderBackend::readPixels(int w, int h, Image& out) {
    out = Image(w, h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's first row is the bottom one; images keep the top first.
    std::vector<uint8_t> row(size_t(w) * 4);
    // Swaps rows from the outside in. With h = 5, rows 0 and 4 and then 1 and 3 change places, and
    // row 2 stays.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = out.pixel(0, y);
        uint8_t* b = out.pixel(0, h - 1 - y);
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
    return true;
}

bool Gles2RenderBackend::readFrame(Image& out) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return readPixels(m_frameWidth, m_frameHeight, out);
}

bool Gles2RenderBackend::renderOffscreen(const DrawList& list, const Viewport& viewport, Color4B clear,
                                         Image& out) {
    // The target takes its size from the viewport, not from the frame.
    int w = viewport.pixelWidth, h = viewport.pixelHeight;
    if (w <= 0 || h <= 0 || !ensureObjects()) return false;
    clearErrors();
    GLuint target = 0, framebuffer = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    // Null pixels only reserve storage; the clear below gives it its content.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    setFilter(true);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, w, h);
        glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        drawList(list, viewport, w, h);
        // Has to happen while the off-screen framebuffer is still bound.
        ok = readPixels(w, h, out);
    } else {
        std::fprintf(stderr, "engine: cannot draw off-screen at %dx%d\n", w, h);
    }
    // Reached on success and failure alike, so later drawing goes to the window again and both
    // temporary objects are freed.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
    return ok;
}

} // namespace engine
