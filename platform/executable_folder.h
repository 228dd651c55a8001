// Where the running executable lies, so assets are found beside it rather
// than in whatever folder the program was started from.
#pragma once

#include <string>

// The executable's folder with its trailing separator, ready to have a file
// name appended; empty when the system cannot tell.
std::string executableFolder();
