// The web benchmarks' floor for the start-up: a page built as the
// program's is, whose frames only clear and swap, in a window of the
// program's size. What the program's page takes to start beyond it is the
// program's own.
#include "platform/gles.h"

static void clearedFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}

static void nextFrame()
{
    glutPostRedisplay();
}

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow("floor");
    glutDisplayFunc(clearedFrame);
    glutIdleFunc(nextFrame);
    glutMainLoop();
    return 0;
}
