// Counts every global operator new and delete of the test program that links
// it, so that a test can see what a call takes from the heap and what it
// leaves there.
#pragma once

#include <cstddef>

struct HeapUse {
    long allocations;   // blocks allocated since counting started
    long long keptBytes; // bytes allocated since then and not freed, less any
                         // freed since then that were allocated before
    size_t largestBlock; // the largest block allocated since then
};

void startCountingHeap();
HeapUse heapUseSinceStart();
