// The most heap a stretch of code held at once, counted by wrapping the C
// allocator, which C++'s operator new and stdio allocate through too.
#pragma once

#include <cstddef>

// Starts a stretch: the peak is measured from what the heap holds now.
void startHeapPeak();
// Ends it: the largest number of bytes held above the starting level.
size_t stopHeapPeak();
