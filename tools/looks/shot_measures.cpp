// Screenshot measures. Darker pixels than the threshold below are left out:
// the background, and the dark centre of the corner mark, whose hue means
// nothing.
#include "tools/looks/shot_measures.h"

#include <algorithm>
#include <cmath>
#include <map>

// Compared with a pixel's brightest channel, so a pure but dim colour still counts: (40, 0, 0) is
// foreground, (39, 39, 39) is not. foregroundPixels and foregroundCentre both depend on it, and
// through the first so do looksLit and looksTinted; the menu measures read raw pixels instead.
static const int foregroundLevel = 40;

static bool isForeground(const Rgb& p)
{
    return std::max({p.r, p.g, p.b}) >= foregroundLevel;
}

std::vector<Rgb> foregroundPixels(const RgbPicture& image)
{
    std::vector<Rgb> found;
    std::copy_if(image.pixels.begin(), image.pixels.end(), std::back_inserter(found), isForeground);
    return found;
}

// The common fraction behind the colour measures, from 0 to 1. An empty list gives 0.0 rather than
// dividing zero by zero, whose NaN would fail every threshold comparison.
template <typename Test> static double share(const std::vector<Rgb>& pixels, Test test)
{
    if (pixels.empty())
        return 0.0;
    return static_cast<double>(std::count_if(pixels.begin(), pixels.end(), test)) /
           static_cast<double>(pixels.size());
}

double singleChannelShare(const std::vector<Rgb>& pixels)
{
    return share(pixels, [](const Rgb& p) {
        int channels[3] = {p.r, p.g, p.b};
        std::sort(channels, channels + 3);
        // Once sorted, the middle channel bounds the lowest too, so one comparison covers both.
        // (200, 19, 5) passes as 190 < 200; (200, 20, 5) does not.
        return channels[1] * 10 < channels[2];
    });
}

// The shares at the start-up size: under a twentieth of single-channel
// pixels when lit, over nine tenths when tinted, whatever the angle.
static const double litLimit = 0.05;
// Shares from 0.05 to 0.9 satisfy neither looksLit nor looksTinted, so one being false does not
// make the other true.
static const double tintedLeast = 0.9;

// An image with no foreground has a share of 0, which counts as lit here and not as tinted.
bool looksLit(const RgbPicture& image)
{
    return singleChannelShare(foregroundPixels(image)) < litLimit;
}

bool looksTinted(const RgbPicture& image)
{
    return singleChannelShare(foregroundPixels(image)) > tintedLeast;
}

double nearWhiteShare(const std::vector<Rgb>& pixels)
{
    return share(pixels, [](const Rgb& p) {
        const int low = std::min({p.r, p.g, p.b});
        const int high = std::max({p.r, p.g, p.b});
        // Bright in all channels and nearly colourless: (210, 170, 170) passes, (211, 170, 170) is
        // too far spread.
        return low >= 170 && high - low <= 40;
    });
}

// Hue in degrees, or a negative value for greys too pale to have one.
static float hueOf(const Rgb& p)
{
    const float r = p.r / 255.0f, g = p.g / 255.0f, b = p.b / 255.0f;
    const float high = std::max({r, g, b}), low = std::min({r, g, b});
    const float chroma = high - low;
    if (chroma < 0.3f * high)
        return -1.0f;
    float hue;
    // Adding 6 before the remainder keeps hues just below red positive, since a negative result
    // means grey: (255, 0, 51) gives -0.2, then 5.8, then 348 degrees.
    if (high == r)
        hue = 60.0f * std::fmod((g - b) / chroma + 6.0f, 6.0f);
    else if (high == g)
        hue = 60.0f * ((b - r) / chroma + 2.0f);
    else
        hue = 60.0f * ((r - g) / chroma + 4.0f);
    return hue;
}

double hueShare(const std::vector<Rgb>& pixels, float from, float to)
{
    return share(pixels, [=](const Rgb& p) {
        const float hue = hueOf(p);
        if (hue < 0.0f)
            return false;
        // With from above to, the range runs through 0: for 345 to 15, hues 348 and 10 match and
        // 200 does not.
        return from <= to ? hue >= from && hue < to : hue >= from || hue < to;
    });
}

