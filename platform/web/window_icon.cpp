// The window's icon on the web, where the program's window is a canvas in a
// page: the browser's tab shows whatever icon index.html names, and the
// canvas has none of its own, so nothing is left to do.
#include "platform/window_icon.h"

void showWindowIcon()
{
}
