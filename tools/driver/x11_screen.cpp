// The screen through Xlib: window attributes, XGetImage on the root, and the
// channel masks of a TrueColor visual.
#include "tools/driver/x11_screen.h"

#include "tools/driver/wait.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

// Reads pixels from the root and puts plain windows on it. To picture a window, its place is
// brought to root coordinates and cut to the screen, that part is fetched, and each pixel is split
// into 8-bit channels by a shift and a maximum derived from the colour masks. The same derivation
// serves the other way round, to pack a colour into a window's background pixel. Both ways need a
// TrueColor visual and give an empty result without one.
Window rootWindow(Display* display)
{
    return DefaultRootWindow(display);
}

// IsViewable also requires the ancestors to be mapped: a window inside an unmapped frame counts as
// unmapped.
bool isMapped(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

std::optional<Geometry> windowGeometry(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return std::nullopt;
    Geometry geometry;
    Window child;
    // The position in attributes is relative to the parent, which may be a window manager's frame,
    // so the window's own corner is translated to the root instead.
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &geometry.x,
                               &geometry.y, &child))
        return std::nullopt;
    geometry.width = attributes.width;
    geometry.height = attributes.height;
    return geometry;
}

// A channel's place in a TrueColor pixel.
struct ChannelMask {
    int shift;
    unsigned long max;
};

static ChannelMask channelMask(unsigned long mask)
{
    ChannelMask channel = {0, mask};
    // Moves the mask's lowest set bit down to bit 0: 0xf800 gives shift 11 and max 31. A zero mask
    // skips the loop and keeps max 0.
    while (channel.max && !(channel.max & 1)) {
        channel.max >>= 1;
        ++channel.shift;
    }
    return channel;
}

static uint8_t channelValue(unsigned long pixel, ChannelMask channel)
{
    if (!channel.max)
        return 0;
    // Scales to 0..255, rounding down: with shift 11 and max 31, pixel 0x8000 holds 16, which
    // becomes 16 * 255 / 31 = 131.
    return static_cast<uint8_t>(((pixel >> channel.shift) & channel.max) * 255 / channel.max);
}

RgbPicture screenshot(Display* display, Window window)
{
    // The server refuses to read a window that reaches past the screen's
    // edge, as freeglut's at (-1, -1) does, so the part on screen is read
    // from the root, which shows whatever lies on top, as a person sees it.
    const std::optional<Geometry> geometry = windowGeometry(display, window);
    XWindowAttributes root;
    if (!geometry || !isMapped(display, window) ||
        !XGetWindowAttributes(display, DefaultRootWindow(display), &root) ||
        root.visual->c_class != TrueColor)
        return {};
    // A 300 x 200 window at (-1, -1) gives left 0, right 299 and bottom 199: the picture is 299 x
    // 199, and its first pixel is the window's (1, 1).
    const int left = std::max(geometry->x, 0), top = std::max(geometry->y, 0);
    const int right = std::min(geometry->x + geometry->width, root.width);
    const int bottom = std::min(geometry->y + geometry->height, root.height);
    // Nothing is on screen; the differences cast to unsigned below have to be positive.
    if (right <= left || bottom <= top)
        return {};
    XImage* ximage = XGetImage(display, DefaultRootWindow(display), left, top,
                               static_cast<unsigned>(right - left),
                               static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (!ximage)
        return {};
    const ChannelMask red = channelMask(ximage->red_mask);
    const ChannelMask green = channelMask(ximage->green_mask);
    const ChannelMask blue = channelMask(ximage->blue_mask);
    RgbPicture image;
    image.width = ximage->width;
    image.height = ximage->height;
    image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const unsigned long pixel = XGetPixel(ximage, x, y);
            image.pixels.push_back(
                {channelValue(pixel, red), channelValue(pixel, green), channelValue(pixel, blue)});
        }
    }
    XDestroyImage(ximage);
    return image;
}

static unsigned long channelBits(uint8_t value, ChannelMask channel)
{
    // The reverse of channelValue, also rounding down: 200 with max 31 is stored as 24 and reads
    // back as 197.
    return (value * channel.max / 255) << channel.shift;
}

std::optional<Window> showPlainWindow(Display* display, const Geometry& geometry, Rgb colour)
{
    const Visual* visual = DefaultVisual(display, DefaultScreen(display));
    if (visual->c_class != TrueColor)
        return std::nullopt;
    XSetWindowAttributes attributes = {};
    attributes.background_pixel = channelBits(colour.r, channelMask(visual->red_mask)) |
                                  channelBits(colour.g, channelMask(visual->green_mask)) |
                                  channelBits(colour.b, channelMask(visual->blue_mask));
    // The depth and visual copied from the root are the screen's default ones, so the background
    // pixel packed with the default visual's masks fits.
    const Window window =
        XCreateWindow(display, DefaultRootWindow(display), geometry.x, geometry.y,
                      static_cast<unsigned>(geometry.width), static_cast<unsigned>(geometry.height),
                      0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attributes);
    XMapWindow(display, window);
    XSync(display, False);
    // A window manager maps it once it has framed it.
    if (!waitUntil([&] { return isMapped(display, window); }, std::chrono::seconds(10)))
        return std::nullopt;
    return window;
}
