// A frame allocates nothing: every global operator new in this test program
// is counted, and a run of frames must not add to the count. The program's own
// code has no other way to take heap memory.
#include "scene/scene.h"

#include "tests/support/scene_fixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

static std::atomic<long> allocations{0};

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc(size ? size : 1);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

TEST_F(SceneTest, FramesAllocateNothing)
{
    setUpScene(240, 320);
    // The first frames let the GL driver build what it caches.
    for (int i = 0; i < 10; ++i) {
        idle();
        display();
    }
    const long before = allocations;
    for (int i = 0; i < 100; ++i) {
        idle();
        display();
    }
    EXPECT_EQ(allocations - before, 0);
}

} // namespace
