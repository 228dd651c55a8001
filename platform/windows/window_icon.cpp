// The window's icon on Windows, which draws the icon of the executable's own
// resources (app/windows/resources.rc.in) in the title bar and the task bar,
// through the toolkit's window class: nothing is left to do.
#include "platform/window_icon.h"

void showWindowIcon()
{
}
