// The texture stage: the one texture object of the program, made from the
// bitmap "vemi.bmp" beside the executable.
#pragma once

#include "platform/gles.h"

// Set once by loadTextures and bound for the life of the process.
extern GLuint textureName;

// False when the bitmap could not be read (the reader has said why), in which
// case no texture object is made, or when GL refused the image.
bool loadTextures();
