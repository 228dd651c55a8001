// The error box on Linux desktops, shown by SDL, which draws a native modal
// box on X11 and Wayland without initialising the rest of SDL.
#include "platform/message_box.h"

#include <SDL.h>
#include <cstdio>

void showErrorBox(const char* text)
{
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, nullptr) == 0)
        return;
    // No display to show it on: the failure must still reach someone.
    std::fprintf(stderr, "Error: %s\n", text);
}
