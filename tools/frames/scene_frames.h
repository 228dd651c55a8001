// What the tools that draw the program's scene headless share: the scene
// set up in a pbuffer as the program sets it up in its window, its frames
// read back as pictures, and the tools' argument and file handling.
#pragma once

#include "tools/pictures/png_file.h"

#include <cstdio>
#include <string>

// The toolkit's default window, which the program opens.
const int windowWidth = 300;
const int windowHeight = 300;

// Fifteen passes turn the cube to 30 degrees about X and 45 about Y, where
// three faces show: one of each tint.
const int lightingPosePasses = 15;

// The scene set up in a width x height pbuffer as main sets it up in its
// window: initScene, then the reshape the toolkit sends for the window's
// size. False once the reason has been shown, after "tool: " where it is
// this code's own.
bool startScene(const char* tool, int width, int height);

// Releases what startScene made.
void endScene();

// Draws the frame of the current angles and reads it back, the top row
// first.
RgbPicture drawFrame(int width, int height);

void runIdle(int passes);

// A whole number from 1 to limit, or 0 when text is not one.
int wholeNumber(const char* text, int limit);

// Writes the picture as PNG; false once "tool: cannot write path" is said.
template <typename Picture>
bool savePicture(const char* tool, const std::string& path, const Picture& picture)
{
    if (writePng(path, picture))
        return true;
    std::fprintf(stderr, "%s: cannot write %s\n", tool, path.c_str());
    return false;
}
