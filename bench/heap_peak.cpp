// Wraps malloc, calloc, realloc, the aligned allocators and free with glibc's own
// entry points to them, counting usable bytes held only while a stretch is
// being measured.
// Blocks freed during a stretch that were taken before it lower the level,
// so the peak is what the stretch added at its height.
#include "bench/heap_peak.h"

#include <atomic>
#include <cerrno>
#include <malloc.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);
void* __libc_memalign(size_t alignment, size_t size);
}

// Written by the wrappers on every thread, read by stopHeapPeak.
static std::atomic<bool> counting{false};
static std::atomic<long long> held{0};
static std::atomic<long long> peak{0};

static void countTaken(void* block)
{
    if (!block || !counting.load(std::memory_order_relaxed))
        return;
    const long long now = held += static_cast<long long>(malloc_usable_size(block));
    long long high = peak.load(std::memory_order_relaxed);
    while (now > high && !peak.compare_exchange_weak(high, now)) {
    }
}

static void countReturned(void* block)
{
    if (block && counting.load(std::memory_order_relaxed))
        held -= static_cast<long long>(malloc_usable_size(block));
}

extern "C" void* malloc(size_t size)
{
    void* block = __libc_malloc(size);
    countTaken(block);
    return block;
}

extern "C" void* calloc(size_t count, size_t size)
{
    void* block = __libc_calloc(count, size);
    countTaken(block);
    return block;
}

extern "C" void* realloc(void* block, size_t size)
{
    countReturned(block);
    void* moved = __libc_realloc(block, size);
    // A failed realloc leaves the old block held.
    countTaken(moved ? moved : (size ? block : nullptr));
    return moved;
}

extern "C" void* aligned_alloc(size_t alignment, size_t size)
{
    void* block = __libc_memalign(alignment, size);
    countTaken(block);
    return block;
}

extern "C" void* memalign(size_t alignment, size_t size)
{
    return aligned_alloc(alignment, size);
}

extern "C" int posix_memalign(void** block, size_t alignment, size_t size)
{
    // posix_memalign alone checks its alignment instead of rounding it.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    *block = aligned_alloc(alignment, size);
    return *block || size == 0 ? 0 : ENOMEM;
}

extern "C" void free(void* block)
{
    countReturned(block);
    __libc_free(block);
}

void startHeapPeak()
{
    held = 0;
    peak = 0;
    counting = true;
}

size_t stopHeapPeak()
{
    counting = false;
    return static_cast<size_t>(peak.load());
}
