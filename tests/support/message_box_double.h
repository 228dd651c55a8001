// Records error boxes instead of showing them, in the order they came.
#pragma once

#include <string>
#include <vector>

extern std::vector<std::string> shownBoxes;
