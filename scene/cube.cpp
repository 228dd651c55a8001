// The cube's tables. Every strip runs counter-clockwise seen from outside the
// cube, so culling GL's default back faces hides exactly the faces turned
// away from the eye.
#include "scene/cube.h"

// clang-format off
const GLfloat cubeVertices[cubeVertexCount * 3] = {
//     x      y      z
    -0.5f, -0.5f,  0.5f,   // front
     0.5f, -0.5f,  0.5f,
    -0.5f,  0.5f,  0.5f,
     0.5f,  0.5f,  0.5f,

    -0.5f, -0.5f, -0.5f,   // back
    -0.5f,  0.5f, -0.5f,
     0.5f, -0.5f, -0.5f,
     0.5f,  0.5f, -0.5f,

    -0.5f, -0.5f,  0.5f,   // left
    -0.5f,  0.5f,  0.5f,
    -0.5f, -0.5f, -0.5f,
    -0.5f,  0.5f, -0.5f,

     0.5f, -0.5f, -0.5f,   // right
     0.5f,  0.5f, -0.5f,
     0.5f, -0.5f,  0.5f,
     0.5f,  0.5f,  0.5f,

    -0.5f,  0.5f,  0.5f,   // top
     0.5f,  0.5f,  0.5f,
    -0.5f,  0.5f, -0.5f,
     0.5f,  0.5f, -0.5f,

    -0.5f, -0.5f,  0.5f,   // bottom
    -0.5f, -0.5f, -0.5f,
     0.5f, -0.5f,  0.5f,
     0.5f, -0.5f, -0.5f,
};

// (s, t) = (0, 0) is the image's bottom-left corner: the first pixel a
// bottom-up bitmap stores.
const GLfloat cubeTexCoords[cubeVertexCount * 2] = {
//    s     t
    0.0f, 0.0f,   // front
    1.0f, 0.0f,
    0.0f, 1.0f,
    1.0f, 1.0f,

    1.0f, 0.0f,   // back
    1.0f, 1.0f,
    0.0f, 0.0f,
    0.0f, 1.0f,

    1.0f, 0.0f,   // left
    1.0f, 1.0f,
    0.0f, 0.0f,
    0.0f, 1.0f,

    1.0f, 0.0f,   // right
    1.0f, 1.0f,
    0.0f, 0.0f,
    0.0f, 1.0f,

    0.0f, 0.0f,   // top
    1.0f, 0.0f,
    0.0f, 1.0f,
    1.0f, 1.0f,

    1.0f, 0.0f,   // bottom
    1.0f, 1.0f,
    0.0f, 0.0f,
    0.0f, 1.0f,
};

// With lighting on these colours have no effect, since colour tracking of the
// material is never enabled; with lighting off they tint the faces by pairs.
static const GLfloat red[4]   = {1.0f, 0.0f, 0.0f, 1.0f};
static const GLfloat green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
static const GLfloat blue[4]  = {0.0f, 0.0f, 1.0f, 1.0f};

const CubeFace cubeFaces[cubeFaceCount] = {
//   first count  normal                   colour
    {  0,   4,   { 0.0f,  0.0f,  1.0f},   red     },  // front
    {  4,   4,   { 0.0f,  0.0f, -1.0f},   nullptr },  // back
    {  8,   4,   {-1.0f,  0.0f,  0.0f},   green   },  // left
    { 12,   4,   { 1.0f,  0.0f,  0.0f},   nullptr },  // right
    { 16,   4,   { 0.0f,  1.0f,  0.0f},   blue    },  // top
    { 20,   4,   { 0.0f, -1.0f,  0.0f},   nullptr },  // bottom
};
// clang-format on

const GLfloat lightAmbient[4] = {0.8f, 0.8f, 0.8f, 1.0f};
const GLfloat materialAmbient[4] = {0.8f, 0.8f, 0.8f, 1.0f};
