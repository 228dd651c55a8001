/* The Windows process entry: refuses to start beside a running toolkit
 * window, turns the wide command line into argc and argv, and calls main. */
#include "app/windows/toolkit_window_class.h"
#include "platform/windows/entry_arguments.h"

#include <windows.h>

#include <string.h>

/* C, unlike C++, lets a program call its own main, so the adapter is C; GCC
 * gives the C++ main the plain symbol name this declaration links to. */
int main(int argc, char** argv);

/* mingw-w64 names the wide entry wWinMain, and its runtime calls it only in
 * a program linked with -municode, which this folder's CMakeLists.txt adds to
 * whatever links the adapter: without it the runtime would call main itself
 * and pass this adapter by. */
#ifndef UNICODE
#error "the entry adapter must be built with -municode"
#endif

/* freeglut makes each pop-up menu a top-level window of its class, hidden
 * while closed, and FindWindowW may come upon the menu first (measured under
 * Wine: the second copy brought the hidden menu forward, not the main
 * window), so the search passes over hidden windows. */
static HWND visibleToolkitWindow(void)
{
    HWND window = NULL;
    while ((window = FindWindowExW(NULL, window, toolkitWindowClass, NULL)) != NULL)
        if (IsWindowVisible(window))
            return window;
    return NULL;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine,
                    int showCommand)
{
    (void)instance;
    (void)previousInstance;
    (void)showCommand;

    /* Any program on the same toolkit counts as already running. The window
     * is brought forward by its own handle, as it is: Windows brings its
     * owned windows along by itself. */
    const HWND running = visibleToolkitWindow();
    if (running) {
        SetForegroundWindow(running);
        return 0;
    }

    /* The program's whole path, however long, or "" where the code page
     * cannot say it; each refusal below has been shown in the error box. */
    char* argv[3] = {narrowProgramPath(), NULL, NULL};
    if (!argv[0])
        return 1;
    /* The command line stays whole, one argument, as on the handheld this
     * program comes from, whose system hands a program its command line as
     * one string: so the toolkit takes no option from it, and the program
     * behaves alike on both (docs/platforms.md#windows). */
    argv[1] = narrowCommandLine(commandLine);
    if (!argv[1])
        return 1;
    int argc = 2;
    if (strcmp(argv[1], "") == 0) {
        argv[1] = NULL;
        argc = 1;
    }
    return main(argc, argv);
}
