// The box round what a picture or a frame shows, which the pixel tests and
// the tools' tests find and check.
#pragma once

// Inclusive, with y from the bottom as GL counts it or from the top as a
// picture's rows do, whichever the test reads by; left > right when nothing
// was found.
struct Box {
    int left, bottom, right, top;
};
