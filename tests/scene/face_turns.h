// The six turns that each bring one face of the cube square on to the eye,
// and how the image then stands on that face.
#pragma once

#include "tests/support/named_case.h"

struct FaceTurn : NamedCase {
    float xrot, yrot;
    int imageQuarterTurns; // counter-clockwise, as the eye sees the face
};

// Positive turns about Y bring the left face round to the eye, and positive
// turns about X the top face. The bottom's t runs from its front edge back,
// like the top's, and the turn that lifts it to the eye puts that edge at
// the top: its image comes up upside down.
// clang-format off
inline const FaceTurn faceTurns[] = {
//    face          xrot     yrot   image's turn
    {{"Front"},    0.0f,    0.0f,  0},
    {{"Back"},     0.0f,  180.0f,  0},
    {{"Left"},     0.0f,   90.0f,  0},
    {{"Right"},    0.0f,  270.0f,  0},
    {{"Top"},     90.0f,    0.0f,  0},
    {{"Bottom"}, 270.0f,    0.0f,  2},
};
// clang-format on
