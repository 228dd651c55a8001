// The camera's matrices, built in single precision the way the GL utility
// library builds them. Every product and sum is rounded to float before the
// next one (the build forbids fused multiply-adds); sine, cosine and square
// root are taken in double precision and rounded back.
#include "camera/matrix.h"

#include "platform/gles.h"

#include <cmath>

// Degrees to radians, halved: the float nearest pi / 360 (0x3C0EFA35).
static const float halfDegreeInRadians = 0.0087266462f;

void makeIdentity(Mat4 m)
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void normalize(Vec3& v)
{
    const float squared = (v.x * v.x + v.y * v.y) + v.z * v.z;
    const float length = static_cast<float>(std::sqrt(static_cast<double>(squared)));
    if (static_cast<double>(length) == 0.0)
        return;
    const float inverse = 1.0f / length;
    v.x = v.x * inverse;
    v.y = v.y * inverse;
    v.z = v.z * inverse;
}

void crossProduct(const Vec3& a, const Vec3& b, Vec3& out)
{
    out.x = a.y * b.z - a.z * b.y;
    out.y = a.z * b.x - a.x * b.z;
    out.z = a.x * b.y - a.y * b.x;
}

void perspective(float fovy, float aspect, float zNear, float zFar)
{
    const float deltaZ = zFar - zNear;
    const float radians = fovy * halfDegreeInRadians;
    const float sine = static_cast<float>(std::sin(static_cast<double>(radians)));
    // Each of these would divide by zero below.
    if (deltaZ == 0.0f || sine == 0.0f || aspect == 0.0f)
        return;
    const float cotangent =
        static_cast<float>(std::cos(static_cast<double>(radians)) / static_cast<double>(sine));

    Mat4 m;
    makeIdentity(m);
    const float r = 1.0f / deltaZ;
    m[0] = cotangent / aspect;
    m[5] = cotangent;
    m[10] = -((zNear + zFar) * r);
    m[11] = -1.0f;
    m[14] = ((r * zNear) * zFar) * -2.0f;
    m[15] = 0.0f;
    glMultMatrixf(m);
}

void lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ,
            float upX, float upY, float upZ)
{
    Vec3 forward = {centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
    normalize(forward);

    // up is not normalised: recomputing it from two unit vectors at right
    // angles makes it unit length anyway.
    Vec3 up = {upX, upY, upZ};
    Vec3 side;
    crossProduct(forward, up, side);
    normalize(side);
    crossProduct(side, forward, up);

    // The rows of the rotation are the camera's axes; it looks down -z.
    Mat4 m;
    makeIdentity(m);
    m[0] = side.x;
    m[4] = side.y;
    m[8] = side.z;
    m[1] = up.x;
    m[5] = up.y;
    m[9] = up.z;
    m[2] = -forward.x;
    m[6] = -forward.y;
    m[10] = -forward.z;
    glMultMatrixf(m);
    glTranslatef(-eyeX, -eyeY, -eyeZ);
}
