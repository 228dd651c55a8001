// The error box on Linux desktops, shown by SDL, which draws a native modal
// box on X11 and Wayland without initialising the rest of SDL. SDL and the
// forty libraries it links are loaded only once a box is due: loaded at every
// start, they would add a twentieth to the time before the first frame.
#include "platform/message_box.h"

#include <SDL.h>
#include <cstdio>
#include <dlfcn.h>

void showErrorBox(const char* text)
{
    // SDL stays loaded for the rest of the process, which a failure ends soon.
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    const auto show = reinterpret_cast<decltype(&SDL_ShowSimpleMessageBox)>(
        sdl ? dlsym(sdl, "SDL_ShowSimpleMessageBox") : nullptr);
    if (show && show(SDL_MESSAGEBOX_ERROR, "Error", text, nullptr) == 0)
        return;
    // No SDL, or no display to show the box on: the failure must still reach
    // someone.
    std::fprintf(stderr, "Error: %s\n", text);
}
