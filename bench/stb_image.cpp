// stb_image's BMP decoder, compiled here with the same flags as our reader so
// that the two are compared on equal terms.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
// With only BMP compiled in, one of stb's shared helpers leaves a parameter
// unused; the warning is stb's, not ours.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image.h>
