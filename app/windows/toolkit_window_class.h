/* The window class the toolkit registers its top-level windows under, which
 * the entry adapter looks for to tell that a copy is already running. */
#pragma once

#include <wchar.h>

/* The class is the toolkit's, not the program's: freeglut on Windows, which
 * this tree builds from Debian's source, registers "FREEGLUT" (its
 * src/mswin/fg_init_mswin.c) and makes every top-level window of that class. */
static const wchar_t toolkitWindowClass[] = L"FREEGLUT";
