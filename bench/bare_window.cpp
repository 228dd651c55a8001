// The start-up benchmark's peers: a bare freeglut program that opens the same
// window as texture-mapping and swaps cleared frames. With --lit-texture each
// frame also holds one lit, textured triangle: the least drawing that needs
// the kind of shaders texture-mapping's cube needs from llvmpipe. With --menu
// it also makes texture-mapping's menu, so that, with both, it does at start-up
// the same work as the program, and only the program's own code is left over.
#include "app/program_window.h"

#include <GL/freeglut.h>
#include <cstdlib>
#include <cstring>

static void clearedFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}

static void litTextureFrame()
{
    static const GLfloat vertices[] = {-0.5f, -0.5f, 0.0f, 0.5f, -0.5f, 0.0f, 0.0f, 0.5f, 0.0f};
    static const GLfloat texCoords[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f};
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glutSwapBuffers();
}

// The same render state as the program's, with a one-texel texture.
static void setLitTexture()
{
    static const unsigned char texel[3] = {255, 128, 0};
    GLuint name;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

// The program's menu: the same entries, values and button, and a command that
// does what the program's does.
static void menuCommand(int value)
{
    if (value == menuQuit)
        std::exit(0);
    if (value == menuToggleLighting) {
        if (glIsEnabled(GL_LIGHTING))
            glDisable(GL_LIGHTING);
        else
            glEnable(GL_LIGHTING);
    }
}

static void makeMenu()
{
    glutCreateMenu(menuCommand);
    glutAddMenuEntry("Toggle Lighting", menuToggleLighting);
    glutAddMenuEntry("Quit", menuQuit);
    glutAttachMenu(GLUT_LEFT_BUTTON);
}

static bool hasOption(int argc, char** argv, const char* option)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0)
            return true;
    return false;
}

// The steps come in the program's order: window, render state, callbacks,
// menu, loop.
int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow(mainWindowTitle);
    const bool litTexture = hasOption(argc, argv, "--lit-texture");
    if (litTexture)
        setLitTexture();
    glutDisplayFunc(litTexture ? litTextureFrame : clearedFrame);
    if (hasOption(argc, argv, "--menu"))
        makeMenu();
    glutMainLoop();
    return 0;
}
