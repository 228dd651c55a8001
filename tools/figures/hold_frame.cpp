// Preloaded into the program by capture-program, so that a picture of its
// window can be taken again byte for byte. The cube turns a step every loop
// pass, and on the desktop the loop runs on while a menu is open, so the
// window never holds one frame for long. This library lets through only the
// first HOLD_FRAME_AFTER swaps of the first drawable to swap, the main
// window, and skips its later ones: the window goes on showing that frame
// while the program runs on. Other drawables swap as before, among them the
// menu's, which freeglut also draws with GL.
//
// On Xvfb the first frame comes before the first idle pass and each pass
// brings one frame more, so frame N shows the cube after N - 1 passes. A part of the window uncovered after the hold stays blank, since
// its redraw is skipped too; the pictures are taken before that.
#include <GL/glx.h>
#include <cstdlib>
#include <dlfcn.h>

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    using SwapBuffers = void (*)(Display*, GLXDrawable);
    static const SwapBuffers realSwapBuffers =
        reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static const char* const setting = std::getenv("HOLD_FRAME_AFTER");
    static const long heldFrame = setting ? std::atol(setting) : 0;
    static GLXDrawable mainWindow = 0;
    static long framesShown = 0;

    if (!mainWindow)
        mainWindow = drawable;
    if (drawable == mainWindow && heldFrame > 0) {
        if (framesShown == heldFrame)
            return;
        ++framesShown;
    }
    realSwapBuffers(display, drawable);
}
