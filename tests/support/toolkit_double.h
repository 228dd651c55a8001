// Stands in for the two toolkit calls the scene makes, so the scene can be
// driven in a headless context: it counts them.
#pragma once

extern int swapBuffersCalls;
extern int postRedisplayCalls;
