// The start-up benchmark's peers: a bare freeglut program that opens the same
// window as texture-mapping and swaps cleared frames. With --lit-texture each
// frame also holds one lit, textured triangle: the least drawing that needs
// the kind of shaders texture-mapping's cube needs from llvmpipe.
#include <GL/freeglut.h>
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

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow("17 - Texture Mapping");
    const bool litTexture = argc > 1 && std::strcmp(argv[1], "--lit-texture") == 0;
    if (litTexture)
        setLitTexture();
    glutDisplayFunc(litTexture ? litTextureFrame : clearedFrame);
    glutMainLoop();
    return 0;
}
