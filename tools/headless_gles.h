// Headless OpenGL ES 1.1 contexts: Mesa's surfaceless EGL platform with a
// pbuffer, so that the scene can be drawn and read back with no X server.
// The pixel tests and the frame benchmarks draw through these.
#pragma once

#define EGL_NO_X11
#include <EGL/egl.h>

#include <string>

struct HeadlessGles {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

// Makes an OpenGL ES 1.1 context drawing into a width x height RGB pbuffer
// with a depth buffer, and makes it current. False, with error saying which
// step failed, when it cannot; nothing is left behind then.
bool createHeadlessGles(int width, int height, HeadlessGles& gles, std::string& error);

bool makeCurrent(const HeadlessGles& gles);

// Releases the context and its pbuffer, and ends the display, which every
// context shares: for a program that keeps one context at a time.
void destroyHeadlessGles(HeadlessGles& gles);
