// Bitmap reading: loadBitmap on 24-bit files of 256², 1024² and 4096² pixels,
// beside stb_image decoding the same file and the floor of reading its bytes
// into memory. Each also reports the most heap one call held at once, and the
// file's size, against which the results are plotted.
#include "bench/heap_peak.h"
#include "platform/executable_folder.h"
#include "texture/bitmap.h"
#include "tools/assets/bmp_writer.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <new>
#include <stb_image.h>
#include <string>
#include <vector>

// The files lie beside the benchmark, where loadBitmap looks for them; main
// sets the folder before any benchmark runs.
static std::string folder;
static const int sides[] = {256, 1024, 4096};

static std::string fixtureName(int side)
{
    return "bench-" + std::to_string(side) + ".bmp";
}

static size_t pixelBytes(int side)
{
    return static_cast<size_t>(side) * side * 3;
}

// The readers' work does not depend on the colours, so a gradient will do.
static bool writeFixtures()
{
    for (int side : sides) {
        RgbPicture picture = filledPicture(side, side, Rgb{0, 0, 0});
        for (size_t i = 0; i < picture.pixels.size(); ++i)
            picture.pixels[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8),
                                 static_cast<uint8_t>(i >> 16)};
        if (!writeFile(folder + fixtureName(side), encodeBmp(picture))) {
            std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), fixtureName(side).c_str());
            return false;
        }
    }
    return true;
}

static void removeFixtures()
{
    for (int side : sides)
        std::remove((folder + fixtureName(side)).c_str());
}

// The kernel copies from its page cache fastest into a buffer that starts on
// a page boundary, as the file does: here a 16-byte offset costs a third more.
// So the floor reads into a page-aligned buffer, one no reader beats by the
// luck of where its buffer starts.
static const std::align_val_t pageAlignment{4096};

// Each reader takes the file into memory once and lets it go again; false
// if it could not.
static bool readBytes(int side)
{
    FILE* file = std::fopen((folder + fixtureName(side)).c_str(), "rb");
    if (!file)
        return false;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    unsigned char* bytes =
        size > 0 ? static_cast<unsigned char*>(::operator new(size, pageAlignment, std::nothrow))
                 : nullptr;
    const bool complete = bytes && std::fread(bytes, 1, size, file) == static_cast<size_t>(size);
    std::fclose(file);
    benchmark::DoNotOptimize(bytes);
    ::operator delete(bytes, pageAlignment);
    return complete;
}

static bool readWithLoadBitmap(int side)
{
    BITMAPINFOHEADER info;
    unsigned char* pixels = loadBitmap(fixtureName(side).c_str(), &info);
    const bool loaded = pixels != nullptr;
    benchmark::DoNotOptimize(pixels);
    ::operator delete(pixels);
    return loaded;
}

static bool readWithStbImage(int side)
{
    int width, height, channels;
    unsigned char* pixels =
        stbi_load((folder + fixtureName(side)).c_str(), &width, &height, &channels, 3);
    const bool loaded = pixels != nullptr;
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
    return loaded;
}

static void bitmapRead(benchmark::State& state, bool (*readOnce)(int side))
{
    const int side = static_cast<int>(state.range(0));
    // The peak comes from one call of its own, outside the timed ones.
    startHeapPeak();
    const bool readable = readOnce(side);
    const size_t peak = stopHeapPeak();
    if (!readable) {
        state.SkipWithError("cannot read the file");
        return;
    }
    for (auto _ : state)
        readOnce(side);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixelBytes(side)));
    state.counters["peak"] =
        benchmark::Counter(static_cast<double>(peak), benchmark::Counter::kDefaults,
                           benchmark::Counter::OneK::kIs1024);
    state.counters["pixels"] =
        benchmark::Counter(static_cast<double>(pixelBytes(side)), benchmark::Counter::kDefaults,
                           benchmark::Counter::OneK::kIs1024);
    state.counters["file"] = benchmark::Counter(
        static_cast<double>(std::filesystem::file_size(folder + fixtureName(side))),
        benchmark::Counter::kDefaults, benchmark::Counter::OneK::kIs1024);
}

static void sideArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("side");
    for (int side : sides)
        benchmark->Arg(side);
    benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(bitmapRead, fread_floor, readBytes)->Apply(sideArguments);
BENCHMARK_CAPTURE(bitmapRead, loadBitmap, readWithLoadBitmap)->Apply(sideArguments);
BENCHMARK_CAPTURE(bitmapRead, stb_image, readWithStbImage)->Apply(sideArguments);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // glibc raises its threshold for mapping a block of its own after each
    // such block is freed, so that later buffers come warm from the heap. The
    // program reads its bitmap once, into fresh pages; fixing the threshold
    // at its starting value gives every call here those fresh pages too.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    folder = executableFolder();
    if (folder.empty() || !writeFixtures())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    removeFixtures();
    return 0;
}
