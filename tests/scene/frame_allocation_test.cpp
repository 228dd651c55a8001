// A frame allocates nothing: every global operator new in this test program
// is counted, and a run of frames must not add to the count. The program's own
// code has no other way to take heap memory.
#include "scene/scene.h"

#include "tests/support/heap_count.h"
#include "tests/support/scene_fixture.h"

namespace {

TEST_F(SceneTest, FramesAllocateNothing)
{
    setUpScene(240, 320);
    // The first frames let the GL driver build what it caches.
    for (int i = 0; i < 10; ++i) {
        idle();
        display();
    }
    startCountingHeap();
    for (int i = 0; i < 100; ++i) {
        idle();
        display();
    }
    EXPECT_EQ(heapUseSinceStart().allocations, 0);
}

} // namespace
