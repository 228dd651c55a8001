// The frame benchmarks' contexts, one a surface size, kept for the whole run,
// and the toolkit calls the scene makes, answered by the current pbuffer
// instead of a window.
#include "bench/frame_context.h"

#include "platform/gles.h"
#include "tools/frames/headless_context.h"

#include <cstdio>
#include <map>
#include <utility>

static std::map<std::pair<int, int>, HeadlessContext> contexts;

bool createHeadlessContext(int width, int height)
{
    std::string error;
    HeadlessContext gles;
    if (!createHeadlessContext(width, height, gles, error, sceneApi())) {
        std::fprintf(stderr, "headless GLES: %s\n", error.c_str());
        return false;
    }
    contexts[{width, height}] = gles;
    return true;
}

bool useHeadlessContext(int width, int height)
{
    const auto known = contexts.find({width, height});
    return known != contexts.end() && makeCurrent(known->second);
}

void finishFrame()
{
    eglSwapBuffers(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW));
    glFinish();
}

// display ends its frame through the toolkit; here that is the pbuffer's.
void glutSwapBuffers()
{
    finishFrame();
}

// Only idle asks for a redisplay, and the benchmarks never call idle.
void glutPostRedisplay() {}
