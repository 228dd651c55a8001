// The frame cycle: idle turns the cube, reshape fits the projection to the
// window, display draws the current angles.
#include "scene/scene.h"

#include "camera/matrix.h"
#include "platform/message_box.h"
#include "scene/cube.h"
#include "texture/texture.h"

float xrot = 0.0f;
float yrot = 0.0f;

bool initScene()
{
    if (!loadTextures()) {
        showErrorBox("Error loading textures");
        return false;
    }
    glEnable(GL_TEXTURE_2D);

    // Light 0 keeps GL's default diffuse, specular and position, and the
    // material its default diffuse; only the ambient terms are raised.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, materialAmbient);
    glLightfv(GL_LIGHT0, GL_AMBIENT, lightAmbient);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepthf(1.0f);

    glVertexPointer(3, GL_FLOAT, 0, cubeVertices);
    glTexCoordPointer(2, GL_FLOAT, 0, cubeTexCoords);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    return true;
}

void display()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    lookAt(0.0f, 0.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    glRotatef(xrot, 1.0f, 0.0f, 0.0f);
    glRotatef(yrot, 0.0f, 1.0f, 0.0f);

    for (const CubeFace& face : cubeFaces) {
        if (face.colour)
            glColor4f(face.colour[0], face.colour[1], face.colour[2], face.colour[3]);
        glNormal3f(face.normal[0], face.normal[1], face.normal[2]);
        glDrawArrays(GL_TRIANGLE_STRIP, face.first, face.count);
    }

    glFlush();
    glutSwapBuffers();
}

// Adds step to angle and wraps it back into [0, 360). Unwrapped float sums
// would step unevenly past 2^24 and stop turning at all later on; since the
// steps divide 360, the wrapped angle is always the exact rotation.
static void turn(float& angle, float step)
{
    angle += step;
    if (angle >= 360.0f)
        angle -= 360.0f;
}

void idle()
{
    turn(xrot, 2.0f);
    turn(yrot, 3.0f);
    glutPostRedisplay();
}

void reshape(int width, int height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, width, height);
    // A zero width gives a zero aspect, which perspective refuses, leaving
    // the identity just loaded. A zero height is let through: the aspect is
    // then infinite (not a number for 0 x 0), the projection degenerate, and
    // a window with no rows shows nothing of it anyway.
    perspective(45.0f, static_cast<float>(width) / static_cast<float>(height), 1.0f, 100.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
