// The program's icon on its window, for desktops that take a window's icon
// from the window rather than from the program's file.
#pragma once

// Gives the toolkit's window, whose GL context is current, the program's
// icon; a window manager that reads none is left as it was.
void showWindowIcon();
