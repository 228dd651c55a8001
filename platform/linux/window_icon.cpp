// The window's icon on X11: _NET_WM_ICON, which window managers (openbox
// among them) and task bars draw in the window's frame and beside its entry,
// from the pixels the icon builder drew for the package's icons. They are
// built in, rather than read from the installed hicolor icons, so that the
// program needs neither a PNG reader nor an installation to carry them; the
// toolkit's window is reached through GLX, which the program links already.
#include "platform/window_icon.h"

#include "platform/linux/window_icon_pixels.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <iterator>

void showWindowIcon()
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (!display || !window)
        return;
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(windowIconPixels),
                    static_cast<int>(std::size(windowIconPixels)));
    XFlush(display);
}
