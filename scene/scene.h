// The scene: render state set once at start-up and the three frame callbacks
// the toolkit drives.
#pragma once

// The cube's rotation in degrees about X and Y. Only idle advances them;
// display reads them. Both stay in [0, 360).
extern float xrot;
extern float yrot;

// Loads the texture and sets the render state; needs the window's GL context
// current. False once a failure has been shown to the user.
bool initScene();

void display();
void idle();
void reshape(int width, int height);
