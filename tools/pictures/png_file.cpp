// The PNG writer and reader of the tools and the tests, over libpng's
// simplified interface.
#include "tools/pictures/png_file.h"

#include <png.h>

#include <cstring>

static png_image describe(int width, int height, png_uint_32 format)
{
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = format;
    return png;
}

// Rgb is three bytes, as PNG_FORMAT_RGB's pixels are.
static const uint8_t* rgbBytes(const RgbPicture& picture)
{
    return reinterpret_cast<const uint8_t*>(picture.pixels.data());
}

static png_image describe(const RgbPicture& picture)
{
    return describe(picture.width, picture.height, PNG_FORMAT_RGB);
}

bool writePng(const std::string& path, const RgbPicture& picture, std::string* why)
{
    png_image png = describe(picture);
    if (png_image_write_to_file(&png, path.c_str(), 0, rgbBytes(picture), 0, nullptr))
        return true;
    if (why)
        *why = png.message;
    return false;
}

bool writePng(const std::string& path, const RgbaPicture& picture)
{
    png_image png = describe(picture.width, picture.height, PNG_FORMAT_RGBA);
    return png_image_write_to_file(&png, path.c_str(), 0, picture.rgba.data(), 0, nullptr) != 0;
}

std::vector<uint8_t> encodePng(const RgbPicture& picture)
{
    // A first call with no buffer measures the file; the second writes it.
    png_image png = describe(picture);
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgbBytes(picture), 0, nullptr))
        return {};
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, rgbBytes(picture), 0, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}

// Reads the file into bytes as format; storedAs, when given, is the only
// format the file may be stored in.
static bool readAs(const std::string& path, png_uint_32 format, png_uint_32 storedAs, int& width,
                   int& height, std::vector<uint8_t>& bytes)
{
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    if (storedAs && png.format != storedAs) {
        png_image_free(&png);
        return false;
    }
    png.format = format;
    width = static_cast<int>(png.width);
    height = static_cast<int>(png.height);
    bytes.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr) != 0;
}

bool readPng(const std::string& path, RgbPicture& picture)
{
    std::vector<uint8_t> bytes;
    if (!readAs(path, PNG_FORMAT_RGB, 0, picture.width, picture.height, bytes))
        return false;
    picture.pixels.resize(bytes.size() / sizeof(Rgb));
    std::memcpy(picture.pixels.data(), bytes.data(), picture.pixels.size() * sizeof(Rgb));
    return true;
}

bool readPng(const std::string& path, RgbaPicture& picture)
{
    return readAs(path, PNG_FORMAT_RGBA, PNG_FORMAT_RGBA, picture.width, picture.height,
                  picture.rgba);
}
