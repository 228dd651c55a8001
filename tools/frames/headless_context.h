// Headless GL contexts: Mesa's surfaceless EGL platform with a pbuffer, so
// that the scene can be drawn and read back with no X server. The pixel
// tests and the frame benchmarks draw through OpenGL ES 1.1 wherever Mesa
// makes it, the frame renderer through desktop GL (tools/frames/
// render_frames.cpp says why).
#pragma once

#define EGL_NO_X11
#include <EGL/egl.h>

#include <string>

struct HeadlessContext {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

// The two kinds of context: OpenGL ES 1.1's Common profile, or desktop GL's
// compatibility profile, which keeps the fixed-function calls of ES 1.x.
enum class HeadlessApi { openGlEs11, desktopCompatibility };

// Makes a context of that kind drawing into a width x height RGB pbuffer
// with a depth buffer, and makes it current. False, with error saying which
// step failed, when it cannot; nothing is left behind then.
bool createHeadlessContext(int width, int height, HeadlessContext& headless, std::string& error,
                           HeadlessApi api);

// The kind the pixel tests and the benchmarks draw on: OpenGL ES 1.1 where
// Mesa makes such a context, else a desktop compatibility context. Found
// out once a process, by making an ES 1.1 context.
HeadlessApi sceneApi();

// What a context of that kind is called, for saying which one a run drew on.
const char* apiName(HeadlessApi api);

bool makeCurrent(const HeadlessContext& headless);

// Releases the context and its pbuffer, and ends the display, which every
// context shares: for a program that keeps one context at a time.
void destroyHeadlessContext(HeadlessContext& headless);