// Red's from exceeds its to, which selects hueShare's wrapping case. The gaps belong to no corner:
// a hue of 25 is neither red nor gold.
const HueRange cornerHues[4] = {
    {"red", 345.0f, 15.0f},
    {"gold", 35.0f, 60.0f},
    {"teal", 140.0f, 180.0f},
    {"violet", 255.0f, 300.0f},
};

Centre foregroundCentre(const RgbPicture& image)
{
    double sumX = 0.0, sumY = 0.0;
    size_t count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (isForeground(image.pixels[static_cast<size_t>(y) * image.width + x])) {
                // Pixel centres are summed, so a fully lit image comes out at exactly 0.5 whatever
                // its width.
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++count;
            }
    // Real fractions lie between 0 and 1, so -1 cannot be mistaken for a position.
    if (count == 0)
        return {-1.0, -1.0};
    return {sumX / count / image.width, sumY / count / image.height};
}

MenuEntry litMenuEntry(const RgbPicture& menu, bool litIsBrighter)
{
    if (menu.width < 4 || menu.height < 4)
        return MenuEntry::unseen;
    const auto brightness = [&](int row) {
        const Rgb& p = menu.pixels[static_cast<size_t>(row) * menu.width + 3];
        return p.r + p.g + p.b;
    };
    // A quarter and three quarters down fall mid-entry: rows 10 and 30 of a 40-pixel menu.
    const int first = brightness(menu.height / 4), second = brightness(menu.height * 3 / 4);
    if (first == 0 || second == 0)
        return MenuEntry::unseen;
    if (first == second)
        return MenuEntry::none;
    // If the first entry is the brighter, it is the lit one when litIsBrighter holds; otherwise
    // the second is.
    return (first > second) == litIsBrighter ? MenuEntry::toggleLighting : MenuEntry::quit;
}

bool showsEveryLabel(const RgbPicture& menu, int entries)
{
    // Past the 2-pixel border and the first column of the background, so
    // that the border's light and dark sides are not taken for ink.
    const int inset = 3;
    if (menu.width <= 2 * inset || menu.height <= 2 * inset)
        return false;
    RgbPicture inside;
    inside.width = menu.width - 2 * inset;
    inside.height = menu.height - 2 * inset;
    for (int y = inset; y < menu.height - inset; ++y) {
        const auto row = menu.pixels.begin() + static_cast<long>(y) * menu.width + inset;
        inside.pixels.insert(inside.pixels.end(), row, row + inside.width);
    }
    // "Quit", the shorter label, is some 20 pixels wide in freeglut's menu font.
    const int shortestLabel = 10;
    // Each entry's end is computed as the next one's start, so rounding loses no rows: 41 rows
    // split into 0-20 and 20-41.
    for (int entry = 0; entry < entries; ++entry)
        if (inkWidth(inside, inside.height * entry / entries,
                     inside.height * (entry + 1) / entries) < shortestLabel)
            return false;
    return true;
}

static uint32_t packed(const Rgb& p)
{
    return (uint32_t{p.r} << 16) | (uint32_t{p.g} << 8) | p.b;
}

int inkWidth(const RgbPicture& image, int top, int bottom)
{
    top = std::max(top, 0);
    bottom = std::min(bottom, image.height);
    std::map<uint32_t, size_t> counts;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width; ++x)
            ++counts[packed(image.pixels[static_cast<size_t>(y) * image.width + x])];
    if (counts.empty())
        return 0;
    // On a tie the smallest packed value wins, as the map is ordered and max_element keeps the
    // first maximum.
    const uint32_t background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    int first = image.width, last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width; ++x)
            if (packed(image.pixels[static_cast<size_t>(y) * image.width + x]) != background) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    // Gaps between letters count: ink in columns 5 and 14 alone gives 10. Without ink, last stays
    // -1 and the width is 0.
    return last < first ? 0 : last - first + 1;
}
