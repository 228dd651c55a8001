// Counts every global operator new and delete of the test program that links
// it, so that a test can see what a call takes from the heap and what it
// leaves there.
#pragma once

#include <cstddef>

// Since counting started: the blocks allocated, the largest of them, and the
// bytes allocated and not yet freed (less any freed that were allocated
// before, so a call that only gives back can bring it below 0).
struct HeapUse {
    long allocations;
    size_t largestBlock;
    long long keptBytes;
};

void startCountingHeap();
HeapUse heapUseSinceStart();
