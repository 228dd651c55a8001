// The error box drawn with Xlib alone, for an X server where SDL's cannot
// draw: SDL's asks for core fonts that a server with only its built-in
// fonts lacks.
#pragma once

// Shows the box on the display DISPLAY names, centred on its screen, and
// returns once the user has dismissed it; false, having shown nothing, when
// the display cannot be reached.
bool showX11MessageBox(const char* caption, const char* text);
