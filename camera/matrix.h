// Perspective projection and look-at view, which OpenGL ES 1.x leaves to the
// program: it has a matrix stack but no utility library.
#pragma once

struct Vec3 {
    float x, y, z;
};

// Sixteen floats in GL's column-major order: element (row r, column c) sits
// at index c * 4 + r, so indices 12, 13 and 14 hold the translation.
typedef float Mat4[16];

void makeIdentity(Mat4 m);

// Scales v to unit length; a zero vector is left as it is.
void normalize(Vec3& v);

// out = a x b; out must be neither a nor b.
void crossProduct(const Vec3& a, const Vec3& b, Vec3& out);

// Multiplies a perspective projection onto the current GL matrix. fovy is the
// full vertical field of view in degrees. A zero depth range, field of view or
// aspect leaves the current matrix as it was.
void perspective(float fovy, float aspect, float zNear, float zFar);

// Multiplies a view from the eye towards the centre, with the given up
// direction, onto the current GL matrix.
void lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ,
            float upX, float upY, float upZ);
