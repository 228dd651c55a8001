// Uploading the bitmap as a texture. The texture environment stays at GL's
// default, GL_MODULATE, so the image is multiplied by the lit colour, or by
// the face colour when lighting is off.
#include "texture/texture.h"

#include "texture/bitmap.h"

#include <new>

GLuint textureName = 0;

// GL keeps an error flag raised until someone asks for it, so one left by
// earlier calls would otherwise be taken for the upload's.
static void forgetEarlierErrors()
{
    while (glGetError() != GL_NO_ERROR) {
    }
}

bool loadTextures()
{
    BITMAPINFOHEADER header;
    unsigned char* pixels = loadBitmap("vemi.bmp", &header);
    if (!pixels)
        return false;

    forgetEarlierErrors();
    glGenTextures(1, &textureName);
    glBindTexture(GL_TEXTURE_2D, textureName);
    // The reader pads rows to 4 bytes, which is GL's default unpack alignment.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, header.biWidth, header.biHeight, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, pixels);
    // Linear minification needs no mipmaps, so level 0 alone makes the
    // texture complete. Both wrap modes stay at GL_REPEAT.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(GL_LINEAR));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfloat>(GL_LINEAR));
    // A well-formed bitmap can still be one GL will not hold: past
    // GL_MAX_TEXTURE_SIZE, beyond its memory, or, on a strict OpenGL ES 1.1,
    // of a size that is not a power of two. GL then raises an error and keeps
    // no image, and the cube would come out plain white with no word said.
    const bool accepted = glGetError() == GL_NO_ERROR;

    ::operator delete(pixels);
    return accepted;
}
