// The one place that picks the GL flavour: the scene, camera, texture and
// command code see only OpenGL ES 1.x declarations, plus the GLUT API.
#pragma once

// freeglut's header pulls in desktop GL unless told otherwise, and EGL's
// would drag Xlib's macros (None, Bool, Status) into every file.
#define EGL_NO_X11
#define FREEGLUT_GLES
#include <GL/freeglut_std.h>
