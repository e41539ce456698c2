// The render backends a drawing test runs on: the software renderer of headless runs, and the
// GL ES 2 backend on an off-screen EGL context (Mesa's llvmpipe). Also the pixel comparison
// used to check that both draw the same picture.
#pragma once

#include "engine/core/Director.h"
#include "engine/render/gles2/Gles2RenderBackend.h"
#include "tests/support/EglContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

enum class BackendKind { Software, Gles2 };

inline std::string BackendName(const ::testing::TestParamInfo<BackendKind>& info) {
    return info.param == BackendKind::Software ? "Software" : "Gles2";
}

// Owns the EGL context behind a GL ES 2 backend; the context outlives the backend it made.
class GlesTarget {
public:
    GlesTarget(int width, int height) : m_context(width, height), m_width(width), m_height(height) {}
    // A backend on this context, or a test failure saying why there is none.
    std::unique_ptr<engine::Gles2RenderBackend> makeBackend() {
        if (!m_context.ok()) {
            ADD_FAILURE() << "GL ES 2 through EGL is not available (" << m_context.error()
                          << "); scripts/setup installs libegl-mesa0 and libgles-dev";
            return nullptr;
        }
        auto backend = engine::Gles2RenderBackend::create(m_width, m_height);
        if (!backend) ADD_FAILURE() << "the GL ES 2 backend cannot start on this context";
        return backend;
    }
    EglContext& context() { return m_context; }

private:
    EglContext m_context;
    int m_width, m_height;
};

struct PixelDiff {
    int maxDiff = 0;       // largest difference of one channel
    double meanDiff = 0;   // mean over all channels
    size_t pixelsOver = 0; // pixels with a channel differing by more than the tolerance
    size_t pixels = 0;
    bool sizesDiffer = false;
    double fractionOver() const { return pixels ? double(pixelsOver) / double(pixels) : 0; }
};

inline PixelDiff ComparePixels(const engine::Image& a, const engine::Image& b, int tolerance) {
    PixelDiff d;
    if (a.width != b.width || a.height != b.height) {
        d.sizesDiffer = true;
        return d;
    }
    d.pixels = size_t(a.width) * size_t(a.height);
    double sum = 0;
    for (size_t i = 0; i < d.pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
            int diff = std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c]));
            worst = std::max(worst, diff);
            sum += diff;
        }
        d.maxDiff = std::max(d.maxDiff, worst);
        if (worst > tolerance) ++d.pixelsOver;
    }
    d.meanDiff = d.pixels ? sum / double(d.pixels * 4) : 0;
    return d;
}

inline std::ostream& operator<<(std::ostream& os, const PixelDiff& d) {
    if (d.sizesDiffer) return os << "the pictures differ in size";
    return os << "max " << d.maxDiff << ", mean " << d.meanDiff << ", " << d.pixelsOver << " of " << d.pixels
              << " pixels over the tolerance";
}
