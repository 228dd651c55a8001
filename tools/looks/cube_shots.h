// Screenshots of the program's window as time passes: the cube once it
// shows, and whether it goes on turning.
#pragma once

#include "tools/driver/x11_driver.h"

// Waits for a screenshot of the window that shows the cube, past the first
// black frames: the last one taken if timeout passes first.
RgbPicture cubeShot(Display* display, Window window, Timeout timeout);

// Whether the window goes on showing new pictures, frame after frame, each
// within timeout of the last.
bool keepsDrawing(Display* display, Window window, Timeout timeout);
