// Saves the whole screen of $DISPLAY (its root window) as a PNG, so that a
// run on Xvfb leaves a picture of what a person would have seen.
//
// Usage: x11-screenshot <out.png>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

// How far a channel's mask lies from bit 0, and its largest value there.
struct Channel {
    int shift;
    unsigned long max;
};

static Channel channelOf(unsigned long mask)
{
    Channel channel = {0, 0};
    if (mask == 0)
        return channel;
    while (!(mask & 1)) {
        mask >>= 1;
        ++channel.shift;
    }
    channel.max = mask;
    return channel;
}

static uint8_t scaled(unsigned long pixel, Channel channel)
{
    if (channel.max == 0)
        return 0;
    return static_cast<uint8_t>(((pixel >> channel.shift) & channel.max) * 255 / channel.max);
}

// The masks in the image describe a TrueColor visual, the only kind whose
// pixels carry their colour; Xvfb's default 24-bit screen is one.
static std::vector<uint8_t> rgbRows(XImage* image)
{
    const Channel red = channelOf(image->red_mask);
    const Channel green = channelOf(image->green_mask);
    const Channel blue = channelOf(image->blue_mask);
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(image->width) * image->height * 3);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            rgb.push_back(scaled(pixel, red));
            rgb.push_back(scaled(pixel, green));
            rgb.push_back(scaled(pixel, blue));
        }
    }
    return rgb;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out.png>\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open display %s\n", argv[0], XDisplayName(nullptr));
        return 1;
    }

    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image =
        XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image || attributes.visual->c_class != TrueColor) {
        std::fprintf(stderr, "%s: cannot read a TrueColor picture of the screen\n", argv[0]);
        if (image)
            XDestroyImage(image);
        XCloseDisplay(display);
        return 1;
    }
    const std::vector<uint8_t> rgb = rgbRows(image);

    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image->width);
    png.height = static_cast<png_uint_32>(image->height);
    png.format = PNG_FORMAT_RGB;
    XDestroyImage(image);
    XCloseDisplay(display);

    if (!png_image_write_to_file(&png, argv[1], 0, rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[1], png.message);
        return 1;
    }
    return 0;
}
