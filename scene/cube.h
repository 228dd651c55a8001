// The cube's model: a unit cube centred on the origin, six faces of four
// vertices each, drawn as triangle strips from shared client arrays.
#pragma once

#include "platform/gles.h"

enum { cubeVertexCount = 24 };

extern const GLfloat cubeVertices[cubeVertexCount * 3];
extern const GLfloat cubeTexCoords[cubeVertexCount * 2];

struct CubeFace {
    GLint first;
    GLsizei count;
    GLfloat normal[3];
    const GLfloat* colour; // null: the face keeps the colour of the one before it
};

enum { cubeFaceCount = 6 };

extern const CubeFace cubeFaces[cubeFaceCount];

extern const GLfloat lightAmbient[4];
extern const GLfloat materialAmbient[4];
