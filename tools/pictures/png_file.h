// The one PNG writer and reader of the tools and the tests: 8-bit RGB
// pictures, the figures' and the screenshots' format, and RGBA ones, the
// icons'. libpng's simple interface stores no time or other metadata, so the
// same pixels always make the same bytes.
#pragma once

#include "tools/pictures/pictures.h"

#include <cstdint>
#include <string>
#include <vector>

// On failure, why (when given) says what libpng found wrong.
bool writePng(const std::string& path, const RgbPicture& picture, std::string* why = nullptr);

bool writePng(const std::string& path, const RgbaPicture& picture);

// The same file's bytes, kept in memory: for a picture embedded in another.
std::vector<uint8_t> encodePng(const RgbPicture& picture);

// Reads any PNG as 8-bit RGB, as a person would see it on black; false if
// the file cannot be read.
bool readPng(const std::string& path, RgbPicture& picture);
// Reads a PNG stored as 8-bit RGBA, as the icons are; one saved without
// opacity, or that cannot be read, gives false.
bool readPng(const std::string& path, RgbaPicture& picture);
