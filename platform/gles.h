// The one place that picks the GL flavour: the scene, camera, texture and
// command code see only OpenGL ES 1.x declarations, plus the GLUT API.
#pragma once

#ifdef _WIN32
// Windows' opengl32 exports desktop GL 1.1 alone, and freeglut draws through
// it. Of the ES 1.x calls the program makes, GL 1.1 has every one but
// glClearDepthf, whose double-precision twin does the same.
#include <GL/freeglut_std.h>

inline void glClearDepthf(GLclampf depth)
{
    glClearDepth(depth);
}
#elif defined(__EMSCRIPTEN__)
// Emscripten's GLUT header brings desktop GL's declarations, which its
// fixed-function emulation implements, all but glClearDepthf, which its WebGL
// library has undeclared.
#include <GL/freeglut_std.h>

extern "C" void glClearDepthf(GLclampf depth);
#else
// freeglut's header pulls in desktop GL unless told otherwise, and EGL's
// would drag Xlib's macros (None, Bool, Status) into every file.
#define EGL_NO_X11
#define FREEGLUT_GLES
#include <GL/freeglut_std.h>
#endif
