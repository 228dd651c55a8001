// The user's commands: the pop-up menu's entries and the Up key.
#pragma once

// The values the menu's entries are added with.
enum MenuValue { menuQuit = 1, menuToggleLighting = 2 };

// Neither callback posts a redisplay: idle redraws continuously, so a change
// shows on the next frame.
void specialKeys(int key, int x, int y);
void menuCommand(int value);
