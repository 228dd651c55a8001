// Start-up: the toolkit's window and context, the scene, the callbacks, then
// the toolkit's loop, which ends the process through exit.
#include "app/commands.h"
#include "app/program_window.h"
#include "platform/gles.h"
#include "platform/window_icon.h"
#include "scene/scene.h"

int main(int argc, char** argv)
{
    // The command line is the toolkit's: it takes options such as -geometry.
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow(mainWindowTitle);
    showWindowIcon();

    // The failing stage has already told the user why.
    if (!initScene())
        return 1;

    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutSpecialFunc(specialKeys);
    glutIdleFunc(idle);

    glutCreateMenu(menuCommand);
    glutAddMenuEntry("Toggle Lighting", menuToggleLighting);
    glutAddMenuEntry("Quit", menuQuit);
    glutAttachMenu(GLUT_LEFT_BUTTON);

    glutMainLoop();
    return 0;
}
