// The replacements of the global operators new and delete that count the heap.
// Sizes are the allocator's usable sizes, the same on the way in and out, so
// that every block freed takes back what it added.
#include "tests/support/heap_count.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

static std::atomic<long> allocations{0};
static std::atomic<long long> keptBytes{0};
static std::atomic<size_t> largestBlock{0};

static void* counted(void* block)
{
    if (!block)
        return nullptr;
    ++allocations;
    const size_t size = malloc_usable_size(block);
    keptBytes += static_cast<long long>(size);
    size_t largest = largestBlock;
    while (size > largest && !largestBlock.compare_exchange_weak(largest, size)) {
    }
    return block;
}

static void uncounted(void* block)
{
    if (!block)
        return;
    keptBytes -= static_cast<long long>(malloc_usable_size(block));
    std::free(block);
}

void startCountingHeap()
{
    allocations = 0;
    keptBytes = 0;
    largestBlock = 0;
}

HeapUse heapUseSinceStart()
{
    return {allocations, largestBlock, keptBytes};
}

void* operator new(std::size_t size)
{
    if (void* block = counted(std::malloc(size ? size : 1)))
        return block;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return counted(std::malloc(size ? size : 1));
}

void operator delete(void* block) noexcept
{
    uncounted(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    uncounted(block);
}
