// Headless GL contexts made with EGL on Mesa's surfaceless platform, and the
// one choice of the kind of context the scene's pixel tests draw on.
#include "tools/frames/headless_context.h"

#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <cstring>

static EGLDisplay surfacelessDisplay(std::string& error)
{
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "no eglGetPlatformDisplayEXT";
        return EGL_NO_DISPLAY;
    }
    const EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // Initialising a display twice is harmless, so every context can ask.
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error = "no surfaceless EGL display";
        return EGL_NO_DISPLAY;
    }
    return display;
}

static bool fail(HeadlessContext& headless, std::string& error, const char* step)
{
    error = std::string(step) + " failed, EGL error " + std::to_string(eglGetError());
    destroyHeadlessContext(headless);
    return false;
}

// Desktop GL 3.2's query of the profile, which the ES 1.x header lacks.
static const GLenum contextProfileMask = 0x9126;
static const GLint compatibilityProfileBit = 0x2;

// Whether the current context is the kind asked for: the Common profile of
// OpenGL ES 1.1, or a desktop compatibility profile, where the scene's
// fixed-function calls work. A core profile has none of them.
static bool isKindAskedFor(HeadlessApi api, std::string& error)
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const std::string got = std::string("got ") + (version ? version : "no version");
    if (api == HeadlessApi::openGlEs11) {
        if (version && std::strncmp(version, "OpenGL ES-CM 1.1", 16) == 0)
            return true;
        error = got + ", not OpenGL ES-CM 1.1";
        return false;
    }
    GLint profile = 0;
    glGetIntegerv(contextProfileMask, &profile);
    if (glGetError() == GL_NO_ERROR && (profile & compatibilityProfileBit))
        return true;
    error = got + ", not a desktop compatibility profile";
    return false;
}

bool createHeadlessContext(int width, int height, HeadlessContext& headless, std::string& error,
                           HeadlessApi api)
{
    headless = HeadlessContext();
    headless.display = surfacelessDisplay(error);
    if (headless.display == EGL_NO_DISPLAY)
        return false;

    const bool es = api == HeadlessApi::openGlEs11;
    // clang-format off
    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE,    EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, es ? EGL_OPENGL_ES_BIT : EGL_OPENGL_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
        EGL_DEPTH_SIZE, 16,
        EGL_NONE,
    };
    // clang-format on
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(headless.display, configAttributes, &config, 1, &count) || count != 1)
        return fail(headless, error, "eglChooseConfig");
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API))
        return fail(headless, error, "eglBindAPI");

    // Desktop GL takes no version: asked for none, EGL gives a context that
    // keeps the fixed-function calls, whatever its version.
    const EGLint esAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    const EGLint desktopAttributes[] = {EGL_NONE};
    headless.context = eglCreateContext(headless.display, config, EGL_NO_CONTEXT,
                                        es ? esAttributes : desktopAttributes);
    if (headless.context == EGL_NO_CONTEXT)
        return fail(headless, error, "eglCreateContext");
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    headless.surface = eglCreatePbufferSurface(headless.display, config, surfaceAttributes);
    if (headless.surface == EGL_NO_SURFACE)
        return fail(headless, error, "eglCreatePbufferSurface");
    if (!makeCurrent(headless))
        return fail(headless, error, "eglMakeCurrent");

    if (!isKindAskedFor(api, error)) {
        destroyHeadlessContext(headless);
        return false;
    }
    return true;
}

// Workaround for Mesa 25.0 (Debian 13): it makes no OpenGL ES 1 context at
// all. eglCreateContext with EGL_CONTEXT_CLIENT_VERSION 1 fails with
// EGL_BAD_ALLOC on every config of the surfaceless display, 8-bit and
// 10-bit alike, natively and for arm64 under qemu, while ES 2 and desktop
// contexts are made on the same configs. A desktop compatibility context
// keeps every fixed-function call the scene makes, and whoever links this
// library still sees only the ES 1.x declarations and links libGLESv1_CM,
// glvnd sending the calls to whichever context is current, so a call
// outside ES 1.1 still fails the build. Mesa 22.3 (Debian 12) makes the ES
// 1.1 context, and the tests draw on it there.
HeadlessApi sceneApi()
{
    static const HeadlessApi api = [] {
        HeadlessContext probe;
        std::string error;
        if (!createHeadlessContext(1, 1, probe, error, HeadlessApi::openGlEs11))
            return HeadlessApi::desktopCompatibility;
        destroyHeadlessContext(probe);
        return HeadlessApi::openGlEs11;
    }();
    return api;
}

const char* apiName(HeadlessApi api)
{
    return api == HeadlessApi::openGlEs11 ? "OpenGL ES 1.1" : "a desktop compatibility context";
}

bool makeCurrent(const HeadlessContext& headless)
{
    return eglMakeCurrent(headless.display, headless.surface, headless.surface, headless.context);
}

void destroyHeadlessContext(HeadlessContext& headless)
{
    if (headless.display == EGL_NO_DISPLAY)
        return;
    eglMakeCurrent(headless.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (headless.surface != EGL_NO_SURFACE)
        eglDestroySurface(headless.display, headless.surface);
    if (headless.context != EGL_NO_CONTEXT)
        eglDestroyContext(headless.display, headless.context);
    eglTerminate(headless.display);
    headless = HeadlessContext();
}
