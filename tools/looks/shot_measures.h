// Measures on screenshots that tell what the cube shows, whatever angle it
// has turned to.
#pragma once

#include "tools/driver/x11_driver.h"

#include <vector>

// The pixels brighter than the black background: the cube, and whatever
// else lies on top of the window.
std::vector<Rgb> foregroundPixels(const RgbPicture& image);

// The share of pixels lit in one channel alone, the other two under a
// tenth of it: faces tinted pure red, green or blue.
double singleChannelShare(const std::vector<Rgb>& pixels);

// Whether the cube shows lit, or tinted with lighting off, judged on a
// screenshot of the window at its start-up size: lit faces never show one
// channel alone, the tinted ones show nothing else.
bool looksLit(const RgbPicture& image);
bool looksTinted(const RgbPicture& image);

// The share of near-white pixels: the arrow and the corner mark.
double nearWhiteShare(const std::vector<Rgb>& pixels);

// The share of clearly coloured pixels whose hue lies in [from, to)
// degrees; a range may wrap past 360.
double hueShare(const std::vector<Rgb>& pixels, float from, float to);

// The shipped image's corner colours as they come out on the turning cube,
// each face showing the whole image; blends between them stay out of the
// ranges.
struct HueRange {
    const char* corner;
    float from, to;
};
extern const HueRange cornerHues[4];

// The mean position of the foreground, as fractions of the image's size.
struct Centre {
    double x, y;
};
Centre foregroundCentre(const RgbPicture& image);

// The menu's two entries share its height, Toggle Lighting first.
enum class MenuEntry { none, toggleLighting, quit, unseen };

// Which entry a screenshot of the menu shows lit, the lit one brighter than
// the other or darker as the desktop draws it (freeglut on X draws it on
// white and the others on grey; Windows' colours, darker): read from a
// column just inside the menu's 2-pixel border; unseen while the menu is
// black.
MenuEntry litMenuEntry(const RgbPicture& menu, bool litIsBrighter);

// Whether a screenshot of the menu shows a label on each of its entries,
// which share its height: ink on the entry's own background, inside the
// border.
bool showsEveryLabel(const RgbPicture& menu, int entries);

// How many columns, from the first to the last, hold pixels that differ
// from the most common colour in rows [top, bottom): the width of a line of
// text drawn on a plain background.
int inkWidth(const RgbPicture& image, int top, int bottom);
