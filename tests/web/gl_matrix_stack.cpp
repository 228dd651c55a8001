// The GL calls the camera's tests make, for a target with no GL to run them
// on: the projection and modelview matrices, multiplied and translated as
// Mesa's fixed-function matrix code does, each product and sum rounded to
// single precision in the same order, so that the tests' exact cases mean
// what they mean on a real GL.
#include "tests/support/gles_context.h"

#include <GLES/gl.h>
#include <cstring>

namespace {

// Column-major, element (row r, column c) at index c * 4 + r, as GL keeps it.
float projection[16];
float modelview[16];
float* current = modelview;

void loadIdentity(float* m)
{
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(m, identity, sizeof identity);
}

} // namespace

void createGlesContext(int, int)
{
    loadIdentity(projection);
    loadIdentity(modelview);
    current = modelview;
}

void destroyGlesContext() {}

extern "C" {

void glMatrixMode(GLenum mode)
{
    current = mode == GL_PROJECTION ? projection : modelview;
}

void glLoadIdentity()
{
    loadIdentity(current);
}

void glLoadMatrixf(const GLfloat* m)
{
    std::memcpy(current, m, sizeof projection);
}

void glMultMatrixf(const GLfloat* b)
{
    float product[16];
    for (int r = 0; r < 4; ++r) {
        const float a0 = current[r], a1 = current[4 + r], a2 = current[8 + r], a3 = current[12 + r];
        for (int c = 0; c < 4; ++c)
            product[c * 4 + r] =
                a0 * b[c * 4] + a1 * b[c * 4 + 1] + a2 * b[c * 4 + 2] + a3 * b[c * 4 + 3];
    }
    std::memcpy(current, product, sizeof product);
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    float* m = current;
    for (int r = 0; r < 4; ++r)
        m[12 + r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
}

void glGetFloatv(GLenum which, GLfloat* out)
{
    std::memcpy(out, which == GL_PROJECTION_MATRIX ? projection : modelview, sizeof projection);
}

} // extern "C"
