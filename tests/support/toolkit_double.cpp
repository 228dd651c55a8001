// The toolkit double. A pbuffer has no front buffer to swap to, so a swap
// only has to be counted.
#include "tests/support/toolkit_double.h"

#include "platform/gles.h"

int swapBuffersCalls = 0;
int postRedisplayCalls = 0;

void glutSwapBuffers()
{
    ++swapBuffersCalls;
}

void glutPostRedisplay()
{
    ++postRedisplayCalls;
}
