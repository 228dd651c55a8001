// The two command callbacks. Whether lighting is on lives only in GL's own
// state, so it is read back from GL rather than mirrored in a variable.
#include "app/commands.h"

#include "platform/gles.h"

#include <cstdlib>

void specialKeys(int key, int, int)
{
    if (key == GLUT_KEY_UP)
        std::exit(0);
}

void menuCommand(int value)
{
    switch (value) {
    case menuQuit:
        std::exit(0);
    case menuToggleLighting:
        if (glIsEnabled(GL_LIGHTING))
            glDisable(GL_LIGHTING);
        else
            glEnable(GL_LIGHTING);
        break;
    default:
        break;
    }
}
