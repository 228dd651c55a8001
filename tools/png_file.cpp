/*
 * Turns RGB pictures into PNG, as a file or as bytes in memory, through libpng's simplified
 * interface. Both writers take the image header from describe and hand over the pixels as they
 * stand.
 */
#include "tools/png_file.h"

#include <png.h>

static png_image describe(const RgbPicture& picture)
{
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(picture.width);
    png.height = static_cast<png_uint_32>(picture.height);
    png.format = PNG_FORMAT_RGB;
    return png;
}

bool writePng(const std::string& path, const RgbPicture& picture)
{
    png_image png = describe(picture);
    // A row stride of 0 means unpadded rows, so rgb must hold width * height * 3 bytes.
    return png_image_write_to_file(&png, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
}

std::vector<uint8_t> encodePng(const RgbPicture& picture)
{
    // A first call with no buffer measures the file; the second writes it.
    png_image png = describe(picture);
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, picture.rgb.data(), 0, nullptr))
        return {};
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, picture.rgb.data(), 0, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}
