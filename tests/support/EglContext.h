// A GL ES 2 context without a window: Mesa's EGL on the surfaceless platform with a pbuffer as
// the default framebuffer (llvmpipe on a machine without a GPU). Made current on the creating
// thread. Tests that need GL fail when this cannot be made; they never skip.
//
// The display is terminated when the context goes, so llvmpipe's rasterizer threads (one per
// CPU of the process's CPU set) are joined and the leak check at exit sees the main thread
// alone. The driver module itself is kept loaded, so that what it keeps until exit is still told
// by its name. (The leak check's crash on some CPU sets was the sanitizer's own: see
// cmake/sanitizer/SanitizerOptions.cpp.)
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>

class EglContext {
public:
    EglContext(int width, int height) {
        m_display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_display == EGL_NO_DISPLAY) {
            m_error = "no EGL display on the surfaceless platform";
            return;
        }
        if (!eglInitialize(m_display, nullptr, nullptr)) {
            m_error = "eglInitialize failed";
            m_display = EGL_NO_DISPLAY;
            return;
        }
        KeepDriversLoaded();
        const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                        EGL_PBUFFER_BIT,
                                        EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_ES2_BIT,
                                        EGL_RED_SIZE,
                                        8,
                                        EGL_GREEN_SIZE,
                                        8,
                                        EGL_BLUE_SIZE,
                                        8,
                                        EGL_ALPHA_SIZE,
                                        8,
                                        EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(m_display, configAttribs, &m_config, 1, &count) || count < 1) {
            m_error = "no RGBA8 pbuffer config for GL ES 2";
            return;
        }
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            m_error = "eglBindAPI(GL ES) failed";
            return;
        }
        const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        m_surface = eglCreatePbufferSurface(m_display, m_config, surfaceAttribs);
        if (m_surface == EGL_NO_SURFACE) {
            m_error = "no pbuffer surface";
            return;
        }
        if (!recreateContext()) m_error = "no GL ES 2 context";
    }
    ~EglContext() {
        if (m_display == EGL_NO_DISPLAY) return;
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_context);
        if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
        eglTerminate(m_display);
        eglReleaseThread();
    }
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }

    // What a phone does behind the game's back: the context and every GL name in it are
    // destroyed, and a fresh one is made current.
    bool recreateContext() {
        if (m_context != EGL_NO_CONTEXT) {
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(m_display, m_context);
        }
        const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        m_context = eglCreateContext(m_display, m_config, EGL_NO_CONTEXT, contextAttribs);
        if (m_context == EGL_NO_CONTEXT) return false;
        return eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE;
    }

private:
    // One more reference to each of Mesa's driver modules now loaded: terminating the display
    // closes its own, and an unloaded module's allocations could no longer be named.
    static void KeepDriversLoaded() {
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void*) {
                std::string_view name = info->dlpi_name ? info->dlpi_name : "";
                if (name.find("_dri.so") != std::string_view::npos ||
                    name.find("libgallium") != std::string_view::npos)
                    dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                return 0;
            },
            nullptr);
    }

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLConfig m_config = nullptr;
    EGLSurface m_surface = EGL_NO_SURFACE;
    EGLContext m_context = EGL_NO_CONTEXT;
    std::string m_error;
};
