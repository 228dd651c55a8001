// Preloaded into a program by the start-up benchmark: at the first swap it
// lets the real swap through, waits until the X server has the frame, sends
// the time to the benchmark down the pipe it names, and ends the process.
#include <GL/glx.h>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    using SwapBuffers = void (*)(Display*, GLXDrawable);
    static const SwapBuffers realSwapBuffers =
        reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    realSwapBuffers(display, drawable);

    const char* pipe = std::getenv("FIRST_SWAP_FD");
    if (!pipe)
        return;
    // The swap only queues the frame's image for the server; the frame is on
    // screen once the server has answered a round trip after it.
    XSync(display, False);
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const ssize_t written = write(std::atoi(pipe), &now, sizeof now);
    // Whatever the program would do next is not part of its start-up.
    _exit(written == sizeof now ? 0 : 1);
}
