// The error box on Linux desktops, shown by SDL, which draws a native modal
// box on X11 and Wayland without initialising the rest of SDL. SDL and the
// forty libraries it links are loaded only once a box is due: loaded at every
// start, they would add a twentieth to the time before the first frame.
// Where SDL's box cannot show, on an X server without core fonts or with SDL
// missing, the program draws a plain box of its own.
#include "platform/message_box.h"

#include "platform/linux/x11_message_box.h"

#include <SDL.h>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

// The process forking, set just before each fork for the child to check.
static pid_t forkingParent = 0;

static void rememberForkingParent()
{
    forkingParent = getpid();
}

// SDL shows each box from a child process of its own (a fork on X11, zenity
// on Wayland), which would stay on the screen, orphaned, were the program
// killed while its box is up. So every child forked from here on dies with
// its parent: the kernel signals it when the parent ends, and a parent that
// ended before the signal was asked for shows in the child's new parent.
static void dieWithParent()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != forkingParent)
        _exit(1);
}

void showErrorBox(const char* text)
{
    [[maybe_unused]] static const bool childrenDieWithUs =
        pthread_atfork(rememberForkingParent, nullptr, dieWithParent) == 0;
    // SDL stays loaded for the rest of the process, which a failure ends soon.
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    const auto show = reinterpret_cast<decltype(&SDL_ShowSimpleMessageBox)>(
        sdl ? dlsym(sdl, "SDL_ShowSimpleMessageBox") : nullptr);
    if (show && show(SDL_MESSAGEBOX_ERROR, "Error", text, nullptr) == 0)
        return;
    if (showX11MessageBox("Error", text))
        return;
    // No display to show a box on: the failure must still reach someone.
    std::fprintf(stderr, "Error: %s\n", text);
}
