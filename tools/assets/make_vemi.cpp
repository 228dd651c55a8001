// Paints the program's texture, "vemi.bmp": a 256 x 256 picture whose way up
// is plain to a person and to a test. The four corners blend four different
// colours, a white arrow in the middle points up, and a white square with a
// dark centre marks the bottom-left corner.
//
// Usage: make-vemi <output.bmp>
#include "tools/assets/bmp_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

static const int size = 256;

// Corner colours, which blend across the picture.
static const float bottomLeft[3] = {0.85f, 0.20f, 0.15f};  // red
static const float bottomRight[3] = {0.10f, 0.60f, 0.55f}; // teal
static const float topLeft[3] = {0.35f, 0.15f, 0.65f};     // violet
static const float topRight[3] = {0.95f, 0.75f, 0.15f};    // gold

static float mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

// The blended background, with soft rings about the centre.
static void background(float u, float v, float out[3])
{
    const float du = u - 0.5f, dv = v - 0.5f;
    const float ring = 0.92f + 0.08f * std::cos(std::sqrt(du * du + dv * dv) * 40.0f);
    for (int c = 0; c < 3; ++c)
        out[c] =
            mix(mix(bottomLeft[c], bottomRight[c], u), mix(topLeft[c], topRight[c], u), v) * ring;
}

// The up arrow: a shaft below a triangular head, in pixel units from the
// bottom-left corner.
static bool insideArrow(float x, float y)
{
    const bool shaft = x >= 108.0f && x <= 148.0f && y >= 48.0f && y <= 140.0f;
    const float halfWidth = (212.0f - y) * (56.0f / 72.0f);
    const bool head = y >= 140.0f && y <= 212.0f && std::fabs(x - 128.0f) <= halfWidth;
    return shaft || head;
}

static bool insideCornerMark(float x, float y)
{
    return x >= 8.0f && x <= 40.0f && y >= 8.0f && y <= 40.0f;
}

static bool insideMarkCentre(float x, float y)
{
    return x >= 18.0f && x <= 30.0f && y >= 18.0f && y <= 30.0f;
}

static Rgb paint(int px, int py)
{
    // Four by four samples a pixel smooth the shapes' edges.
    float sum[3] = {0.0f, 0.0f, 0.0f};
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            const float x = px + (sx + 0.5f) / 4.0f;
            const float y = py + (sy + 0.5f) / 4.0f;
            float colour[3];
            background(x / size, y / size, colour);
            if (insideArrow(x, y) || (insideCornerMark(x, y) && !insideMarkCentre(x, y)))
                colour[0] = colour[1] = colour[2] = 1.0f;
            else if (insideMarkCentre(x, y))
                colour[0] = colour[1] = colour[2] = 0.05f;
            for (int c = 0; c < 3; ++c)
                sum[c] += colour[c];
        }
    }
    Rgb pixel;
    uint8_t* channels[3] = {&pixel.r, &pixel.g, &pixel.b};
    for (int c = 0; c < 3; ++c)
        *channels[c] =
            static_cast<uint8_t>(std::lround(std::clamp(sum[c] / 16.0f, 0.0f, 1.0f) * 255.0f));
    return pixel;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.bmp>\n", argv[0]);
        return 2;
    }
    // paint counts y from the bottom, the picture's rows from the top.
    RgbPicture picture{size, size, {}};
    picture.pixels.reserve(size * size);
    for (int row = 0; row < size; ++row)
        for (int x = 0; x < size; ++x)
            picture.pixels.push_back(paint(x, size - 1 - row));
    if (!writeFile(argv[1], encodeBmp(picture))) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
