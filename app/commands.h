// The user's commands: the pop-up menu's entries and the Up key.
#pragma once

#include "app/program_window.h"

// Neither callback posts a redisplay: idle redraws continuously, so a change
// shows on the next frame.
void specialKeys(int key, int x, int y);
void menuCommand(int value);
