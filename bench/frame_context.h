// Headless OpenGL ES 1.1 contexts for the frame benchmarks: Mesa's
// surfaceless EGL platform with pbuffers, so no X server is needed.
#pragma once

// Creates a context whose RGB pbuffer is width x height with a depth buffer,
// and makes it current. It lives as long as the process, so that a benchmark
// run again and again keeps its GL state and llvmpipe's compiled shaders.
// False, with the reason on stderr, if it cannot be made.
bool createHeadlessContext(int width, int height);

// Makes current the context created for that size.
bool useHeadlessContext(int width, int height);

// Ends a frame: the pbuffer's swap, then a wait until the rasteriser has
// finished it. llvmpipe may draw on worker threads, and without the wait a
// frame would then be timed when it was queued rather than when it was drawn.
void finishFrame();
