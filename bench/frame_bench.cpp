// Frame cost: the scene's real display in a headless OpenGL ES 1.1 pbuffer,
// beside two floors drawn in the same context: a frame that only clears and
// swaps, and a minimal loop of GL calls drawing the same six strips under a
// constant model-view matrix. All three end their frames alike.
#include "bench/frame_context.h"
#include "platform/gles.h"
#include "scene/scene.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

static const std::pair<int, int> surfaceSizes[] = {{240, 320}, {640, 480}};

// A pose that shows three faces, so each loop lights and textures about as
// much of the surface as the spinning cube does on average.
static const float poseXrot = 30.0f;
static const float poseYrot = 45.0f;

// The arguments of every benchmark here: surface width, height, and whether
// lighting is on. False once the benchmark has been told why it cannot run.
static bool startFrames(benchmark::State& state)
{
    if (!useHeadlessContext(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("no headless context of this size");
        return false;
    }
    if (state.range(2))
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    xrot = poseXrot;
    yrot = poseYrot;
    return true;
}

static std::vector<unsigned char> readFrame(benchmark::State& state)
{
    const GLsizei width = static_cast<GLsizei>(state.range(0));
    const GLsizei height = static_cast<GLsizei>(state.range(1));
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

static void clearAndSwap()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    finishFrame();
}

// The cube's strips as plain calls: no matrix work, no table walk. Faces
// without a colour call keep the one before, as the scene's table says.
static void drawStrips()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glNormal3f(0.0f, 0.0f, -1.0f);
    glDrawArrays(GL_TRIANGLE_STRIP, 4, 4);
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    glNormal3f(-1.0f, 0.0f, 0.0f);
    glDrawArrays(GL_TRIANGLE_STRIP, 8, 4);
    glNormal3f(1.0f, 0.0f, 0.0f);
    glDrawArrays(GL_TRIANGLE_STRIP, 12, 4);
    glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glDrawArrays(GL_TRIANGLE_STRIP, 16, 4);
    glNormal3f(0.0f, -1.0f, 0.0f);
    glDrawArrays(GL_TRIANGLE_STRIP, 20, 4);
    finishFrame();
}

// Each kind of frame is a function of its own, alike as they are, since the
// function's name is the benchmark's in the results kept in docs/.
static void clearAndSwapFrame(benchmark::State& state)
{
    if (!startFrames(state))
        return;
    for (auto _ : state)
        clearAndSwap();
}

static void minimalLoopFrame(benchmark::State& state)
{
    if (!startFrames(state))
        return;
    // One display leaves the pose's model-view matrix loaded, which the
    // minimal loop then keeps. Its picture must be display's, or the
    // comparison would mean nothing.
    display();
    const std::vector<unsigned char> expected = readFrame(state);
    drawStrips();
    if (readFrame(state) != expected) {
        state.SkipWithError("the minimal loop drew a different picture from display");
        return;
    }
    for (auto _ : state)
        drawStrips();
}

static void displayFrame(benchmark::State& state)
{
    if (!startFrames(state))
        return;
    for (auto _ : state)
        display();
}

static void frameArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"width", "height", "lit"});
    for (const auto& size : surfaceSizes)
        for (int lit : {1, 0})
            benchmark->Args({size.first, size.second, lit});
    // A frame takes what the wall clock says, waits included; the thread's
    // own processor time would miss the work of any llvmpipe worker threads
    // the environment asks for. It also sets the number of iterations.
    benchmark->UseRealTime();
    benchmark->Unit(benchmark::kMicrosecond);
}

BENCHMARK(clearAndSwapFrame)->Apply(frameArguments);
BENCHMARK(minimalLoopFrame)->Apply(frameArguments);
BENCHMARK(displayFrame)->Apply(frameArguments);

// Each surface gets the program's render state once, as the program sets it
// once, and a frame of every kind: the first frame of a kind compiles
// llvmpipe's shaders for it, which is start-up, not frame cost.
static bool prepareSurfaces()
{
    for (const auto& size : surfaceSizes) {
        if (!createHeadlessContext(size.first, size.second))
            return false;
        if (!initScene()) {
            std::fprintf(stderr, "initScene failed\n");
            return false;
        }
        reshape(size.first, size.second);
        xrot = poseXrot;
        yrot = poseYrot;
        for (bool lit : {true, false}) {
            if (lit)
                glEnable(GL_LIGHTING);
            else
                glDisable(GL_LIGHTING);
            clearAndSwap();
            display();
            drawStrips();
        }
    }
    return true;
}

int main(int argc, char** argv)
{
    // llvmpipe rasterises on one worker thread per core unless told
    // otherwise, and on a machine shared with other work the hand-off to them
    // varies by far more than the few per cent looked for here. With none,
    // it rasterises on the benchmark's own thread: a frame is then its work
    // alone, the same on two cores as on fifteen. A value already in the
    // environment wins.
    setenv("LP_NUM_THREADS", "0", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!prepareSurfaces())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
