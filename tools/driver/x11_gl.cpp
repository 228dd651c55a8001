// The driver's GL probes: what a window's visual offers GL, and the limits
// of the server's GL, through GLX.
#include "tools/driver/x11_driver.h"

#include <GL/glx.h>
#include <X11/Xutil.h>

// Both probes go through an XVisualInfo: one looks up the visual a given window already has and
// reads its GL attributes, the other has GLX choose an RGBA visual and asks a live context for its
// limit. Xlib allocates that structure, so each releases it with XFree once done, and each gives
// none when a step fails.
std::optional<GlVisual> glVisualOf(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return std::nullopt;
    XVisualInfo wanted = {};
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    XVisualInfo* info = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
    if (!info)
        return std::nullopt;
    GlVisual visual;
    int rgba = 0, doubleBuffered = 0, usable = 0;
    // glXGetConfig returns 0 on success. GLX_USE_GL is asked first because a visual without GL
    // fails the other queries.
    const bool read = glXGetConfig(display, info, GLX_USE_GL, &usable) == 0 && usable &&
                      glXGetConfig(display, info, GLX_RGBA, &rgba) == 0 &&
                      glXGetConfig(display, info, GLX_DOUBLEBUFFER, &doubleBuffered) == 0 &&
                      glXGetConfig(display, info, GLX_DEPTH_SIZE, &visual.depthBits) == 0;
    XFree(info);
    if (!read)
        return std::nullopt;
    visual.rgba = rgba;
    visual.doubleBuffered = doubleBuffered;
    return visual;
}

std::optional<int> glMaxTextureSize(Display* display)
{
    int attributes[] = {GLX_RGBA, None};
    XVisualInfo* info = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (!info)
        return std::nullopt;
    std::optional<int> limit;
    const GLXContext context = glXCreateContext(display, info, nullptr, True);
    if (context) {
        // A context needs a drawable to be made current; this one is never
        // mapped.
        XSetWindowAttributes windowAttributes = {};
        // A window whose visual differs from its parent's cannot inherit the parent's colormap:
        // creating it would end in BadMatch.
        windowAttributes.colormap =
            XCreateColormap(display, rootWindow(display), info->visual, AllocNone);
        const Window window =
            XCreateWindow(display, rootWindow(display), 0, 0, 1, 1, 0, info->depth, InputOutput,
                          info->visual, CWColormap, &windowAttributes);
        if (glXMakeCurrent(display, window, context)) {
            GLint size = 0;
            glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
            if (size > 0)
                limit = size;
            // Lets go of the context before its window is destroyed; a context still current would
            // also outlive glXDestroyContext.
            glXMakeCurrent(display, None, nullptr);
        }
        XDestroyWindow(display, window);
        XFreeColormap(display, windowAttributes.colormap);
        glXDestroyContext(display, context);
    }
    XFree(info);
    return limit;
}
