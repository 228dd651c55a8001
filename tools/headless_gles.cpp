/*
 * Builds an OpenGL ES 1.1 context on an offscreen pbuffer and tears it down again. Creation goes
 * display, config, API, context, surface, make current, then a check of the version string. Each
 * handle is stored in the caller's struct as soon as it is made, so a failure at any later step
 * can hand the half-filled struct to the same teardown that callers use. The struct's empty
 * handles mark what was not made.
 */
#include "tools/headless_gles.h"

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

static bool fail(HeadlessGles& gles, std::string& error, const char* step)
{
    // The error is read before the teardown, whose own EGL calls would replace it.
    error = std::string(step) + " failed, EGL error " + std::to_string(eglGetError());
    destroyHeadlessGles(gles);
    return false;
}

bool createHeadlessGles(int width, int height, HeadlessGles& gles, std::string& error)
{
    // Old handles are overwritten here, not released, so a struct that still holds a context must
    // be destroyed before it is reused.
    gles = HeadlessGles();
    gles.display = surfacelessDisplay(error);
    if (gles.display == EGL_NO_DISPLAY)
        return false;

    // clang-format off
    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE,    EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
        EGL_DEPTH_SIZE, 16,
        EGL_NONE,
    };
    // clang-format on
    EGLConfig config;
    EGLint count = 0;
    // eglChooseConfig succeeds even when no config matches, leaving count at 0, so both results
    // are tested.
    if (!eglChooseConfig(gles.display, configAttributes, &config, 1, &count) || count != 1)
        return fail(gles, error, "eglChooseConfig");
    // eglCreateContext makes a context for whichever API is bound to the thread, so this comes
    // first.
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return fail(gles, error, "eglBindAPI");

    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    gles.context = eglCreateContext(gles.display, config, EGL_NO_CONTEXT, contextAttributes);
    if (gles.context == EGL_NO_CONTEXT)
        return fail(gles, error, "eglCreateContext");
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    gles.surface = eglCreatePbufferSurface(gles.display, config, surfaceAttributes);
    if (gles.surface == EGL_NO_SURFACE)
        return fail(gles, error, "eglCreatePbufferSurface");
    if (!makeCurrent(gles))
        return fail(gles, error, "eglMakeCurrent");

    // The Common profile of OpenGL ES 1.1, not a desktop context.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Only the first 16 characters are compared, so a vendor suffix after "1.1" passes, while
    // "OpenGL ES-CL 1.1" does not. glGetString needs the context already current.
    if (!version || std::strncmp(version, "OpenGL ES-CM 1.1", 16) != 0) {
        error = std::string("got ") + (version ? version : "no version") + ", not OpenGL ES-CM 1.1";
        destroyHeadlessGles(gles);
        return false;
    }
    return true;
}

bool makeCurrent(const HeadlessGles& gles)
{
    return eglMakeCurrent(gles.display, gles.surface, gles.surface, gles.context);
}

void destroyHeadlessGles(HeadlessGles& gles)
{
    if (gles.display == EGL_NO_DISPLAY)
        return;
    // EGL puts off destroying a context or surface while it is current, so both are unbound first.
    eglMakeCurrent(gles.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (gles.surface != EGL_NO_SURFACE)
        eglDestroySurface(gles.display, gles.surface);
    if (gles.context != EGL_NO_CONTEXT)
        eglDestroyContext(gles.display, gles.context);
    eglTerminate(gles.display);
    // With the display empty again, a second call returns at the top.
    gles = HeadlessGles();
}
