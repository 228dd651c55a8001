// The program's window as people and tools meet it: its title and its menu's
// values. main makes them from here, and the tools, the benchmark's bare peer
// and the scripts (program_title in scripts/lib/common.sh) find and work them
// from here, so that none of them can drift from the program.
#pragma once

inline constexpr char mainWindowTitle[] = "17 - Texture Mapping";

// The values the menu's entries are added with.
enum MenuValue { menuQuit = 1, menuToggleLighting = 2 };
