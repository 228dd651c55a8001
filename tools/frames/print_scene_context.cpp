// Says which kind of context the pixel tests and the benchmarks draw on, and
// the GL version and renderer behind it: scripts/test says it once a run.
#include "tools/frames/headless_context.h"

#include <GLES/gl.h>
#include <cstdio>

static const char* glString(GLenum name)
{
    const char* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "unknown";
}

int main()
{
    const HeadlessApi api = sceneApi();
    HeadlessContext gles;
    std::string error;
    if (!createHeadlessContext(1, 1, gles, error, api)) {
        std::fprintf(stderr, "print-scene-context: no context of either kind: %s\n", error.c_str());
        return 1;
    }
    std::printf("Pixel tests draw on %s: %s, %s\n", apiName(api), glString(GL_VERSION),
                glString(GL_RENDERER));
    destroyHeadlessContext(gles);
    return 0;
}
