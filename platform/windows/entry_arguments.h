/* The narrow strings the Windows entry adapter hands to main, made by the
 * platform layer's rules: the executable's path whole, however long, and text
 * in the ANSI code page only where that page says it exactly. C, for the
 * adapter. */
#pragma once

#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The executable's full path on the heap, where it stays until the process
 * ends; "" where the code page cannot say it exactly, as C lets argv[0] be
 * when the program's name cannot be had, rather than the name of another
 * file. NULL once the error box has said that memory ran out. */
char* narrowProgramPath(void);

/* The command line on the heap, where it stays until the process ends; NULL
 * once the error box has said why: the code page cannot say it exactly, or
 * memory ran out. */
char* narrowCommandLine(const wchar_t* commandLine);

#ifdef __cplusplus
}
#endif
